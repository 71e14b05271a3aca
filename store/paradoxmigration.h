#pragma once

#include <ctime>
#include <functional>
#include <string>
#include <vector>

// Bringing the old Windows program's table into the program: DATA.db as a Paradox table (with
// its companions DATA.PX, DATA.MB, DATA.VAL, DATA.Xnn, DATA.Ynn...) becomes an SQLite DATA.db
// holding the same draws, and the old files stay beside it under backup names.
//
// Nothing of the old files is changed or lost, whatever fails: the new table is built under a
// name of its own and put in place last, the old DATA.db keeps its bytes under the backup name
// (a hard link, or a rename where the file system has no links), and every rename is undone when
// a later step fails.

struct ParadoxMigration
{
    int drawCount = 0;
    std::vector<std::string> backupPaths; // the old DATA.db's first, then its companions
};

struct MigrationOptions
{
    std::time_t now = std::time(nullptr); // stamps the backup names, local time
    // Called before each rename of an old file with its path; a test makes a step fail by
    // throwing from it.
    std::function<void(const std::string &path)> beforeRename;
};

// True when the old table is there: the file at dbPath is not an SQLite database and begins like
// a Paradox table, or, when nothing is at dbPath, a file whose name differs from it only in case
// (DATA.DB, as copied from Windows) does.
bool needsParadoxMigration(const std::string &dbPath);

// Converts the old table found as needsParadoxMigration() finds it into an SQLite table at
// dbPath. Only the table's own companion files are renamed (.PX, .MB, .Xnn, .Ynn, .VAL, ...),
// never another file that shares its name. A DATA.db.new left by a run that was cut off is
// removed first. Throws StoreError with a message for the user (in Chinese, saying what to do)
// when the table cannot be converted; the old files are then exactly as they were.
ParadoxMigration migrateParadoxTable(const std::string &dbPath,
                                     const MigrationOptions &options = {});

// What the information box says after a migration.
std::string migrationMessage(const ParadoxMigration &migration);
