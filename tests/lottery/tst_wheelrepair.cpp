/*
 * Holds the exact cover of a few draws and the repair of whole wheels against brute force. The
 * helpers enumerate tickets and draws as bit masks over the places and count hits directly, so the
 * results are judged without the library's own proof. The cover test compares coverDrawsExactly
 * with a trial of every small set of tickets on random draws; the repair tests start from a greedy
 * wheel, shrink it and count the draws missed afterwards.
 */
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

// Without draws the answer is true, and without tickets it is false as soon as there is a draw.
// missedDraws uses it with a single draw at a time.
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

// How many draws over the design's places no ticket meets, counted draw by draw.
int missedDraws(const WheelDesign &design, const WheelBlocks &tickets)
{
    const WheelBlock all = (WheelBlock(1) << design.points) - 1;
    int missed = 0;
    // Begins with the lowest mask of the right number of bits and steps upwards through masks of
    // that same size; the first one above all has left the places. For six out of ten places that
    // makes 210 draws.
    for (WheelBlock draw = (WheelBlock(1) << design.condition) - 1; draw <= all;
         draw = nextSubset(draw))
        missed += !meetsAll(design, tickets, {draw});
    return missed;
}

bool meetsEveryDraw(const WheelDesign &design, const WheelBlocks &tickets)
{
    return missedDraws(design, tickets) == 0;
}

WheelBlocks everyTicket(const WheelDesign &design)
{
    WheelBlocks tickets;
    const WheelBlock all = (WheelBlock(1) << design.points) - 1;
    // The same walk with the ticket size instead of the condition: 84 tickets over 9 places, 462
    // over 11.
    for (WheelBlock ticket = (WheelBlock(1) << design.block) - 1; ticket <= all;
         ticket = nextSubset(ticket))
        tickets.push_back(ticket);
    return tickets;
}

WheelBlock randomDraw(const WheelDesign &design, std::mt19937_64 &random)
{
    WheelBlock draw = 0;
    // A place drawn twice leaves the count unchanged, so the loop goes on until enough different
    // places are set. It would not end if the condition exceeded the number of places.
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
    QTest::addColumn<int>("most");  // tickets: the brute force tries every set of up to this many
    QTest::addColumn<int>("rounds");
    QTest::newRow("中6保5 over 9") << 9 << 6 << 5 << 6 << 2 << 150;
    QTest::newRow("中6保4 over 11") << 11 << 6 << 4 << 30 << 2 << 150;
    QTest::newRow("中5保4 over 10") << 10 << 5 << 4 << 20 << 2 << 150;
    QTest::newRow("中5保5 over 9") << 9 << 5 << 5 << 5 << 2 << 150;
    QTest::newRow("中4保4 over 10") << 10 << 4 << 4 << 5 << 2 << 150;
    QTest::newRow("中6保5 over 9, three tickets") << 9 << 6 << 5 << 40 << 3 << 60;
    QTest::newRow("中4保4 over 8, three tickets") << 8 << 4 << 4 << 12 << 3 << 60;
}

// Against every set of tickets up to a few: the cover by that many is found exactly when there
// is one, and what is found meets every draw with whole tickets.
void TestWheelRepair::coverFindsOneWhereverThereIsOne()
{
    QFETCH(int, points);
    QFETCH(int, condition);
    QFETCH(int, hits);
    QFETCH(int, draws);
    QFETCH(int, most);
    QFETCH(int, rounds);
    const WheelDesign design{points, 6, condition, hits};
    const WheelBlocks tickets = everyTicket(design);
    const size_t n = tickets.size();
    std::mt19937_64 random(7);
    // Indexed by the fewest tickets needed, from 1 to most + 1, so most + 2 slots are required and
    // slot 0 stays unused.
    std::vector<int> outcomes(static_cast<size_t>(most) + 2, 0);
    for (int round = 0; round < rounds; ++round) {
        WheelBlocks wanted;
        // The number of draws cycles with the round: with draws = 6 it runs 1, 2, up to 6 and
        // starts again. It is at least 1, so an empty cover can only mean that none was found. The
        // same draw may turn up twice.
        for (int i = 0; i < 1 + round % draws; ++i)
            wanted.push_back(randomDraw(design, random));
        // The fewest tickets that meet every draw, most + 1 when more are needed.
        int fewest = most + 1;
        // Each loop runs only while it could still lower the result: once a pair is found, further
        // pairs and triples are skipped and only single tickets are tried. Triples need most >= 3,
        // as 84 tickets already give 95284 of them against 3486 pairs.
        for (size_t a = 0; a < n && fewest > 1; ++a) {
            if (meetsAll(design, {tickets[a]}, wanted))
                fewest = 1;
            for (size_t b = a + 1; b < n && fewest > 2; ++b) {
                if (meetsAll(design, {tickets[a], tickets[b]}, wanted))
                    fewest = 2;
                for (size_t c = b + 1; most >= 3 && c < n && fewest > 3; ++c)
                    if (meetsAll(design, {tickets[a], tickets[b], tickets[c]}, wanted))
                        fewest = 3;
            }
        }
        ++outcomes[static_cast<size_t>(fewest)];
        for (int count = 1; count <= most; ++count) {
            const WheelBlocks found = coverDrawsExactly(design, wanted, count);
            // Checks both directions: a cover must be found if one of this size or smaller exists,
            // and none may be claimed otherwise. With fewest = 2, count 1 must come back empty and
            // count 2 must not.
            QCOMPARE(!found.empty(), fewest <= count);
            QVERIFY(static_cast<int>(found.size()) <= count);
            if (!found.empty())
                QVERIFY(meetsAll(design, found, wanted));
            for (WheelBlock ticket : found)
                QCOMPARE(__builtin_popcount(ticket), 6);
        }
    }
    // The random draws must reach every outcome for the comparison to mean something.
    for (int fewest = 1; fewest <= most + 1; ++fewest)
        QVERIFY2(outcomes[static_cast<size_t>(fewest)] > 0,
                 qPrintable(QStringLiteral("never %1").arg(fewest)));
}

