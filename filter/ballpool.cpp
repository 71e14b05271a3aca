/*
 * Builds the ball grid and the four typed lists of the pool and keeps them in step. Four bit masks
 * hold the pool, with bit ball - 1 standing for a ball; buttons and fields are views of them. A
 * click or a readable edit alters the masks, refresh() then redraws both views, and changed() goes
 * out last, so a listener that calls takeInto() gets the new pool. The handlers keep a red from
 * being 胆码 and 杀号 at once. show() loads the masks from a set and emits nothing.
 */
#include "ballpool.h"

#include "balltext.h"
#include "colours.h"
#include "filtersetfile.h"
#include "flatbutton.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// These values index FieldNames, FieldLabels, m_fields and the values array in refresh(), and
// loops run from the first to the last, so a new field needs the same position in each.
enum Field { RedsField, BluesField, BankersField, KillsField };

const char *const FieldNames[] = {"redPool", "bluePool", "bankers", "kills"};
const char *const FieldLabels[] = {"红球(&R)：", "蓝球(&B)：", "胆码(&D)：", "杀号(&K)："};

// The main window's ball font: Arial Black, 13 pixels.
QFont ballFont()
{
    QFont font(QStringLiteral("Arial Black"));
    font.setPixelSize(13);
    return font;
}

// In the pool: the ball's colour on the sunken look of a pressed button; out of it: grey;
// 胆码: white on red; 杀号: grey and struck through.
void paintBall(FlatButton *button, const QColor &colour, bool in, bool banker, bool killed)
{
    // A checkable button flips itself on a click, so its state is set again from the masks at each
    // repaint. A 胆码 counts as in even when its bit is missing from m_reds, since 胆码 typed in the
    // field are not added there.
    button->setChecked(in || banker);
    QFont font = ballFont();
    font.setStrikeOut(killed);
    button->setFont(font);
    // For a 胆码 the second part names a colour again; the later declaration wins, so the digits are
    // white.
    QString style =
        QStringLiteral("QToolButton { color: %1; %2 }")
            .arg(in || banker ? colour.name() : QStringLiteral("#a0a0a0"),
                 banker ? QStringLiteral("background: #d00000; color: white;") : QString());
    button->setStyleSheet(style);
}

} // namespace

BallPool::BallPool(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ballPool"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    auto *modes = new QHBoxLayout;
    modes->addWidget(new QLabel(QStringLiteral("点红球："), this));
    m_poolMode = new QRadioButton(QStringLiteral("选入/移出号码池"), this);
    m_poolMode->setObjectName(QStringLiteral("poolMode"));
    m_poolMode->setChecked(true);
    m_bankerMode = new QRadioButton(QStringLiteral("设为胆码"), this);
    m_bankerMode->setObjectName(QStringLiteral("bankerMode"));
    m_killMode = new QRadioButton(QStringLiteral("设为杀号"), this);
    m_killMode->setObjectName(QStringLiteral("killMode"));
    auto *group = new QButtonGroup(this);
    for (QRadioButton *mode : {m_poolMode, m_bankerMode, m_killMode}) {
        group->addButton(mode);
        modes->addWidget(mode);
    }
    modes->addStretch();
    layout->addLayout(modes);

    auto *balls = new QGridLayout;
    balls->setSpacing(1);
    for (int ball = 1; ball <= RedBallCount; ++ball) {
        auto *button = new FlatButton(QStringLiteral("red%1").arg(ball), ballText(ball), this);
        button->setCheckable(true);
        button->setToolTip(QStringLiteral("红球 %1").arg(ballText(ball)));
        // Seventeen reds a row: ball 17 goes to row 0, column 16, ball 18 to row 1, column 0, and
        // ball 33 to row 1, column 15. The blues then fill row 2.
        balls->addWidget(button, (ball - 1) / 17, (ball - 1) % 17);
        connect(button, &FlatButton::clicked, this, [this, ball] { redClicked(ball); });
        m_redButtons[std::size_t(ball - 1)] = button;
    }
    for (int ball = 1; ball <= BlueBallCount; ++ball) {
        auto *button = new FlatButton(QStringLiteral("blue%1").arg(ball), ballText(ball), this);
        button->setCheckable(true);
        button->setToolTip(QStringLiteral("蓝球 %1").arg(ballText(ball)));
        balls->addWidget(button, 2, ball - 1);
        connect(button, &FlatButton::clicked, this, [this, ball] { blueClicked(ball); });
        m_blueButtons[std::size_t(ball - 1)] = button;
    }
    layout->addLayout(balls);

    auto *fields = new QGridLayout;
    for (int f = RedsField; f <= KillsField; ++f) {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(FieldNames[f]));
        auto *label = new QLabel(QString::fromUtf8(FieldLabels[f]), this);
        label->setBuddy(edit);
        // Two fields a row, each a label and its edit: field 2 (胆码) gets row 1, columns 0 and 1;
        // field 3 (杀号) gets row 1, columns 2 and 3.
        fields->addWidget(label, f / 2, (f % 2) * 2);
        fields->addWidget(edit, f / 2, (f % 2) * 2 + 1);
        // textEdited fires for typing but not for setText(), so refresh() can rewrite a field
        // without setting off another edit.
        connect(edit, &QLineEdit::textEdited, this, [this, f] { fieldEdited(f); });
        m_fields[std::size_t(f)] = edit;
    }
    m_fields[BankersField]->setPlaceholderText(QStringLiteral("0-5 个，每注都有"));
    m_fields[KillsField]->setPlaceholderText(QStringLiteral("每注都没有"));
    layout->addLayout(fields);
}

