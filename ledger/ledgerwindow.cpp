/*
 * Shows a ledger in one window and passes the player's changes back to it. The constructor builds
 * two tabs, connects the controls and then calls refresh, which redraws everything from the
 * ledger. m_period is the shared state: the period list sets it, and the entry table, prize
 * fields, copy and exports read it. Each change follows one path: read the fields, call the
 * ledger, refresh. Handlers report bad input by throwing, and their connections are wrapped in
 * guarded.
 */
#include "ledgerwindow.h"

#include "betlistprint.h"
#include "colours.h"
#include "cuttexttooltip.h"
#include "entrydialog.h"
#include "filedialogs.h"
#include "guard.h"
#include "ledger.h"
#include "ledgersheets.h"
#include "messagebox.h"
#include "netchart.h"
#include "readonlytable.h"
#include "toolwindow.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <stdexcept>

namespace {

const QString LinesPlaceholder =
    QStringLiteral("每行一注，可以粘贴多行，例如：\n"
                   "单式  01,02,03,04,05,06,07  或  01 02 03 04 05 06 + 07\n"
                   "复式  01 02 03 04 05 06 07 08 + 05 09\n"
                   "胆拖  胆 01 02 拖 03 04 05 06 07 + 09");

// Turns a message for the player into an exception. The text travels as UTF-8 because
// std::runtime_error holds a byte string. Handlers throw it before they change the ledger.
std::runtime_error failure(const QString &message)
{
    return std::runtime_error(message.toStdString());
}

// The object name is more than a label: connectControls finds the copy, CSV, print and PDF buttons
// by it, so a name changed here must be changed there too.
QPushButton *button(const QString &text, const QString &name, QWidget *parent)
{
    auto *made = new QPushButton(text, parent);
    made->setObjectName(name);
    return made;
}

// An amount in whole yuan, or none when the field is empty.
std::optional<int64_t> amountOf(const QLineEdit *field, const QString &what)
{
    const QString text = field->text().trimmed();
    // Empty and zero are different answers: an empty field gives no amount, while "0" gives an
    // amount of 0.
    if (text.isEmpty())
        return std::nullopt;
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok);
    // toLongLong clears ok for text such as "12.5" and for numbers too large for 64 bits. "-1"
    // parses well, so the sign needs its own test.
    if (!ok || value < 0)
        throw failure(QStringLiteral("%1“%2”不是整数金额。请输入公布的每注奖金（元），"
                                     "不知道时留空")
                          .arg(what, text));
    return value;
}

// The reverse of amountOf: no amount becomes an empty field, which then shows its placeholder, and
// saving that field again gives no amount.
QString amountText(const std::optional<int64_t> &amount)
{
    return amount ? QString::number(*amount) : QString();
}

} // namespace

// Pages come first, then connections, then data. connectControls uses the widgets that the build
// methods create, and refresh fills them. m_period is still empty here, so the entry part starts
// with its message for no bets until a period is chosen.
LedgerWindow::LedgerWindow(Ledger &ledger, QWidget *parent)
    : QWidget(parent, Qt::Window), m_ledger(ledger), m_lastFolder(QDir::homePath())
{
    setObjectName(QStringLiteral("ledger"));
    setWindowTitle(QStringLiteral("投注记录"));
    QWidget *content = toolWindowContent(this);
    auto *layout = new QVBoxLayout(content);
    m_notice = new QLabel(content);
    m_notice->setObjectName(QStringLiteral("noticeLabel"));
    m_notice->setWordWrap(true);
    // The palette is copied, changed and set back, since palette() gives a read-only reference.
    // The font below is handled in the same way.
    QPalette noticeColours = m_notice->palette();
    noticeColours.setColor(QPalette::WindowText, BallRed);
    m_notice->setPalette(noticeColours);
    QFont bold = m_notice->font();
    bold.setBold(true);
    m_notice->setFont(bold);
    // A hidden label takes no room in the layout. It appears when refresh is handed newly checked
    // periods.
    m_notice->hide();
    m_tabs = new QTabWidget(content);
    m_tabs->setObjectName(QStringLiteral("ledgerTabs"));
    // The bets page must stay the first tab, because offerLines brings it forward by index 0.
    m_tabs->addTab(buildBetsPage(), QStringLiteral("投注(&B)"));
    m_tabs->addTab(buildTotalsPage(), QStringLiteral("统计(&T)"));
    layout->addWidget(m_notice);
    layout->addWidget(m_tabs, 1);
    connectControls();
    setUpToolWindow(this, QSize(1240, 760));
    refresh();
}

