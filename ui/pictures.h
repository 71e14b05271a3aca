#pragma once

#include <QIcon>
#include <QImage>

class QPainter;

// The program's pictures, drawn in code. Button pictures are 16 x 16 with a transparent
// background, drawn again at 2 and 3 times that size for screens with more pixels per point, so
// that they stay sharp at any scale; each icon carries a Normal and a Disabled pixmap per size.

// A small table window: black outline, blue title bar with grey ends, white body with four rows
// of four black cell marks; 16 * scale pixels square.
QImage tableImage(int scale = 1);
// A prohibition sign: a red circle crossed by a red stroke from the upper right to the lower left.
QImage prohibitionImage(int scale = 1);
// The same shape in grey and white: dark pixels become grey with a white relief one sixteenth of
// the width (at least one pixel) to the lower right, light pixels white; transparency is kept.
QImage disabledImage(const QImage &image);

QIcon tablePicture();
QIcon prohibitionPicture();

// The program's icon, a red and a blue ball, painted into a size x size square at the origin;
// the window's icon and the installed icons (PNG and SVG) are all drawn by this one function.
void drawApplicationIcon(QPainter &painter, qreal size);
// The icon on a transparent square of size pixels.
QImage applicationIconImage(int size);
// At 16, 32 and 48 pixels, and 64, 128 and 256 for title bars and docks at large scales.
QIcon applicationIcon();
