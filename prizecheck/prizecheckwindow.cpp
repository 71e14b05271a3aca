/*
 * Runs the prize check window around one edited ticket list, one chosen draw and one result sheet.
 * Edits in the box go to the ticket model by the lines they touch, and the chosen period is
 * resolved to m_chosenIndex. check() computes its sheet at once, while startBacktest() gives a
 * BacktestRun its own tickets and draws and the sheet follows when that finishes; both end in
 * showSheet(). Changed tickets or draws go through clearResults() or stopBacktest(), so that a
 * sheet does not outlive its input. Failures are thrown and leave through the guarded slots.
 */
#include "prizecheckwindow.h"

#include "backtestrun.h"
#include "ballmarkup.h"
#include "compactdraw.h"
#include "cuttexttooltip.h"
#include "filedialogs.h"
#include "guard.h"
#include "messagebox.h"
#include "prizesheets.h"
#include "readonlytable.h"
#include "storedperiods.h"
#include "ticketlinesmodel.h"
#include "toolwindow.h"

#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSplitter>
#include <QTableView>
#include <QTableWidget>
#include <QTextBlock>
#include <QTextDocument>
#include <QVBoxLayout>

#include <memory>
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

// Carries the message as UTF-8, the encoding toStdString() produces, so whoever shows it has to
// read what() as UTF-8.
std::runtime_error failure(const QString &message)
{
    return std::runtime_error(message.toStdString());
}

// The item has no owner until setItem() hands it to the table, which deletes it from then on.
QTableWidgetItem *cell(const QString &text)
{
    return new QTableWidgetItem(text);
}

// A line of the box as the parser reads it.
std::string lineText(const QTextBlock &block)
{
    // A text block keeps non-breaking spaces, which pasted text can bring along. They become
    // ordinary spaces here, as toPlainText() would make them.
    return block.text().replace(QChar::Nbsp, QLatin1Char(' ')).toStdString();
}

} // namespace

// The table is held by reference and must outlive the window, whose destructor still calls it.
PrizeCheckWindow::PrizeCheckWindow(DrawTable &table, QWidget *parent)
    : QWidget(parent, Qt::Window), m_table(table), m_lastFolder(QDir::homePath())
{
    setObjectName(QStringLiteral("prizeCheck"));
    setWindowTitle(QStringLiteral("兑奖"));
    buildLayout();
    connectControls();
    m_table.addWatcher(this);
    // The layout leaves the draw list empty and the scope buttons without text. These calls fill
    // them and set m_chosenIndex and the button states, so they have to come after buildLayout().
    fillDrawChoice(QString());
    updateScopeTexts();
    setRunning(false);
    setUpToolWindow(this, QSize(960, 680),
                    {[this] { return m_run && m_run->running(); },
                     [this] {
                         runGuarded([this] { cancelBacktest(); });
                     }});
}

PrizeCheckWindow::~PrizeCheckWindow()
{
    // Without this the table would go on reporting its changes to a destroyed window.
    m_table.removeWatcher(this);
}

void PrizeCheckWindow::buildLayout()
{
    // The user shares the height between the tickets and the results; results, once there are
    // some, take most of it.
    m_splitter = new QSplitter(Qt::Vertical, this);
    m_splitter->setObjectName(QStringLiteral("prizeSplitter"));
    m_splitter->setChildrenCollapsible(false);
    m_splitter->addWidget(buildTicketPart());
    m_splitter->addWidget(buildDrawPart());
    m_splitter->addWidget(buildResultPart());
    // The indexes follow the order of the addWidget() calls above, and makeRoomForResults() relies
    // on the same order: 0 tickets, 1 draw, 2 results. A stretch of 0 lets the draw part keep its
    // height when the window grows.
    m_splitter->setStretchFactor(0, 2);
    m_splitter->setStretchFactor(1, 0);
    m_splitter->setStretchFactor(2, 3);
    auto *layout = new QVBoxLayout(toolWindowContent(this));
    layout->addWidget(m_splitter);
}

