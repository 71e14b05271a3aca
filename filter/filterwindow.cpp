/*
 * Joins the settings on the left, a count on another thread and the result list on the right. A
 * change of pool, conditions, history scope or draws ends in settingsChanged(), which reads the
 * widgets into m_set, drops the old outcome and starts a short timer. The timer calls recount(),
 * which hands m_set and the draws to FilterCount, and counted() takes the outcome back on the
 * window's thread. m_outcome is set only while a finished count matches the settings, and the
 * labels and output buttons depend on it.
 */
#include "filterwindow.h"

#include "ballpool.h"
#include "conditionform.h"
#include "filedialogs.h"
#include "filterresultmodel.h"
#include "filtersetfile.h"
#include "guard.h"
#include "messagebox.h"
#include "toolwindow.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QLocale>
#include <QMetaMethod>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStandardPaths>
#include <QVBoxLayout>

#include <stdexcept>

namespace {

// Sending more bets than this to the ticket list asks first.
constexpr int QuietTicketCount = 300;
// A condition file is a few lines; anything larger is no condition file.
constexpr qint64 MaxSetFileSize = 1024 * 1024;
// Edits come in bursts: the count starts once typing pauses.
constexpr int RecountDelayMs = 150;

// The locale is fixed, so the digits group the same way on any system: 1234567 becomes
// "1,234,567".
QString grouped(qint64 value)
{
    return QLocale(QLocale::Chinese, QLocale::China).toString(value);
}

// Failures leave as std::runtime_error with a message for the user. The size is checked before the
// read, so a huge file is never loaded.
QByteArray readSetFile(const QString &path)
{
    const QString shown = QDir::toNativeSeparators(path);
    const QFileInfo info(path);
    // A folder and a missing path both fail this test and get the same message.
    if (!info.isFile())
        throw std::runtime_error(
            QStringLiteral("“%1”不是文件，无法打开条件").arg(shown).toStdString());
    if (info.size() > MaxSetFileSize)
        throw std::runtime_error(QStringLiteral("“%1”太大，不是条件文件").arg(shown).toStdString());
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(
            QStringLiteral("无法读取文件“%1”：%2").arg(shown, file.errorString()).toStdString());
    return file.readAll();
}

const QString SetFilter = QStringLiteral("缩水条件 (*.txt);;所有文件 (*)");

} // namespace

FilterWindow::FilterWindow(DrawTable &table, QWidget *parent)
    : QWidget(parent, Qt::Window), m_table(table), m_folder(QDir::homePath())
{
    setObjectName(QStringLiteral("filterWindow"));
    setWindowTitle(QStringLiteral("缩水"));
    m_count = new FilterCount(this);
    connect(m_count, &FilterCount::finished, this,
            [this](const std::shared_ptr<const FilterOutcome> &outcome) {
                runGuarded([&] { counted(outcome); });
            });
    // Each start() begins the wait anew, so edits at 0, 100 and 200 ms lead to one count at 350
    // ms.
    m_recountTimer.setSingleShot(true);
    m_recountTimer.setInterval(RecountDelayMs);
    connect(&m_recountTimer, &QTimer::timeout, this, guarded([this] { recount(); }));

    auto *layout = new QHBoxLayout(this);
    layout->addWidget(buildSettings(), 3);
    layout->addWidget(buildResults(), 2);

    // Esc cancels a count under way (or one about to start), else closes; Ctrl+W closes.
    ToolWindowTask count;
    count.running = [this] {
        return m_count->running() || m_recountTimer.isActive();
    };
    count.cancel = [this] {
        cancelCount();
    };
    setUpToolWindow(this, QSize(sizeHint().width(), std::max(sizeHint().height(), 760)), count);

    // The last set used, when it can still be read.
    QFile last(lastSetPath());
    // Stays at its defaults when the file is missing or cannot be parsed, so a first run opens
    // without an error message.
    FilterSet start;
    if (last.open(QIODevice::ReadOnly)) {
        const FilterSetRead read = readFilterSet(last.read(MaxSetFileSize).toStdString());
        if (read.ok)
            start = read.set;
    }
    m_table.addWatcher(this);
    // recount() dereferences m_draws, so it must be filled before the timer that applySet() starts
    // can fire.
    m_draws = std::make_shared<const std::vector<RedMask>>(storedReds(m_table));
    applySet(start);
}

