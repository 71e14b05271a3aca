#include "prizecheckwindow.h"

#include "backtestrun.h"
#include "ballmarkup.h"
#include "compactdraw.h"
#include "filedialogs.h"
#include "guard.h"
#include "messagebox.h"
#include "prizesheets.h"
#include "storedperiods.h"

#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <stdexcept>

namespace {

// The draw choice lists the latest draws; any other stored period can be typed.
constexpr int ListedDraws = 500;
// Beyond this many rows the ticket cells are plain text: a label per row would cost too much.
constexpr int MarkedRowsLimit = 1000;

const QString TicketPlaceholder =
    QStringLiteral("每行一注，例如：\n"
                   "单式  01,02,03,04,05,06,07  或  01 02 03 04 05 06 + 07\n"
                   "复式  01 02 03 04 05 06 07 08 + 05 09\n"
                   "胆拖  胆 01 02 拖 03 04 05 06 07 + 09");

std::runtime_error failure(const QString &message)
{
    return std::runtime_error(message.toStdString());
}

QTableWidget *makeTable(const QString &name, QWidget *parent)
{
    auto *table = new QTableWidget(parent);
    table->setObjectName(name);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    table->setWordWrap(false);
    return table;
}

QTableWidgetItem *cell(const QString &text)
{
    return new QTableWidgetItem(text);
}

QString kindName(TicketKind kind)
{
    return kind == TicketKind::Single     ? QStringLiteral("单式")
           : kind == TicketKind::Multiple ? QStringLiteral("复式")
                                          : QStringLiteral("胆拖");
}

} // namespace

PrizeCheckWindow::PrizeCheckWindow(DrawTable &table, QWidget *parent)
    : QWidget(parent, Qt::Window), m_table(table), m_lastFolder(QDir::homePath())
{
    setObjectName(QStringLiteral("prizeCheck"));
    setWindowTitle(QStringLiteral("兑奖"));
    buildLayout();
    connectControls();
    m_table.addWatcher(this);
    fillDrawChoice(QString());
    updateScopeTexts();
    setRunning(false);
    resize(960, 680);
}

PrizeCheckWindow::~PrizeCheckWindow()
{
    m_table.removeWatcher(this);
}

void PrizeCheckWindow::buildLayout()
{
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(buildTicketPart(), 2);
    layout->addWidget(buildDrawPart());
    layout->addWidget(buildResultPart(), 3);
}

QWidget *PrizeCheckWindow::buildTicketPart()
{
    auto *box = new QGroupBox(QStringLiteral("号码（每行一注，单式、复式、胆拖均可）"), this);
    auto *grid = new QGridLayout(box);
    m_ticketEdit = new QPlainTextEdit(box);
    m_ticketEdit->setObjectName(QStringLiteral("ticketEdit"));
    m_ticketEdit->setPlaceholderText(TicketPlaceholder);
    m_ticketEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_ticketEdit->setContextMenuPolicy(Qt::CustomContextMenu);
    m_ticketTable = makeTable(QStringLiteral("ticketTable"), box);
    m_ticketTable->setColumnCount(4);
    m_ticketTable->setHorizontalHeaderLabels({QStringLiteral("行"), QStringLiteral("注数"),
                                              QStringLiteral("金额（元）"),
                                              QStringLiteral("类型或无效原因")});
    m_ticketSummary = new QLabel(box);
    m_ticketSummary->setObjectName(QStringLiteral("ticketSummary"));
    m_ticketSummary->setWordWrap(true);
    grid->addWidget(m_ticketEdit, 0, 0);
    grid->addWidget(m_ticketTable, 0, 1);
    grid->addWidget(m_ticketSummary, 1, 0, 1, 2);
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 2);
    return box;
}

