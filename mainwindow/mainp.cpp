#include "mainp.h"

#include "accessletter.h"
#include "add.h"
#include "authorinfo.h"
#include "backgroundtableread.h"
#include "ballstatistics.h"
#include "clock.h"
#include "colours.h"
#include "drawgrid.h"
#include "filteropener.h"
#include "filterwindow.h"
#include "flatbutton.h"
#include "guard.h"
#include "historytransfer.h"
#include "ledgeropener.h"
#include "maximizeguard.h"
#include "messagebox.h"
#include "oldtableconversion.h"
#include "periodtext.h"
#include "pictures.h"
#include "prizecheckopener.h"
#include "randomtickets.h"
#include "refreshsuspension.h"
#include "shadowlabel.h"
#include "ticketcomposer.h"
#include "tickettransfer.h"
#include "trendchartopener.h"
#include "wheelopener.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QRadioButton>
#include <QShowEvent>
#include <QStringList>

std::string DataTableName;
int32_t LastPeriodNo = 0;
double RedLimit = 0.0;
double BlueLimit = 0.0;
RedHitCounts RedHits{};
BlueHitCounts BlueHits{};
std::string PickText;
int32_t RedPickCount = 0;

void resetSharedState()
{
    DataTableName.clear();
    LastPeriodNo = 0;
    RedLimit = 0.0;
    BlueLimit = 0.0;
    RedHits = {};
    BlueHits = {};
    PickText.clear();
    RedPickCount = 0;
}

namespace {

// SpeedButton1..49 are the balls, 50..57 the commands.
constexpr int SpeedButtonCount = 57;
constexpr int ShortWindowHeight = 415;
constexpr int TallWindowHeight = 540;
constexpr int ShortGridHeight = 185;
constexpr int TallGridHeight = 337;
constexpr int ClientWidth = 579;
constexpr int DesignedClientHeight = 515;

QString farewellText()
{
    const QStringList lines = {
        QStringLiteral("你中了500万做什么？"),
        QStringLiteral("也许你跟本就没有中500万的命,"),
        QStringLiteral("也许500万和你擦肩而过,"),
        QStringLiteral("如果你真的中了500万,你会好好把握吗?"),
        QStringLiteral("希望每一个人都能以一颗平常的心来对待."),
        QStringLiteral("作者: Vorlind"),
        QStringLiteral("QQ: ") + QString::fromUtf8(TESSALO_AUTHOR_QQ),
        QStringLiteral("Email: ") + QString::fromUtf8(TESSALO_AUTHOR_EMAIL),
    };
    return lines.join(QStringLiteral("\r\r"));
}

// The separators of the user's locale, read once when the window is made; a point and a comma
// where the locale gives none.
NumberFormat localeNumberFormat()
{
    const QLocale locale;
    NumberFormat format;
    if (!locale.decimalPoint().isEmpty())
        format.decimalSeparator = locale.decimalPoint().toStdString();
    if (!locale.groupSeparator().isEmpty())
        format.thousandSeparator = locale.groupSeparator().toStdString();
    return format;
}

QMessageBox::Icon boxIcon(TicketBox::Icon icon)
{
    return icon == TicketBox::Icon::Error ? QMessageBox::Critical : QMessageBox::Information;
}

const Clock &systemClock()
{
    static const Clock clock;
    return clock;
}

} // namespace

