#pragma once

#include <QString>

// Where DATA.db lives. A copy of the program in a folder of its own keeps the table beside it:
// the program's folder is used when DATA.db is there (even a read-only one: opening it then
// says what is wrong with it) or when the folder is writable. Otherwise, as for a program
// installed under /usr, the table lives in userFolder, which is created when missing; when it
// cannot be, creating the table there names the path that failed.
QString tableFolder(const QString &programFolder, const QString &userFolder);

// The user's data folder for the program, e.g. ~/.local/share/Tessalo; the application's name
// must be set first.
QString userTableFolder();

// Whether this process may create files in folder, judged with its effective identity and
// capabilities (a root process that gave up overriding file permissions is refused too).
bool folderWritable(const QString &folder);
