#pragma once

#include <QColor>

// The program's named colours (Windows COLORREF 0x00BBGGRR in the old program).
inline const QColor clRed{255, 0, 0};   // 0x0000FF
inline const QColor clBlue{0, 0, 255};  // 0xFF0000
inline const QColor clNavy{0, 0, 128};  // 0x800000
inline const QColor clGreen{0, 128, 0}; // 0x008000
inline const QColor clWhite{255, 255, 255};
inline const QColor clBlack{0, 0, 0};

// The balls in the windows of our own: the red and the blue behind a ball's number in texts and
// tables, and the shades of the drawn balls and bars of the trend chart.
inline const QColor BallRed{0xc8, 0x10, 0x2e};
inline const QColor BallBlue{0x1f, 0x4f, 0xd1};
inline const QColor ShadedRedBall{214, 40, 40};
inline const QColor ShadedBlueBall{30, 96, 214};