Tmain::Tmain(DrawTable &table, const QString &tableFolder, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      Table1(table), m_tableFolder(tableFolder), m_numberFormat(localeNumberFormat()),
      m_clock(&systemClock())
{
    setObjectName(QStringLiteral("main"));
    setWindowTitle(QStringLiteral("双色球-QQ:") + QString::fromUtf8(TESSALO_AUTHOR_QQ) +
                   QStringLiteral("  Vorlind"));
    setWindowIcon(applicationIcon());
    QFont windowFont(QStringLiteral("宋体"));
    windowFont.setPixelSize(13);
    setFont(windowFont);
    resize(ClientWidth, DesignedClientHeight);

    // Creation order is stacking order: the grid, made last, covers the ball rows when tall.
    SpeedButtons.resize(SpeedButtonCount);
    createLabels();
    createBallButtons();
    createCommandButtons();
    createPercentageCells();
    createFields();
    createTicketArea();
    createGrid();
    chainTabOrder();
    // The grid is first in the tab order and has the focus when the window first shows.
    RxDBGrid1->setFocus();
    connectHandlers();
    new TicketTransfer(*CheckListBox1);
    new MaximizeGuard(this);

    runGuarded([this] { FormCreate(); });

    // Made after FormCreate, which names the table file. Imports come after the first showing:
    // once draws are stored, its work is done again.
    m_historyTransfer = new HistoryTransfer(Table1, *RxDBGrid1, tablePath());
    connect(m_historyTransfer, &HistoryTransfer::drawsStored, this,
            guarded([this] { fillPeriodFields(); }));
    m_backgroundRead = new BackgroundTableRead(Table1, *this, *RxDBGrid1);
    auto *trendChart = new TrendChartOpener(Table1, *RxDBGrid1, RedLimit, BlueLimit, this);
    auto *prizeCheck = new PrizeCheckOpener(Table1, *RxDBGrid1, *CheckListBox1, this);
    m_wheelOpener = new WheelOpener(
        *RxDBGrid1, *CheckListBox1, *prizeCheck,
        [this](const std::string &line) { appendTicket(line); }, this);
    auto *filter = new FilterOpener(Table1, *RxDBGrid1, *CheckListBox1, this);
    // Made after the other openers: its entries close the grid's and the ticket list's menus.
    const QString ledgerPath = m_tableFolder + QStringLiteral("/LEDGER.db");
    m_ledger = new LedgerOpener(Table1, QFile::encodeName(ledgerPath).toStdString(), *RxDBGrid1,
                                *CheckListBox1, this);
    connectFilter(filter, *trendChart, *prizeCheck);
    connectLedger(*prizeCheck);
}

void Tmain::openWheel(const QList<int> &reds)
{
    runGuarded([&] { m_wheelOpener->openWithReds(reds); });
}

// The filter window's bets go to the ticket list, the prize check and the bet ledger, its pool's
// reds to the wheel; the trend chart's header sends reds to its pool.
void Tmain::connectFilter(FilterOpener *filter, TrendChartOpener &trendChart,
                          PrizeCheckOpener &prizeCheck)
{
    connect(filter, &FilterOpener::windowMade, this, [this, &prizeCheck](FilterWindow *window) {
        connect(window, &FilterWindow::sendToTicketList, this, [this](const QStringList &lines) {
            runGuarded([&] {
                for (const QString &line : lines)
                    appendTicket(line.toStdString());
            });
        });
        connect(window, &FilterWindow::sendToPrizeCheck, this,
                [&prizeCheck](const QStringList &lines) {
                    runGuarded([&] { prizeCheck.openWithLines(lines); });
                });
        connect(window, &FilterWindow::sendToLedger, m_ledger, [this](const QStringList &lines) {
            m_ledger->addLines(lines, LedgerSource::Filter);
        });
        connect(window, &FilterWindow::sendPoolToWheel, this,
                [this](const QList<int> &reds) { openWheel(reds); });
    });
    connect(&trendChart, &TrendChartOpener::addToFilterPool, this,
            [filter](int ball) { runGuarded([&] { filter->open()->addRed(ball); }); });
}

// The tickets of the prize check's box and of the wheel go to the bet ledger, each marked with
// where it came from.
void Tmain::connectLedger(PrizeCheckOpener &prizeCheck)
{
    connect(
        &prizeCheck, &PrizeCheckOpener::ledgerRequested, m_ledger,
        [this](const QStringList &lines) { m_ledger->addLines(lines, LedgerSource::PrizeCheck); });
    connect(m_wheelOpener, &WheelOpener::ticketsToLedger, m_ledger,
            [this](const QStringList &lines) { m_ledger->addLines(lines, LedgerSource::Wheel); });
}

void Tmain::setAddDialog(Ttj *dialog)
{
    m_tj = dialog;
}

std::string Tmain::tablePath() const
{
    const QString path =
        m_tableFolder + QLatin1Char('/') + QString::fromStdString(DataTableName) + ".db";
    return QFile::encodeName(path).toStdString();
}

void Tmain::setClock(const Clock *clock)
{
    m_clock = clock ? clock : &systemClock();
}

void Tmain::appendTicket(const std::string &line)
{
    auto *item = new QListWidgetItem(QString::fromStdString(line));
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
    CheckListBox1->addItem(item);
}

void Tmain::colourCell(QLineEdit *cell, double limit)
{
    const CellColour colour = cellColour(cell->text().toStdString(), limit, m_numberFormat);
    QPalette palette = cell->palette();
    palette.setColor(QPalette::Text, colour == CellColour::Red ? clRed : clBlue);
    cell->setPalette(palette);
}

// The heights are the design's, frame included, at the program's own scale. A window manager
// knows nothing of the factor Qt applies by itself (QT_SCALE_FACTOR), so it draws its frame
// unscaled, thinner in the program's pixels than the design counts on: at 2 the client area
// would grow by half a title bar and show the top of the ticket area at the short height.
// Counting that frame as the window manager draws it keeps the client area as designed.
int Tmain::frameHeight() const
{
    static const double programOnlyScale = [] {
        bool ok = false;
        const double factor = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&ok);
        return ok && factor > 0.0 ? factor : 1.0;
    }();
    const int logicalFrame = frameGeometry().height() - geometry().height();
    return qRound(logicalFrame * programOnlyScale);
}