QWidget *LedgerWindow::buildBetsPage()
{
    auto *page = new QWidget(m_tabs);
    auto *layout = new QVBoxLayout(page);
    auto *splitter = new QSplitter(Qt::Horizontal, page);
    auto *left = new QWidget(splitter);
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    auto *listLabel = new QLabel(QStringLiteral("期号(&P)："), left);
    m_periodList = new QListWidget(left);
    m_periodList->setObjectName(QStringLiteral("periodList"));
    listLabel->setBuddy(m_periodList);
    leftLayout->addWidget(listLabel);
    leftLayout->addWidget(m_periodList, 1);
    splitter->addWidget(left);
    splitter->addWidget(buildEntryPart());
    // The list keeps its width and the entry part takes the extra room when the window grows. The
    // list's least width comes from fitPeriodList.
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    layout->addWidget(splitter, 1);
    layout->addWidget(buildAddPart());
    return page;
}

// The part is created with the window as its parent and moves to the splitter when it is added
// there. The settings and add boxes are likewise taken over by the page that lays them out, so
// Qt's parent tree owns and deletes them.
QWidget *LedgerWindow::buildEntryPart()
{
    auto *part = new QWidget(this);
    auto *layout = new QVBoxLayout(part);
    layout->setContentsMargins(0, 0, 0, 0);
    m_drawLabel = new QLabel(part);
    m_drawLabel->setObjectName(QStringLiteral("drawLabel"));
    m_summary = new QLabel(part);
    m_summary->setObjectName(QStringLiteral("summaryLabel"));
    m_summary->setWordWrap(true);
    m_summary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_entryTable = makeReadOnlyTable(QStringLiteral("entryTable"), ledgerHeaders(), part);
    compactRows(m_entryTable);
    // Editing and deleting work on one entry, so no more than one may be selected; selectedEntry
    // returns a single id.
    m_entryTable->setSelectionMode(QAbstractItemView::SingleSelection);
    // Every column as wide as its texts, but the ticket line takes what is left, so that the
    // table never scrolls sideways; a line cut short shows whole in its tooltip.
    QHeaderView *header = m_entryTable->horizontalHeader();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    // This must follow the call for all columns, which would otherwise set this one back to
    // ResizeToContents.
    header->setSectionResizeMode(LineColumn, QHeaderView::Stretch);
    showCutTextInToolTips(m_entryTable);
    auto *buttons = new QHBoxLayout;
    m_editButton = button(QStringLiteral("修改(&E)…"), QStringLiteral("editButton"), part);
    m_deleteButton = button(QStringLiteral("删除(&D)"), QStringLiteral("deleteButton"), part);
    buttons->addWidget(m_editButton);
    buttons->addWidget(m_deleteButton);
    buttons->addStretch(1);
    buttons->addWidget(button(QStringLiteral("复制"), QStringLiteral("copyButton"), part));
    buttons->addWidget(button(QStringLiteral("导出 CSV…"), QStringLiteral("csvButton"), part));
    buttons->addWidget(button(QStringLiteral("打印投注单…"), QStringLiteral("printButton"), part));
    buttons->addWidget(button(QStringLiteral("存为 PDF…"), QStringLiteral("pdfButton"), part));
    layout->addWidget(m_drawLabel);
    layout->addWidget(m_entryTable, 1);
    layout->addWidget(m_summary);
    layout->addLayout(buttons);
    layout->addWidget(buildSettingsPart());
    return part;
}

