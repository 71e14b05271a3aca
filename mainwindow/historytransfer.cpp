#include "historytransfer.h"

#include "game.h"

#include "drawbulkfile.h"
#include "drawexport.h"
#include "drawgrid.h"
#include "drawimport.h"
#include "guard.h"
#include "importplan.h"
#include "importprogressdialog.h"
#include "importsummarydialog.h"
#include "messagebox.h"
#include "textdecode.h"
#include "userfiles.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>

HistoryTransfer::HistoryTransfer(DrawTable &table, DrawGrid &grid, const std::string &tablePath)
    : QObject(&grid), m_table(table), m_grid(grid), m_tablePath(tablePath),
      m_lastFolder(QDir::homePath())
{
    setObjectName(QStringLiteral("historyTransfer"));
    QAction *import =
        addGridAction(QStringLiteral("importDrawsAction"), QStringLiteral("导入开奖数据…"),
                      QKeySequence(Qt::CTRL | Qt::Key_O));
    QAction *paste =
        addGridAction(QStringLiteral("pasteDrawsAction"), QStringLiteral("粘贴开奖数据"),
                      QKeySequence(Qt::CTRL | Qt::Key_V));
    auto *separator = new QAction(&grid);
    separator->setSeparator(true);
    grid.addAction(separator);
    QAction *exportAction =
        addGridAction(QStringLiteral("exportDrawsAction"), QStringLiteral("导出开奖数据…"),
                      QKeySequence(Qt::CTRL | Qt::Key_E));
    grid.setContextMenuPolicy(Qt::ActionsContextMenu);

    connect(import, &QAction::triggered, this, guarded([this] { importFromFile(); }));
    connect(paste, &QAction::triggered, this, guarded([this] { importClipboard(); }));
    connect(exportAction, &QAction::triggered, this, guarded([this] { exportDraws(); }));
    // Queued: the drop has ended before the summary dialog opens.
    connect(
        &grid, &DrawGrid::filesDropped, this,
        [this](const QStringList &paths) { runGuarded([&] { importFiles(paths); }); },
        Qt::QueuedConnection);
}

QAction *HistoryTransfer::addGridAction(const QString &name, const QString &text,
                                        const QKeySequence &keys)
{
    auto *action = new QAction(text, &m_grid);
    action->setObjectName(name);
    action->setShortcut(keys);
    // Only while the grid has the focus: the fields keep their own Ctrl+V.
    action->setShortcutContext(Qt::WidgetShortcut);
    m_grid.addAction(action);
    return action;
}

void HistoryTransfer::importFromFile()
{
    bringTableToRest();
    FileDialogRequest request;
    request.kind = FileDialogRequest::Kind::Open;
    request.parent = m_grid.window();
    request.caption = QStringLiteral("导入开奖数据");
    request.path = m_lastFolder;
    request.filter = QStringLiteral("开奖数据文件 (*.txt *.csv);;所有文件 (*)");
    const QString path = askFileName(request);
    if (path.isEmpty())
        return;
    m_lastFolder = QFileInfo(path).absolutePath();
    importFile(path);
}

void HistoryTransfer::importFiles(const QStringList &paths)
{
    if (paths.size() != 1) {
        inform(QStringLiteral("一次只能导入一个文件。请把开奖数据文件逐个拖到表格上。"));
        return;
    }
    importFile(paths.first());
}

void HistoryTransfer::importFile(const QString &path)
{
    bringTableToRest();
    cancellable([&](ImportProgressDialog &progress) {
        const QByteArray bytes = readImportFile(path);
        const std::string text =
            decodeTextFile(std::string_view(bytes.constData(), std::size_t(bytes.size())));
        importDraws(parseDrawText(text, progress.progress()), progress);
    });
}

void HistoryTransfer::importClipboard()
{
    bringTableToRest();
    cancellable([&](ImportProgressDialog &progress) {
        const ParsedDraws parsed =
            parseDrawText(QGuiApplication::clipboard()->text().toStdString(), progress.progress());
        if (parsed.draws.empty() && parsed.rejected.empty()) {
            progress.pause();
            inform(
                QStringLiteral("剪贴板中没有开奖数据。请先复制开奖数据，每行一期：期号和 7 个号码，"
                               "例如：07001 10 11 12 13 26 28 11；然后在表格上按 Ctrl+V。"));
            return;
        }
        importDraws(parsed, progress);
    });
}

