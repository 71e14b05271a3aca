#pragma once

#include "drawrecord.h"

#include <QObject>
#include <QString>

#include <string>
#include <vector>

class QAction;
class Tmain;
struct ParsedDraws;

// Bringing draws into and out of the main window's table, all from the grid: its context menu
// ("导入开奖数据…", "粘贴开奖数据", "导出开奖数据…"), the same actions' shortcuts while the grid
// has the focus, and files dropped on it. Nothing is stored before the user has seen the import
// summary and chosen "导入"; the new draws are then stored in one transaction and never replace a
// stored draw. Every action runs under the guard.
class HistoryTransfer : public QObject
{
    Q_OBJECT
public:
    // Adds the actions to main's grid; owned by main.
    explicit HistoryTransfer(Tmain &main);

    void importFromFile();
    void importFile(const QString &path);
    void importClipboard();
    void exportDraws();

    // Start-up: when the table file is the old program's Paradox table, converts it and says so
    // in an information box. Throws when it cannot be converted; the old files are then as they
    // were, and the table must not be opened.
    static void migrateOldTable(const std::string &dbPath);

private:
    QAction *addGridAction(const QString &name, const QString &text, const QKeySequence &keys);
    void importFiles(const QStringList &paths);
    void importDraws(const ParsedDraws &parsed);
    void bringTableToRest();
    void showWholeTable();
    std::vector<DrawRecord> visibleDraws() const;
    void inform(const QString &text) const;

    Tmain &m_main;
    // The folder of the last file chosen, for the next dialog; kept for this run only.
    QString m_lastFolder;
};