// The fields hold the settings of the period in m_period. showPeriod loads them from the ledger,
// and nothing is stored until saveSettings runs.
QWidget *LedgerWindow::buildSettingsPart()
{
    auto *box = new QGroupBox(QStringLiteral("本期公布的奖金"), this);
    auto *row = new QHBoxLayout(box);
    m_firstPrize = new QLineEdit(box);
    m_firstPrize->setObjectName(QStringLiteral("firstPrizeEdit"));
    m_firstPrize->setPlaceholderText(QStringLiteral("浮动"));
    m_secondPrize = new QLineEdit(box);
    m_secondPrize->setObjectName(QStringLiteral("secondPrizeEdit"));
    m_secondPrize->setPlaceholderText(QStringLiteral("浮动"));
    m_lucky = new QCheckBox(QStringLiteral("本期在特别规定期间（计福运奖）"), box);
    m_lucky->setObjectName(QStringLiteral("luckyCheck"));
    m_saveSettings =
        button(QStringLiteral("保存奖金(&S)"), QStringLiteral("saveSettingsButton"), box);
    auto *first = new QLabel(QStringLiteral("一等奖每注（元）："), box);
    first->setBuddy(m_firstPrize);
    auto *second = new QLabel(QStringLiteral("二等奖每注（元）："), box);
    second->setBuddy(m_secondPrize);
    row->addWidget(first);
    row->addWidget(m_firstPrize);
    row->addWidget(second);
    row->addWidget(m_secondPrize);
    row->addWidget(m_lucky);
    row->addStretch(1);
    row->addWidget(m_saveSettings);
    return box;
}

QWidget *LedgerWindow::buildAddPart()
{
    auto *box = new QGroupBox(QStringLiteral("记入投注（每行一注，单式、复式、胆拖均可）"), this);
    auto *grid = new QGridLayout(box);
    m_lines = new QPlainTextEdit(box);
    m_lines->setObjectName(QStringLiteral("linesEdit"));
    m_lines->setPlaceholderText(LinesPlaceholder);
    // Without wrapping, one row in the box is one ticket line, so the rows a player counts agree
    // with the lines that addLines splits.
    m_lines->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_lines->setMaximumHeight(120);
    auto *form = new QFormLayout;
    m_addPeriod = new QLineEdit(box);
    m_addPeriod->setObjectName(QStringLiteral("addPeriodEdit"));
    m_addPeriod->setMaxLength(5);
    m_multiple = new QSpinBox(box);
    m_multiple->setObjectName(QStringLiteral("multipleSpin"));
    // The spin box keeps the multiple within the ledger's limits, so addLines can pass its value
    // on without a check.
    m_multiple->setRange(MinMultiple, MaxMultiple);
    m_note = new QLineEdit(box);
    m_note->setObjectName(QStringLiteral("noteEdit"));
    m_addButton = button(QStringLiteral("记入(&A)"), QStringLiteral("addButton"), box);
    form->addRow(QStringLiteral("期号(&Q)："), m_addPeriod);
    form->addRow(QStringLiteral("倍数(&M)："), m_multiple);
    form->addRow(QStringLiteral("备注(&R)："), m_note);
    form->addRow(m_addButton);
    m_addReport = new QLabel(box);
    m_addReport->setObjectName(QStringLiteral("addReport"));
    m_addReport->setWordWrap(true);
    m_addReport->setTextInteractionFlags(Qt::TextSelectableByMouse);
    grid->addWidget(m_lines, 0, 0);
    grid->addLayout(form, 0, 1);
    grid->addWidget(m_addReport, 1, 0, 1, 2);
    grid->setColumnStretch(0, 1);
    return box;
}

