/*
 * Checks the counting of how often each ball was drawn and the percentage texts made from those
 * counts. The counting tests fill a table, optionally narrow it to a key range, run the count and
 * then look at the counters and at the state the table is left in: its current draw, its refresh
 * flag and what its listener heard. Failures matter as much as full runs, because a bad ball text
 * stops the scan midway and leaves partial counts behind. The percentage tests need no table and
 * take the counts and the number of draws directly.
 */
#include "ballstatistics.h"
#include "drawsfixture.h"
#include "drawtable.h"
#include "storeerror.h"
#include "tablefixture.h"

#include <QtTest>

#include <memory>

namespace {

// "5:3 1:1" -> counts of ball 5 and ball 1, all others 0.
template <size_t Size> std::array<int32_t, Size> counts(const QString &sparse)
{
    // Starts at zero, so an expectation lists only the balls that were hit. Ball numbers must lie
    // between 1 and Size, because they index the array directly.
    std::array<int32_t, Size> result{};
    for (const QString &item : sparse.split(' ', Qt::SkipEmptyParts))
        result[item.section(':', 0, 0).toInt() - 1] = item.section(':', 1, 1).toInt();
    return result;
}

// Keys 07001 to 07010, with first red 11 to 20 and blue 01 to 10. These two balls differ in each
// draw, so the counts reveal which draws a range let through; reds 02 to 06 give the number of
// draws.
QStringList tenDraws()
{
    QStringList draws;
    for (int i = 1; i <= 10; ++i)
        draws << QString("070%1|%2|02|03|04|05|06|%3")
                     .arg(i, 2, 10, QChar('0'))
                     .arg(i + 10)
                     .arg(i, 2, 10, QChar('0'));
    return draws;
}

// What the grid hears from the table: the current rows it is told, and any change of rows.
class CurrentRowRecorder : public DrawTableListener
{
public:
    QList<int> currentRows;
    // Insertions and removals are counted at their first notice only, so one change is not counted
    // twice.
    int rowChanges = 0;

    void rowsAboutToBeInserted(int, int) override { ++rowChanges; }
    void rowsInserted() override {}
    void rowsAboutToBeRemoved(int, int) override { ++rowChanges; }
    void rowsRemoved() override {}
    void rowChanged(int) override { ++rowChanges; }
    void currentRowChanged(int row) override { currentRows << row; }
};

} // namespace

// Each slot ending in _data supplies the rows for the test of the same name. Some tests share
// their name with the function they check, which is why the calls need the leading :: to reach it.
class TestBallStatistics : public QObject
{
    Q_OBJECT

private slots:
    void countBalls_data();
    void countBalls();
    void aBallThatIsNoNumberStopsTheCount_data();
    void aBallThatIsNoNumberStopsTheCount();
    void aPendingRejectedDrawStopsTheCountBeforeSuspending();
    void theGridIsToldTheCurrentRowOnceAfterTheCount_data();
    void theGridIsToldTheCurrentRowOnceAfterTheCount();
    void cellTexts_data();
    void cellTexts();
};

void TestBallStatistics::countBalls_data()
{
    QTest::addColumn<QStringList>("draws");
    QTest::addColumn<QStringList>("range"); // lower, upper; empty: no range
    QTest::addColumn<QString>("redHits");
    QTest::addColumn<QString>("blueHits");
    QTest::addColumn<QString>("lastBh"); // current after the scan; empty: none

    QTest::newRow("one draw") << QStringList{"07001|01|02|03|04|05|06|07"} << QStringList()
                              << "1:1 2:1 3:1 4:1 5:1 6:1"
                              << "7:1"
                              << "07001";
    // Red 05 is in the first three draws and red 20 in the other five, while the remaining balls
    // repeat in all eight.
    QStringList eight;
    for (int i = 1; i <= 8; ++i)
        eight << QString("0700%1|%2|10|11|12|13|14|01").arg(i).arg(i <= 3 ? "05" : "20");
    QTest::newRow("eight draws, red 5 three times")
        << eight << QStringList() << "5:3 20:5 10:8 11:8 12:8 13:8 14:8"
        << "1:8"
        << "07008";
    // Hits are counted per ball, not per draw: one draw with six equal reds gives 6.
    QTest::newRow("six 05 reds in a draw")
        << QStringList{"07001|05|05|05|05|05|05|05"} << QStringList() << "5:6"
        << "5:1"
        << "07001";
    // 00, 34, -1 and blue 17 are valid numbers, so they are passed over and the scan goes on to
    // the second draw. Only a text that is no number stops it.
    QTest::newRow("out of range not counted")
        << QStringList{"07001|00|34|-1|01|02|03|17", "07002|01|02|03|04|05|06|00"} << QStringList()
        << "1:2 2:2 3:2 4:1 5:1 6:1"
        << ""
        << "07002";
    // A leading blank, a plus sign and the hexadecimal prefixes $ and x are accepted: $A is red
    // 10, x1 red 1 and $F blue 15.
    QTest::newRow("integer rule forms")
        << QStringList{"07001|7| 8|+9|$A|x1|12|$F"} << QStringList() << "7:1 8:1 9:1 10:1 1:1 12:1"
        << "15:1"
        << "07001";
    // Draws 4 to 6 pass, both bounds included: first reds 14 to 16 once each, the shared reds
    // three times.
    QTest::newRow("filtered range")
        << tenDraws() << QStringList{"07004", "07006"} << "14:1 15:1 16:1 2:3 3:3 4:3 5:3 6:3"
        << "4:1 5:1 6:1"
        << "07006";
    QTest::newRow("empty table") << QStringList() << QStringList() << ""
                                 << ""
                                 << "";
    // The lower bound lies above the upper one, so no draw passes and there is no current draw
    // afterwards.
    QTest::newRow("empty range") << tenDraws() << QStringList{"07006", "07004"} << ""
                                 << ""
                                 << "";
}

