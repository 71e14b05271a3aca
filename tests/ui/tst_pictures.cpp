/*
 * Checks the pictures from pictures.h and the ShadowLabel widget pixel by pixel. Each test draws
 * an image or takes one from an icon, then either compares exact colours at chosen points or scans
 * the whole image. The helpers in the anonymous namespace do the scanning: exact colour sets for
 * hard-edged drawings, loose thresholds for the reddish ones, and a tolerant comparison for images
 * that went through a QIcon. The disabled-image test is data-driven and runs once for each row its
 * _data slot adds.
 */
#include "pictures.h"
#include "shadowlabel.h"

#include <QApplication>
#include <QTest>

#include <cstdlib>
#include <set>
#include <utility>

namespace {

using Pixel = std::pair<int, int>;

// Colours are compared without their alpha byte, so fully transparent pixels are left out
// separately; with colour bits of zero they would otherwise count as black.
std::set<Pixel> pixelsOf(const QImage &image, QRgb colour)
{
    std::set<Pixel> found;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF) && qAlpha(image.pixel(x, y)))
                found.insert({x, y});
        }
    }
    return found;
}

bool isTransparent(const QImage &image, int x, int y)
{
    return qAlpha(image.pixel(x, y)) == 0;
}

bool isReddish(QRgb pixel)
{
    return qAlpha(pixel) > 128 && qRed(pixel) > 150 && qGreen(pixel) < 100 && qBlue(pixel) < 100;
}

// Equal but for the rounding of a trip through premultiplied alpha.
bool almostEqual(const QImage &image, const QImage &expected)
{
    const QImage a = image.convertToFormat(QImage::Format_ARGB32);
    const QImage b = expected.convertToFormat(QImage::Format_ARGB32);
    if (a.size() != b.size())
        return false;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            if (qAlpha(p) != qAlpha(q))
                return false;
            // Colour is ignored at low alpha because premultiplying loses it: at alpha 33 one
            // stored step is worth 255/33, about 8 levels. Alpha itself survives the trip and must
            // match exactly.
            if (qAlpha(p) > 32 &&
                (std::abs(qRed(p) - qRed(q)) > 8 || std::abs(qGreen(p) - qGreen(q)) > 8 ||
                 std::abs(qBlue(p) - qBlue(q)) > 8))
                return false;
        }
    }
    return true;
}

} // namespace

class TestPictures : public QObject
{
    Q_OBJECT
private slots:
    void tableWindow();
    void prohibitionSign();
    void disabledImagesAreGreyAndWhiteInTheSameShape_data();
    void disabledImagesAreGreyAndWhiteInTheSameShape();
    void applicationIconHasThreeSizesWithBothBalls();
    void shadowLabelDrawsShadowUpAndLeftOfTheText();
};

void TestPictures::tableWindow()
{
    const QImage image = tableImage();
    QCOMPARE(image.size(), QSize(16, 16));
    QVERIFY(isTransparent(image, 0, 15));
    // qRgb sets alpha to 255, so these comparisons also require the pixel to be opaque.
    QCOMPARE(image.pixel(7, 3), qRgb(0, 0, 255));     // title bar
    QCOMPARE(image.pixel(1, 3), qRgb(192, 192, 192)); // its ends
    QCOMPARE(image.pixel(13, 3), qRgb(192, 192, 192));
    QCOMPARE(image.pixel(7, 7), qRgb(255, 255, 255)); // body between the rows of marks
    QCOMPARE(image.pixel(0, 8), qRgb(0, 0, 0));       // outline
    // Four rows of four marks inside the body.
    std::set<int> markRows, markColumns;
    // The copy covers columns 1 to 13 and rows 5 to 13, which keeps the black outline at column 0
    // out of the count. Positions are relative to the copy, but only the number of distinct rows
    // and columns matters.
    for (const Pixel &black : pixelsOf(image.copy(1, 5, 13, 9), qRgb(0, 0, 0))) {
        markColumns.insert(black.first);
        markRows.insert(black.second);
    }
    QCOMPARE(markRows.size(), std::size_t(4));
    QCOMPARE(markColumns.size(), std::size_t(8)); // two pixels per mark
}

