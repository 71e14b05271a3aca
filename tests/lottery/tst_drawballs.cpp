/*
 * Checks how seven ball texts become a draw: a bit mask of the reds and the number of the blue. Qt
 * Test calls the slot ending in _data first and then runs the test slot once for each row it made.
 * A row holds the texts, the expected validity, the expected reds and the blue. The texts are read
 * twice, by readDrawBalls and by readDrawBallsByRule, and both must agree; an invalid draw has to
 * come out with no reds and blue 0.
 */
#include "drawballs.h"

#include <QtTest>

#include <string>
#include <vector>

// The one reading of a stored draw's seven ball texts, which the statistics, the trend chart, the
// prize check and the filter share.
class TestDrawBalls : public QObject
{
    Q_OBJECT
private slots:
    void readsTheDrawOrFindsItInvalid_data();
    void readsTheDrawOrFindsItInvalid();
};

void TestDrawBalls::readsTheDrawOrFindsItInvalid_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QList<int>>("reds");
    QTest::addColumn<int>("blue");
    const QList<int> low = {1, 2, 3, 4, 5, 6};
    QTest::newRow("two digits") << QStringList{"01", "02", "03", "04", "05", "06", "07"} << true
                                << low << 7;
    // Touches both ends, red 01 and 33 and blue 16. The reds are out of order, and 16 as a red
    // does not clash with 16 as the blue.
    QTest::newRow("edges") << QStringList{"33", "01", "17", "16", "02", "32", "16"} << true
                           << QList<int>{1, 2, 16, 17, 32, 33} << 16;
    QTest::newRow("one digit") << QStringList{"1", "2", "3", "4", "5", "6", "7"} << true << low
                               << 7;
    // "x3" is hexadecimal 3; zeros, a plus sign and a blank in front leave the number as it is.
    QTest::newRow("by the integer rule")
        << QStringList{"001", "+2", "x3", "4", "05", "6", " 07"} << true << low << 7;
    QTest::newRow("repeated red") << QStringList{"01", "01", "03", "04", "05", "06", "07"} << false
                                  << QList<int>{} << 0;
    QTest::newRow("red 0") << QStringList{"00", "02", "03", "04", "05", "06", "07"} << false
                           << QList<int>{} << 0;
    QTest::newRow("red 34") << QStringList{"34", "02", "03", "04", "05", "06", "07"} << false
                            << QList<int>{} << 0;
    QTest::newRow("blue 17") << QStringList{"01", "02", "03", "04", "05", "06", "17"} << false
                             << QList<int>{} << 0;
    QTest::newRow("blue 0") << QStringList{"01", "02", "03", "04", "05", "06", "0"} << false
                            << QList<int>{} << 0;
    QTest::newRow("no number") << QStringList{"01", "02", "3z", "04", "05", "06", "07"} << false
                               << QList<int>{} << 0;
    QTest::newRow("empty") << QStringList{"01", "02", "03", "", "05", "06", "07"} << false
                           << QList<int>{} << 0;
}

void TestDrawBalls::readsTheDrawOrFindsItInvalid()
{
    QFETCH(QStringList, texts);
    QFETCH(bool, valid);
    QFETCH(QList<int>, reds);
    QFETCH(int, blue);
    std::vector<std::string> owned;
    for (const QString &text : texts)
        owned.push_back(text.toStdString());
    // owned is filled before this loop takes from it and lives until the test ends, so elements
    // that merely point into its strings would stay good. The loop also needs a row to have as
    // many texts as views has elements.
    DrawBallTexts views;
    for (std::size_t i = 0; i < views.size(); ++i)
        views[i] = owned[i];

    const DrawBalls draw = readDrawBalls(views);
    QCOMPARE(draw.isValid(), valid);
    QCOMPARE(draw.blue, blue);
    uint64_t mask = 0;
    // Ball n is bit n-1: reds 1 to 6 give 0x3F, and 33 sets bit 32, which is why the 1 is widened
    // before the shift. An empty list leaves 0.
    for (int red : reds)
        mask |= uint64_t(1) << (red - 1);
    QCOMPARE(draw.reds, mask);
    // The table-driven reading of plain digits and the rule's agree on every draw.
    const DrawBalls byRule = readDrawBallsByRule(views.data());
    QCOMPARE(byRule.reds, draw.reds);
    QCOMPARE(byRule.blue, draw.blue);
}

QTEST_APPLESS_MAIN(TestDrawBalls)
#include "tst_drawballs.moc"