QWidget *PrizeCheckWindow::buildTicketPart()
{
    auto *box = new QGroupBox(QStringLiteral("号码（每行一注，单式、复式、胆拖均可）"), this);
    auto *grid = new QGridLayout(box);
    m_ticketEdit = new QPlainTextEdit(box);
    m_ticketEdit->setObjectName(QStringLiteral("ticketEdit"));
    m_ticketEdit->setPlaceholderText(TicketPlaceholder);
    // Without wrapping, one ticket line stays one visible line, however long it is.
    m_ticketEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
    // With this policy a right click emits customContextMenuRequested, which opens
    // showTicketMenu(), and the built-in menu does not appear by itself.
    m_ticketEdit->setContextMenuPolicy(Qt::CustomContextMenu);
    m_ticketModel = new TicketLinesModel(this);
    m_ticketTable = new QTableView(box);
    setUpReadOnlyView(m_ticketTable, QStringLiteral("ticketTable"));
    compactRows(m_ticketTable);
    m_ticketTable->setModel(m_ticketModel);
    showCutTextInToolTips(m_ticketTable);
    // Rows of one height, so that the view paints the rows in sight and nothing else, however
    // many lines the box holds; a long reason is cut and read whole in its tooltip.
    m_ticketTable->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The first three columns get room for seven digits or for their heading, whichever is wider,
    // plus two average characters of margin. Measuring in the table's own font keeps this right at
    // other font sizes.
    const QFontMetrics metrics = m_ticketTable->fontMetrics();
    for (int column = 0; column < 3; ++column)
        m_ticketTable->setColumnWidth(
            column, std::max(metrics.horizontalAdvance(QStringLiteral("0000000")),
                             metrics.horizontalAdvance(
                                 m_ticketModel->headerData(column, Qt::Horizontal, Qt::DisplayRole)
                                     .toString())) +
                        2 * metrics.averageCharWidth());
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
    // The list holds just the latest draws, so an older stored period has to be typed. NoInsert
    // below keeps typed text from being added to the list when Enter is pressed.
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
    // The two scope buttons share a parent, so Qt makes them exclusive: checking one clears the
    // other, and startBacktest() needs to ask just one of them.
    m_rangeScope->setChecked(true);
    m_allScope = new QRadioButton(box);
    m_allScope->setObjectName(QStringLiteral("allScope"));
    m_backtestButton = new QPushButton(QStringLiteral("回测(&B)"), box);
    m_backtestButton->setObjectName(QStringLiteral("backtestButton"));
    m_progress = new QProgressBar(box);
    m_progress->setObjectName(QStringLiteral("backtestProgress"));
    // The scale is thousandths of the run, which backtestProgressed() computes; the two must
    // change together.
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
    // The table starts without columns because the headings differ between a check and a
    // back-test; showSheet() sets them.
    m_resultTable = makeReadOnlyTable(QStringLiteral("resultTable"), {}, box);
    compactRows(m_resultTable);
    showCutTextInToolTips(m_resultTable);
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
    // The summary of a back-test runs to a dozen lines: it scrolls below the table rather than
    // take the table's rows, and the user can give it more.
    auto *summaryScroll = new QScrollArea(box);
    summaryScroll->setFrameShape(QFrame::NoFrame);
    // The label then takes the width of the scroll area, so its word wrap works and scrolling is
    // needed for height alone.
    summaryScroll->setWidgetResizable(true);
    summaryScroll->setWidget(m_summary);
    auto *parts = new QSplitter(Qt::Vertical, box);
    parts->setObjectName(QStringLiteral("resultSplitter"));
    parts->setChildrenCollapsible(false);
    parts->addWidget(m_resultTable);
    parts->addWidget(summaryScroll);
    parts->setStretchFactor(0, 4);
    parts->setStretchFactor(1, 1);
    rows->addWidget(parts, 1);
    rows->addLayout(buttons);
    return box;
}

