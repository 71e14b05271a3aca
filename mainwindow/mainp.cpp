#include "mainp.h"

#include "authorinfo.h"
#include "drawgrid.h"
#include "flatbutton.h"
#include "guard.h"
#include "messagebox.h"
#include "pictures.h"
#include "shadowlabel.h"

#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QShowEvent>
#include <QStringList>

std::string DataTableName;
int32_t LastPeriodNo = 0;
double RedLimit = 0.0;
double BlueLimit = 0.0;
std::array<int32_t, 33> RedHits{};
std::array<int32_t, 16> BlueHits{};
std::string PickText;
int32_t RedPickCount = 0;

namespace {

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

} // namespace

Tmain::Tmain(const QString &tableFolder, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      tableFolder_(tableFolder)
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
    SpeedButtons.resize(57);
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

    runGuarded([this] { FormCreate(); });
}

Tmain::~Tmain()
{
    // The grid's model listens to Table1, a member that dies before the child widgets do.
    delete RxDBGrid1;
    RxDBGrid1 = nullptr;
    DataSource1 = nullptr;
}

void Tmain::setAddDialog(Ttj *dialog)
{
    tj_ = dialog;
}

int Tmain::outerHeight() const
{
    return frameGeometry().height();
}

void Tmain::setOuterHeight(int height)
{
    pendingOuterHeight_ = height;
    applyPendingOuterHeight();
}

// The frame counts as known once it has any thickness; a window without a frame (no window
// manager) keeps the wanted height pending, and its client area takes the whole height.
void Tmain::applyPendingOuterHeight()
{
    if (!pendingOuterHeight_)
        return;
    const int frame = frameGeometry().height() - geometry().height();
    resize(width(), *pendingOuterHeight_ - frame);
    if (frame > 0)
        pendingOuterHeight_.reset();
}

void Tmain::connectHandlers()
{
    for (int n = 1; n <= 49; ++n) {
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
    for (int n = 1; n <= 49; ++n) {
        QLineEdit *cell = Edits[n - 1];
        const bool red = n <= 33;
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
    if (shown_)
        return;
    shown_ = true;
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

    const QString path =
        tableFolder_ + QLatin1Char('/') + QString::fromStdString(DataTableName) + ".db";
    const std::string file = QFile::encodeName(path).toStdString();
    if (!QFileInfo::exists(path))
        DrawTable::create(file);
    Table1.open(file);
}

void Tmain::FormShow()
{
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

void Tmain::SpeedButton1Click(FlatButton *)
{
}

void Tmain::SpeedButton50Click()
{
}

void Tmain::SpeedButton51Click()
{
}

void Tmain::SpeedButton52Click()
{
}

void Tmain::SpeedButton53Click()
{
}

void Tmain::SpeedButton54Click()
{
    close();
}

void Tmain::SpeedButton55Click()
{
}

void Tmain::SpeedButton56Click()
{
}

void Tmain::SpeedButton57Click()
{
    const int height = outerHeight();
    if (height == ShortWindowHeight)
        setOuterHeight(TallWindowHeight);
    else if (height == TallWindowHeight)
        setOuterHeight(ShortWindowHeight);
}

void Tmain::Edit1Change(QLineEdit *)
{
}

void Tmain::Edit34Change(QLineEdit *)
{
}

void Tmain::RxDBGrid1DblClick()
{
    const int height = RxDBGrid1->height();
    if (height == ShortGridHeight)
        RxDBGrid1->resize(RxDBGrid1->width(), TallGridHeight);
    else if (height == TallGridHeight)
        RxDBGrid1->resize(RxDBGrid1->width(), ShortGridHeight);
}