// The two boxes stay empty here. fillSpanChoices gives them the ledger's periods, and a change in
// either one recomputes the text and the chart together.
QWidget *LedgerWindow::buildTotalsPage()
{
    auto *page = new QWidget(m_tabs);
    auto *layout = new QVBoxLayout(page);
    auto *span = new QHBoxLayout;
    m_spanFrom = new QComboBox(page);
    m_spanFrom->setObjectName(QStringLiteral("spanFrom"));
    m_spanTo = new QComboBox(page);
    m_spanTo->setObjectName(QStringLiteral("spanTo"));
    auto *from = new QLabel(QStringLiteral("从(&F)："), page);
    from->setBuddy(m_spanFrom);
    auto *to = new QLabel(QStringLiteral("到(&O)："), page);
    to->setBuddy(m_spanTo);
    span->addWidget(from);
    span->addWidget(m_spanFrom);
    span->addWidget(to);
    span->addWidget(m_spanTo);
    span->addStretch(1);
    m_totals = new QLabel(page);
    m_totals->setObjectName(QStringLiteral("totalsLabel"));
    m_totals->setWordWrap(true);
    m_totals->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_chart = new NetChart(page);
    layout->addLayout(span);
    layout->addWidget(m_totals);
    layout->addWidget(m_chart, 1);
    return page;
}

// Runs once, after both pages exist. Methods that rebuild the period list or the span boxes block
// those widgets' signals, so these connections answer the player's choices and not the rebuilding.
void LedgerWindow::connectControls()
{
    connect(m_periodList, &QListWidget::currentRowChanged, this, guarded([this] {
                // The current item is null when the list has no current row, and the period shown
                // then stays as it is.
                const QListWidgetItem *item = m_periodList->currentItem();
                if (item)
                    choosePeriod(item->data(Qt::UserRole).toString());
            }));
    connect(m_addButton, &QPushButton::clicked, this, guarded([this] { addLines(); }));
    connect(m_editButton, &QPushButton::clicked, this, guarded([this] { editEntry(); }));
    connect(m_deleteButton, &QPushButton::clicked, this, guarded([this] { deleteEntry(); }));
    connect(m_saveSettings, &QPushButton::clicked, this, guarded([this] { saveSettings(); }));
    connect(m_entryTable, &QTableWidget::itemSelectionChanged, this, guarded([this] {
                // Entries of a drawn period are fixed, so both buttons need an open period as well
                // as a selected row. showPeriod applies the same rule after it has replaced the
                // rows.
                const bool open = !m_ledger.isDrawn(m_period.toStdString());
                m_editButton->setEnabled(open && selectedEntry() != 0);
                m_deleteButton->setEnabled(open && selectedEntry() != 0);
            }));
    // These four buttons have no member of their own, so they are found by object name among all
    // the window's descendants. The slot is captured by value, since the handler outlives this
    // call.
    const auto connectButton = [this](const char *name, void (LedgerWindow::*slot)()) {
        auto *pressed = findChild<QPushButton *>(QString::fromLatin1(name));
        connect(pressed, &QPushButton::clicked, this, guarded([this, slot] { (this->*slot)(); }));
    };
    connectButton("copyButton", &LedgerWindow::copyPeriod);
    connectButton("csvButton", &LedgerWindow::savePeriodCsv);
    connectButton("printButton", &LedgerWindow::printPeriod);
    connectButton("pdfButton", &LedgerWindow::savePeriodPdf);
    for (QComboBox *bound : {m_spanFrom, m_spanTo})
        connect(bound, &QComboBox::currentIndexChanged, this, guarded([this] { showTotals(); }));
}

void LedgerWindow::refresh(const std::vector<std::string> &newlyChecked)
{
    // Bets go to the period after the last draw unless the player chose another still open.
    const QString chosen = m_addPeriod->text().trimmed();
    // With 07010 in the field, a draw of 07010 replaces it with the default period, while a later
    // period such as 07012 stays as long as it is not drawn.
    if (chosen.isEmpty() || m_ledger.isDrawn(chosen.toStdString()))
        m_addPeriod->setText(QString::fromStdString(m_ledger.defaultPeriod()));
    // The span boxes are filled before the totals are computed, because showTotals reads its
    // bounds from them and their own change signals are blocked during filling.
    fillPeriodList();
    showPeriod();
    fillSpanChoices();
    showTotals();
    // A refresh without new results, such as the one after adding a bet, leaves an earlier notice
    // standing.
    if (newlyChecked.empty())
        return;
    QStringList periods;
    for (const std::string &period : newlyChecked)
        periods << QString::fromStdString(period);
    m_notice->setText(QStringLiteral("新开奖已自动兑奖：第 %1 期。在左侧列表中标有【新】。")
                          .arg(periods.join(QStringLiteral("、"))));
    m_notice->show();
}