QWidget *PrizeCheckWindow::buildDrawPart()
{
    auto *box = new QGroupBox(QStringLiteral("开奖"), this);
    auto *rows = new QVBoxLayout(box);
    auto *drawRow = new QHBoxLayout;
    auto *label = new QLabel(QStringLiteral("期号(&P)："), box);
    m_drawChoice = new QComboBox(box);
    m_drawChoice->setObjectName(QStringLiteral("drawChoice"));
    m_drawChoice->setEditable(true);
    m_drawChoice->setInsertPolicy(QComboBox::NoInsert);
    m_drawChoice->setMinimumContentsLength(8);
    label->setBuddy(m_drawChoice);
    m_drawBalls = new QLabel(box);
    m_drawBalls->setObjectName(QStringLiteral("drawBalls"));
    m_checkButton = new QPushButton(QStringLiteral("兑奖(&C)"), box);
    m_checkButton->setObjectName(QStringLiteral("checkButton"));
    drawRow->addWidget(label);
    drawRow->addWidget(m_drawChoice);
    drawRow->addWidget(m_drawBalls, 1);
    drawRow->addWidget(m_checkButton);
    auto *testRow = new QHBoxLayout;
    m_rangeScope = new QRadioButton(box);
    m_rangeScope->setObjectName(QStringLiteral("rangeScope"));
    m_rangeScope->setChecked(true);
    m_allScope = new QRadioButton(box);
    m_allScope->setObjectName(QStringLiteral("allScope"));
    m_backtestButton = new QPushButton(QStringLiteral("回测(&B)"), box);
    m_backtestButton->setObjectName(QStringLiteral("backtestButton"));
    m_progress = new QProgressBar(box);
    m_progress->setObjectName(QStringLiteral("backtestProgress"));
    m_progress->setRange(0, 1000);
    m_cancelButton = new QPushButton(QStringLiteral("取消"), box);
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    testRow->addWidget(new QLabel(QStringLiteral("回测："), box));
    testRow->addWidget(m_rangeScope);
    testRow->addWidget(m_allScope);
    testRow->addWidget(m_progress, 1);
    testRow->addWidget(m_backtestButton);
    testRow->addWidget(m_cancelButton);
    rows->addLayout(drawRow);
    rows->addLayout(testRow);
    return box;
}

QWidget *PrizeCheckWindow::buildResultPart()
{
    auto *box = new QGroupBox(QStringLiteral("结果"), this);
    auto *rows = new QVBoxLayout(box);
    m_resultTable = makeTable(QStringLiteral("resultTable"), box);
    m_summary = new QLabel(box);
    m_summary->setObjectName(QStringLiteral("summaryLabel"));
    m_summary->setWordWrap(true);
    m_summary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto *buttons = new QHBoxLayout;
    m_copyButton = new QPushButton(QStringLiteral("复制结果"), box);
    m_copyButton->setObjectName(QStringLiteral("copyButton"));
    m_saveButton = new QPushButton(QStringLiteral("保存为 CSV…"), box);
    m_saveButton->setObjectName(QStringLiteral("saveButton"));
    buttons->addStretch(1);
    buttons->addWidget(m_copyButton);
    buttons->addWidget(m_saveButton);
    rows->addWidget(m_resultTable, 1);
    rows->addWidget(m_summary);
    rows->addLayout(buttons);
    return box;
}

void PrizeCheckWindow::connectControls()
{
    m_readTimer.setSingleShot(true);
    m_readTimer.setInterval(150);
    connect(m_ticketEdit, &QPlainTextEdit::textChanged, &m_readTimer, qOverload<>(&QTimer::start));
    connect(&m_readTimer, &QTimer::timeout, this, guarded([this] { readTickets(); }));
    connect(m_drawChoice, &QComboBox::currentTextChanged, this,
            guarded([this] { showChosenDraw(); }));
    connect(m_drawChoice->lineEdit(), &QLineEdit::returnPressed, this,
            guarded([this] { check(); }));
    connect(m_checkButton, &QPushButton::clicked, this, guarded([this] { check(); }));
    connect(m_backtestButton, &QPushButton::clicked, this, guarded([this] { startBacktest(); }));
    connect(m_cancelButton, &QPushButton::clicked, this, guarded([this] { cancelBacktest(); }));
    connect(m_copyButton, &QPushButton::clicked, this, guarded([this] { copyResults(); }));
    connect(m_saveButton, &QPushButton::clicked, this, guarded([this] { saveResults(); }));
    connect(m_ticketEdit, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { showTicketMenu(at); });
}

