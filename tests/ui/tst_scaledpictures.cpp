#include "pictures.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QTest>

namespace {

// Pixmaps keep their pixels premultiplied by alpha, so they are compared that way, allowing a
// unit for the rounding.
bool samePixels(const QImage &a, const QImage &b)
{
    const QImage p = a.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage q = b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (p.size() != q.size())
        return false;
    for (int y = 0; y < p.height(); ++y) {
        const uchar *left = p.constScanLine(y);
        const uchar *right = q.constScanLine(y);
        for (int i = 0; i < p.width() * 4; ++i) {
            if (qAbs(left[i] - right[i]) > 1)
                return false;
        }
    }
    return true;
}

} // namespace

// At scale factors above 1 the buttons ask their icons for more pixels; the pictures are drawn
// at those sizes rather than blown up from 16 pixels, and the drawing is the same.
class TestScaledPictures : public QObject
{
    Q_OBJECT
private slots:
    void tableIsTheSamePixelsDrawnLarger_data();
    void tableIsTheSamePixelsDrawnLarger();
    void iconsHoldEveryScale_data();
    void iconsHoldEveryScale();
};

void TestScaledPictures::tableIsTheSamePixelsDrawnLarger_data()
{
    QTest::addColumn<int>("scale");
    QTest::newRow("2x") << 2;
    QTest::newRow("3x") << 3;
}

// The table window is made of whole pixels: each one becomes a square of scale x scale.
void TestScaledPictures::tableIsTheSamePixelsDrawnLarger()
{
    QFETCH(int, scale);
    const QImage large = tableImage(scale);
    const QImage small = tableImage();
    QCOMPARE(large.size(), QSize(16 * scale, 16 * scale));
    QCOMPARE(large, small.scaled(large.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation));
}

void TestScaledPictures::iconsHoldEveryScale_data()
{
    QTest::addColumn<QIcon>("icon");
    QTest::addColumn<QImage>("large");
    QTest::addColumn<QImage>("largeDisabled");
    QTest::newRow("table") << tablePicture() << tableImage(2) << disabledImage(tableImage(2));
    QTest::newRow("prohibition") << prohibitionPicture() << prohibitionImage(2)
                                 << disabledImage(prohibitionImage(2));
}

// What a 16-pixel button at scale factor 2 gets from its icon: the picture drawn at 32 pixels.
void TestScaledPictures::iconsHoldEveryScale()
{
    QFETCH(QIcon, icon);
    QFETCH(QImage, large);
    QFETCH(QImage, largeDisabled);
    QVERIFY(samePixels(icon.pixmap(QSize(16, 16), 2.0).toImage(), large));
    QVERIFY(samePixels(icon.pixmap(QSize(16, 16), 2.0, QIcon::Disabled).toImage(), largeDisabled));
}

QTEST_MAIN(TestScaledPictures)
#include "tst_scaledpictures.moc"