void TestBallStatistics::countBalls()
{
    QFETCH(QStringList, draws);
    QFETCH(QStringList, range);
    QFETCH(QString, redHits);
    QFETCH(QString, blueHits);
    QFETCH(QString, lastBh);

    DrawsFixture fixture(draws);
    QVERIFY(fixture.ready);

    if (!range.isEmpty())
        applyRange(fixture.table, range[0].toStdString(), range[1].toStdString());
    // The counters start from zero whatever they held.
    RedHitCounts red;
    BlueHitCounts blue;
    // Nonzero values on entry show that the count clears the arrays itself; leftovers would add 99
    // to each ball.
    red.fill(99);
    blue.fill(99);
    ::countBalls(fixture.table, red, blue);

    QCOMPARE(red, counts<33>(redHits));
    QCOMPARE(blue, counts<16>(blueHits));
    // The refresh must be running again after the scan, and the table stands at its end with the
    // last draw of the range still current.
    QVERIFY(!fixture.table.refreshSuspended());
    QVERIFY(fixture.table.eof());
    QCOMPARE(QString::fromStdString(fixture.table.fieldText("BH")), lastBh);
}

void TestBallStatistics::aBallThatIsNoNumberStopsTheCount_data()
{
    QTest::addColumn<QString>("badDraw");
    QTest::addColumn<QString>("redHits");
    QTest::addColumn<QString>("blueHits");
    QTest::addColumn<QString>("text");

    // The first draw 07001 (01..06, blue 07) is counted before the failing one.
    QTest::newRow("third red") << "07002|10|11|ab|13|14|15|16"
                               << "1:1 2:1 3:1 4:1 5:1 6:1 10:1 11:1"
                               << "7:1"
                               << "ab";
    QTest::newRow("first red") << "07002|a|11|12|13|14|15|16"
                               << "1:1 2:1 3:1 4:1 5:1 6:1"
                               << "7:1"
                               << "a";
    // The blue is read after the six reds, so all of those are already counted when it fails.
    QTest::newRow("blue") << "07002|10|11|12|13|14|15|-"
                          << "1:1 2:1 3:1 4:1 5:1 6:1 10:1 11:1 12:1 13:1 14:1 15:1"
                          << "7:1"
                          << "-";
    // A trailing blank is rejected, although a leading one is accepted.
    QTest::newRow("trailing blank") << "07002|1 |11|12|13|14|15|16"
                                    << "1:1 2:1 3:1 4:1 5:1 6:1"
                                    << "7:1"
                                    << "1 ";
}

void TestBallStatistics::aBallThatIsNoNumberStopsTheCount()
{
    QFETCH(QString, badDraw);
    QFETCH(QString, redHits);
    QFETCH(QString, blueHits);
    QFETCH(QString, text);

    DrawsFixture fixture({"07001|01|02|03|04|05|06|07", badDraw, "07003|20|21|22|23|24|25|09"});
    QVERIFY(fixture.ready);

    // Declared outside the try block so that the partial counts can be read after the exception.
    RedHitCounts red;
    BlueHitCounts blue;
    try {
        ::countBalls(fixture.table, red, blue);
        QFAIL("counted");
    } catch (const ConvertError &e) {
        QCOMPARE(QString::fromUtf8(e.what()), "'" + text + "' is not a valid integer value");
    }
    QCOMPARE(red, counts<33>(redHits));
    QCOMPARE(blue, counts<16>(blueHits));
    QVERIFY(!fixture.table.refreshSuspended());
    // The table stays on the draw that failed, and 07003 is never reached: none of its balls are
    // in the expected counts.
    QCOMPARE(QString::fromStdString(fixture.table.fieldText("BH")), QString("07002"));
}

void TestBallStatistics::aPendingRejectedDrawStopsTheCountBeforeSuspending()
{
    DrawsFixture fixture({"07001|01|02|03|04|05|06|07"});
    QVERIFY(fixture.ready);
    fixture.table.insert();
    // The new row repeats the key already stored, post refuses it, and the rejected row is still
    // pending when the count begins.
    fixture.table.setFieldText("BH", "07001");
    QVERIFY_THROWS_EXCEPTION(StoreError, fixture.table.post());

    RedHitCounts red;
    BlueHitCounts blue;
    red.fill(99);
    blue.fill(99);
    QVERIFY_THROWS_EXCEPTION(StoreError, ::countBalls(fixture.table, red, blue));
    // The 99s are gone although the count threw, so the counters are cleared before the pending
    // row raises its error. The refresh flag must not be left set either.
    QCOMPARE(red, RedHitCounts{});
    QCOMPARE(blue, BlueHitCounts{});
    QVERIFY(!fixture.table.refreshSuspended());
}