// The rows vary how many tickets are taken out at a time, from one to four, and run with and
// without a tenure.
void TestWheelRepair::repairShrinksAProvenWheel_data()
{
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("condition");
    QTest::addColumn<int>("hits");
    QTest::addColumn<int>("removed");
    QTest::addColumn<int>("target"); // a size it reaches well within its budget, or 0
    QTest::addColumn<int>("tenure");
    QTest::newRow("中6保5 over 10 to 14") << 10 << 6 << 5 << 3 << 14 << 0;
    QTest::newRow("中6保5 over 10 to 14, trading draws") << 10 << 6 << 5 << 3 << 14 << 20;
    QTest::newRow("中6保4 over 12 to 6") << 12 << 6 << 4 << 2 << 6 << 0;
    QTest::newRow("中4保4 over 10, one at a time") << 10 << 4 << 4 << 1 << 0 << 0;
    QTest::newRow("中5保5 over 9, four at a time") << 9 << 5 << 5 << 4 << 0 << 10;
}

void TestWheelRepair::repairShrinksAProvenWheel()
{
    QFETCH(int, points);
    QFETCH(int, condition);
    QFETCH(int, hits);
    QFETCH(int, removed);
    QFETCH(int, target);
    QFETCH(int, tenure);
    const WheelDesign design{points, 6, condition, hits};
    const WheelBlocks start = greedyWheel(design, 3);
    WheelRepairOptions options;
    options.removed = removed;
    options.seed = 5;
    options.targetSize = target;
    options.restartTries = 500;
    options.tenure = static_cast<uint64_t>(tenure);
    // With a target the run may take up to 60 seconds but can end as soon as the size is reached.
    // Without one it simply uses up its 0.3 seconds, and only the guarantee and the size not
    // growing are checked.
    options.maxSeconds = target ? 60 : 0.3;
    const WheelRepairResult result = repairWheel(design, start, options);
    // Counted draw by draw with the helpers above, not with proveWheel, so a fault shared by the
    // repair and the proof would still show.
    QVERIFY(meetsEveryDraw(design, result.blocks));
    QVERIFY(result.blocks.size() <= start.size());
    if (target)
        QCOMPARE(static_cast<int>(result.blocks.size()), target);
    for (WheelBlock ticket : result.blocks)
        QCOMPARE(__builtin_popcount(ticket), 6);
    // The closest miss, when there is one, is one ticket fewer and misses what it says.
    if (!result.nearMiss.empty()) {
        // The near miss belongs to the final size: if the wheel ends at 14 tickets it must have
        // 13, not one fewer than some earlier and larger wheel. Its reported number of missed
        // draws is counted again below.
        QCOMPARE(result.nearMiss.size() + 1, result.blocks.size());
        QCOMPARE(missedDraws(design, result.nearMiss), result.nearMissed);
    }
}

void TestWheelRepair::repairRefusesWheelsThatDoNotHold()
{
    const WheelDesign design{10, 6, 6, 5};
    WheelBlocks wheel = greedyWheel(design, 1);
    // Expecting a refusal relies on the last greedy ticket being the only one to meet some draw,
    // so that the wheel no longer holds without it.
    wheel.pop_back();
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, repairWheel(design, wheel, {}));
    WheelRepairOptions options;
    // The wheel is whole again in this call, so the refusal can only come from the option: five at
    // a time is too many, while the rows above go up to four.
    options.removed = 5;
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                             repairWheel(design, greedyWheel(design, 1), options));
}

QTEST_APPLESS_MAIN(TestWheelRepair)
#include "tst_wheelrepair.moc"