void LedgerWindow::fillPeriodList()
{
    // Clearing and filling the list moves its current row. Unblocked, each move would call
    // choosePeriod, which could switch the period shown and mark results as seen that the player
    // never opened.
    const QSignalBlocker blocker(m_periodList);
    m_periodList->clear();
    const std::vector<std::string> periods = m_ledger.periods();
    // The latest period first: that is where a player looks.
    for (auto it = periods.rbegin(); it != periods.rend(); ++it) {
        const QString period = QString::fromStdString(*it);
        auto *item = new QListWidgetItem(periodListText(m_ledger, period), m_periodList);
        // The plain period is kept beside the display text, so that handlers need not parse the
        // row to learn which period it stands for.
        item->setData(Qt::UserRole, period);
        const LedgerCheckRecord *check = m_ledger.check(*it);
        if (check && !check->seen) {
            QFont font = item->font();
            font.setBold(true);
            item->setFont(font);
            item->setForeground(BallRed);
        }
        // Puts the selection back on the period shown. If the ledger no longer lists that period,
        // no row matches and the period itself is left alone.
        if (period == m_period)
            m_periodList->setCurrentItem(item);
    }
    fitPeriodList();
}

// Every period's line is read whole, in bold as a new result shows it, without scrolling sideways.
void LedgerWindow::fitPeriodList()
{
    QFont bold = m_periodList->font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    // A sample row sets a lower bound, so the list does not shrink to nothing when it is empty or
    // holds only short rows.
    int widest = metrics.horizontalAdvance(QStringLiteral("00000  99 注 999 元  中奖 9999 元"));
    for (int row = 0; row < m_periodList->count(); ++row)
        widest = std::max(widest, metrics.horizontalAdvance(m_periodList->item(row)->text()));
    // Room is added for both frame edges, for a vertical scroll bar whether or not one is showing,
    // and for two average characters as a margin.
    const int frame = 2 * m_periodList->frameWidth();
    const int scrollBar = m_periodList->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    m_periodList->setMinimumWidth(widest + frame + scrollBar + 2 * metrics.averageCharWidth());
}

void LedgerWindow::showStartPeriod()
{
    const std::vector<std::string> unseen = m_ledger.unseenPeriods();
    const std::vector<std::string> periods = m_ledger.periods();
    QString start;
    // If the unseen periods are 07008 and 07009, 07008 is shown. With none unseen, the last period
    // in the ledger is shown, and an empty ledger gives an empty period.
    if (!unseen.empty())
        start = QString::fromStdString(unseen.front());
    else if (!periods.empty())
        start = QString::fromStdString(periods.back());
    choosePeriod(start);
    // choosePeriod does not move the list's current row, so the list is rebuilt to select the new
    // m_period.
    fillPeriodList();
}

// Switches the window to a period, and an empty one is allowed. Marking as seen comes before
// showPeriod and changes just the matching row, so the list need not be rebuilt while its own
// signal is being handled.
void LedgerWindow::choosePeriod(const QString &period)
{
    m_period = period;
    const std::string key = period.toStdString();
    const LedgerCheckRecord *check = m_ledger.check(key);
    // A result counts as seen only when the window is visible. Choosing a period in a hidden
    // window leaves its mark for later.
    if (check && !check->seen && isVisible()) {
        m_ledger.markSeen({key});
        // The list item loses its mark once the player has looked at the result.
        for (int row = 0; row < m_periodList->count(); ++row) {
            QListWidgetItem *item = m_periodList->item(row);
            if (item->data(Qt::UserRole).toString() == period) {
                // The text is made anew after markSeen, so that it follows the stored state. The
                // font and colour go back to the list's own, undoing what fillPeriodList set for
                // an unseen result.
                item->setText(periodListText(m_ledger, period));
                item->setFont(m_periodList->font());
                item->setForeground(m_periodList->palette().text());
            }
        }
    }
    showPeriod();
}