void TestBallStatistics::theGridIsToldTheCurrentRowOnceAfterTheCount_data()
{
    QTest::addColumn<QString>("secondDraw");
    QTest::addColumn<bool>("fails");
    QTest::addColumn<QList<int>>("currentRows");

    // The first draw's row as the count moves there, then the final one as the refresh resumes.
    QTest::newRow("complete") << "07002|10|11|12|13|14|15|16" << false << QList<int>{0, 2};
    QTest::newRow("failing") << "07002|10|x|12|13|14|15|16" << true << QList<int>{0, 1};
}

void TestBallStatistics::theGridIsToldTheCurrentRowOnceAfterTheCount()
{
    QFETCH(QString, secondDraw);
    QFETCH(bool, fails);
    QFETCH(QList<int>, currentRows);

    DrawsFixture fixture({"07001|01|02|03|04|05|06|07", secondDraw, "07003|20|21|22|23|24|25|09"});
    QVERIFY(fixture.ready);
    // Starting on the last row makes the move to row 0 a real change. The listener is attached
    // afterwards, so this first move is not recorded.
    fixture.table.last();
    CurrentRowRecorder grid;
    fixture.table.setListener(&grid);

    RedHitCounts red;
    BlueHitCounts blue;
    bool failed = false;
    try {
        ::countBalls(fixture.table, red, blue);
    } catch (const ConvertError &) {
        failed = true;
    }
    // Detached before the recorder goes out of scope, since it is destroyed before the table and
    // the table would keep a pointer to it.
    fixture.table.setListener(nullptr);

    QCOMPARE(failed, fails);
    QCOMPARE(grid.currentRows, currentRows);
    QCOMPARE(grid.rowChanges, 0);
    QCOMPARE(fixture.table.currentGridRow(), currentRows.last());
}

void TestBallStatistics::cellTexts_data()
{
    QTest::addColumn<QString>("redHits");
    QTest::addColumn<QString>("blueHits");
    QTest::addColumn<qint64>("n");
    QTest::addColumn<QString>("comma"); // "comma" for a comma locale
    QTest::addColumn<QStringList>("texts");

    // The 33 red cells come first, then the 16 blue ones. A red's share is taken of all reds
    // drawn, six per draw, so 1 of 6 gives 16.7; a blue's share is taken of the draws, so 1 of 1
    // gives 100.0.
    QStringList oneDraw;
    for (int i = 1; i <= 33; ++i)
        oneDraw << (i <= 6 ? "16.7" : "0.0");
    for (int j = 1; j <= 16; ++j)
        oneDraw << (j == 7 ? "100.0" : "0.0");
    QTest::newRow("one draw") << "1:1 2:1 3:1 4:1 5:1 6:1"
                              << "7:1" << 1LL << "" << oneDraw;

    // Index 4 is red 5, index 19 red 20, and index 33 the first blue.
    QStringList eight(49, "0.0");
    eight[4] = "6.3";   // 3 of 48 reds: 6.25 rounds up
    eight[19] = "10.4"; // 5 of 48
    eight[33] = "12.5"; // blue 1 in 1 of 8 draws
    eight[34] = "87.5";
    QTest::newRow("eight draws") << "5:3 20:5"
                                 << "1:1 2:7" << 8LL << "" << eight;

    // Only the decimal sign changes with the locale; the rounding and the single decimal stay the
    // same.
    QStringList comma = eight;
    for (QString &text : comma)
        text.replace('.', ',');
    QTest::newRow("comma locale") << "5:3 20:5"
                                  << "1:1 2:7" << 8LL << "comma" << comma;

    // 6 * n is past 2^31: the red divisor must not wrap.
    QStringList many(49, "0.0");
    // 6 * 400000000 is 2400000000, above the 32-bit limit of 2147483647, and 2000000000 of that is
    // 83.3 percent. The hit count itself still fits in 32 bits.
    many[0] = "83.3";
    many[33] = "50.0";
    QTest::newRow("red divisor past 32 bits") << "1:2000000000"
                                              << "1:200000000" << 400000000LL << "" << many;
}

void TestBallStatistics::cellTexts()
{
    QFETCH(QString, redHits);
    QFETCH(QString, blueHits);
    QFETCH(qint64, n);
    QFETCH(QString, comma);
    QFETCH(QStringList, texts);

    const NumberFormat format = comma == "comma" ? NumberFormat{",", "."} : NumberFormat{};
    const auto cells = ::cellTexts(counts<33>(redHits), counts<16>(blueHits), n, format);
    QStringList actual;
    for (const std::string &text : cells)
        actual << QString::fromStdString(text);
    QCOMPARE(actual, texts);
}

QTEST_GUILESS_MAIN(TestBallStatistics)
#include "tst_ballstatistics.moc"