int Tmain::outerHeight() const
{
    return height() + frameHeight();
}

void Tmain::setOuterHeight(int height)
{
    m_pendingOuterHeight = height;
    applyPendingOuterHeight();
}

// The frame counts as known once it has any thickness; a window without a frame (no window
// manager) keeps the wanted height pending, and its client area takes the whole height.
void Tmain::applyPendingOuterHeight()
{
    if (!m_pendingOuterHeight)
        return;
    const int frame = frameHeight();
    resize(width(), *m_pendingOuterHeight - frame);
    if (frame > 0)
        m_pendingOuterHeight.reset();
}

void Tmain::connectHandlers()
{
    for (int n = 1; n <= BallButtonCount; ++n) {
        FlatButton *ball = SpeedButtons[n - 1];
        connect(ball, &QToolButton::clicked, this,
                guarded([this, ball] { SpeedButton1Click(ball); }));
    }
    const std::pair<FlatButton *, void (Tmain::*)()> commands[] = {
        {SpeedButton50, &Tmain::SpeedButton50Click}, {SpeedButton51, &Tmain::SpeedButton51Click},
        {SpeedButton52, &Tmain::SpeedButton52Click}, {SpeedButton53, &Tmain::SpeedButton53Click},
        {SpeedButton54, &Tmain::SpeedButton54Click}, {SpeedButton55, &Tmain::SpeedButton55Click},
        {SpeedButton56, &Tmain::SpeedButton56Click}, {SpeedButton57, &Tmain::SpeedButton57Click},
    };
    for (const auto &[button, handler] : commands) {
        connect(button, &QToolButton::clicked, this,
                guarded([this, handler = handler] { (this->*handler)(); }));
    }
    for (int n = 1; n <= BallButtonCount; ++n) {
        QLineEdit *cell = Edits[n - 1];
        const bool red = n <= RedBallCount;
        connect(cell, &QLineEdit::textChanged, this, guarded([this, cell, red] {
                    if (red)
                        Edit1Change(cell);
                    else
                        Edit34Change(cell);
                }));
    }
    connect(RxDBGrid1, &DrawGrid::doubleClickedInside, this,
            guarded([this] { RxDBGrid1DblClick(); }));
}

void Tmain::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    applyPendingOuterHeight();
    if (m_shown)
        return;
    m_shown = true;
    runGuarded([this] { FormShow(); });
}

// The window manager frames the window after it is shown; the new frame arrives with a move or
// a resize.
void Tmain::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    applyPendingOuterHeight();
}

void Tmain::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // ">>>" keeps to the bottom-right corner of the client area.
    SpeedButton57->move(width() - SpeedButton57->width(), height() - SpeedButton57->height());
}

// Keys the focused control left unused arrive here. Where that control takes no typed characters
// (a choice of the ticket count, say), the letter alone is an access key; the fields, read-only
// percentage cells included, are edits and keep their letters.
void Tmain::keyPressEvent(QKeyEvent *event)
{
    const bool editFocused = qobject_cast<QLineEdit *>(QApplication::focusWidget()) != nullptr;
    if (!editFocused && clickByAccessLetter(this, *event)) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Another copy of the program may have changed the table meanwhile: coming back to the window
// shows what the file holds (a check of the file's change counter when nothing changed).
void Tmain::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && Table1.isOpen() &&
        !Table1.loading())
        runGuarded([this] { Table1.refreshFromFile(); });
}

// Qt sends no second close event while one is being handled, so a close during the farewell
// box (which leaves this window working) shows no second box.
void Tmain::closeEvent(QCloseEvent *event)
{
    runGuarded([this] { FormClose(); });
    event->accept();
}

void Tmain::FormCreate()
{
    DataTableName = "DATA";
    RedLimit = 3.5;
    BlueLimit = 10.0;
    move(80, 80);
    setOuterHeight(ShortWindowHeight);

    const std::string file = tablePath();
    // When the old program's table cannot be converted it is still DATA.db: this step throws
    // and the table is not opened.
    convertOldTable(file);
    // A file that holds nothing (left by a start cut off long ago) counts as missing.
    DrawTable::createIfMissing(file);
    Table1.open(file);
}

// Fills the period fields and LastPeriodNo from the first and last stored draws. When the table
// could not be opened, creation has already said why; the fields stay empty.
void Tmain::FormShow()
{
    if (!Table1.isOpen())
        return;
    fillPeriodFields();
}

