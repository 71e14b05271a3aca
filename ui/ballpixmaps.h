#pragma once

#include "game.h"

#include <QFont>
#include <QPixmap>

#include <array>

// The drawn balls of the trend chart and the wheel window, each a shaded disc with its number,
// painted into pixmaps of one cell once per pixel ratio and then only copied: a screen shows a
// hundred or so, and shading a disc costs far more than copying it. The two discs are shaded once
// and each ball's number is written on a copy.
class BallPixmaps
{
public:
    // cell: the side of a square cell; font: the numbers' font.
    void setCell(int cell, const QFont &font);

    // The cell's picture of red ball number (1..33) or blue ball number (1..16), transparent
    // around the ball, for a device of pixel ratio.
    const QPixmap &red(int number, qreal ratio) { return pixmap(number - 1, ratio); }
    const QPixmap &blue(int number, qreal ratio)
    {
        return pixmap(RedBallCount + number - 1, ratio);
    }

private:
    const QPixmap &pixmap(int ball, qreal ratio);
    void paintAll(qreal ratio);
    QPixmap emptyCell(qreal ratio) const;

    int m_cell = 0;
    QFont m_font;
    qreal m_ratio = 0;
    std::array<QPixmap, BallButtonCount> m_pixmaps;
};