FilterWindow::~FilterWindow()
{
    // Ends the table's calls to drawsChanged() before the window is torn down. m_count is a child
    // and goes later, in the base class, where its destructor joins the thread; the thread holds
    // its own copy of the set and its own share of the draws, so it does not need this window's
    // members.
    m_table.removeWatcher(this);
}

QString FilterWindow::lastSetPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) +
           QStringLiteral("/缩水条件.txt");
}

QWidget *FilterWindow::buildSettings()
{
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    auto *poolBox = new QGroupBox(QStringLiteral("号码池"), content);
    auto *poolLayout = new QVBoxLayout(poolBox);
    m_pool = new BallPool(poolBox);
    poolLayout->addWidget(m_pool);
    layout->addWidget(poolBox);
    auto *conditionBox = new QGroupBox(QStringLiteral("条件（勾选的条件才起作用）"), content);
    auto *conditionLayout = new QVBoxLayout(conditionBox);
    m_conditions = new ConditionForm(conditionBox);
    conditionLayout->addWidget(m_conditions);
    layout->addWidget(conditionBox);
    layout->addStretch();
    connect(m_pool, &BallPool::changed, this, guarded([this] { settingsChanged(); }));
    connect(m_conditions, &ConditionForm::changed, this, guarded([this] { settingsChanged(); }));

    // Created without a parent: the scroll area takes over content, and the panel's layout then
    // gives the scroll area its parent.
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("settingsArea"));
    scroll->setWidget(content);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // There is no horizontal scroll bar, so the area must be at least as wide as its content; 24
    // pixels are added as slack.
    scroll->setMinimumWidth(content->sizeHint().width() + 24);

    auto *panel = new QWidget(this);
    auto *panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->addWidget(scroll, 1);
    auto *scopeRow = new QHBoxLayout;
    scopeRow->addWidget(new QLabel(QStringLiteral("历史统计："), panel));
    m_rangeScope = new QRadioButton(QStringLiteral("当前范围"), panel);
    m_rangeScope->setObjectName(QStringLiteral("rangeScope"));
    m_allScope = new QRadioButton(QStringLiteral("全部开奖"), panel);
    m_allScope->setObjectName(QStringLiteral("allScope"));
    m_allScope->setChecked(true);
    scopeRow->addWidget(m_rangeScope);
    scopeRow->addWidget(m_allScope);
    scopeRow->addStretch();
    auto *saveButton = new QPushButton(QStringLiteral("保存条件…"), panel);
    saveButton->setObjectName(QStringLiteral("saveSet"));
    auto *openButton = new QPushButton(QStringLiteral("打开条件…"), panel);
    openButton->setObjectName(QStringLiteral("openSet"));
    scopeRow->addWidget(saveButton);
    scopeRow->addWidget(openButton);
    panelLayout->addLayout(scopeRow);
    m_historyLabel = new QLabel(panel);
    m_historyLabel->setObjectName(QStringLiteral("historyLabel"));
    m_historyLabel->setWordWrap(true);
    panelLayout->addWidget(m_historyLabel);
    // The two radio buttons exclude each other, so a switch either way toggles this one.
    // Connecting both would run settingsChanged() twice for one click.
    connect(m_rangeScope, &QRadioButton::toggled, this, guarded([this] { settingsChanged(); }));
    connect(saveButton, &QPushButton::clicked, this, guarded([this] { saveSet(); }));
    connect(openButton, &QPushButton::clicked, this, guarded([this] { openSet(); }));
    return panel;
}