void Tmain::fillPeriodFields()
{
    const std::string firstBh = Table1.fieldText("BH");
    // The last draw is read without reading the whole table; the first stays current.
    const std::string lastBh = Table1.lastStoredText(FieldBH);
    {
        RefreshSuspension suspension(Table1);
        Table1.first();
    }
    // Reading the last period may fail (a period that is not a number): then no field is set.
    const PeriodSpan span = periodSpan(firstBh, lastBh, localYearToday());
    LabeledEdit1->setText(QString::fromStdString(span.startText));
    LabeledEdit2->setText(QString::fromStdString(span.endText));
    LastPeriodNo = span.lastPeriodNo;
}

void Tmain::FormClose()
{
    MessageBoxRequest request;
    request.owner = MessageBoxRequest::Owner::None;
    request.caption = QStringLiteral("Tessalo作者");
    request.text = farewellText();
    request.icon = QMessageBox::NoIcon;
    request.buttons = QMessageBox::Ok;
    showMessageBox(request);
}

// A ball's class is its caption's colour: red balls are red, blue balls navy.
void Tmain::SpeedButton1Click(FlatButton *sender)
{
    const QColor colour = sender->palette().color(QPalette::ButtonText);
    const std::string ball = sender->text().toStdString();
    TicketComposer composer(PickText, RedPickCount);
    TicketStep step;
    if (colour == clRed)
        step = composer.redBallClicked(ball);
    else if (colour == clNavy)
        step = composer.blueBallClicked(ball);
    else
        return;

    if (step.box) {
        MessageBoxRequest request;
        request.owner = MessageBoxRequest::Owner::Window;
        request.window = this;
        request.caption = QString::fromStdString(step.box->caption);
        request.text = QString::fromStdString(step.box->text);
        request.icon = boxIcon(step.box->icon);
        showMessageBox(request);
    }
    if (step.display)
        RxLabel3->setText(QString::fromStdString(*step.display));
    if (step.completedLine)
        appendTicket(*step.completedLine);
}

void Tmain::SpeedButton50Click()
{
    Table1.setRangeStart();
    Table1.setFieldText("BH", LabeledEdit1->text().toStdString());
    Table1.setRangeEnd();
    Table1.setFieldText("BH", LabeledEdit2->text().toStdString());
    Table1.applyRange();
}

// Counts the balls of the draws in the range and shows each rate under its ball. A cell's colour
// changes only with its text (Edit1Change / Edit34Change).
void Tmain::SpeedButton51Click()
{
    countBalls(Table1, RedHits, BlueHits);
    const int n = Table1.recordCount();
    if (n <= 0)
        return;
    const CellTexts texts = cellTexts(RedHits, BlueHits, n, m_numberFormat);
    for (int i = 0; i < BallButtonCount; ++i) {
        const QString text = QString::fromStdString(texts[i]);
        if (Edits[i]->text() != text)
            Edits[i]->setText(text);
    }
}

void Tmain::SpeedButton52Click()
{
    if (m_tj)
        m_tj->openWithProposal(QString::fromStdString(nextPeriodText(LastPeriodNo)));
    Table1.cancelRange();
}

// A red limit that does not convert changes neither limit; a blue one keeps the new red limit.
void Tmain::SpeedButton53Click()
{
    RedLimit = parseNumberText(LabeledEdit3->text().toStdString(), m_numberFormat);
    BlueLimit = parseNumberText(LabeledEdit4->text().toStdString(), m_numberFormat);
}

void Tmain::SpeedButton54Click()
{
    close();
}

// The number of tickets is the first character of the chosen item: "1注" or "5注".
void Tmain::SpeedButton55Click()
{
    const TimeOfDay time = utcTimeOfDay(m_clock->now());
    const QRadioButton *chosen =
        RadioGroup1Item2->isChecked() ? RadioGroup1Item2 : RadioGroup1Item1;
    const int count = chosen->text().at(0).digitValue();
    randomTickets(count, time, [this](const std::string &line) { appendTicket(line); });
}

void Tmain::SpeedButton56Click()
{
    CheckListBox1->clear();
}

void Tmain::SpeedButton57Click()
{
    const int height = outerHeight();
    if (height == ShortWindowHeight)
        setOuterHeight(TallWindowHeight);
    else if (height == TallWindowHeight)
        setOuterHeight(ShortWindowHeight);
}

void Tmain::Edit1Change(QLineEdit *sender)
{
    colourCell(sender, RedLimit);
}

void Tmain::Edit34Change(QLineEdit *sender)
{
    colourCell(sender, BlueLimit);
}

void Tmain::RxDBGrid1DblClick()
{
    const int height = RxDBGrid1->height();
    if (height == ShortGridHeight)
        RxDBGrid1->resize(RxDBGrid1->width(), TallGridHeight);
    else if (height == TallGridHeight)
        RxDBGrid1->resize(RxDBGrid1->width(), ShortGridHeight);
}
