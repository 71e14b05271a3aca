#pragma once

#include "drawrecord.h"

#include <QObject>
#include <QString>

#include <string>
#include <vector>

class DrawGrid;
class DrawTable;
class ImportProgressDialog;
class QAction;
struct ParsedDraws;

// Bringing draws into and out of the draw table, all from its grid: the grid's context menu
// ("导入开奖数据…", "粘贴开奖数据", "导出开奖数据…"), the same actions' shortcuts while the grid
// has the focus, and files dropped on it. Nothing is stored before the user has seen the import
// summary and chosen "导入"; the new draws are then stored in one transaction and never replace a
// stored draw. Every action runs under the guard. Reading a large file, checking it against the
// stored draws and storing it show their progress once they take longer than a moment, and
// "取消" there ends the import with nothing stored.
class HistoryTransfer : public QObject
{
    Q_OBJECT
public:
    // Adds the actions to the grid, which owns this object. table is the grid's table, kept in
    // the file at tablePath; both must outlive the grid.
    HistoryTransfer(DrawTable &table, DrawGrid &grid, const std::string &tablePath);

    void importFromFile();
    void importFile(const QString &path);
    void importClipboard();
    void exportDraws();
    // How long an import goes on before its progress shows (half a second by default).
    void setProgressDelay(int milliseconds) { m_progressDelayMs = milliseconds; }

signals:
    // Draws were stored: the table shows every draw again, from the first.
    void drawsStored();

private:
    QAction *addGridAction(const QString &name, const QString &text, const QKeySequence &keys);
    void importFiles(const QStringList &paths);
    // Runs the steps of an import; when the user cancels it in the progress dialog, says that
    // nothing was stored.
    template <typename Steps> void cancellable(Steps steps);
    void importDraws(const ParsedDraws &parsed, ImportProgressDialog &progress);
    void bringTableToRest();
    void showWholeTable();
    std::vector<DrawRecord> visibleDraws() const;
    void inform(const QString &text) const;

    DrawTable &m_table;
    DrawGrid &m_grid;
    const std::string m_tablePath;
    // The folder of the last file chosen, for the next dialog; kept for this run only.
    QString m_lastFolder;
    int m_progressDelayMs = 500;
};