QWidget *FilterWindow::buildResults()
{
    auto *panel = new QWidget(this);
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    m_countLabel = new QLabel(panel);
    m_countLabel->setObjectName(QStringLiteral("countLabel"));
    m_countLabel->setWordWrap(true);
    QFont countFont = m_countLabel->font();
    countFont.setPixelSize(15);
    countFont.setBold(true);
    m_countLabel->setFont(countFont);
    layout->addWidget(m_countLabel);

    m_model = new FilterResultModel(panel);
    m_list = new QListView(panel);
    m_list->setObjectName(QStringLiteral("resultList"));
    m_list->setModel(m_model);
    // One height for every row: a million rows cost nothing each.
    m_list->setUniformItemSizes(true);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    QFont listFont(QStringLiteral("Liberation Mono"));
    listFont.setPixelSize(14);
    m_list->setFont(listFont);
    // Measured with the list's font, so the font has to be set first. The sample has six reds and
    // six blues, with 40 pixels to spare.
    m_list->setMinimumWidth(m_list->fontMetrics().horizontalAdvance(
                                QStringLiteral("01 02 03 04 05 06 + 01 02 03 04 05 06")) +
                            40);
    layout->addWidget(m_list, 1);

    // Makes a button and also enters it in m_outputButtons, which lets showCount() switch all the
    // outputs on and off together.
    const auto button = [this, panel](const QString &text, const QString &name, auto handler) {
        auto *b = new QPushButton(text, panel);
        b->setObjectName(name);
        connect(b, &QPushButton::clicked, this, guarded(handler));
        m_outputButtons.push_back(b);
        return b;
    };
    auto *rows = new QGridLayout;
    rows->addWidget(button(QStringLiteral("送到号码列表"), QStringLiteral("toTicketList"),
                           [this] { toTicketList(); }),
                    0, 0);
    rows->addWidget(button(QStringLiteral("送去兑奖"), QStringLiteral("toPrizeCheck"),
                           [this] { toPrizeCheck(); }),
                    0, 1);
    rows->addWidget(
        button(QStringLiteral("记入投注记录…"), QStringLiteral("toLedger"), [this] { toLedger(); }),
        1, 0);
    rows->addWidget(button(QStringLiteral("用这些号码做旋转矩阵"), QStringLiteral("toWheel"),
                           [this] { toWheel(); }),
                    1, 1);
    rows->addWidget(
        button(QStringLiteral("复制"), QStringLiteral("copyLines"), [this] { copyLines(); }), 2, 0);
    rows->addWidget(
        button(QStringLiteral("另存为文本…"), QStringLiteral("saveLines"), [this] { saveLines(); }),
        2, 1);
    layout->addLayout(rows);
    return panel;
}

void FilterWindow::applySet(const FilterSet &set)
{
    m_pool->show(set);
    m_conditions->show(set);
    // Called directly, so a count starts whether or not the two widgets report the change
    // themselves.
    settingsChanged();
}

void FilterWindow::addRed(int ball)
{
    // Goes into the widget and not into m_set, because settingsChanged() rebuilds m_set from the
    // widgets.
    m_pool->addRed(ball);
}

void FilterWindow::drawsChanged()
{
    // A new vector replaces the old one instead of changing it: a count thread may still be
    // reading the old one, which lives until that thread lets go of it.
    m_draws = std::make_shared<const std::vector<RedMask>>(storedReds(m_table));
    settingsChanged();
}

// Whatever changed, the shown result no longer matches: it goes at once, and the count starts
// once the edits pause.
void FilterWindow::settingsChanged()
{
    FilterSet set;
    m_pool->takeInto(set);
    // When a switched-on condition cannot be read, m_problem becomes the status text, and the
    // false flag holds back counting, saving and remembering the set.
    m_setReadable = m_conditions->takeInto(set, m_problem);
    m_set = set;
    // Besides stopping the thread, this moves the generation on, so an outcome already queued for
    // the window is dropped on arrival.
    m_count->cancel();
    // The outcome and the model are cleared before showCount(), which reads both to choose its
    // text and the state of the buttons.
    m_outcome.reset();
    m_model->setResult(nullptr, 0);
    m_conditions->showShares(nullptr);
    showCount(m_setReadable ? QStringLiteral("正在计算…") : m_problem);
    if (m_setReadable)
        m_recountTimer.start();
    else
        m_recountTimer.stop();
}