void PrizeCheckWindow::connectControls()
{
    // contentsChange tells where the text changed and how much was put in, which textChanged does
    // not; the model needs both to read just the touched lines again.
    connect(m_ticketEdit->document(), &QTextDocument::contentsChange, this,
            [this](int position, int, int added) {
                runGuarded([&] { ticketTextChanged(position, added); });
            });
    connect(m_ticketEdit, &QPlainTextEdit::textChanged, this, guarded([this] { ticketsEdited(); }));
    // This fires for a pick from the list and for each typed character, so the balls follow the
    // typing and a half-typed period reads as not stored. fillDrawChoice() blocks it while it
    // refills the list.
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
    // createStandardContextMenu() leaves the menu to the caller, so the pointer deletes it on
    // return.
    const std::unique_ptr<QMenu> menu(m_ticketEdit->createStandardContextMenu(at));
    menu->setObjectName(QStringLiteral("ticketMenu"));
    menu->addSeparator();
    QAction *ledger = menu->addAction(QStringLiteral("记入投注记录…"));
    ledger->setObjectName(QStringLiteral("ticketLedgerAction"));
    // exec() waits for the choice and returns null when the menu is dismissed, which matches no
    // action. The ledger gets the lines as they stand in the box, blank and invalid ones included.
    if (menu->exec(m_ticketEdit->viewport()->mapToGlobal(at)) == ledger)
        emit ledgerRequested(m_ticketEdit->toPlainText().split(QLatin1Char('\n')));
}

void PrizeCheckWindow::openWith(const QStringList &ticketLines, const QString &period)
{
    // setPlainText() runs the connected slots before it returns, so the model already holds the
    // new tickets when checkIfPossible() asks for them. The draw has to be chosen before that too,
    // since the check takes it from m_chosenIndex.
    m_ticketEdit->setPlainText(ticketLines.join(QLatin1Char('\n')));
    fillDrawChoice(period);
    checkIfPossible();
}

// Opened with tickets and a draw, the window shows their check at once; anything missing is
// said where the results go, without a box.
void PrizeCheckWindow::checkIfPossible()
{
    // These are the three cases in which check() throws: no valid ticket, a period that is not
    // stored, and a stored draw whose numbers are invalid.
    if (m_ticketModel->lines().ticketCount() == 0 || m_chosenIndex < 0 ||
        !compactDraw(m_table, m_chosenIndex))
        return;
    check();
}

// Results never stand beside lines they were not computed from.
void PrizeCheckWindow::ticketsEdited()
{
    // A run counts the tickets it was given at its start, so after an edit its result would belong
    // to other lines.
    if (m_run && m_run->running()) {
        stopBacktest(QStringLiteral("号码已修改，回测已停止。请重新回测。"));
        return;
    }
    // With no rows on show there is nothing to withdraw, and the message already in the summary
    // stays.
    if (!m_sheet.rows.isEmpty())
        clearResults(QStringLiteral("号码已修改。请重新兑奖或回测。"));
}

void PrizeCheckWindow::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // A spontaneous hide comes from the window system, for instance on minimising, and lets the
    // run go on. A hide made by the program, as on closing, stops it.
    if (!event->spontaneous() && m_run && m_run->running())
        runGuarded([this] { stopBacktest(QStringLiteral("窗口已关闭，回测已停止。")); });
}

QString PrizeCheckWindow::chosenPeriod() const
{
    return m_drawChoice->currentText().trimmed();
}

void PrizeCheckWindow::drawsChanged()
{
    runGuarded([this] {
        // The run counts its own copy of the draws, but its sheet looks periods up in the table by
        // index, so after a change the counts could stand beside the wrong periods.
        if (m_run && m_run->running())
            stopBacktest(QStringLiteral("开奖数据有变化，回测已停止。请重新回测。"));
        else if (!m_sheet.rows.isEmpty())
            clearResults(QStringLiteral("开奖数据有变化。请重新兑奖或回测。"));
        // The same period is chosen again because its stored index may have moved. This comes
        // after the results are cleared: m_sheetPeriod is empty by then, so showChosenDraw() does
        // not replace the message about the data with the one about the period.
        fillDrawChoice(chosenPeriod());
        updateScopeTexts();
    });
}

