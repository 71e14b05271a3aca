/*
 * Checks painted text, balls and shortened figures by looking at the pixels or widths they
 * produce. The text tests draw the same string twice, once with QPainter::drawText and once
 * through TextStamps, and hand both images to compareInk, which reduces each to an Ink and allows
 * small differences. The ball test reads pixels straight from the pixmaps at several device pixel
 * ratios. The footer test compares the shortened string first, then measures it in the font the
 * sheet picks for it.
 */
#include "ballpixmaps.h"
#include "textstamps.h"
#include "trendsheet.h"

#include <QFontMetrics>

#include <QImage>
#include <QPainter>
#include <QtTest>

namespace {

// The white fill matters: inkOf counts whatever is darker than white, so an unfilled image would
// add ink of its own.
QImage blankCell(const QSize &size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

// The ink of black text on white: how much, where its middle is, and the box it lies in.
struct Ink
{
    double mass = 0;
    QPointF centre;
    QRect box;
};

// Weighs each pixel by its darkness, so antialiased edges count in part: black adds 1, a grey of
// 128 adds 127/255, about 0.5, and white is skipped. The centre is the weighted mean of the pixel
// positions, which lets it show shifts smaller than a pixel.
Ink inkOf(const QImage &image)
{
    Ink ink;
    double x = 0;
    double y = 0;
    for (int row = 0; row < image.height(); ++row) {
        for (int column = 0; column < image.width(); ++column) {
            const double dark = (255 - qGray(image.pixel(column, row))) / 255.0;
            if (dark <= 0)
                continue;
            ink.mass += dark;
            x += dark * column;
            y += dark * row;
            // Uniting with a null QRect gives the other rectangle, so the first inked pixel starts
            // the box.
            ink.box |= QRect(column, row, 1, 1);
        }
    }
    // A blank image would divide by zero here; it keeps mass 0, a centre at the origin and a null
    // box.
    if (ink.mass > 0)
        ink.centre = QPointF(x / ink.mass, y / ink.mass);
    return ink;
}

// Text placed and shaped alike: glyphs may fall on other fractions of a pixel, no more.
void compareInk(const QImage &expected, const QImage &actual)
{
    const Ink want = inkOf(expected);
    const Ink got = inkOf(actual);
    // Without this, two blank images would pass as equal.
    QVERIFY(want.mass > 0);
    // The tolerance is relative: an expected mass of 50 allows a difference of 2.
    QVERIFY2(std::abs(got.mass - want.mass) <= want.mass * 0.04,
             qPrintable(QString("ink %1, not %2").arg(got.mass).arg(want.mass)));
    QVERIFY2(std::abs(got.centre.x() - want.centre.x()) <= 0.35 &&
                 std::abs(got.centre.y() - want.centre.y()) <= 0.35,
             qPrintable(QString("centre %1,%2, not %3,%4")
                            .arg(got.centre.x())
                            .arg(got.centre.y())
                            .arg(want.centre.x())
                            .arg(want.centre.y())));
    QVERIFY2(std::abs(got.box.left() - want.box.left()) <= 1 &&
                 std::abs(got.box.right() - want.box.right()) <= 1 &&
                 std::abs(got.box.top() - want.box.top()) <= 1 &&
                 std::abs(got.box.bottom() - want.box.bottom()) <= 1,
             "the text's box moved");
}

} // namespace

class TestTrendPainting : public QObject
{
    Q_OBJECT

private slots:
    void stampsLookLikeTextDrawnInTheCell_data();
    void stampsLookLikeTextDrawnInTheCell();
    void stampsKeepTheirFontWhateverThePainterHeld();
    void aStampIsPlacedForEachSizeOfCell();
    void ballsArePaintedForTheDevicesPixelRatio();
    void footerFiguresAreShortenedToFitTheirCell_data();
    void footerFiguresAreShortenedToFitTheirCell();
};

void TestTrendPainting::stampsLookLikeTextDrawnInTheCell_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<QSize>("cell");

