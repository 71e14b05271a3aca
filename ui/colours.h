#pragma once

#include <QColor>

// The program's named colours (Windows COLORREF 0x00BBGGRR in the old program).
inline const QColor clRed{255, 0, 0};   // 0x0000FF
inline const QColor clBlue{0, 0, 255};  // 0xFF0000
inline const QColor clNavy{0, 0, 128};  // 0x800000
inline const QColor clGreen{0, 128, 0}; // 0x008000
inline const QColor clWhite{255, 255, 255};
inline const QColor clBlack{0, 0, 0};
