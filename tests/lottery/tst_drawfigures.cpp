#include "drawfigures.h"
#include "trendfixture.h"

#include <QtTest>

class TestDrawFigures : public QObject
{
    Q_OBJECT

private slots:
    void validity_data();
    void validity();
    void figures_data();
    void figures();
};

void TestDrawFigures::validity_data()
{
    QTest::addColumn<QString>("balls");
    QTest::addColumn<bool>("valid");

    QTest::newRow("two digits") << "01 02 03 04 05 06 16" << true;
    QTest::newRow("one digit") << "1 2 3 4 5 6 7" << true;
    QTest::newRow("integer rule: blanks before, hexadecimal") << " 7|$21|x1|0x2|  3|4|1" << true;
    QTest::newRow("unordered") << "33 01 17 16 12 11 05" << true;
    QTest::newRow("red 0") << "00 02 03 04 05 06 07" << false;
    QTest::newRow("red 34") << "34 02 03 04 05 06 07" << false;
    QTest::newRow("a red twice") << "01 02 03 04 05 05 07" << false;
    QTest::newRow("blue 0") << "01 02 03 04 05 06 00" << false;
    QTest::newRow("blue 17") << "01 02 03 04 05 06 17" << false;
    QTest::newRow("empty red") << "01 02 03 04 05  07" << false;
    QTest::newRow("empty blue") << "01 02 03 04 05 06 " << false;
    QTest::newRow("blank after") << "01|02|03|04|05|06 |07" << false;
    QTest::newRow("tab before") << "01|02|03|04|05|\t06|07" << false;
    QTest::newRow("letters") << "ab 02 03 04 05 06 07" << false;
    QTest::newRow("negative") << "-1 02 03 04 05 06 07" << false;
}

void TestDrawFigures::validity()
{
    QFETCH(QString, balls);
    QFETCH(bool, valid);
    const TrendDraw draw = trendDraw(balls);
    QCOMPARE(draw.isValid(), valid);
    if (!valid) {
        QCOMPARE(draw.reds, uint64_t(0));
        QCOMPARE(draw.blue, 0);
    }
}

void TestDrawFigures::figures_data()
{
    QTest::addColumn<QString>("balls");
    QTest::addColumn<QString>("previous"); // empty: no draw before
    // 和值 跨度 奇偶比 大小比 区间比 连号 重号
    QTest::addColumn<QString>("figures");

    QTest::newRow("one run of six") << "01 02 03 04 05 06 07"
                                    << ""
                                    << "21 5 3:3 0:6 6-0-0 1 0";
    QTest::newRow("no runs, all odd") << "01 03 05 07 09 11 01"
                                      << "01 02 03 04 05 06 07"
                                      << "36 10 6:0 0:6 6-0-0 0 3";
    QTest::newRow("three runs, edges of the range") << "01 02 04 05 32 33 16"
                                                    << "02 05 10 11 12 13 01"
                                                    << "77 32 3:3 2:4 4-0-2 3 2";
    QTest::newRow("unordered, runs across the zone borders") << "33 01 17 16 12 11 05"
                                                             << "01 01 03 04 05 06 01"
                                                             << "90 32 4:2 2:4 2-3-1 2 0";
    QTest::newRow("16 is small, 17 big; 11 and 22 close their zones") << "11 16 17 22 23 30 02"
                                                                      << "11 16 17 22 23 30 05"
                                                                      << "119 19 3:3 4:2 1-3-2 2 6";
    QTest::newRow("the blue is never a repeat") << "01 08 15 20 25 30 07"
                                                << "07 09 14 21 26 31 01"
                                                << "99 29 3:3 3:3 2-2-2 0 0";
    QTest::newRow("an invalid draw has no figures") << "01 01 15 20 25 30 07"
                                                    << ""
                                                    << "      ";
}

void TestDrawFigures::figures()
{
    QFETCH(QString, balls);
    QFETCH(QString, previous);
    QFETCH(QString, figures);
    const auto texts =
        drawFigureTexts(trendDraw(balls), previous.isEmpty() ? TrendDraw() : trendDraw(previous));
    QStringList shown;
    for (const std::string &text : texts)
        shown << QString::fromStdString(text);
    QCOMPARE(shown.join(' '), figures);
}

QTEST_GUILESS_MAIN(TestDrawFigures)
#include "tst_drawfigures.moc"