    QTest::newRow("an omission") << "7" << 11 << QSize(24, 24);
    QTest::newRow("three digits") << "123" << 11 << QSize(24, 24);
    QTest::newRow("a figure") << "2-2-2" << 13 << QSize(70, 24);
    QTest::newRow("a title") << "期号" << 13 << QSize(64, 24);
    // Odd sides put the middle of the cell on half pixels, at 12.5 and 11.5, where rounding may go
    // either way.
    QTest::newRow("an odd cell") << "16.4" << 9 << QSize(25, 23);
}

void TestTrendPainting::stampsLookLikeTextDrawnInTheCell()
{
    QFETCH(QString, text);
    QFETCH(int, pixelSize);
    QFETCH(QSize, cell);
    QFont font;
    font.setPixelSize(pixelSize);
    // The cell sits inside a larger image, with 3 pixels free at the sides and 2 above and below,
    // so text that strays out of its cell is still counted.
    const QRect area(QPoint(3, 2), cell);
    const QSize size = cell + QSize(6, 4);
    QImage drawn = blankCell(size);
    {
        QPainter painter(&drawn);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(area, Qt::AlignCenter, text);
    }
    TextStamps stamps;
    stamps.setFont(font);
    // Drawn first, and again from what was kept.
    for (int time = 0; time < 2; ++time) {
        // Each pass needs a fresh image, or the second would add its ink to the first's.
        QImage stamped = blankCell(size);
        QPainter painter(&stamped);
        painter.setPen(Qt::black);
        stamps.draw(painter, area, text);
        // Painting must have ended before the image is read.
        painter.end();
        compareInk(drawn, stamped);
        // A failed QVERIFY inside compareInk returns from that helper only, so the loop has to ask
        // for itself whether to stop.
        if (QTest::currentTestFailed())
            return;
    }
}

void TestTrendPainting::stampsKeepTheirFontWhateverThePainterHeld()
{
    QFont small;
    small.setPixelSize(9);
    QFont large;
    large.setPixelSize(20);
    TextStamps stamps;
    stamps.setFont(small);
    const QRect area(0, 0, 40, 30);
    QImage expected = blankCell(area.size());
    {
        QPainter painter(&expected);
        painter.setFont(small);
        painter.setPen(Qt::black);
        painter.drawText(area, Qt::AlignCenter, QStringLiteral("88"));
    }
    QImage stamped = blankCell(area.size());
    {
        QPainter painter(&stamped);
        // The painter holds a 20 pixel font while the stamps were given 9; were the painter's font
        // used, ink and box would come out far too large.
        painter.setFont(large);
        painter.setPen(Qt::black);
        // Passes a number instead of a string; it must look like the text "88" drawn above.
        stamps.draw(painter, area, 88);
    }
    compareInk(expected, stamped);
}

// The footer's figures and the figure columns share stamps, in cells of other sizes.
void TestTrendPainting::aStampIsPlacedForEachSizeOfCell()
{
    QFont font;
    font.setPixelSize(12);
    TextStamps stamps;
    stamps.setFont(font);
    // The middle size moves the cell's centre from (12, 12) to (35, 15) for the same text, so a
    // position kept from the first cell would show. The last size repeats the first, to check the
    // way back.
    for (const QSize &cell : {QSize(24, 24), QSize(70, 30), QSize(24, 24)}) {
        const QRect area(QPoint(1, 1), cell);
        QImage drawn = blankCell(cell + QSize(2, 2));
        {
            QPainter painter(&drawn);
            painter.setFont(font);
            painter.setPen(Qt::black);
            painter.drawText(area, Qt::AlignCenter, QStringLiteral("12"));
        }
        QImage stamped = blankCell(cell + QSize(2, 2));
        {
            QPainter painter(&stamped);
            painter.setPen(Qt::black);
            stamps.draw(painter, area, QStringLiteral("12"));
        }
        compareInk(drawn, stamped);
        if (QTest::currentTestFailed())
            return;
    }
}

