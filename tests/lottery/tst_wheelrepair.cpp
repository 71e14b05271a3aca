#include "wheelrepair.h"
#include "wheelsearch.h"

#include <QtTest>

#include <random>
#include <stdexcept>

namespace {

bool meets(const WheelDesign &design, WheelBlock ticket, WheelBlock draw)
{
    return __builtin_popcount(ticket & draw) >= design.hits;
}

bool meetsAll(const WheelDesign &design, const WheelBlocks &tickets, const WheelBlocks &draws)
{
    for (WheelBlock draw : draws) {
        bool met = false;
        for (WheelBlock ticket : tickets)
            met = met || meets(design, ticket, draw);
        if (!met)
            return false;
    }
    return true;
}

// Whether every draw over the design's places is met, counted draw by draw.
bool meetsEveryDraw(const WheelDesign &design, const WheelBlocks &tickets)
{
    const WheelBlock all = (WheelBlock(1) << design.points) - 1;
    WheelBlocks draws;
    for (WheelBlock draw = (WheelBlock(1) << design.condition) - 1; draw <= all;
         draw = nextSubset(draw))
        draws.push_back(draw);
    return meetsAll(design, tickets, draws);
}

WheelBlocks everyTicket(const WheelDesign &design)
{
    WheelBlocks tickets;
    const WheelBlock all = (WheelBlock(1) << design.points) - 1;
    for (WheelBlock ticket = (WheelBlock(1) << design.block) - 1; ticket <= all;
         ticket = nextSubset(ticket))
        tickets.push_back(ticket);
    return tickets;
}

WheelBlock randomDraw(const WheelDesign &design, std::mt19937_64 &random)
{
    WheelBlock draw = 0;
    while (__builtin_popcount(draw) < design.condition)
        draw |= WheelBlock(1) << (random() % static_cast<uint64_t>(design.points));
    return draw;
}

} // namespace

class TestWheelRepair : public QObject
{
    Q_OBJECT

private slots:
    void coverFindsOneWhereverThereIsOne_data();
    void coverFindsOneWhereverThereIsOne();
    void repairShrinksAProvenWheel_data();
    void repairShrinksAProvenWheel();
    void repairRefusesWheelsThatDoNotHold();
};

void TestWheelRepair::coverFindsOneWhereverThereIsOne_data()
{
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("condition");
    QTest::addColumn<int>("hits");
    QTest::addColumn<int>("draws"); // at most, one more each round
    QTest::newRow("中6保5 over 9") << 9 << 6 << 5 << 6;
    QTest::newRow("中6保4 over 11") << 11 << 6 << 4 << 30;
    QTest::newRow("中5保4 over 10") << 10 << 5 << 4 << 20;
    QTest::newRow("中5保5 over 9") << 9 << 5 << 5 << 5;
    QTest::newRow("中4保4 over 10") << 10 << 4 << 4 << 5;
}

// Against every pair of tickets: the cover by one or two tickets is found exactly when there is
// one, and what is found meets every draw.
void TestWheelRepair::coverFindsOneWhereverThereIsOne()
{
    QFETCH(int, points);
    QFETCH(int, condition);
    QFETCH(int, hits);
    QFETCH(int, draws);
    const WheelDesign design{points, 6, condition, hits};
    const WheelBlocks tickets = everyTicket(design);
    std::mt19937_64 random(7);
    int coveredByOne = 0, coveredByTwo = 0, none = 0;
    for (int round = 0; round < 150; ++round) {
        WheelBlocks wanted;
        for (int i = 0; i < 1 + round % draws; ++i)
            wanted.push_back(randomDraw(design, random));
        bool byOne = false, byTwo = false;
        for (size_t a = 0; a < tickets.size(); ++a)
            byOne = byOne || meetsAll(design, {tickets[a]}, wanted);
        for (size_t a = 0; a < tickets.size() && !byTwo && !byOne; ++a)
            for (size_t b = a + 1; b < tickets.size() && !byTwo; ++b)
                byTwo = meetsAll(design, {tickets[a], tickets[b]}, wanted);
        byTwo = byTwo || byOne;
        const WheelBlocks one = coverDrawsExactly(design, wanted, 1);
        const WheelBlocks two = coverDrawsExactly(design, wanted, 2);
        QCOMPARE(!one.empty(), byOne);
        QCOMPARE(!two.empty(), byTwo);
        if (byOne)
            QVERIFY(one.size() == 1 && meetsAll(design, one, wanted));
        if (byTwo)
            QVERIFY(two.size() <= 2 && meetsAll(design, two, wanted));
        for (WheelBlock ticket : two)
            QCOMPARE(__builtin_popcount(ticket), 6);
        coveredByOne += byOne;
        coveredByTwo += byTwo && !byOne;
        none += !byTwo;
    }
    // The random draws must reach all three outcomes for the comparison to mean something.
    QVERIFY2(coveredByOne > 0 && coveredByTwo > 0 && none > 0,
             qPrintable(QStringLiteral("%1 %2 %3").arg(coveredByOne).arg(coveredByTwo).arg(none)));
}

void TestWheelRepair::repairShrinksAProvenWheel_data()
{
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("condition");
    QTest::addColumn<int>("hits");
    QTest::addColumn<int>("removed");
    QTest::addColumn<int>("target"); // a size it reaches well within its budget, or 0
    QTest::newRow("中6保5 over 10 to 14") << 10 << 6 << 5 << 3 << 14;
    QTest::newRow("中6保4 over 12 to 6") << 12 << 6 << 4 << 2 << 6;
    QTest::newRow("中4保4 over 10, one at a time") << 10 << 4 << 4 << 1 << 0;
    QTest::newRow("中5保5 over 9, four at a time") << 9 << 5 << 5 << 4 << 0;
}

void TestWheelRepair::repairShrinksAProvenWheel()
{
    QFETCH(int, points);
    QFETCH(int, condition);
    QFETCH(int, hits);
    QFETCH(int, removed);
    QFETCH(int, target);
    const WheelDesign design{points, 6, condition, hits};
    const WheelBlocks start = greedyWheel(design, 3);
    WheelRepairOptions options;
    options.removed = removed;
    options.seed = 5;
    options.targetSize = target;
    options.restartTries = 500;
    options.maxSeconds = target ? 60 : 0.3;
    const WheelRepairResult result = repairWheel(design, start, options);
    QVERIFY(meetsEveryDraw(design, result.blocks));
    QVERIFY(result.blocks.size() <= start.size());
    if (target)
        QCOMPARE(static_cast<int>(result.blocks.size()), target);
    for (WheelBlock ticket : result.blocks)
        QCOMPARE(__builtin_popcount(ticket), 6);
}

void TestWheelRepair::repairRefusesWheelsThatDoNotHold()
{
    const WheelDesign design{10, 6, 6, 5};
    WheelBlocks wheel = greedyWheel(design, 1);
    wheel.pop_back();
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, repairWheel(design, wheel, {}));
    WheelRepairOptions options;
    options.removed = 5;
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                             repairWheel(design, greedyWheel(design, 1), options));
}

QTEST_APPLESS_MAIN(TestWheelRepair)
#include "tst_wheelrepair.moc"