// The lines an edit touched are read again, and only those: an edit of one line in a box of
// many thousand lines costs one line. The lines from the one where the edit began to the one
// where the text it put in ends replace as many old lines as make the count right.
void PrizeCheckWindow::ticketTextChanged(int position, int added)
{
    const QTextDocument *document = m_ticketEdit->document();
    const int oldCount = m_ticketModel->lines().lineCount();
    const int newCount = document->blockCount();
    const QTextBlock firstBlock = document->findBlock(position);
    // The document counts a closing separator, so characterCount() - 1 is the last position
    // findBlock() can resolve, and the reported length may run past it.
    const QTextBlock lastBlock =
        document->findBlock(std::min(position + added, document->characterCount() - 1));
    int first = firstBlock.blockNumber();
    // The range must hold at least as many lines as the document gained, or the count of replaced
    // lines would fall below zero.
    int last = std::max(lastBlock.blockNumber(), first + newCount - oldCount - 1);
    int replaced = last - first + 1 - (newCount - oldCount);
    // When the reported range does not fit the two line counts, the whole box is read again:
    // slower, but the model and the document agree afterwards.
    if (!firstBlock.isValid() || !lastBlock.isValid() || replaced < 0 ||
        first + replaced > oldCount) {
        first = 0;
        last = newCount - 1;
        replaced = oldCount;
    }
    std::vector<std::string> texts;
    texts.reserve(size_t(last - first + 1));
    for (QTextBlock block = document->findBlockByNumber(first);
         block.isValid() && block.blockNumber() <= last; block = block.next())
        texts.push_back(lineText(block));
    m_ticketModel->replaceLines(first, replaced, texts);
    showTicketSummary();
}

void PrizeCheckWindow::showTicketSummary()
{
    const EditedTicketLines &lines = m_ticketModel->lines();
    QString summary = QStringLiteral("有效 %1 行，共 %2 注，%3 元")
                          .arg(lines.ticketCount())
                          .arg(lines.bets())
                          .arg(lines.bets() * BetPrice);
    if (lines.rejectCount() > 0)
        summary += QStringLiteral("；%1 行无效，不参加兑奖（见右侧原因）").arg(lines.rejectCount());
    m_ticketSummary->setText(summary);
}

// Chooses keep, or the latest draw when keep is empty or not stored.
void PrizeCheckWindow::fillDrawChoice(const QString &keep)
{
    const int count = m_table.isOpen() ? m_table.storedCount() : 0;
    QStringList periods;
    // Newest first: with 1200 stored draws the list runs from index 1199 down to 700. With fewer
    // than the limit the walk ends at index 0.
    for (int index = count - 1; index >= 0 && index >= count - ListedDraws; --index)
        periods << storedPeriod(m_table, index);
    // Clearing and filling would otherwise call showChosenDraw() for passing states, such as the
    // empty text after clear(), and drop a shown check. The loop below calls it directly instead.
    const QSignalBlocker blocker(m_drawChoice);
    m_drawChoice->clear();
    m_drawChoice->addItems(periods);
    // Tries keep first and then the latest period, and stops at the first one that is stored. With
    // no periods at all it stops after keep, so the typed text is not replaced by nothing.
    for (const QString &chosen : {keep, periods.value(0)}) {
        m_drawChoice->setCurrentIndex(static_cast<int>(periods.indexOf(chosen)));
        // A stored period older than the list has index -1 there, so its text must be set
        // separately.
        m_drawChoice->setEditText(chosen);
        showChosenDraw();
        if (m_chosenIndex >= 0 || periods.isEmpty())
            break;
    }
}

// The one look-up of the chosen period; the check uses what it found.
void PrizeCheckWindow::showChosenDraw()
{
    const QString period = chosenPeriod();
    // Just a check belongs to one period. For a back-test m_sheetPeriod is empty, so choosing
    // another draw leaves its results alone.
    if (!m_sheetPeriod.isEmpty() && period != m_sheetPeriod)
        clearResults(QStringLiteral("期号已改变。请重新兑奖。"));
    m_chosenIndex = findStoredPeriod(m_table, period);
    if (m_chosenIndex < 0) {
        m_drawBalls->setText(period.isEmpty() ? QStringLiteral("还没有开奖数据")
                                              : QStringLiteral("没有保存这一期"));
        return;
    }
    // A stored period can still lack a valid draw. m_chosenIndex stays set in that case, so
    // check() can tell this failure from a missing period.
    const std::optional<CompactDraw> draw = compactDraw(m_table, m_chosenIndex);
    m_drawBalls->setText(draw ? drawMarkup(*draw) : QStringLiteral("这一期的开奖号码无效"));
}

