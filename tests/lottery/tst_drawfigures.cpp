/*
 * Checks draws from reading to figures. Rows write a draw as one string, six reds and then the
 * blue, and trendDraw turns it into a DrawBalls. One test looks at validity alone, one at the
 * balls read, and one passes the draw and the draw before it to drawFigureTexts and compares the
 * seven texts it returns. Texts are parted by blanks, or by "|" in rows where a blank belongs to a
 * ball's text or where the spelling is unusual.
 */
#include "drawfigures.h"
#include "trendfixture.h"

#include <QtTest>

class TestDrawFigures : public QObject
{
    Q_OBJECT

private slots:
    void validity_data();
    void validity();
    void readsTheBalls_data();
    void readsTheBalls();
    void figures_data();
    void figures();
};

void TestDrawFigures::validity_data()
{
    QTest::addColumn<QString>("balls");
    QTest::addColumn<bool>("valid");

    QTest::newRow("two digits") << "01 02 03 04 05 06 16" << true;
    QTest::newRow("one digit") << "1 2 3 4 5 6 7" << true;
    // Read in order, the reds are 7, 33, 1, 2, 3 and 4 and the blue is 1: "$", "x" and "0x" each
    // mark hexadecimal, so $21 is 2 * 16 + 1 = 33.
    QTest::newRow("integer rule: blanks before, hexadecimal") << " 7|$21|x1|0x2|  3|4|1" << true;
    QTest::newRow("unordered") << "33 01 17 16 12 11 05" << true;
    QTest::newRow("red 0") << "00 02 03 04 05 06 07" << false;
    QTest::newRow("red 34") << "34 02 03 04 05 06 07" << false;
    QTest::newRow("a red twice") << "01 02 03 04 05 05 07" << false;
    QTest::newRow("blue 0") << "01 02 03 04 05 06 00" << false;
    QTest::newRow("blue 17") << "01 02 03 04 05 06 17" << false;
    // Two blanks in a row leave an empty text between them, here the sixth red; in the next row
    // the blank at the end leaves the blue empty.
    QTest::newRow("empty red") << "01 02 03 04 05  07" << false;
    QTest::newRow("empty blue") << "01 02 03 04 05 06 " << false;
    // Blanks are accepted before a number but not after it, and a tab is not accepted even before
    // it.
    QTest::newRow("blank after") << "01|02|03|04|05|06 |07" << false;
    QTest::newRow("tab before") << "01|02|03|04|05|\t06|07" << false;
    QTest::newRow("letters") << "ab 02 03 04 05 06 07" << false;
    QTest::newRow("negative") << "-1 02 03 04 05 06 07" << false;
}

void TestDrawFigures::validity()
{
    QFETCH(QString, balls);
    QFETCH(bool, valid);
    const DrawBalls draw = trendDraw(balls);
    QCOMPARE(draw.isValid(), valid);
    // Being invalid is not enough: no ball read before the fault was found may remain in the draw.
    if (!valid) {
        QCOMPARE(draw.reds, uint64_t(0));
        QCOMPARE(draw.blue, 0);
    }
}

// Two plain digits are read by a table; anything else goes to the integer rule, which must read
// the same numbers. Characters right next to the digits in the code table are no digits.
void TestDrawFigures::readsTheBalls_data()
{
    QTest::addColumn<QString>("balls");
    QTest::addColumn<QString>("reds"); // in increasing order; empty when the draw is invalid
    QTest::addColumn<int>("blue");

    QTest::newRow("two digits, the highest balls") << "01 02 03 04 05 33 16"
                                                   << "1 2 3 4 5 33" << 16;
    QTest::newRow("every ten") << "10 20 30 09 19 29 10"
                               << "9 10 19 20 29 30" << 10;
    QTest::newRow("one digit and two") << "7 08 9 10 1 02 3"
                                       << "1 2 7 8 9 10" << 3;
    // Gives 7, 33, 10, 4, 5 and 6 with blue 9, listed in increasing order in the expected text.
    QTest::newRow("rule: leading zeros, hexadecimal, blank before") << "007|0x21|$A|+4| 5|06| 9"
                                                                    << "4 5 6 7 10 33" << 9;
    QTest::newRow("rule: a blank before the blue") << "01|02|03|04|05|06| 7"
                                                   << "1 2 3 4 5 6" << 7;
    // Repeats are found by number and not by spelling: "07" and "7" are one red, as are "10" and
    // "$A" in the next row.
    QTest::newRow("the same red written twice ways") << "07|7|01|02|03|04|05"
                                                     << "" << 0;
    QTest::newRow("the same red in hexadecimal") << "10|$A|01|02|03|04|05"
                                                 << "" << 0;
    QTest::newRow("red 00") << "00 02 03 04 05 06 07"
                            << "" << 0;
    QTest::newRow("red 34") << "01 34 03 04 05 06 07"
                            << "" << 0;
    QTest::newRow("red 99") << "01 02 03 04 05 99 07"
                            << "" << 0;
    QTest::newRow("blue 17") << "01 02 03 04 05 06 17"
                             << "" << 0;
    QTest::newRow("blue 00") << "01 02 03 04 05 06 00"
                             << "" << 0;
    // ":" follows "9" in the character codes, so plain subtraction of "0" would make it 10 and
    // "0:" would pass as red 10. Alone as the blue, further down, it would pass as 10 too.
    QTest::newRow("colon after the nine") << "0:|02|03|04|05|06|07"
                                          << "" << 0;
    QTest::newRow("slash before the zero") << "01|02|03|04|05|06|/7"
                                           << "" << 0;
    QTest::newRow("a colon alone") << "01|02|03|04|05|06|:"
                                   << "" << 0;
    QTest::newRow("colon first") << "01|02|:1|04|05|06|07"
                                 << "" << 0;
    QTest::newRow("a blank after") << "01|02|03|04|05|06|7 "
                                   << "" << 0;
    // The two bytes are the UTF-8 form of one character. A text of length two must not be taken
    // for two digits by its length.
    QTest::newRow("one character of two bytes") << "01|02|03|04|05|06|\xC2\xB7"
                                                << "" << 0;
}