void FilterWindow::recount()
{
    // The span is half open, [first, last), and starts as all draws; it narrows only when the
    // range is chosen and the table has one. It limits the history shares alone: FilterCount takes
    // the reference for the conditions from the end of all the draws.
    int first = 0;
    int last = int(m_draws->size());
    if (m_rangeScope->isChecked() && m_table.hasRange())
        std::tie(first, last) = m_table.visibleSpan();
    m_count->start(m_set, m_draws, first, last);
}

void FilterWindow::counted(const std::shared_ptr<const FilterOutcome> &outcome)
{
    m_outcome = outcome;
    // This pointer aims at the reds but shares ownership of the whole outcome, so the masks are
    // not copied and stay alive as long as the model holds them.
    m_model->setResult(std::shared_ptr<const std::vector<RedMask>>(outcome, &outcome->reds),
                       outcome->set.blues);
    m_conditions->showShares(&outcome->shares);
    showCount(QString());
    // The set is stored after a finished count, not at each edit, which spares a file write per
    // keystroke.
    rememberSet();
}

void FilterWindow::showCount(const QString &status)
{
    // The row count is 0 without a blue as well as without a surviving combination. Callers must
    // update the model first, or the buttons would follow the old result.
    for (QPushButton *b : m_outputButtons)
        b->setEnabled(m_outcome && m_model->rowCount() > 0);
    if (!m_outcome) {
        m_countLabel->setText(status);
        m_historyLabel->clear();
        return;
    }
    const qint64 combinations = qint64(m_outcome->reds.size());
    const int blues = __builtin_popcount(m_outcome->set.blues);
    // Each combination is paired with each chosen blue, at 2 元 a bet: 1,000 combinations and 3
    // blues make 3,000 bets and 6,000 元.
    const qint64 bets = combinations * blues;
    m_countLabel->setText(QStringLiteral("红球组合 %1 个 × 蓝球 %2 个 = %3 注\n金额 %4 元")
                              .arg(grouped(combinations))
                              .arg(blues)
                              .arg(grouped(bets), grouped(bets * 2)));
    const HistoryShares &shares = m_outcome->shares;
    const QString scope = m_rangeScope->isChecked() && m_table.hasRange()
                              ? QStringLiteral("当前范围内")
                              : QStringLiteral("全部");
    // No draws means no percentage, which also avoids a division by zero. With 1,234 of 2,000
    // draws kept, the share reads 61.7%.
    m_historyLabel->setText(
        shares.draws == 0
            ? QStringLiteral("没有可统计的开奖。")
            : QStringLiteral("按全部条件（容错 %1）：%2 %3 期开奖中有 %4 期会被保留（%5%）。")
                  .arg(m_outcome->set.tolerance)
                  .arg(scope, grouped(shares.draws), grouped(shares.survived),
                       QString::number(100.0 * shares.survived / shares.draws, 'f', 1)));
}

void FilterWindow::cancelCount()
{
    // The timer must stop too, or a count still waiting would start after the cancel.
    // settingsChanged() has already cleared m_outcome by then, so showCount() displays the status;
    // the next edit starts a new count.
    m_recountTimer.stop();
    m_count->cancel();
    showCount(QStringLiteral("已取消计算。改动条件后重新计算。"));
}

void FilterWindow::closeEvent(QCloseEvent *event)
{
    m_recountTimer.stop();
    m_count->cancel();
    // counted() stores the set only when a count finishes, so without this an edit made just
    // before closing would be lost.
    runGuarded([this] { rememberSet(); });
    event->accept();
}

QStringList FilterWindow::chosenLines() const
{
    // Takes all the rows, whatever is selected in the list, and builds a string for each, so time
    // and memory grow with the result.
    return m_model->lines();
}