void PrizeCheckWindow::updateScopeTexts()
{
    const bool open = m_table.isOpen();
    // The span is half open, so {100, 150} counts 50 draws; a table that is not open counts as 0.
    const std::pair<int, int> span = open ? m_table.visibleSpan() : std::pair<int, int>{0, 0};
    m_rangeScope->setText(QStringLiteral("当前范围（%1 期）").arg(span.second - span.first));
    m_allScope->setText(QStringLiteral("全部开奖（%1 期）").arg(open ? m_table.storedCount() : 0));
}

// Throws rather than return an empty list, so callers need no test of their own. Rejected lines
// are no obstacle as long as one line is valid.
std::vector<ParsedTicketLine> PrizeCheckWindow::ticketsToCheck()
{
    if (m_ticketModel->lines().ticketCount() == 0)
        throw failure(QStringLiteral("号码框中没有有效的号码。请每行输入一注，例如 "
                                     "01 02 03 04 05 06 + 07，再兑奖或回测"));
    return m_ticketModel->lines().tickets();
}

void PrizeCheckWindow::check()
{
    const std::vector<ParsedTicketLine> tickets = ticketsToCheck();
    const QString period = chosenPeriod();
    if (m_chosenIndex < 0)
        throw failure(
            QStringLiteral("没有第 %1 期的开奖数据。请从列表中选择或输入已保存的期号").arg(period));
    const std::optional<CompactDraw> draw = compactDraw(m_table, m_chosenIndex);
    if (!draw)
        throw failure(QStringLiteral("第 %1 期的开奖号码不是 6 个不同的红球和 1 个蓝球，无法兑奖。"
                                     "请先在表格中改正这一期")
                          .arg(period));
    // All throws lie above this line, so a failed check leaves the results on show as they were.
    showSheet(checkSheet(tickets, *draw, period));
    // Set after showSheet(), which clears it; the other way round, a later change of period would
    // not withdraw this check.
    m_sheetPeriod = period;
}

void PrizeCheckWindow::startBacktest()
{
    // Everything that can be refused is tested before the old run and the old results are touched.
    std::vector<ParsedTicketLine> tickets = ticketsToCheck();
    if (!m_table.isOpen())
        throw failure(QStringLiteral("没有打开开奖数据，无法回测"));
    const bool all = m_allScope->isChecked();
    // Both spans are half open: the whole table is 0 up to the stored count.
    const std::pair<int, int> span =
        all ? std::pair<int, int>{0, m_table.storedCount()} : m_table.visibleSpan();
    CompactDraws draws = readCompactDraws(m_table, span.first, span.second);
    if (draws.draws.empty())
        throw failure(QStringLiteral("所选范围内没有有效的开奖数据，无法回测。"
                                     "请选择“全部开奖”或先导入开奖数据"));
    // m_run is null once a run has finished or been stopped, and deleting null does nothing.
    delete m_run;
    m_run = new BacktestRun(std::move(tickets), std::move(draws), this);
    // Kept with the run because the scope buttons stay usable while it counts; backtestFinished()
    // then names the scope the run was started with.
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
    // With no run to stop, the results and the status text are left alone.
    if (!m_run)
        return;
    m_run->cancel();
    // The timer is stopped first, so no further turn comes before the event loop deletes the
    // object. Clearing m_run at once lets a new run start without waiting for that.
    m_run->deleteLater();
    m_run = nullptr;
    setRunning(false);
    m_progress->setValue(0);
    clearResults(why);
}

void PrizeCheckWindow::backtestProgressed(int done, int total)
{
    // 500 of 2000 draws give 250. The product is taken in 64 bits because done * 1000 passes the
    // int limit from 2147484 draws on. A total of 0 shows a full bar instead of dividing by zero.
    m_progress->setValue(total == 0 ? 1000 : int(int64_t(done) * 1000 / total));
}

