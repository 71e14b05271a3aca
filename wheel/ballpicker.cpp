/*
 * Shows numbered balls as a grid of checkable buttons and exchanges the selection as a 64-bit
 * mask. The button at index i stands for ball i + 1 and for bit i, so the order of creation must
 * not change. Clicks are passed on as changed(), and each button paints itself from its checked,
 * marked, hovered and enabled states.
 */
#include "ballpicker.h"

#include "ballpixmaps.h"
#include "colours.h"

#include <QGridLayout>
#include <QPainter>

namespace {

constexpr int BallCell = 30;

QFont ballFont()
{
    QFont font(QStringLiteral("Arial Black"));
    font.setPixelSize(13);
    return font;
}

// One set of drawn balls for every picker.
BallPixmaps &chosenBalls()
{
    // Built at the first paint of a chosen ball, not at program start, because Qt's fonts need the
    // application object.
    static BallPixmaps pixmaps = [] {
        BallPixmaps p;
        QFont font(QStringLiteral("Arial"));
        font.setPixelSize(12);
        font.setBold(true);
        p.setCell(BallCell, font);
        return p;
    }();
    return pixmaps;
}

} // namespace

BallButton::BallButton(int number, bool red, QWidget *parent)
    : QToolButton(parent), m_number(number), m_red(red)
{
    // Pads to two digits: 7 becomes "07".
    setText(QString::number(number).rightJustified(2, QLatin1Char('0')));
    setCheckable(true);
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
    setFont(ballFont());
}

void BallButton::setMarked(bool marked)
{
    if (m_marked == marked)
        return;
    m_marked = marked;
    update();
}

QSize BallButton::sizeHint() const
{
    return {BallCell + 2, BallCell + 2};
}

void BallButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // Centres the cell in whatever size the layout gives: at the hinted 32 by 32 it starts at (1,
    // 1).
    const QRect cell((width() - BallCell) / 2, (height() - BallCell) / 2, BallCell, BallCell);
    if (isChecked()) {
        const qreal ratio = devicePixelRatioF();
        painter.drawPixmap(cell.topLeft(), m_red ? chosenBalls().red(m_number, ratio)
                                                 : chosenBalls().blue(m_number, ratio));
        if (m_marked) {
            painter.setPen(QPen(clBlack, 2));
            painter.setBrush(Qt::NoBrush);
            // The pen is 2 wide and straddles the outline, so the inset of 1 keeps the ring inside
            // the cell.
            painter.drawEllipse(QRectF(cell).adjusted(1, 1, -1, -1));
        }
        return;
    }
    if (underMouse() && isEnabled()) {
        painter.setPen(palette().color(QPalette::Mid));
        // drawRect() outlines one pixel beyond the width and height it is given, hence the smaller
        // rectangle.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    painter.setFont(font());
    painter.setPen(isEnabled() ? (m_red ? clRed : clNavy) : palette().color(QPalette::Mid));
    painter.drawText(rect(), Qt::AlignCenter, text());
}

BallPicker::BallPicker(const QString &prefix, int highest, bool red, int perRow, QWidget *parent)
    : QWidget(parent)
{
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    for (int n = 1; n <= highest; ++n) {
        auto *button = new BallButton(n, red, this);
        button->setObjectName(prefix + QString::number(n));
        // Row by row from the left: with 11 to a row, ball 12 starts the second row.
        grid->addWidget(button, (n - 1) / perRow, (n - 1) % perRow);
        // clicked() comes from the user and not from setChecked(), which is what keeps setBalls()
        // silent.
        connect(button, &QToolButton::clicked, this, &BallPicker::changed);
        m_buttons.push_back(button);
    }
    // An empty column after the last ball takes the spare width, so the balls stay together on the
    // left.
    grid->setColumnStretch(perRow, 1);
}

uint64_t BallPicker::balls() const
{
    uint64_t balls = 0;
    // Balls 1 and 3 give binary 101, which is 5.
    for (size_t i = 0; i < m_buttons.size(); ++i)
        if (m_buttons[i]->isChecked())
            balls |= uint64_t(1) << i;
    return balls;
}

void BallPicker::setBalls(uint64_t balls)
{
    // Bits above the highest ball have no button and are ignored.
    for (size_t i = 0; i < m_buttons.size(); ++i)
        m_buttons[i]->setChecked((balls >> i) & 1);
}

void BallPicker::setMarked(uint64_t balls)
{
    for (size_t i = 0; i < m_buttons.size(); ++i)
        m_buttons[i]->setMarked((balls >> i) & 1);
}