void FilterWindow::copyLines()
{
    QGuiApplication::clipboard()->setText(chosenLines().join(QLatin1Char('\n')));
}

void FilterWindow::saveLines()
{
    const QString path =
        askExportFileName(this, QStringLiteral("保存号码"), QStringLiteral("缩水号码.txt"),
                          QStringLiteral("文本文件 (*.txt)"), m_folder);
    if (path.isEmpty())
        return;
    // Lines end in CRLF, the last one included, whereas the clipboard text uses a bare line feed
    // between lines and none at the end.
    writeWholeFile(path,
                   (chosenLines().join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
}

void FilterWindow::toTicketList()
{
    const int count = m_model->rowCount();
    // 300 bets go through without a question; 301 ask first, and a no sends nothing.
    if (count > QuietTicketCount &&
        !askYesNo(this, QStringLiteral("缩水"),
                  QStringLiteral("要把 %1 注号码都送到号码列表吗？号码很多时，列表会很长。")
                      .arg(grouped(count))))
        return;
    emit sendToTicketList(chosenLines());
}

void FilterWindow::toPrizeCheck()
{
    emit sendToPrizeCheck(chosenLines());
}

void FilterWindow::toLedger()
{
    emit sendToLedger(chosenLines());
}

void FilterWindow::toWheel()
{
    // Sends single balls and not the surviving combinations. Ball n is bit n - 1, so a mask with
    // bits 0 and 2 set gives balls 1 and 3.
    QList<int> reds;
    for (int ball = 1; ball <= RedBallCount; ++ball)
        if ((m_set.candidates() >> (ball - 1)) & 1u)
            reds << ball;
    emit sendPoolToWheel(reds);
}

void FilterWindow::saveSet()
{
    // Refused before the dialog opens, so nobody picks a name for a set that cannot be written.
    if (!m_setReadable)
        throw std::runtime_error((m_problem + QStringLiteral("。请改好再保存条件")).toStdString());
    const QString path = askExportFileName(this, QStringLiteral("保存条件"),
                                           QStringLiteral("缩水条件.txt"), SetFilter, m_folder);
    if (path.isEmpty())
        return;
    writeWholeFile(path, QByteArray::fromStdString(writeFilterSet(m_set)));
}

void FilterWindow::openSet()
{
    FileDialogRequest request;
    request.kind = FileDialogRequest::Kind::Open;
    request.parent = this;
    request.caption = QStringLiteral("打开条件");
    request.path = m_folder;
    request.filter = SetFilter;
    const QString path = askFileName(request);
    if (path.isEmpty())
        return;
    // Kept before the file is read, so the next dialog starts in this folder even when the file is
    // refused.
    m_folder = QFileInfo(path).absolutePath();
    const FilterSetRead read = readFilterSet(readSetFile(path).toStdString());
    // Thrown before applySet(), so a file that cannot be parsed leaves the current settings and
    // result as they were.
    if (!read.ok)
        throw std::runtime_error(
            QStringLiteral("无法打开条件文件“%1”。%2。文件里的条件都没有用上")
                .arg(QDir::toNativeSeparators(path), QString::fromStdString(read.message))
                .toStdString());
    applySet(read.set);
}

void FilterWindow::rememberSet() const
{
    // An unreadable set is skipped, which keeps the last good one in the file.
    if (!m_setReadable)
        return;
    const QString path = lastSetPath();
    // The configuration folder may not exist yet; mkpath() does nothing when it does.
    QDir().mkpath(QFileInfo(path).absolutePath());
    writeWholeFile(path, QByteArray::fromStdString(writeFilterSet(m_set)));
}

// The ledger button shows only when something takes the bets it sends.
void FilterWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Tested at each show and not in the constructor, because others can connect to the signal
    // only once the window exists.
    if (auto *ledger = findChild<QPushButton *>(QStringLiteral("toLedger")))
        ledger->setVisible(isSignalConnected(QMetaMethod::fromSignal(&FilterWindow::sendToLedger)));
}
