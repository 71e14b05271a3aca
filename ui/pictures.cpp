/*
 * Draws the button pictures and the program's icon with QPainter and gathers them into icons of
 * several sizes. Button pictures are drawn on a 16-unit grid that the painter scales up, and their
 * disabled forms are worked out from the finished pixels. The application icon is drawn in
 * proportion to the size asked for.
 */
#include "pictures.h"

#include <QPainter>
#include <QPixmap>
#include <QRadialGradient>

namespace {

constexpr int PictureSize = 16;
// Drawn at each of these multiples of the picture size; Qt scales the nearest one down for the
// factors in between.
constexpr int PictureScales[] = {1, 2, 3};

QImage blankImage(int size)
{
    // A new QImage holds undefined pixels, so it must be filled before anything is painted on it.
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

bool isDark(QRgb pixel)
{
    // Pure red has a grey value of 87 and pure blue 39, so both are dark; the title bar's grey of
    // 192 is light. Fully transparent pixels are never dark.
    return qAlpha(pixel) > 0 && qGray(pixel) < 160;
}

// Draws each scale afresh and derives the disabled pixmap from that same image, so the two always
// match in size and shape.
QIcon iconWithDisabled(QImage (*draw)(int scale))
{
    QIcon icon;
    for (const int scale : PictureScales) {
        const QImage image = draw(scale);
        icon.addPixmap(QPixmap::fromImage(image), QIcon::Normal);
        icon.addPixmap(QPixmap::fromImage(disabledImage(image)), QIcon::Disabled);
    }
    return icon;
}

void drawBall(QPainter &painter, const QRectF &box, const QColor &color)
{
    // The centre lies up and to the left of the middle, so the ball seems lit from there.
    QRadialGradient shade(box.left() + box.width() * 0.35, box.top() + box.height() * 0.3,
                          box.width() * 0.7);
    shade.setColorAt(0.0, color.lighter(190));
    shade.setColorAt(0.45, color);
    shade.setColorAt(1.0, color.darker(170));
    painter.setPen(Qt::NoPen);
    painter.setBrush(shade);
    painter.drawEllipse(box);
}

} // namespace

QImage tableImage(int scale)
{
    QImage image = blankImage(PictureSize * scale);
    QPainter painter(&image);
    // Whole rectangles only, so that every multiple of the size is as crisp as the first.
    painter.scale(scale, scale);
    const QColor grey(192, 192, 192);

    // Window x 0..14, y 1..14; the bottom-left corner stays transparent.
    painter.fillRect(QRect(1, 2, 13, 3), Qt::blue);
    // The ends cover columns 1 to 2 and 12 to 13, leaving the blue from 3 to 11.
    painter.fillRect(QRect(1, 2, 2, 3), grey);
    painter.fillRect(QRect(12, 2, 2, 3), grey);
    painter.fillRect(QRect(1, 5, 13, 9), Qt::white);
    for (const QRect &edge :
         {QRect(0, 1, 15, 1), QRect(0, 14, 15, 1), QRect(0, 1, 1, 14), QRect(14, 1, 1, 14)})
        painter.fillRect(edge, Qt::black);
    // Marks start at x 2, 5, 8 and 11 and at y 6, 8, 10 and 12, which keeps them inside the white
    // body.
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column)
            painter.fillRect(QRect(2 + 3 * column, 6 + 2 * row, 2, 1), Qt::black);
    }
    return image;
}

QImage prohibitionImage(int scale)
{
    QImage image = blankImage(PictureSize * scale);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(scale, scale);
    painter.setPen(QPen(Qt::red, 2.0, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    // The pen adds one unit on either side, so the ring reaches from 1 to 15 and fits the 16
    // units.
    painter.drawEllipse(QRectF(2.0, 2.0, 12.0, 12.0));
    // The ends lie about 4.95 from the centre, and their round caps run into the ring, whose inner
    // edge is at 5.
    painter.drawLine(QPointF(11.5, 4.5), QPointF(4.5, 11.5));
    return image;
}

QImage disabledImage(const QImage &image)
{
    const QImage source = image.convertToFormat(QImage::Format_ARGB32);
    // The picture is taken to be square: its width sets both sides.
    QImage result = blankImage(source.width());
    // One pixel at width 16, two at 32 and three at 48, so the relief looks equally thick at each
    // scale.
    const int relief = qMax(1, source.width() / PictureSize);
    // Relief shifted past the right or lower edge is dropped.
    const auto put = [&result](int x, int y, int grey, int alpha) {
        if (x < result.width() && y < result.height())
            result.setPixel(x, y, qRgba(grey, grey, grey, alpha));
    };
    // The first pass lays down the white. A dark pixel casts relief only where the pixel to its
    // lower right is not dark, so solid areas get it along their edge. A lone dark pixel at (3, 3)
    // in a 16-pixel picture gives white at (4, 4).
    for (int y = 0; y < source.height(); ++y) {
        for (int x = 0; x < source.width(); ++x) {
            const QRgb pixel = source.pixel(x, y);
            if (qAlpha(pixel) == 0)
                continue;
            if (!isDark(pixel))
                put(x, y, 255, qAlpha(pixel));
            else if (!isDark(source.pixel(qMin(x + relief, source.width() - 1),
                                          qMin(y + relief, source.height() - 1))))
                put(x + relief, y + relief, 255, qAlpha(pixel));
        }
    }
    // The second pass adds the grey, on the pixels that the first left free.
    for (int y = 0; y < source.height(); ++y) {
        for (int x = 0; x < source.width(); ++x) {
            const QRgb pixel = source.pixel(x, y);
            if (isDark(pixel))
                put(x, y, 128, qAlpha(pixel));
        }
    }
    return result;
}

QIcon tablePicture()
{
    return iconWithDisabled(tableImage);
}

QIcon prohibitionPicture()
{
    return iconWithDisabled(prohibitionImage);
}

void drawApplicationIcon(QPainter &painter, qreal size)
{
    painter.setRenderHint(QPainter::Antialiasing);
    // The balls overlap: at size 100 the red one spans 0 to 62 and the blue one 38 to 100. The
    // blue is drawn last and lies in front.
    const qreal ball = size * 0.62;
    drawBall(painter, QRectF(0.0, 0.0, ball, ball), QColor(220, 20, 20));
    drawBall(painter, QRectF(size - ball, size - ball, ball, ball), QColor(20, 60, 220));
}

QImage applicationIconImage(int size)
{
    QImage image = blankImage(size);
    QPainter painter(&image);
    drawApplicationIcon(painter, size);
    return image;
}

QIcon applicationIcon()
{
    QIcon icon;
    // Each size is drawn on its own, not scaled from another.
    for (const int size : {16, 32, 48, 64, 128, 256})
        icon.addPixmap(QPixmap::fromImage(applicationIconImage(size)));
    return icon;
}