// Rebuilds the entry part from m_period alone and changes nothing in the ledger. The prize fields
// are overwritten with the stored settings, so a caller must save what was typed before it calls
// this.
void LedgerWindow::showPeriod()
{
    const std::string key = m_period.toStdString();
    const std::vector<const LedgerEntry *> entries = m_ledger.entriesOf(key);
    m_entryTable->clearContents();
    m_entryTable->setRowCount(int(entries.size()));
    for (int row = 0; row < int(entries.size()); ++row) {
        const QStringList cells = entryCells(m_ledger, *entries[size_t(row)]);
        for (int column = 0; column < LedgerColumnCount; ++column) {
            auto *item = new QTableWidgetItem(cells.value(column));
            // The entry's id rides on the line cell, where selectedEntry looks for it. The cast
            // gives QVariant a type it accepts whichever integer type int64_t is on the platform.
            if (column == LineColumn)
                item->setData(Qt::UserRole, qlonglong(entries[size_t(row)]->record.id));
            m_entryTable->setItem(row, column, item);
        }
    }
    if (m_period.isEmpty()) {
        m_drawLabel->setText(QStringLiteral("还没有投注记录。在下面输入号码，按“记入”保存。"));
        m_summary->clear();
    } else {
        m_drawLabel->setText(periodDrawText(m_ledger, m_period));
        m_summary->setText(periodSummaryText(m_ledger, m_period));
    }
    const LedgerPeriodRecord settings = m_ledger.periodSettings(key);
    m_firstPrize->setText(amountText(settings.firstPrize));
    m_secondPrize->setText(amountText(settings.secondPrize));
    m_lucky->setChecked(settings.lucky);
    // The buttons are set here too, since replacing the rows can drop the selection without a
    // selection signal.
    const bool open = !m_period.isEmpty() && !m_ledger.isDrawn(key);
    m_editButton->setEnabled(open && selectedEntry() != 0);
    m_deleteButton->setEnabled(open && selectedEntry() != 0);
    // Prizes can be saved for a drawn period as well; the draw closes only the entries.
    m_saveSettings->setEnabled(!m_period.isEmpty());
}

void LedgerWindow::fillSpanChoices()
{
    // The choices are remembered as texts, because positions shift when a period is added or
    // removed.
    const QString from = m_spanFrom->currentText();
    const QString to = m_spanTo->currentText();
    QStringList periods;
    for (const std::string &period : m_ledger.periods())
        periods << QString::fromStdString(period);
    for (QComboBox *bound : {m_spanFrom, m_spanTo}) {
        const QSignalBlocker blocker(bound);
        bound->clear();
        bound->addItems(periods);
    }
    const QSignalBlocker fromBlocker(m_spanFrom);
    const QSignalBlocker toBlocker(m_spanTo);
    // With periods 07001, 07002 and 07005, a kept start of 07002 gives index 1. A start that has
    // gone gives -1, which the check at the end turns into the first period.
    m_spanFrom->setCurrentIndex(from.isEmpty() ? 0 : int(periods.indexOf(from)));
    // An end that is unset or gone falls back to the last period, index 2 of three. With no
    // periods this is -1, which means no choice.
    m_spanTo->setCurrentIndex(to.isEmpty() || periods.indexOf(to) < 0 ? int(periods.size()) - 1
                                                                      : int(periods.indexOf(to)));
    if (m_spanFrom->currentIndex() < 0)
        m_spanFrom->setCurrentIndex(0);
}

void LedgerWindow::showTotals()
{
    const LedgerTotals totals = m_ledger.totals(m_spanFrom->currentText().toStdString(),
                                                m_spanTo->currentText().toStdString());
    m_totals->setText(totalsText(totals));
    m_chart->showTotals(totals);
}