void TestTrendPainting::ballsArePaintedForTheDevicesPixelRatio()
{
    QFont font;
    font.setBold(true);
    font.setPixelSize(12);
    BallPixmaps balls;
    balls.setCell(24, font);
    // Going to 2 and back to 1 checks that pixmaps made for one ratio are not handed out for
    // another.
    for (const qreal ratio : {1.0, 2.0, 1.0}) {
        const QPixmap &red = balls.red(33, ratio);
        const QPixmap &blue = balls.blue(16, ratio);
        QCOMPARE(red.devicePixelRatio(), ratio);
        // The size counts device pixels: 24 by 24 at ratio 1, 48 by 48 at ratio 2.
        QCOMPARE(red.size(), QSize(24, 24) * ratio);
        QCOMPARE(blue.size(), QSize(24, 24) * ratio);
        const QImage redImage = red.toImage();
        const QImage blueImage = blue.toImage();
        // Transparent in the corner, the ball's colour near its rim, the number white in the
        // middle.
        QCOMPARE(qAlpha(redImage.pixel(0, 0)), 0);
        // Image coordinates are device pixels too, so the point is scaled: (12, 20) becomes (24,
        // 40) at ratio 2.
        const QColor redRim = redImage.pixelColor(QPoint(12, 20) * ratio);
        QVERIFY2(redRim.red() > 150 && redRim.blue() < 100, qPrintable(redRim.name()));
        const QColor blueRim = blueImage.pixelColor(QPoint(12, 20) * ratio);
        QVERIFY2(blueRim.blue() > 150 && blueRim.red() < 100, qPrintable(blueRim.name()));
        int white = 0;
        // The window covers the middle 12 by 8 pixels of the cell, scaled by the ratio.
        for (int y = 8 * ratio; y < 16 * ratio; ++y)
            for (int x = 6 * ratio; x < 18 * ratio; ++x)
                white += qGray(redImage.pixel(x, y)) > 230;
        // The threshold grows with the area: more than 4 of 96 pixels at ratio 1, more than 16 of
        // 384 at ratio 2.
        QVERIFY(white > 4 * ratio * ratio);
    }
}

// At a million draws a ball is drawn some 180,000 times: the count must still stand in its cell.
void TestTrendPainting::footerFiguresAreShortenedToFitTheirCell_data()
{
    QTest::addColumn<QString>("figure");
    QTest::addColumn<QString>("shown");
    QTest::newRow("a count") << "541"
                             << "541";
    QTest::newRow("an average") << "16.4"
                                << "16.4";
    // Four characters are still shown in full; the next row, with five, is the first to be counted
    // in units of 万, ten thousand.
    QTest::newRow("four digits") << "9091"
                                 << "9091";
    QTest::newRow("ten thousand") << "10000"
                                  << "1万";
    QTest::newRow("tens of thousands, rounded") << "62503"
                                                << "6万";
    QTest::newRow("a hundred thousand, rounded") << "181618"
                                                 << "18万";
    // 994999 is 99.4999 units of ten thousand, so it stays at two digits before the 万.
    QTest::newRow("almost a million") << "994999"
                                      << "99万";
    // Five characters again, but with a fraction: the decimals go and no unit is added, while
    // "16.4" above keeps its decimal.
    QTest::newRow("a long average") << "173.2"
                                    << "173";
}

void TestTrendPainting::footerFiguresAreShortenedToFitTheirCell()
{
    QFETCH(QString, figure);
    QFETCH(QString, shown);
    QCOMPARE(TrendSheet::shownFigure(figure), shown);
    for (int pixelSize : {11, 13, 16, 26}) {
        QFont font;
        font.setPixelSize(pixelSize);
        // A sheet is built for each font size, since both the row height and the stamps' font are
        // asked of it.
        const TrendSheet sheet(font);
        // Measures with the font of the stamps chosen for this very string, not with the font
        // given to the sheet, as the two may differ.
        const int width = QFontMetrics(sheet.figureStamps(shown).font()).horizontalAdvance(shown);
        // The row height serves as the cell's width, and 3 pixels of it must stay free: a 24 pixel
        // cell allows text up to 21 wide.
        QVERIFY2(width <= sheet.rowHeight() - 3,
                 qPrintable(QStringLiteral("%1 px wide in a %2 px cell at %3 px")
                                .arg(width)
                                .arg(sheet.rowHeight())
                                .arg(pixelSize)));
    }
}

QTEST_MAIN(TestTrendPainting)
#include "tst_trendpainting.moc"