void BallPool::show(const FilterSet &set)
{
    m_reds = set.reds;
    m_blues = set.blues;
    m_bankers = set.bankers;
    m_kills = set.kills;
    refresh();
}

// Writes the four masks and leaves the rest of set alone. While a field holds unreadable text, set
// gets the last value that could be read.
void BallPool::takeInto(FilterSet &set) const
{
    set.reds = m_reds;
    set.blues = m_blues;
    set.bankers = m_bankers;
    set.kills = m_kills;
}

// ball must be 1 to RedBallCount, as the shift is by ball - 1. This is no toggle: a red already in
// the pool stays in, and a 杀号 is lifted.
void BallPool::addRed(int ball)
{
    const RedMask bit = RedMask(1) << (ball - 1);
    m_reds |= bit;
    m_kills &= ~bit;
    refresh();
    emit changed();
}

void BallPool::redClicked(int ball)
{
    const RedMask bit = RedMask(1) << (ball - 1);
    if (m_bankerMode->isChecked()) {
        // Only a new 胆码 is stopped at the limit; with five set, a click on one of them still
        // clears it. The refresh undoes the flip the button made by itself.
        if (!(m_bankers & bit) && __builtin_popcountll(m_bankers) == MaxBankerReds) {
            refresh(); // 胆码 are at most five: the click changes nothing
            return;
        }
        m_bankers ^= bit;
        m_kills &= ~bit;
        // Setting a 胆码 brings the red into the pool; clearing it leaves the red there as an
        // ordinary pool ball.
        if (m_bankers & bit)
            m_reds |= bit;
    } else if (m_killMode->isChecked()) {
        // m_reds is left alone: a pool ball made 杀号 is painted as out, and is back in the pool
        // once the 杀号 is lifted.
        m_kills ^= bit;
        m_bankers &= ~bit;
    } else {
        m_reds ^= bit;
        if (!(m_reds & bit))
            m_bankers &= ~bit;
        else
            m_kills &= ~bit;
    }
    refresh();
    emit changed();
}

void BallPool::blueClicked(int ball)
{
    m_blues ^= BlueMask(1) << (ball - 1);
    refresh();
    emit changed();
}

// Unreadable text or too many 胆码 marks the field, alters no mask and emits nothing, so the pool
// keeps its last good value while the user is halfway through typing.
void BallPool::fieldEdited(int field)
{
    QLineEdit *edit = m_fields[std::size_t(field)];
    uint64_t balls = 0;
    ValueError error;
    const bool read =
        parseBallList(edit->text().toStdString(),
                      field == BluesField ? BlueBallCount : RedBallCount, balls, error);
    const bool fits =
        !read || field != BankersField || __builtin_popcountll(balls) <= MaxBankerReds;
    edit->setStyleSheet(read && fits ? QString() : QStringLiteral("background: #ffd8d8;"));
    edit->setToolTip(read ? (fits ? QString() : QStringLiteral("胆码最多 5 个"))
                          : QString::fromStdString(error.message));
    if (!read || !fits)
        return;
    switch (field) {
    case RedsField:
        m_reds = balls;
        break;
    case BluesField:
        m_blues = BlueMask(balls);
        break;
    case BankersField:
        m_bankers = balls;
        // The field edited last wins: with 07 in 杀号, typing 07 as 胆码 clears bit 6 of m_kills, and
        // refresh() takes the ball out of the 杀号 field.
        m_kills &= ~balls;
        break;
    default:
        m_kills = balls;
        m_bankers &= ~balls;
        break;
    }
    refresh();
    emit changed();
}

void BallPool::refresh()
{
    for (int ball = 1; ball <= RedBallCount; ++ball) {
        const RedMask bit = RedMask(1) << (ball - 1);
        paintBall(m_redButtons[std::size_t(ball - 1)], clRed, (m_reds & bit) && !(m_kills & bit),
                  m_bankers & bit, m_kills & bit);
    }
    for (int ball = 1; ball <= BlueBallCount; ++ball)
        paintBall(m_blueButtons[std::size_t(ball - 1)], clNavy, (m_blues >> (ball - 1)) & 1u, false,
                  false);
    const std::array<uint64_t, 4> values = {m_reds, m_blues, m_bankers, m_kills};
    for (int f = RedsField; f <= KillsField; ++f) {
        QLineEdit *edit = m_fields[std::size_t(f)];
        uint64_t shown = 0;
        ValueError error;
        // A field being typed in keeps its text while it reads as what it holds.
        if (edit->hasFocus() &&
            parseBallList(edit->text().toStdString(),
                          f == BluesField ? BlueBallCount : RedBallCount, shown, error) &&
            shown == values[std::size_t(f)])
            continue;
        // Text comes from the mask, which also replaces unreadable text left in a field, together
        // with its error mark. setText() moves the cursor to the end, hence the exception for the
        // field being typed in.
        edit->setText(QString::fromStdString(ballListText(values[std::size_t(f)])));
        edit->setStyleSheet(QString());
        edit->setToolTip(QString());
    }
}
