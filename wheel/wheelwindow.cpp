/*
 * Turns the player's reds, bankers, guarantee and blues into a list of proven lottery tickets and
 * hands them out by signal, clipboard or file. Edits of the reds, bankers or guarantee update
 * m_choice and end in choiceChanged(), which shows a built-in table's wheel or offers a live
 * search; blue edits only redraw the lines. Table and search results both pass proveWheel() before
 * showWheel() stores their red masks in m_ticketReds. showLines() derives the list, the cost and
 * the button states from m_ticketReds and m_blues, so it must run after either changes. A search
 * works on a snapshot of the choice, and its result is dropped if the choice has changed by the
 * time it finishes.
 */
#include "wheelwindow.h"

#include "ballchoice.h"
#include "ballpicker.h"
#include "filedialogs.h"
#include "game.h"
#include "guard.h"
#include "ticketballsdelegate.h"
#include "toolwindow.h"
#include "wheelsearchrun.h"
#include "wheeltables.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace {

// The texts from the wheel functions are std::string in UTF-8, which is what fromStdString()
// expects, so Chinese sentences survive the step to QString.
QString fromUtf8(const std::string &text)
{
    return QString::fromStdString(text);
}

QLabel *wrappingLabel(const QString &name, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    // Lets the player mark and copy a status or guarantee sentence with the mouse.
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

QPushButton *button(const QString &name, const QString &text, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

// Builds the exception but leaves the throw to the caller, so that the end of the control flow
// stays visible there. The message is stored as UTF-8, because what() can only carry bytes.
std::runtime_error failure(const QString &message)
{
    return std::runtime_error(message.toStdString());
}

// The draws a proof goes through: every set of condition places.
int64_t provenCases(const WheelDesign &design)
{
    // With 10 points and a condition of 5 this is C(10, 5) = 252 draws.
    return binomial(design.points, design.condition);
}

} // namespace

WheelWindow::WheelWindow(QWidget *parent)
    : QWidget(parent, Qt::Window), m_lastFolder(QDir::homePath())
{
    setObjectName(QStringLiteral("wheel"));
    setWindowTitle(QStringLiteral("旋转矩阵"));
    // Must exist before choiceChanged() runs below, since that asks it whether a search is going
    // on.
    m_run = new WheelSearchRun(this);

    auto *layout = new QHBoxLayout;
    layout->addWidget(buildChoicePart());
    layout->addWidget(buildResultPart(), 1);
    auto *outer = new QVBoxLayout(toolWindowContent(this));
    outer->addLayout(layout, 1);
    outer->addWidget(buildButtonRow());

    // The connections come after the build functions, which create the widgets. It also means that
    // filling the guarantee box, which moves its index from -1 to 0, is not taken for a choice by
    // the player. The edits use textEdited, which setText() and clear() do not emit, so writing a
    // field from code does not come back as typing.
    connect(m_redPicker, &BallPicker::changed, this, guarded([this] { redsClicked(); }));
    connect(m_redEdit, &QLineEdit::textEdited, this, guarded([this] { redsTyped(); }));
    connect(m_bankerEdit, &QLineEdit::textEdited, this, guarded([this] { bankersTyped(); }));
    connect(m_bluePicker, &BallPicker::changed, this, guarded([this] { bluesClicked(); }));
    connect(m_blueEdit, &QLineEdit::textEdited, this, guarded([this] { bluesTyped(); }));
    connect(m_guarantee, qOverload<int>(&QComboBox::currentIndexChanged), this, guarded([this] {
                // The box was filled by walking AllWheelGuarantees, so its index is the position
                // in that array. Sorting the box or adding an entry of another kind would break
                // this.
                m_choice.guarantee = AllWheelGuarantees[m_guarantee->currentIndex()];
                choiceChanged();
            }));
    connect(m_searchButton, &QPushButton::clicked, this, guarded([this] { startSearch(); }));
    connect(m_cancelButton, &QPushButton::clicked, this, guarded([this] { cancelSearch(); }));
    // This signal carries two values, so the guard goes inside a lambda that takes them instead of
    // around one without parameters.
    connect(m_run, &WheelSearchRun::progressed, this, [this](int percent, int best) {
        runGuarded([&] { searchProgressed(percent, best); });
    });
    connect(m_run, &WheelSearchRun::finished, this, guarded([this] { searchFinished(); }));
    // linesToSend() is evaluated before the signal goes out; when it throws, nothing is emitted.
    // The same holds for the two buttons below.
    connect(m_listButton, &QPushButton::clicked, this,
            guarded([this] { emit ticketsToList(linesToSend()); }));
    connect(m_prizeButton, &QPushButton::clicked, this,
            guarded([this] { emit ticketsToPrizeCheck(linesToSend()); }));
    connect(m_ledgerButton, &QPushButton::clicked, this,
            guarded([this] { emit ticketsToLedger(linesToSend()); }));
    connect(m_copyButton, &QPushButton::clicked, this, guarded([this] { copyTickets(); }));
    connect(m_saveButton, &QPushButton::clicked, this, guarded([this] { saveTickets(); }));

    // Esc stops a running search first, the next one closes; Ctrl+W stops and closes.
    setUpToolWindow(this, QSize(780, 640),
                    {[this] { return m_run->running(); },
                     [this] {
                         m_run->cancel();
                     }});

    // Brings the window into its idle state: no progress bar or cancel button, no ledger button
    // until setLedgerAvailable(true), and the status texts of the initial choice.
    setSearching(false);
    setLedgerAvailable(false);
    choiceChanged();
    m_redEdit->setFocus();
}

WheelWindow::~WheelWindow() = default;

QWidget *WheelWindow::buildChoicePart()
{
    auto *box = new QGroupBox(QStringLiteral("选号"), this);
    auto *layout = new QVBoxLayout(box);

    m_redPicker = new BallPicker(QStringLiteral("wheelRed"), RedBallCount, true, 11, box);
    layout->addWidget(new QLabel(QStringLiteral("红球（点击选择 7 到 20 个）："), box));
    layout->addWidget(m_redPicker);

    auto *form = new QFormLayout;
    m_redEdit = new QLineEdit(box);
    m_redEdit->setObjectName(QStringLiteral("wheelRedEdit"));
    m_redEdit->setPlaceholderText(QStringLiteral("例如 01-20 25 33"));
    m_bankerEdit = new QLineEdit(box);
    m_bankerEdit->setObjectName(QStringLiteral("wheelBankerEdit"));
    m_bankerEdit->setPlaceholderText(QStringLiteral("0 到 2 个，放进每一注，例如 05"));
    m_guarantee = new QComboBox(box);
    m_guarantee->setObjectName(QStringLiteral("wheelGuarantee"));
    for (WheelGuarantee guarantee : AllWheelGuarantees)
        m_guarantee->addItem(fromUtf8(guaranteeName(guarantee)));
    form->addRow(QStringLiteral("红球(&R)："), m_redEdit);
    form->addRow(QStringLiteral("胆码(&D)："), m_bankerEdit);
    form->addRow(QStringLiteral("保证(&G)："), m_guarantee);
    layout->addLayout(form);

    m_bluePicker = new BallPicker(QStringLiteral("wheelBlue"), BlueBallCount, false, 8, box);
    layout->addWidget(new QLabel(QStringLiteral("蓝球（每注配所选的全部蓝球）："), box));
    layout->addWidget(m_bluePicker);
    auto *blueForm = new QFormLayout;
    m_blueEdit = new QLineEdit(box);
    m_blueEdit->setObjectName(QStringLiteral("wheelBlueEdit"));
    m_blueEdit->setPlaceholderText(QStringLiteral("例如 05 09"));
    blueForm->addRow(QStringLiteral("蓝球(&B)："), m_blueEdit);
    layout->addLayout(blueForm);

    m_choiceStatus = wrappingLabel(QStringLiteral("wheelChoiceStatus"), box);
    layout->addWidget(m_choiceStatus);
    layout->addStretch(1);
    return box;
}

QWidget *WheelWindow::buildResultPart()
{
    auto *box = new QGroupBox(QStringLiteral("旋转矩阵"), this);
    auto *layout = new QVBoxLayout(box);
    m_guaranteeText = wrappingLabel(QStringLiteral("wheelGuaranteeText"), box);
    m_oddsText = wrappingLabel(QStringLiteral("wheelOddsText"), box);
    m_sourceText = wrappingLabel(QStringLiteral("wheelSourceText"), box);
    m_summary = wrappingLabel(QStringLiteral("wheelSummary"), box);
    QFont bold = m_guaranteeText->font();
    bold.setBold(true);
    m_guaranteeText->setFont(bold);
    m_oddsText->setStyleSheet(QStringLiteral("color: #606060"));
    layout->addWidget(m_guaranteeText);
    layout->addWidget(m_oddsText);
    layout->addWidget(m_sourceText);

    auto *searchRow = new QHBoxLayout;
    m_searchButton = button(QStringLiteral("wheelSearch"), QStringLiteral("现场搜索(&S)"), box);
    m_progress = new QProgressBar(box);
    m_progress->setObjectName(QStringLiteral("wheelProgress"));
    m_progress->setRange(0, 100);
    m_cancelButton = button(QStringLiteral("wheelCancel"), QStringLiteral("取消"), box);
    searchRow->addWidget(m_searchButton);
    searchRow->addWidget(m_progress, 1);
    searchRow->addWidget(m_cancelButton);
    layout->addLayout(searchRow);

    layout->addWidget(m_summary);
    m_tickets = new QListWidget(box);
    m_tickets->setObjectName(QStringLiteral("wheelTickets"));
    // The view does not take ownership of a delegate, so the list is passed as its parent and
    // deletes it.
    m_tickets->setItemDelegate(new TicketBallsDelegate(m_tickets));
    // Lets the view measure one item and use that size for the rest. This fits because the lines
    // shown together all carry the same blues.
    m_tickets->setUniformItemSizes(true);
    m_tickets->setMinimumSize(320, 200);
    layout->addWidget(m_tickets, 1);
    return box;
}

QWidget *WheelWindow::buildButtonRow()
{
    auto *row = new QWidget(this);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    m_listButton = button(QStringLiteral("wheelToList"), QStringLiteral("发送到投注单(&L)"), row);
    m_prizeButton = button(QStringLiteral("wheelToPrizeCheck"), QStringLiteral("兑奖(&J)…"), row);
    m_ledgerButton = button(QStringLiteral("wheelToLedger"), QStringLiteral("记入投注记录…"), row);
    m_copyButton = button(QStringLiteral("wheelCopy"), QStringLiteral("复制(&C)"), row);
    m_saveButton = button(QStringLiteral("wheelSave"), QStringLiteral("保存(&V)…"), row);
    auto *closeButton = button(QStringLiteral("wheelClose"), QStringLiteral("关闭"), row);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    for (QPushButton *b : {m_listButton, m_prizeButton, m_ledgerButton, m_copyButton, m_saveButton})
        layout->addWidget(b);
    layout->addStretch(1);
    layout->addWidget(closeButton);
    return row;
}

// Formats the stored masks anew at each call, so the lines follow the current blues. Unlike
// linesToSend(), it answers an incomplete choice with an empty list instead of an exception.
QStringList WheelWindow::ticketLines() const
{
    QStringList lines;
    if (m_blues == 0)
        return lines;
    for (RedMask reds : m_ticketReds)
        lines << fromUtf8(wheelTicketLine(reds, m_blues));
    return lines;
}

bool WheelWindow::searching() const
{
    return m_run->running();
}

void WheelWindow::setLedgerAvailable(bool available)
{
    m_ledgerAvailable = available;
    m_ledgerButton->setVisible(available);
}

// Replaces the reds and bankers but keeps the guarantee and the blues. Picker and fields are
// brought in line by hand and choiceChanged() runs once at the end, when they all agree.
void WheelWindow::setChosenReds(const QList<int> &reds)
{
    RedMask mask = 0;
    for (int red : reds)
        if (red >= 1 && red <= RedBallCount)
            mask |= RedMask(1) << (red - 1);
    m_choice.reds = mask;
    m_choice.bankers = 0;
    m_redError.clear();
    m_bankerError.clear();
    m_redPicker->setBalls(mask);
    m_redEdit->setText(fromUtf8(ballChoiceText(mask)));
    m_bankerEdit->clear();
    choiceChanged();
}

// The picker is the source here, and the field is rewritten from it. That replaces any unreadable
// text, so its error is cleared too.
void WheelWindow::redsClicked()
{
    m_choice.reds = m_redPicker->balls();
    m_redEdit->setText(fromUtf8(ballChoiceText(m_choice.reds)));
    m_redError.clear();
    choiceChanged();
}

// The field itself is not rewritten, which would disturb the player's typing. While the text
// cannot be read, m_choice and the picker keep the last readable reds, and the error makes
// choiceChanged() take the wheel away.
void WheelWindow::redsTyped()
{
    const BallChoice typed = parseBallChoice(m_redEdit->text().toStdString(), RedBallCount);
    m_redError = fromUtf8(typed.error);
    if (typed.error.empty()) {
        m_choice.reds = typed.balls;
        m_redPicker->setBalls(typed.balls);
    }
    choiceChanged();
}

// Follows the same rule as the reds: an unreadable text leaves the previous bankers in m_choice,
// but its error keeps a wheel from being shown for them.
void WheelWindow::bankersTyped()
{
    const BallChoice typed = parseBallChoice(m_bankerEdit->text().toStdString(), RedBallCount);
    m_bankerError =
        typed.error.empty() ? QString() : QStringLiteral("胆码：") + fromUtf8(typed.error);
    if (typed.error.empty())
        m_choice.bankers = typed.balls;
    choiceChanged();
}

// Blues are no part of the wheel itself, so nothing is proved again and a running search goes on;
// only the ticket lines and the cost change.
void WheelWindow::bluesClicked()
{
    m_blues = static_cast<BlueMask>(m_bluePicker->balls());
    m_blueEdit->setText(fromUtf8(ballChoiceText(m_blues)));
    m_blueError.clear();
    showChoiceStatus();
    showLines();
}

void WheelWindow::bluesTyped()
{
    const BallChoice typed = parseBallChoice(m_blueEdit->text().toStdString(), BlueBallCount);
    m_blueError =
        typed.error.empty() ? QString() : QStringLiteral("蓝球：") + fromUtf8(typed.error);
    // Runs before the early return so that a new error is shown and a mended one disappears. On an
    // error the list keeps the last readable blues.
    showChoiceStatus();
    if (!typed.error.empty())
        return;
    m_blues = static_cast<BlueMask>(typed.balls);
    m_bluePicker->setBalls(typed.balls);
    showLines();
}

QString WheelWindow::showChoiceStatus()
{
    // What keeps the wheel from being shown comes first: a red or banker text that cannot be
    // read, else what is wrong with the choice. A blue text that cannot be read does not keep it,
    // but is said as well. Each stays said until its own field is mended, whichever field was
    // typed in last.
    const QString problem = !m_redError.isEmpty()      ? m_redError
                            : !m_bankerError.isEmpty() ? m_bankerError
                                                       : fromUtf8(wheelChoiceProblem(m_choice));
    QStringList lines;
    for (const QString &line : {problem, m_blueError})
        if (!line.isEmpty())
            lines << line;
    m_choiceStatus->setText(lines.join(QLatin1Char('\n')));
    return problem;
}

// Single path from a changed red, banker or guarantee choice to the screen. It has three normal
// ends: a problem clears everything and disables the search, a choice without a table enables the
// search, and a choice with a table shows its proven wheel.
void WheelWindow::choiceChanged()
{
    // A search for an earlier choice would show tickets that no longer match it.
    if (m_run->running())
        m_run->cancel();
    // Only bankers that are also chosen reds are marked: with reds 01-07 and bankers 05 09, just
    // 05.
    m_redPicker->setMarked(m_choice.bankers & m_choice.reds);
    const QString problem = showChoiceStatus();
    if (!problem.isEmpty()) {
        m_guaranteeText->clear();
        m_oddsText->clear();
        clearWheel(QString());
        m_searchButton->setEnabled(false);
        return;
    }
    m_guaranteeText->setText(fromUtf8(guaranteeSentence(m_choice)));
    m_oddsText->setText(fromUtf8(oddsSentence(m_choice)));
    const WheelBlocks table = tableWheel(m_choice);
    // A live search is offered only where no built-in table covers the choice.
    m_searchButton->setEnabled(table.empty());
    if (table.empty()) {
        clearWheel(QStringLiteral("设了胆码，没有现成的表：点“现场搜索”找出尽量少的注数。"));
        return;
    }
    const WheelDesign design = m_choice.design();
    // The table is proved each time before it is shown, because the source line tells the player
    // that all draws were checked.
    if (!proveWheel(design, table).holds)
        throw failure(QStringLiteral("内置表 %1 未通过验证，不能使用。")
                          .arg(fromUtf8(wheelTableName(m_choice.guarantee, m_choice.redCount()))));
    showWheel(table, QStringLiteral("取自内置表 %1，已逐一验证全部 %2 种开奖情况。")
                         .arg(fromUtf8(wheelTableName(m_choice.guarantee, m_choice.redCount())))
                         .arg(provenCases(design)));
}

// The blocks must belong to m_choice as it stands now, since they are turned into red masks with
// it. Callers prove them first; nothing is checked here.
void WheelWindow::showWheel(const WheelBlocks &blocks, const QString &source)
{
    m_shownChoice = m_choice;
    m_ticketReds = wheelTicketReds(m_choice, blocks);
    m_sourceText->setText(source);
    showLines();
}

// Drops the tickets and says why in the source line; an empty status blanks that line. Through
// showLines() this also empties the summary and disables the sending, copying and saving buttons.
void WheelWindow::clearWheel(const QString &status)
{
    m_ticketReds.clear();
    m_sourceText->setText(status);
    showLines();
}

// Rebuilds the whole list from m_ticketReds and m_blues.
void WheelWindow::showLines()
{
    m_tickets->clear();
    const int tickets = static_cast<int>(m_ticketReds.size());
    const int blues = __builtin_popcount(m_blues);
    for (RedMask reds : m_ticketReds) {
        // Without a blue there is no complete ticket yet, so only the reds are listed.
        m_tickets->addItem(m_blues ? fromUtf8(wheelTicketLine(reds, m_blues))
                                   : fromUtf8(ballChoiceText(reds)));
    }
    if (tickets == 0) {
        m_summary->clear();
    } else if (blues == 0) {
        m_summary->setText(
            QStringLiteral("共 %1 注红球组合。请选蓝球：每注配所选的全部蓝球。").arg(tickets));
    } else {
        // Each ticket is played once with each blue, at 2 yuan a bet: 8 tickets with 2 blues make
        // 16 bets and 32 yuan. Widening before the multiplication keeps the product out of int
        // range trouble.
        const int64_t bets = int64_t(tickets) * blues;
        m_summary->setText(QStringLiteral("共 %1 注号码，每注配 %2 个蓝球：%3 注，%4 元。")
                               .arg(tickets)
                               .arg(blues)
                               .arg(bets)
                               .arg(bets * 2));
    }
    // A missing blue does not disable the buttons; pressing one then gives the message from
    // linesToSend() that says what to choose.
    const bool any = tickets > 0;
    for (QPushButton *b : {m_listButton, m_prizeButton, m_ledgerButton, m_copyButton, m_saveButton})
        b->setEnabled(any);
}

void WheelWindow::startSearch()
{
    const std::string problem = wheelChoiceProblem(m_choice);
    if (!problem.empty())
        throw failure(fromUtf8(problem));
    // Remembers what the search is for, so that searchFinished() can tell whether the player has
    // changed the choice in the meantime.
    m_searchChoice = m_choice;
    // Removes the old tickets, so none can be sent or saved as if they came from this search.
    clearWheel(QStringLiteral("正在搜索……"));
    setSearching(true);
    m_progress->setValue(0);
    m_run->start(m_choice.design(), liveSearchOptions(m_choice.design()));
}

// Does nothing while no search runs, so closeEvent() can call it without asking first.
void WheelWindow::cancelSearch()
{
    if (m_run->running())
        m_run->cancel();
}

void WheelWindow::searchProgressed(int percent, int bestSize)
{
    m_progress->setValue(percent);
    // A best size of 0 means no wheel has been found yet, and the plain searching text stays.
    if (bestSize > 0)
        m_sourceText->setText(QStringLiteral("正在搜索……目前最少 %1 注。").arg(bestSize));
}

void WheelWindow::searchFinished()
{
    // Comes first so that the search button is back on every way out, including the exceptions
    // below.
    setSearching(false);
    const WheelSearchResult &result = m_run->result();
    if (!m_run->failure().isEmpty())
        throw failure(QStringLiteral("搜索失败：") + m_run->failure());
    // The choice changed while the search ran: its wheel belongs to the old one.
    if (!(m_searchChoice.reds == m_choice.reds && m_searchChoice.bankers == m_choice.bankers &&
          m_searchChoice.guarantee == m_choice.guarantee)) {
        // Shows the state that fits the present choice instead of the finished result.
        choiceChanged();
        return;
    }
    // A cancelled search may still have found a wheel, which is shown like a finished one; this
    // case is the one with nothing to show.
    if (result.blocks.empty()) {
        clearWheel(QStringLiteral("搜索已取消，还没有结果。"));
        return;
    }
    const WheelDesign design = m_choice.design();
    // A result is proved here as well, even after a cancel, before its source line claims that all
    // draws were checked.
    if (!proveWheel(design, result.blocks).holds)
        throw failure(QStringLiteral("搜索结果未通过验证。"));
    QString source = QStringLiteral("%1：%2 注，已逐一验证全部 %3 种开奖情况，用时 %4 秒。")
                         .arg(result.cancelled ? QStringLiteral("搜索已取消，取消前的结果")
                                               : QStringLiteral("现场搜索"))
                         .arg(result.blocks.size())
                         .arg(provenCases(design))
                         .arg(result.seconds, 0, 'f', 1);
    // Works on a copy, so that the player's bankers stay in m_choice. It looks up the table for
    // the same reds and guarantee without bankers, to let the player compare ticket counts; where
    // there is no such table, the sentence is left out.
    WheelChoice plain = m_choice;
    plain.bankers = 0;
    const WheelBlocks table = tableWheel(plain);
    if (!table.empty())
        source += QStringLiteral("同样 %1 个红球不设胆码的%2内置表为 %3 注。")
                      .arg(m_choice.redCount())
                      .arg(fromUtf8(guaranteeName(m_choice.guarantee)))
                      .arg(table.size());
    showWheel(result.blocks, source);
}

// Search button and progress row take turns, so a second search cannot be started by button while
// one is shown as running.
void WheelWindow::setSearching(bool searching)
{
    m_progress->setVisible(searching);
    m_cancelButton->setVisible(searching);
    m_searchButton->setVisible(!searching);
}

// Gate for every way out of the window: signals, clipboard and file. It throws a message for the
// player when there are no tickets or no blue, so callers can count on at least one complete line.
QStringList WheelWindow::linesToSend()
{
    if (m_ticketReds.empty())
        throw failure(QStringLiteral("还没有号码：请先选红球和保证方式"));
    if (m_blues == 0)
        throw failure(QStringLiteral("请至少选 1 个蓝球：每注号码配所选的全部蓝球"));
    return ticketLines();
}

void WheelWindow::copyTickets()
{
    // join() puts breaks only between lines; the added one ends the last ticket's line as well.
    QGuiApplication::clipboard()->setText(linesToSend().join(QLatin1Char('\n')) +
                                          QLatin1Char('\n'));
}

void WheelWindow::saveTickets()
{
    // Taken before the file dialog, so that a missing wheel or blue is reported before the player
    // is asked for a name.
    const QStringList lines = linesToSend();
    const QString path =
        askExportFileName(this, QStringLiteral("保存旋转矩阵"), QStringLiteral("旋转矩阵.txt"),
                          QStringLiteral("文本文件 (*.txt)"), m_lastFolder);
    // No path means there is nowhere to write, so saving ends quietly.
    if (path.isEmpty())
        return;
    writeWholeFile(path, (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
}

// Closing is never refused; a running search is told to stop, so it does not go on working for a
// closed window.
void WheelWindow::closeEvent(QCloseEvent *event)
{
    cancelSearch();
    event->accept();
}