void PrizeCheckWindow::showTicketMenu(const QPoint &at)
{
    QMenu *menu = m_ticketEdit->createStandardContextMenu(at);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setObjectName(QStringLiteral("ticketMenu"));
    menu->addSeparator();
    QAction *ledger = menu->addAction(QStringLiteral("记入投注记录…"));
    ledger->setObjectName(QStringLiteral("ticketLedgerAction"));
    connect(ledger, &QAction::triggered, this,
            [this] { emit ledgerRequested(m_ticketEdit->toPlainText().split(QLatin1Char('\n'))); });
    menu->popup(m_ticketEdit->viewport()->mapToGlobal(at));
}

void PrizeCheckWindow::openWith(const QStringList &ticketLines, const QString &period)
{
    m_ticketEdit->setPlainText(ticketLines.join(QLatin1Char('\n')));
    readTickets();
    fillDrawChoice(findStoredPeriod(m_table, period) >= 0 ? period : QString());
}

QString PrizeCheckWindow::chosenPeriod() const
{
    return m_drawChoice->currentText().trimmed();
}

void PrizeCheckWindow::drawsChanged()
{
    runGuarded([this] {
        if (m_run && m_run->running())
            stopBacktest(QStringLiteral("开奖数据有变化，回测已停止。请重新回测。"));
        fillDrawChoice(chosenPeriod());
        updateScopeTexts();
    });
}

void PrizeCheckWindow::readTickets()
{
    m_readTimer.stop();
    std::vector<std::string> lines;
    for (const QString &line : m_ticketEdit->toPlainText().split(QLatin1Char('\n')))
        lines.push_back(line.toStdString());
    m_lines = parseTicketLines(lines);
    showTicketLines();
}

void PrizeCheckWindow::showTicketLines()
{
    const size_t rows = m_lines.tickets.size() + m_lines.rejects.size();
    m_ticketTable->setRowCount(int(rows));
    int64_t bets = 0;
    size_t t = 0;
    size_t r = 0;
    // Tickets and rejects merged back into line order.
    for (int row = 0; row < int(rows); ++row) {
        const bool ticketNext = r == m_lines.rejects.size() ||
                                (t < m_lines.tickets.size() &&
                                 m_lines.tickets[t].lineNumber < m_lines.rejects[r].lineNumber);
        if (ticketNext) {
            const ParsedTicketLine &line = m_lines.tickets[t++];
            const int64_t lineBets = line.ticket.bets();
            bets += lineBets;
            m_ticketTable->setItem(row, 0, cell(QString::number(line.lineNumber)));
            m_ticketTable->setItem(row, 1, cell(QString::number(lineBets)));
            m_ticketTable->setItem(row, 2, cell(QString::number(lineBets * BetPrice)));
            m_ticketTable->setItem(row, 3, cell(kindName(line.ticket.kind)));
            continue;
        }
        const RejectedTicketLine &reject = m_lines.rejects[r++];
        m_ticketTable->setItem(row, 0, cell(QString::number(reject.lineNumber)));
        m_ticketTable->setItem(row, 1, cell(QString()));
        m_ticketTable->setItem(row, 2, cell(QString()));
        auto *reason = cell(QStringLiteral("无效：%1（%2）")
                                .arg(QString::fromStdString(reject.error.message),
                                     QString::fromStdString(reject.text).trimmed()));
        reason->setForeground(QColor(0xc8, 0x10, 0x2e));
        reason->setToolTip(reason->text());
        m_ticketTable->setItem(row, 3, reason);
    }
    // The numbers take what they need; the kind or the reason takes the rest of the width and
    // wraps, so a long reason is read whole without scrolling sideways.
    for (int column = 0; column < 3; ++column)
        m_ticketTable->resizeColumnToContents(column);
    m_ticketTable->setWordWrap(true);
    m_ticketTable->resizeRowsToContents();
    QString summary = QStringLiteral("有效 %1 行，共 %2 注，%3 元")
                          .arg(m_lines.tickets.size())
                          .arg(bets)
                          .arg(bets * BetPrice);
    if (!m_lines.rejects.empty())
        summary +=
            QStringLiteral("；%1 行无效，不参加兑奖（见右侧原因）").arg(m_lines.rejects.size());
    m_ticketSummary->setText(summary);
}

