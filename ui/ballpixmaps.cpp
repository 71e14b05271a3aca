/*
 * Keeps one finished picture per ball, reds first and blues after them in a single array. setCell
 * has to come before the first request, as the cell side starts at 0. It just empties the array;
 * the next request paints the whole set at once, and later ones hand out stored pictures.
 */
#include "ballpixmaps.h"

#include "balltext.h"
#include "colours.h"

#include <QPainter>
#include <QRadialGradient>

namespace {

} // namespace

void BallPixmaps::setCell(int cell, const QFont &font)
{
    m_cell = cell;
    m_font = font;
    // Null pixmaps mark the set as out of date. Painting waits for the next request, which brings
    // the pixel ratio.
    m_pixmaps.fill(QPixmap());
}

const QPixmap &BallPixmaps::pixmap(int ball, qreal ratio)
{
    // Pictures are held for one ratio at a time, so a change of ratio repaints them all.
    if (ratio != m_ratio || m_pixmaps[std::size_t(ball)].isNull())
        paintAll(ratio);
    return m_pixmaps[std::size_t(ball)];
}

QPixmap BallPixmaps::emptyCell(qreal ratio) const
{
    // Sized in device pixels but painted in cell units: a cell of 30 at ratio 2 holds 60 x 60
    // pixels.
    QPixmap cell(QSize(m_cell, m_cell) * ratio);
    cell.setDevicePixelRatio(ratio);
    cell.fill(Qt::transparent);
    return cell;
}

void BallPixmaps::paintAll(qreal ratio)
{
    m_ratio = ratio;
    // Two units stay free on each side: in a cell of 30 the disc runs from 2 to 28.
    const qreal diameter = m_cell - 4;
    const QRectF disc(2, 2, diameter, diameter);
    std::array<QPixmap, 2> discs; // red, blue
    for (std::size_t colour = 0; colour < discs.size(); ++colour) {
        const QColor base = colour == 0 ? ShadedRedBall : ShadedBlueBall;
        QRadialGradient shine(disc.center() - QPointF(diameter / 5, diameter / 5), diameter * 0.7);
        shine.setColorAt(0, base.lighter(150));
        shine.setColorAt(1, base.darker(115));
        discs[colour] = emptyCell(ratio);
        QPainter painter(&discs[colour]);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(Qt::NoPen);
        painter.setBrush(shine);
        painter.drawEllipse(disc);
    }
    for (int ball = 0; ball < BallButtonCount; ++ball) {
        const bool red = ball < RedBallCount;
        // With 33 red balls, index 32 is red 33 and index 33 is blue 33 - 33 + 1 = 1.
        const int number = red ? ball + 1 : ball - RedBallCount + 1;
        QPixmap &pixmap = m_pixmaps[std::size_t(ball)];
        pixmap = discs[red ? 0 : 1].copy();
        QPainter painter(&pixmap);
        painter.setFont(m_font);
        painter.setPen(Qt::white);
        painter.drawText(disc, Qt::AlignCenter, ballText(number));
    }
}