// Returns 0 when no row is selected, and callers treat 0 as no entry. The selection must include
// the line cell, as that is the only one that carries the id.
int64_t LedgerWindow::selectedEntry() const
{
    const QList<QTableWidgetItem *> selected = m_entryTable->selectedItems();
    for (const QTableWidgetItem *item : selected)
        if (item->column() == LineColumn)
            return item->data(Qt::UserRole).toLongLong();
    return 0;
}

// Only fills the box; the ledger is untouched until the player presses the add button. The text
// and its source are remembered together so that addLines can tell whether the lines were altered.
// Anything already in the box is replaced.
void LedgerWindow::offerLines(const QStringList &lines, LedgerSource source)
{
    m_offeredText = lines.join(QLatin1Char('\n'));
    m_offeredSource = source;
    m_lines->setPlainText(m_offeredText);
    m_addReport->setText(
        QStringLiteral("来自%1的 %2 行号码已放入左边的框中。核对期号和倍数后按“记入”。")
            .arg(QString::fromUtf8(ledgerSourceName(source)))
            .arg(lines.size()));
    m_tabs->setCurrentIndex(0);
    m_lines->setFocus();
}

void LedgerWindow::addLines()
{
    std::vector<std::string> lines;
    const QString text = m_lines->toPlainText();
    // Empty rows are kept by the split, so each line's position in the vector matches its row in
    // the box.
    for (const QString &line : text.split(QLatin1Char('\n')))
        lines.push_back(line.toStdString());
    // Lines the player typed over are the player's own.
    const LedgerSource source = text == m_offeredText ? m_offeredSource : LedgerSource::Typed;
    const QString period = m_addPeriod->text().trimmed();
    // Good lines are added even when others are rejected: three lines with one bad give two added
    // and one reject. If the call throws, the code below is not reached and the box keeps its
    // text.
    const Ledger::AddResult result = m_ledger.addLines(
        lines, period.toStdString(), m_multiple->value(), source, m_note->text().toStdString());
    QStringList report;
    report << QStringLiteral("已记入第 %1 期 %2 注号码。").arg(period).arg(result.added.size());
    if (!result.rejects.empty()) {
        report << QStringLiteral("以下 %1 行无效，没有记入：").arg(result.rejects.size());
        // The message and the text go into one arg call, so a percent sign followed by a digit in
        // the first is not taken for a placeholder of the second.
        for (const RejectedTicketLine &reject : result.rejects)
            report << QStringLiteral("第 %1 行：%2（%3）")
                          .arg(reject.lineNumber)
                          .arg(QString::fromStdString(reject.error.message),
                               QString::fromStdString(reject.text).trimmed());
    }
    m_addReport->setText(report.join(QLatin1Char('\n')));
    // The rejected lines leave the box as well, which is why the report repeats their text. The
    // remembered offer is dropped with them, so later input starts as typed.
    m_lines->clear();
    m_offeredText.clear();
    m_offeredSource = LedgerSource::Typed;
    // The window moves to the period just added to, and refresh then selects it in the list.
    m_period = period;
    refresh();
}

