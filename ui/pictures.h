#pragma once

#include <QIcon>
#include <QImage>

class QPainter;

// The program's pictures, drawn in code. Button pictures are 16 x 16 with a transparent
// background; each icon carries a Normal and a Disabled pixmap.

// A small table window: black outline, blue title bar with grey ends, white body with four rows
// of four black cell marks.
QImage tableImage();
// A prohibition sign: a red circle crossed by a red stroke from the upper right to the lower left.
QImage prohibitionImage();
// The same shape in grey and white: dark pixels become grey with a white relief one pixel to the
// lower right, light pixels white; transparency is kept.
QImage disabledImage(const QImage &image);

QIcon tablePicture();
QIcon prohibitionPicture();

// The program's icon, a red and a blue ball, painted into a size x size square at the origin;
// the window's icon and the installed icons (PNG and SVG) are all drawn by this one function.
void drawApplicationIcon(QPainter &painter, qreal size);
// The icon on a transparent square of size pixels.
QImage applicationIconImage(int size);
// At 16, 32 and 48 pixels.
QIcon applicationIcon();