template <typename Steps> void HistoryTransfer::cancellable(Steps steps)
{
    try {
        ImportProgressDialog progress(m_grid.window(), m_progressDelayMs);
        steps(progress);
    } catch (const ImportCancelled &) {
        inform(QStringLiteral("已取消导入，没有保存任何开奖数据，数据表保持原样。"));
    }
}

// Nothing is stored unless the user chose "导入"; conflicts and rejected lines are left out by
// the plan, and the store refuses the whole set should a period have been stored meanwhile (by
// another copy of the program); the table then holds that period, for the next try.
//
// The draws are checked against the table's memory, first brought up to date with the file, and
// the new ones go into it once stored. A table that is not open, or whose memory holds texts of
// the file cut to their fields, is checked against the file instead and read again afterwards.
//
// The progress dialog is gone before the summary shows and before the window shows the stored
// draws; a "取消" that comes too late to stop the storing is never offered, as the storing asks
// for the last time before its commit.
void HistoryTransfer::importDraws(const ParsedDraws &parsed, ImportProgressDialog &progress)
{
    m_table.refreshFromFile();
    const bool fromMemory = m_table.isOpen() && !m_table.holdsCutTexts();
    progress.setStep(QStringLiteral("正在与已保存的开奖数据核对…"));
    const ImportPlan plan =
        fromMemory ? planImportAgainst(parsed, m_table, progress.progress())
                   : planImport(parsed, readStoredDraws(m_tablePath), progress.progress());
    progress.pause();
    ImportSummaryDialog summary(plan, m_grid.window());
    if (summary.exec() != QDialog::Accepted || plan.newDraws.empty())
        return;
    progress.setStep(QStringLiteral("正在保存开奖数据…"));
    if (fromMemory && m_table.isOpen()) {
        m_table.storeDraws(plan.newDraws, progress.progress());
        progress.pause();
        emit drawsStored();
        return;
    }
    appendDraws(m_tablePath, plan.newDraws, progress.progress());
    progress.pause();
    showWholeTable();
}

// A draw the table refused (a period stored already) is still pending: trying to store it again
// fails with the same message, and the user drops it with Esc in the grid. Nothing moves when the
// table is already at rest.
void HistoryTransfer::bringTableToRest()
{
    if (m_table.state() != TableState::Browsing)
        m_table.first();
}

// Every draw, from the first; whoever shows the table then does what a first showing does.
void HistoryTransfer::showWholeTable()
{
    m_table.open(m_tablePath);
    emit drawsStored();
}

void HistoryTransfer::exportDraws()
{
    m_table.finishLoading();
    const std::vector<DrawRecord> draws = visibleDraws();
    if (draws.empty()) {
        inform(QStringLiteral("表格中没有显示任何开奖数据，没有可以导出的内容。"
                              "如果设置了期号范围，请换一个范围后再导出。"));
        return;
    }
    const QString path = askExportFileName(m_grid.window(), QStringLiteral("导出开奖数据"),
                                           QStringLiteral("开奖数据.csv"),
                                           QStringLiteral("CSV 文件 (*.csv)"), m_lastFolder);
    if (path.isEmpty())
        return;
    writeWholeFile(path, QByteArray::fromStdString(exportCsv(draws)));
    inform(QStringLiteral("已把 %1 期开奖数据导出到“%2”。用“导入开奖数据…”可以把它读回来。")
               .arg(draws.size())
               .arg(QDir::toNativeSeparators(path)));
}

// The draws of the visible set in key order, as the grid shows them, without a new draw that is
// not stored.
std::vector<DrawRecord> HistoryTransfer::visibleDraws() const
{
    const DrawTable &table = m_table;
    std::vector<DrawRecord> draws;
    if (!table.isOpen())
        return draws;
    const int pendingRow = table.state() == TableState::Inserting ? table.currentGridRow() : -1;
    for (int row = 0; row < table.gridRowCount(); ++row) {
        if (row == pendingRow)
            continue;
        DrawRecord draw;
        draw.bh = table.gridText(row, FieldBH);
        for (int i = 0; i < BallsPerDraw; ++i)
            draw.h[std::size_t(i)] = table.gridText(row, i + 1);
        draws.push_back(std::move(draw));
    }
    return draws;
}

void HistoryTransfer::inform(const QString &text) const
{
    showInformation(m_grid.window(), text);
}