void PrizeCheckWindow::fillDrawChoice(const QString &keep)
{
    const int count = m_table.isOpen() ? m_table.storedCount() : 0;
    QStringList periods;
    for (int index = count - 1; index >= 0 && index >= count - ListedDraws; --index)
        periods << storedPeriod(m_table, index);
    QString chosen = keep;
    if (chosen.isEmpty() || (count > 0 && findStoredPeriod(m_table, chosen) < 0))
        chosen = periods.value(0);
    const QSignalBlocker blocker(m_drawChoice);
    m_drawChoice->clear();
    m_drawChoice->addItems(periods);
    m_drawChoice->setCurrentIndex(static_cast<int>(periods.indexOf(chosen)));
    m_drawChoice->setEditText(chosen);
    showChosenDraw();
}

void PrizeCheckWindow::showChosenDraw()
{
    const QString period = chosenPeriod();
    const int index = m_table.isOpen() ? findStoredPeriod(m_table, period) : -1;
    if (index < 0) {
        m_drawBalls->setText(period.isEmpty() ? QStringLiteral("还没有开奖数据")
                                              : QStringLiteral("没有保存这一期"));
        return;
    }
    const std::optional<CompactDraw> draw = compactDraw(m_table, index);
    m_drawBalls->setText(draw ? drawMarkup(*draw) : QStringLiteral("这一期的开奖号码无效"));
}

void PrizeCheckWindow::updateScopeTexts()
{
    const bool open = m_table.isOpen();
    const std::pair<int, int> span = open ? m_table.visibleSpan() : std::pair<int, int>{0, 0};
    m_rangeScope->setText(QStringLiteral("当前范围（%1 期）").arg(span.second - span.first));
    m_allScope->setText(QStringLiteral("全部开奖（%1 期）").arg(open ? m_table.storedCount() : 0));
}

std::vector<ParsedTicketLine> PrizeCheckWindow::ticketsToCheck()
{
    readTickets();
    if (m_lines.tickets.empty())
        throw failure(QStringLiteral("号码框中没有有效的号码。请每行输入一注，例如 "
                                     "01 02 03 04 05 06 + 07，再兑奖或回测"));
    return m_lines.tickets;
}

void PrizeCheckWindow::check()
{
    const std::vector<ParsedTicketLine> tickets = ticketsToCheck();
    const QString period = chosenPeriod();
    const int index = m_table.isOpen() ? findStoredPeriod(m_table, period) : -1;
    if (index < 0)
        throw failure(
            QStringLiteral("没有第 %1 期的开奖数据。请从列表中选择或输入已保存的期号").arg(period));
    const std::optional<CompactDraw> draw = compactDraw(m_table, index);
    if (!draw)
        throw failure(QStringLiteral("第 %1 期的开奖号码不是 6 个不同的红球和 1 个蓝球，无法兑奖。"
                                     "请先在表格中改正这一期")
                          .arg(period));
    showSheet(checkSheet(tickets, *draw, period));
}

void PrizeCheckWindow::startBacktest()
{
    std::vector<ParsedTicketLine> tickets = ticketsToCheck();
    if (!m_table.isOpen())
        throw failure(QStringLiteral("没有打开开奖数据，无法回测"));
    const bool all = m_allScope->isChecked();
    const std::pair<int, int> span =
        all ? std::pair<int, int>{0, m_table.storedCount()} : m_table.visibleSpan();
    CompactDraws draws = readCompactDraws(m_table, span.first, span.second);
    if (draws.draws.empty())
        throw failure(QStringLiteral("所选范围内没有有效的开奖数据，无法回测。"
                                     "请选择“全部开奖”或先导入开奖数据"));
    delete m_run;
    m_run = new BacktestRun(std::move(tickets), std::move(draws), this);
    m_run->setProperty("scope", all ? QStringLiteral("全部开奖") : QStringLiteral("当前范围"));
    connect(m_run, &BacktestRun::progressed, this, &PrizeCheckWindow::backtestProgressed);
    connect(m_run, &BacktestRun::finished, this, guarded([this] { backtestFinished(); }));
    clearResults(QStringLiteral("正在回测…"));
    m_progress->setValue(0);
    setRunning(true);
    m_run->start();
}