void TestDrawFigures::readsTheBalls()
{
    QFETCH(QString, balls);
    QFETCH(QString, reds);
    QFETCH(int, blue);
    const DrawBalls draw = trendDraw(balls);
    // Asking for the balls from 1 upwards gives the reds in increasing order, whatever order the
    // row wrote them in.
    QStringList read;
    for (int ball = 1; ball <= RedBallCount; ++ball) {
        if (draw.hasRed(ball))
            read << QString::number(ball);
    }
    QCOMPARE(read.join(' '), reds);
    QCOMPARE(draw.blue, blue);
    // Blue 0 in a row stands for an invalid draw, so no column for validity is needed.
    QCOMPARE(draw.isValid(), blue != 0);
}

void TestDrawFigures::figures_data()
{
    QTest::addColumn<QString>("balls");
    QTest::addColumn<QString>("previous"); // empty: no draw before
    // 和值 跨度 奇偶比 大小比 区间比 连号 重号
    QTest::addColumn<QString>("figures");

    // 1 + 2 + 3 + 4 + 5 + 6 = 21 and the span is 6 - 1 = 5. Six balls in sequence count as one
    // run, and without a draw before there are no repeats.
    QTest::newRow("one run of six") << "01 02 03 04 05 06 07"
                                    << ""
                                    << "21 5 3:3 0:6 6-0-0 1 0";
    // The repeats are 01, 03 and 05. Red 07 was the blue of the draw before, which does not count.
    QTest::newRow("no runs, all odd") << "01 03 05 07 09 11 01"
                                      << "01 02 03 04 05 06 07"
                                      << "36 10 6:0 0:6 6-0-0 0 3";
    // The runs are 01-02, 04-05 and 32-33. The missing 03 parts the first two.
    QTest::newRow("three runs, edges of the range") << "01 02 04 05 32 33 16"
                                                    << "02 05 10 11 12 13 01"
                                                    << "77 32 3:3 2:4 4-0-2 3 2";
    // The draw before has 01 twice and is invalid, so the 01 the two have in common is no repeat.
    // The runs 11-12 and 16-17 are found although the balls are unordered, and 11-12 counts
    // although its balls lie in different zones.
    QTest::newRow("unordered, runs across the zone borders") << "33 01 17 16 12 11 05"
                                                             << "01 01 03 04 05 06 01"
                                                             << "90 32 4:2 2:4 2-3-1 2 0";
    // Big are 17, 22, 23 and 30, hence 4:2. The zones are 01-11, 12-22 and 23-33, which hold 11,
    // then 16 17 22, then 23 30, hence 1-3-2.
    QTest::newRow("16 is small, 17 big; 11 and 22 close their zones") << "11 16 17 22 23 30 02"
                                                                      << "11 16 17 22 23 30 05"
                                                                      << "119 19 3:3 4:2 1-3-2 2 6";
    // Blue 07 was a red before and red 01 was the blue before; neither makes a repeat.
    QTest::newRow("the blue is never a repeat") << "01 08 15 20 25 30 07"
                                                << "07 09 14 21 26 31 01"
                                                << "99 29 3:3 3:3 2-2-2 0 0";
    // Seven empty texts joined by blanks leave six blanks.
    QTest::newRow("an invalid draw has no figures") << "01 01 15 20 25 30 07"
                                                    << ""
                                                    << "      ";
}

void TestDrawFigures::figures()
{
    QFETCH(QString, balls);
    QFETCH(QString, previous);
    QFETCH(QString, figures);
    // A default DrawBalls stands for "no draw before".
    const auto texts =
        drawFigureTexts(trendDraw(balls), previous.isEmpty() ? DrawBalls() : trendDraw(previous));
    QStringList shown;
    for (const std::string &text : texts)
        shown << QString::fromStdString(text);
    QCOMPARE(shown.join(' '), figures);
}

QTEST_GUILESS_MAIN(TestDrawFigures)
#include "tst_drawfigures.moc"
