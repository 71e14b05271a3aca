#include "oldtableconversion.h"

#include "messagebox.h"
#include "paradoxmigration.h"

void convertOldTable(const std::string &dbPath)
{
    if (!needsParadoxMigration(dbPath))
        return;
    const ParadoxMigration migration = migrateParadoxTable(dbPath);
    // The main window is not shown yet at start-up: the box belongs to the application.
    showInformation(nullptr, QString::fromStdString(migrationMessage(migration)));
}
