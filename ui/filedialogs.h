#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class QWidget;

// Files the user picks for importing and exporting, and writing such a file whole. Every window
// that saves a file asks through here, so that tests can answer the dialogs. Failures throw
// std::runtime_error with a message for the user.

struct FileDialogRequest
{
    enum class Kind { Open, Save };
    Kind kind = Kind::Open;
    QWidget *parent = nullptr;
    QString caption;
    QString path; // the folder to start in, or the suggested file when saving
    QString filter;
};

// The chosen file, or the empty text when the user cancelled.
QString askFileName(const FileDialogRequest &request);

// The save dialog of an export: it starts in folder with suggestedName, and a name chosen without
// a suffix gets the suggested name's. Returns the chosen file, or the empty text when the user
// cancelled; otherwise folder becomes that file's folder, for the next dialog.
QString askExportFileName(QWidget *parent, const QString &caption, const QString &suggestedName,
                          const QString &filter, QString &folder);

// Tests: while a hook is set, no dialog is shown; the hook answers instead.
using FileDialogHook = std::function<QString(const FileDialogRequest &)>;
void setFileDialogHook(FileDialogHook hook);

// Replaces the file at path, or creates it, with bytes, synced to disk: the one way every window
// saves a file (see saveWholeFile). A failure throws with the cause in words, and the file that
// was there stays as it was.
void writeWholeFile(const QString &path, const QByteArray &bytes);