void LedgerWindow::editEntry()
{
    const int64_t id = selectedEntry();
    const LedgerEntry *entry = m_ledger.entry(id);
    if (!entry)
        throw failure(QStringLiteral("请先在表格中选择要修改的投注"));
    // Checked here as well as by the disabled button, since a draw may arrive after the button's
    // state was last set.
    if (m_ledger.isDrawn(entry->record.period))
        throw failure(QStringLiteral("第 %1 期已经开奖，它的投注按买入时的样子保留，不能修改")
                          .arg(QString::fromStdString(entry->record.period)));
    auto *dialog =
        new EntryDialog(QString::fromStdString(entry->record.line), entry->record.multiple,
                        QString::fromStdString(entry->record.note), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // open returns at once, so the handler runs later and holds the id, not the entry pointer,
    // which may not outlast changes to the ledger. The dialog can still be read in it, because
    // deletion on close is deferred to the event loop.
    connect(dialog, &QDialog::accepted, this, guarded([this, dialog, id] {
                m_ledger.updateEntry(id, dialog->line().toStdString(), dialog->multiple(),
                                     dialog->note().toStdString());
                refresh();
            }));
    dialog->open();
}

void LedgerWindow::deleteEntry()
{
    const int64_t id = selectedEntry();
    const LedgerEntry *entry = m_ledger.entry(id);
    if (!entry)
        throw failure(QStringLiteral("请先在表格中选择要删除的投注"));
    const QString question = QStringLiteral("删除第 %1 期的投注“%2”（%3 倍）吗？")
                                 .arg(QString::fromStdString(entry->record.period),
                                      QString::fromStdString(entry->record.line))
                                 .arg(entry->record.multiple);
    // The question is complete before the dialog opens, and after it only the id is used. The
    // entry pointer is not touched again once the player has had time to answer.
    if (!askYesNo(this, QStringLiteral("删除投注"), question))
        return;
    m_ledger.removeEntry(id);
    refresh();
}

void LedgerWindow::saveSettings()
{
    if (m_period.isEmpty())
        throw failure(QStringLiteral("请先在左侧选择一期"));
    LedgerPeriodRecord settings;
    settings.period = m_period.toStdString();
    // Both amounts are read before the ledger is called, so a bad second amount leaves the stored
    // settings as they were. "5000000" and an empty second field store 5000000 and no amount.
    settings.firstPrize = amountOf(m_firstPrize, QStringLiteral("一等奖奖金"));
    settings.secondPrize = amountOf(m_secondPrize, QStringLiteral("二等奖奖金"));
    settings.lucky = m_lucky->isChecked();
    m_ledger.setPeriodSettings(settings);
    // A full refresh is needed because prizes enter the period's row, its summary and the totals,
    // not only these fields.
    refresh();
}

// Copying and exporting call this first, so the player hears of an empty period before a file or
// print dialog opens.
void LedgerWindow::needPeriodWithEntries() const
{
    if (m_period.isEmpty() || m_ledger.entriesOf(m_period.toStdString()).empty())
        throw failure(QStringLiteral("这一期没有投注。请先在左侧选择有投注的一期"));
}

void LedgerWindow::copyPeriod()
{
    needPeriodWithEntries();
    QGuiApplication::clipboard()->setText(periodClipboardText(m_ledger, m_period));
}

void LedgerWindow::savePeriodCsv()
{
    needPeriodWithEntries();
    const QString path = askExportFileName(this, QStringLiteral("导出投注记录"),
                                           QStringLiteral("投注记录-%1.csv").arg(m_period),
                                           QStringLiteral("CSV 文件 (*.csv)"), m_lastFolder);
    // An empty path means that no file was chosen, and nothing is written.
    if (!path.isEmpty())
        writeWholeFile(path, periodCsv(m_ledger, m_period));
}

void LedgerWindow::printPeriod()
{
    needPeriodWithEntries();
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("投注单-%1").arg(m_period));
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("打印投注单"));
    // The dialog sets up the same printer object that the bet list is then printed on, so the list
    // is made only after it is accepted.
    if (dialog.exec() != QDialog::Accepted)
        return;
    printBetList(betListHtml(m_ledger, m_period), printer);
}

void LedgerWindow::savePeriodPdf()
{
    needPeriodWithEntries();
    const QString path = askExportFileName(this, QStringLiteral("投注单存为 PDF"),
                                           QStringLiteral("投注单-%1.pdf").arg(m_period),
                                           QStringLiteral("PDF 文件 (*.pdf)"), m_lastFolder);
    // The PDF is made from the same rich text as the printed list, so a change to betListHtml
    // shows in both.
    if (!path.isEmpty())
        writeWholeFile(path, betListPdf(betListHtml(m_ledger, m_period),
                                        QStringLiteral("双色球 第 %1 期 投注单").arg(m_period)));
}