void PrizeCheckWindow::cancelBacktest()
{
    stopBacktest(QStringLiteral("回测已取消。"));
}

void PrizeCheckWindow::stopBacktest(const QString &why)
{
    if (!m_run)
        return;
    m_run->cancel();
    m_run->deleteLater();
    m_run = nullptr;
    setRunning(false);
    m_progress->setValue(0);
    clearResults(why);
}

void PrizeCheckWindow::backtestProgressed(int done, int total)
{
    m_progress->setValue(total == 0 ? 1000 : int(int64_t(done) * 1000 / total));
}

void PrizeCheckWindow::backtestFinished()
{
    BacktestRun *run = m_run;
    m_run = nullptr;
    run->deleteLater();
    setRunning(false);
    showSheet(backtestSheet({run->backtest(), run->tickets(), run->everDrawn(), m_table,
                             run->property("scope").toString(), run->invalidCount()}));
}

void PrizeCheckWindow::setRunning(bool running)
{
    m_cancelButton->setEnabled(running);
    m_backtestButton->setEnabled(!running);
    m_checkButton->setEnabled(!running);
    m_progress->setVisible(true);
}

void PrizeCheckWindow::showSheet(const ResultSheet &sheet)
{
    m_sheet = sheet;
    m_resultTable->clear();
    m_resultTable->setColumnCount(int(sheet.header.size()));
    m_resultTable->setHorizontalHeaderLabels(sheet.header);
    m_resultTable->setRowCount(int(sheet.rows.size()));
    const bool marked = !sheet.ticketMarkup.isEmpty() && sheet.rows.size() <= MarkedRowsLimit;
    for (int row = 0; row < sheet.rows.size(); ++row) {
        for (int column = 0; column < sheet.rows[row].size(); ++column)
            m_resultTable->setItem(row, column, cell(sheet.rows[row][column]));
        if (!marked)
            continue;
        auto *label = new QLabel(sheet.ticketMarkup[row]);
        label->setTextFormat(Qt::RichText);
        m_resultTable->item(row, sheet.ticketColumn)->setText(QString());
        m_resultTable->item(row, sheet.ticketColumn)->setToolTip(sheet.rows[row][1]);
        m_resultTable->setCellWidget(row, sheet.ticketColumn, label);
    }
    m_resultTable->resizeColumnsToContents();
    m_resultTable->resizeRowsToContents();
    m_summary->setText((QStringList{sheet.title} + sheet.summary).join(QLatin1Char('\n')));
}

void PrizeCheckWindow::clearResults(const QString &status)
{
    m_sheet = ResultSheet();
    m_resultTable->clear();
    m_resultTable->setRowCount(0);
    m_resultTable->setColumnCount(0);
    m_summary->setText(status);
}

void PrizeCheckWindow::copyResults()
{
    if (m_sheet.rows.isEmpty()) {
        showInformation(this, QStringLiteral("还没有结果可复制。请先兑奖或回测"));
        return;
    }
    QGuiApplication::clipboard()->setText(sheetClipboardText(m_sheet));
}

void PrizeCheckWindow::saveResults()
{
    if (m_sheet.rows.isEmpty()) {
        showInformation(this, QStringLiteral("还没有结果可保存。请先兑奖或回测"));
        return;
    }
    const QString path =
        askExportFileName(this, QStringLiteral("保存兑奖结果"), QStringLiteral("兑奖结果.csv"),
                          QStringLiteral("CSV 文件 (*.csv)"), m_lastFolder);
    if (path.isEmpty())
        return;
    writeWholeFile(path, sheetCsv(m_sheet));
}
