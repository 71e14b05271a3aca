#include "add.h"

#include "flatbutton.h"
#include "gbkwidthvalidator.h"
#include "guard.h"
#include "maximizeguard.h"
#include "messagebox.h"
#include "submitlogic.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>

namespace {

struct EditField
{
    const char *objectName;
    const char *label;
    int maxWidth; // in GBK bytes
};

// Field order BH, H1..H7; also the tab order. The period takes one character more than BH holds.
constexpr EditField EditFields[8] = {
    {"LabeledEdit1", "期号：", 6}, {"LabeledEdit2", "一球：", 2}, {"LabeledEdit3", "二球：", 2},
    {"LabeledEdit4", "三球：", 2}, {"LabeledEdit5", "四球：", 2}, {"LabeledEdit6", "五球：", 2},
    {"LabeledEdit7", "六球：", 2}, {"LabeledEdit8", "特号：", 2},
};

constexpr int EditLeft = 56, EditWidth = 73, EditHeight = 21, FirstEditTop = 16, EditPitch = 32;
constexpr int LabelLeft = 14, LabelOffset = 4, LabelWidth = 39, LabelHeight = 13;
constexpr int ButtonLeft = 168, ButtonWidth = 81, ButtonHeight = 22;

bool isEnter(const QKeyEvent &event)
{
    return event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
}

} // namespace

Ttj::Ttj(DrawTable &table, QLineEdit &endPeriodField, int32_t &lastPeriodNo, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      LabeledEdit1(new QLineEdit(this)), LabeledEdit2(new QLineEdit(this)),
      LabeledEdit3(new QLineEdit(this)), LabeledEdit4(new QLineEdit(this)),
      LabeledEdit5(new QLineEdit(this)), LabeledEdit6(new QLineEdit(this)),
      LabeledEdit7(new QLineEdit(this)), LabeledEdit8(new QLineEdit(this)),
      SpeedButton1(
          new FlatButton(QStringLiteral("SpeedButton1"), QStringLiteral("提交(&P)"), this)),
      SpeedButton2(
          new FlatButton(QStringLiteral("SpeedButton2"), QStringLiteral("退出(&Q)"), this)),
      m_table(table), m_endPeriodField(endPeriodField), m_lastPeriodNo(lastPeriodNo)
{
    setObjectName(QStringLiteral("tj"));
    setWindowTitle(QStringLiteral("添加"));
    // Closing the dialog by the window manager only hides it and never ends the program.
    setAttribute(Qt::WA_QuitOnClose, false);
    // Window managers that draw a maximize button whatever the hints say get no bigger dialog.
    new MaximizeGuard(this);

    QFont dialogFont(QStringLiteral("宋体"));
    dialogFont.setPixelSize(13);
    setFont(dialogFont);
    QPalette face = palette();
    face.setColor(QPalette::Window, face.color(QPalette::Button));
    setPalette(face);
    setAutoFillBackground(true);
    resize(265, 274);

    setUpEdits();
    setUpButtons();

    runGuarded([this] { FormCreate(); });
}

std::array<QLineEdit *, 8> Ttj::edits() const
{
    return {LabeledEdit1, LabeledEdit2, LabeledEdit3, LabeledEdit4,
            LabeledEdit5, LabeledEdit6, LabeledEdit7, LabeledEdit8};
}

void Ttj::setUpEdits()
{
    const auto all = edits();
    for (int i = 0; i < 8; ++i) {
        QLineEdit *edit = all[i];
        const EditField &field = EditFields[i];
        const int top = FirstEditTop + i * EditPitch;
        edit->setObjectName(QLatin1String(field.objectName));
        edit->setGeometry(EditLeft, top, EditWidth, EditHeight);
        edit->setValidator(new GbkWidthValidator(field.maxWidth, edit));
        edit->installEventFilter(this);

        auto *label = new QLabel(QString::fromUtf8(field.label), this);
        label->setObjectName(QLatin1String(field.objectName) + QLatin1String("Label"));
        label->setGeometry(LabelLeft, top + LabelOffset, LabelWidth, LabelHeight);
        label->setBuddy(edit);
        if (i > 0)
            setTabOrder(all[i - 1], edit);
    }
}

void Ttj::setUpButtons()
{
    SpeedButton1->setGeometry(ButtonLeft, FirstEditTop, ButtonWidth, ButtonHeight);
    SpeedButton2->setGeometry(ButtonLeft, FirstEditTop + EditPitch, ButtonWidth, ButtonHeight);
    connect(SpeedButton1, &FlatButton::clicked, this, guarded([this] { SpeedButton1Click(); }));
    connect(SpeedButton2, &FlatButton::clicked, this, guarded([this] { SpeedButton2Click(); }));
}

void Ttj::FormCreate()
{
    // The frame's top-left corner: QWidget::move places a window by its frame.
    move(500, 300);
}

void Ttj::openWithProposal(const QString &proposal)
{
    LabeledEdit1->setText(proposal);
    // A dialog the window manager has minimized would stay iconic through show() and raise();
    // dropping the state brings it back where it was.
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    if (isVisible())
        raise();
    else
        show();
    activateWindow();
    LabeledEdit1->setFocus(Qt::OtherFocusReason);
    LabeledEdit1->selectAll();
}

bool Ttj::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto all = edits();
    if (std::find(all.begin(), all.end(), watched) == all.end())
        return QWidget::eventFilter(watched, event);
    const auto &key = static_cast<const QKeyEvent &>(*event);
    bool used = true; // a handler that failed had taken the key
    if (watched == LabeledEdit8)
        runGuarded([&] { used = LabeledEdit8KeyDown(key); });
    else
        runGuarded([&] { used = LabeledEdit1KeyDown(key); });
    return used;
}

bool Ttj::LabeledEdit1KeyDown(const QKeyEvent &event)
{
    if (!isEnter(event))
        return false;
    focusNextChild();
    return true;
}

bool Ttj::LabeledEdit8KeyDown(const QKeyEvent &event)
{
    if (!isEnter(event))
        return false;
    SpeedButton1Click();
    return true;
}

void Ttj::SpeedButton1Click()
{
    const auto all = edits();
    DrawTexts texts;
    for (std::size_t i = 0; i < all.size(); ++i)
        texts[i] = all[i]->text().toStdString();

    // Stores the draw; a refused post (a duplicate period) throws and leaves every text as typed.
    const SubmitResult result = submitDraw(m_table, texts);
    if (result.outcome == SubmitResult::Outcome::Rejected) {
        MessageBoxRequest box;
        box.owner = MessageBoxRequest::Owner::Window;
        box.window = this;
        box.caption = QString::fromUtf8(RejectedCaption);
        box.text = QString::fromUtf8(RejectedText);
        box.icon = QMessageBox::Critical;
        showMessageBox(box);
        return;
    }

    for (QLineEdit *edit : all)
        edit->clear();
    LabeledEdit1->setFocus(Qt::OtherFocusReason);
    // The draw is stored; a period that is no integer leaves the shared state and the fields as
    // they are now, and the failure goes to the error box.
    if (result.conversionFailure)
        throw *result.conversionFailure;
    m_lastPeriodNo = result.lastPeriodNo;
    LabeledEdit1->setText(QString::fromStdString(result.proposalText));
    m_endPeriodField.setText(QString::fromStdString(result.endPeriodText));
    LabeledEdit1->selectAll();
}

void Ttj::SpeedButton2Click()
{
    hide();
}