void PrizeCheckWindow::backtestFinished()
{
    // This runs inside the run's own finished() signal, so the object must not be deleted here.
    // deleteLater() keeps it alive until the event loop is reached again, and the sheet below can
    // still read its counts. Scheduling it before the sheet is built also covers an exception on
    // the way.
    BacktestRun *run = m_run;
    m_run = nullptr;
    run->deleteLater();
    setRunning(false);
    showSheet(backtestSheet({run->backtest(), run->tickets(), run->everDrawn(), m_table,
                             run->property("scope").toString(), run->invalidCount()}));
}

// While a run counts, cancelling is the one button of the three that is enabled; otherwise it is
// the other way round.
void PrizeCheckWindow::setRunning(bool running)
{
    m_cancelButton->setEnabled(running);
    m_backtestButton->setEnabled(!running);
    m_checkButton->setEnabled(!running);
    m_progress->setVisible(true);
}

void PrizeCheckWindow::showSheet(const ResultSheet &sheet)
{
    // m_sheet, the table and the summary change together here and in clearResults(). Copying and
    // saving read m_sheet, not the table, so they still get the ticket text that is blanked below.
    m_sheet = sheet;
    m_sheetPeriod.clear();
    m_resultTable->clear();
    m_resultTable->setColumnCount(int(sheet.header.size()));
    m_resultTable->setHorizontalHeaderLabels(sheet.header);
    m_resultTable->setRowCount(int(sheet.rows.size()));
    // A back-test sheet has no markup, as there is no single draw to mark against, so its tickets
    // stay plain text. A check of exactly 1000 rows is still marked; one of 1001 is not.
    const bool marked = !sheet.ticketMarkup.isEmpty() && sheet.rows.size() <= MarkedRowsLimit;
    for (int row = 0; row < sheet.rows.size(); ++row) {
        for (int column = 0; column < sheet.rows[row].size(); ++column)
            m_resultTable->setItem(row, column, cell(sheet.rows[row][column]));
        if (!marked)
            continue;
        auto *label = new QLabel(sheet.ticketMarkup[row]);
        label->setTextFormat(Qt::RichText);
        label->setToolTip(sheet.rows[row][sheet.ticketColumn]);
        // The label covers the cell, so the item's own text is emptied to keep it from showing
        // through. The item exists because the loop above has just filled the row.
        m_resultTable->item(row, sheet.ticketColumn)->setText(QString());
        m_resultTable->setCellWidget(row, sheet.ticketColumn, label);
    }
    m_resultTable->resizeColumnsToContents();
    if (marked)
        m_resultTable->resizeRowsToContents();
    m_summary->setText((QStringList{sheet.title} + sheet.summary).join(QLatin1Char('\n')));
    makeRoomForResults();
}

// The ticket part keeps a quarter of the height, or what it needs, and gives the rest up.
void PrizeCheckWindow::makeRoomForResults()
{
    // With heights of 300, 60 and 300 the shared height is 600 and a quarter is 150: if the
    // tickets need no more than that, they get 150 and the results 450. The draw part keeps its
    // 60.
    QList<int> sizes = m_splitter->sizes();
    const int shared = sizes[0] + sizes[2];
    const int ticketRoom = std::max(m_splitter->widget(0)->minimumSizeHint().height(), shared / 4);
    // The ticket part is only ever made smaller here, so a user who has already shrunk it keeps
    // that choice.
    if (sizes[0] <= ticketRoom)
        return;
    sizes[0] = ticketRoom;
    sizes[2] = shared - ticketRoom;
    m_splitter->setSizes(sizes);
}

// An empty m_sheet is how the rest of the class knows that no results are shown. The status takes
// the place of the summary.
void PrizeCheckWindow::clearResults(const QString &status)
{
    m_sheet = ResultSheet();
    m_sheetPeriod.clear();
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
    // An empty path means that no file was chosen, so nothing is written or reported.
    if (path.isEmpty())
        return;
    // The message comes after the write, so an exception from it is not followed by a report of
    // success.
    writeWholeFile(path, sheetCsv(m_sheet));
    showInformation(this, QStringLiteral("已把 %1 行兑奖结果保存到“%2”。")
                              .arg(m_sheet.rows.size())
                              .arg(QDir::toNativeSeparators(path)));
}