void TestPictures::prohibitionSign()
{
    const QImage image = prohibitionImage();
    QCOMPARE(image.size(), QSize(16, 16));
    QVERIFY(isTransparent(image, 0, 15));
    // The stroke runs from the upper right to the lower left, not along the other diagonal.
    QVERIFY(isReddish(image.pixel(10, 5)));
    // Both stroke points satisfy x + y = 15, the diagonal from upper right to lower left; the two
    // clear points below lie on x = y.
    QVERIFY(isReddish(image.pixel(5, 10)));
    QVERIFY(isTransparent(image, 5, 5));
    QVERIFY(isTransparent(image, 10, 10));
    // The circle.
    QVERIFY(isReddish(image.pixel(8, 2)));
    QVERIFY(isReddish(image.pixel(2, 8)));
    QVERIFY(isReddish(image.pixel(13, 8)));
    QVERIFY(isReddish(image.pixel(8, 13)));
}

void TestPictures::disabledImagesAreGreyAndWhiteInTheSameShape_data()
{
    QTest::addColumn<QImage>("normal");
    QTest::addColumn<QIcon>("icon");
    // Each row pairs the plain image with the icon made for the same picture, so the icon's normal
    // and disabled pixmaps can both be checked against it.
    QTest::newRow("table") << tableImage() << tablePicture();
    QTest::newRow("prohibition") << prohibitionImage() << prohibitionPicture();
}

void TestPictures::disabledImagesAreGreyAndWhiteInTheSameShape()
{
    QFETCH(QImage, normal);
    QFETCH(QIcon, icon);
    const QImage disabled = disabledImage(normal);
    QCOMPARE(disabled.size(), normal.size());
    int greys = 0;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const QRgb pixel = disabled.pixel(x, y);
            // The check goes one way: the disabled image may also fill pixels that are clear in
            // the normal one, but may not lose any.
            if (qAlpha(normal.pixel(x, y)) > 0)
                QVERIFY2(qAlpha(pixel) > 0, "the shape keeps every pixel");
            if (qAlpha(pixel) == 0)
                continue;
            QVERIFY(qRed(pixel) == qGreen(pixel) && qGreen(pixel) == qBlue(pixel));
            QVERIFY(qRed(pixel) == 128 || qRed(pixel) == 255);
            greys += qRed(pixel) == 128;
        }
    }
    // An all-white image would pass the checks in the loop, so some grey is required too.
    QVERIFY(greys > 10);

    QVERIFY(almostEqual(icon.pixmap(16, QIcon::Normal).toImage(), normal));
    QVERIFY(almostEqual(icon.pixmap(16, QIcon::Disabled).toImage(), disabled));
}

void TestPictures::applicationIconHasThreeSizesWithBothBalls()
{
    const QIcon icon = applicationIcon();
    const QList<QSize> sizes = icon.availableSizes();
    for (const int size : {16, 32, 48}) {
        // Asked of the icon first, since QIcon would scale a larger pixmap down and hide a missing
        // size.
        QVERIFY(sizes.contains(QSize(size, size)));
        const QImage image = icon.pixmap(size).toImage();
        bool red = false;
        bool blue = false;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const QRgb pixel = image.pixel(x, y);
                red = red || isReddish(pixel);
                blue = blue || (qAlpha(pixel) > 128 && qBlue(pixel) > 150 && qRed(pixel) < 100);
            }
        }
        QVERIFY(red && blue);
    }
}

void TestPictures::shadowLabelDrawsShadowUpAndLeftOfTheText()
{
    QWidget window;
    ShadowLabel label(QStringLiteral("label"), QStringLiteral("Hi 祝"), &window);
    QFont font = label.font();
    font.setPixelSize(24);
    // Without antialiasing the glyph pixels are pure black or pure green, so pixelsOf can match
    // them exactly.
    font.setStyleStrategy(QFont::NoAntialias);
    label.setFont(font);
    QPalette palette = label.palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::black);
    label.setPalette(palette);
    label.setShadowColor(QColor(0, 255, 0));
    label.setAutoSize(true);

    const QImage image = label.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const std::set<Pixel> text = pixelsOf(image, qRgb(0, 0, 0));
    const std::set<Pixel> shadow = pixelsOf(image, qRgb(0, 255, 0));
    QVERIFY(!text.empty());
    QVERIFY(!shadow.empty());
    QCOMPARE(image.pixel(0, image.height() - 1), qRgb(255, 255, 255));
    // The shadow is the text moved one pixel up and left, showing where the text leaves it.
    for (const auto &[x, y] : shadow)
        QVERIFY(text.count({x + 1, y + 1}));
    // The converse: a text pixel at (5, 7) needs text or shadow at (4, 6). No text may touch the
    // top or left edge, where its shadow would be cut off.
    for (const auto &[x, y] : text)
        QVERIFY(x > 0 && y > 0 && (text.count({x - 1, y - 1}) || shadow.count({x - 1, y - 1})));
}

QTEST_MAIN(TestPictures)
#include "tst_pictures.moc"
