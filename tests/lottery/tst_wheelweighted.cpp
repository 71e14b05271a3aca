/*
 * Starts the weighted wheel search from a larger wheel and checks what it returns by plain
 * counting, so a mistake in the search's own bookkeeping cannot vouch for itself. Tickets and
 * draws are bit masks with one bit per place, which makes the hits of a ticket the bit count of an
 * AND. The first tests shrink a greedy start, with and without a symmetry group, to a stated size;
 * the later ones cover stopping early and the starts that must be refused with
 * std::invalid_argument.
 */
#include "wheelorbits.h"
#include "wheelsearch.h"
#include "wheeltables.h"
#include "wheelweighted.h"

#include <QtTest>

#include <set>
#include <stdexcept>

namespace {

// Whether every set of condition places meets some block in hits places, counted draw by draw
// without the proof's shortcuts.
bool meetsEveryDraw(const WheelDesign &design, const WheelBlocks &blocks)
{
    // The mask of all places is also the largest value a draw can have, so it bounds the loop: 12
    // points give 4095.
    const WheelBlock all = (WheelBlock(1) << design.points) - 1;
    // The walk begins at the lowest mask with the required number of bits and relies on nextSubset
    // keeping that number while the value grows. For 6 of 12 places it runs from 63 to 4032, 924
    // draws in all.
    for (WheelBlock draw = (WheelBlock(1) << design.condition) - 1; draw <= all;
         draw = nextSubset(draw)) {
        // Ticket 63 and draw 252 share the bits of 60, which is four places and enough for hits of
        // 4. With no blocks this stays false, so an empty wheel fails at the first draw.
        bool met = false;
        for (WheelBlock block : blocks)
            met = met || __builtin_popcount(block & draw) >= design.hits;
        if (!met)
            return false;
    }
    return true;
}

// Needed beside the draw count because a wheel can meet every draw and still be wrong: a ticket
// with too many places hits more easily, and a repeated ticket changes no draw.
bool wellFormed(const WheelDesign &design, const WheelBlocks &blocks)
{
    const WheelBlock all = (WheelBlock(1) << design.points) - 1;
    for (WheelBlock block : blocks)
        if (__builtin_popcount(block) != design.block || (block & ~all))
            return false;
    // The set folds equal tickets into one, so a single duplicate makes it smaller than the list.
    return std::set<WheelBlock>(blocks.begin(), blocks.end()).size() == blocks.size();
}

} // namespace

// Qt Test runs a slot once per row of the slot with the same name plus _data, so the two must be
// renamed together.
class TestWheelWeighted : public QObject
{
    Q_OBJECT

private slots:
    void shrinksTheGreedyStartToAProvenWheel_data();
    void shrinksTheGreedyStartToAProvenWheel();
    void symmetricWheelsStayMappedOntoThemselves_data();
    void symmetricWheelsStayMappedOntoThemselves();
    void stopsAtTheTargetOrWhenCancelled();
    void refusesStartsThatDoNotHold();
};

void TestWheelWeighted::shrinksTheGreedyStartToAProvenWheel_data()
{
    QTest::addColumn<QList<int>>("design"); // points, block, condition, hits
    // The rows below fill the columns in this order. The three flags share one type, so swapping
    // two of them in a row would raise no type error.
    QTest::addColumn<bool>("exchange");
    QTest::addColumn<bool>("lighter");
    QTest::addColumn<bool>("even");
    QTest::addColumn<int>("ticketsPerMove");
    QTest::addColumn<int>("atMost"); // the size it must reach
    // atMost: the shipped tables' sizes, which these searches reach within the budget.
    QTest::newRow("64 over 12, swaps")
        << QList<int>{12, 6, 6, 4} << false << false << false << 0 << 6;
    QTest::newRow("64 over 13, lighter swaps")
        << QList<int>{13, 6, 6, 4} << false << true << false << 0 << 10;
    QTest::newRow("64 over 13, one ticket a move")
        << QList<int>{13, 6, 6, 4} << false << true << false << 1 << 10;
    QTest::newRow("64 over 13, lighter and even swaps")
        << QList<int>{13, 6, 6, 4} << false << true << true << 0 << 10;
    QTest::newRow("64 over 13, exchange")
        << QList<int>{13, 6, 6, 4} << true << false << false << 0 << 10;
    QTest::newRow("65 over 10, swaps")
        << QList<int>{10, 6, 6, 5} << false << false << false << 0 << 14;
    QTest::newRow("65 over 10, exchange")
        << QList<int>{10, 6, 6, 5} << true << false << false << 0 << 14;
    QTest::newRow("54 over 11, exchange")
        << QList<int>{11, 6, 5, 4} << true << false << false << 0 << 10;
    QTest::newRow("44 over 10, swaps")
        << QList<int>{10, 6, 4, 4} << false << true << false << 0 << 20;
    QTest::newRow("44 over 10, exchange")
        << QList<int>{10, 6, 4, 4} << true << false << false << 0 << 20;
    // A place fixed in every ticket takes one from block, condition and hits alike: 6, 6, 5
    // becomes 5, 5, 4 over the remaining ten places.
    QTest::newRow("65 with a banker: tickets of five over 10")
        << QList<int>{10, 5, 5, 4} << true << false << false << 0 << 18;
}

void TestWheelWeighted::shrinksTheGreedyStartToAProvenWheel()
{
    QFETCH(QList<int>, design);
    QFETCH(bool, exchange);
    QFETCH(bool, lighter);
    QFETCH(bool, even);
    QFETCH(int, ticketsPerMove);
    QFETCH(int, atMost);
    const WheelDesign d{design[0], design[1], design[2], design[3]};
    const WheelBlocks start = greedyWheel(d, 7);
    // Without this a start already within the bound would pass the size check below with no
    // shrinking done.
    QVERIFY(static_cast<int>(start.size()) > atMost);
    WeightedWheelOptions options;
    options.maxSeconds = 3;
    // The bound doubles as the target, so a row can end once it is reached instead of using up its
    // seconds.
    options.targetSize = atMost;
    options.exchangeTickets = exchange;
    options.onlyLighter = lighter;
    options.evenSwaps = even;
    options.ticketsPerMove = ticketsPerMove;
    options.seed = 3;
    const WeightedWheelResult result = searchWeightedWheel(d, options, start);
    QVERIFY(wellFormed(d, result.blocks));
    QVERIFY(meetsEveryDraw(d, result.blocks));
    QVERIFY2(static_cast<int>(result.blocks.size()) <= atMost,
             qPrintable(
                 QStringLiteral("reached %1 from %2").arg(result.blocks.size()).arg(start.size())));
}

void TestWheelWeighted::symmetricWheelsStayMappedOntoThemselves_data()
{
    QTest::addColumn<int>("reds");
    // The cycle lengths add up to 12 of the 13 reds in the first row, leaving one red outside the
    // cycles, and to all 14 and all 15 in the others.
    QTest::addColumn<QString>("group");
    QTest::addColumn<int>("atMost");
    // atMost: what the search reaches within a second or two (the shipped tables: 10, 14, 19).
    QTest::newRow("13 reds, four cycles of three") << 13 << "cyc:3,3,3,3" << 12;
    QTest::newRow("14 reds, two cycles of seven") << 14 << "cyc:7,7" << 14;
    QTest::newRow("15 reds, five cycles of three") << 15 << "cyc:3,3,3,3,3" << 21;
}

void TestWheelWeighted::symmetricWheelsStayMappedOntoThemselves()
{
    QFETCH(int, reds);
    QFETCH(QString, group);
    QFETCH(int, atMost);
    const WheelDesign d = wheelDesign(WheelGuarantee::Six4, reds);
    WeightedWheelOptions options;
    // The group has to be set before the start is built, since the orbits are expanded with it and
    // the search refuses a start that it does not map onto itself.
    options.group = wheelGroup(group.toStdString(), reds);
    // The greedy wheel and every image of its tickets: mapped onto itself, and far from small.
    const WheelBlocks start = expandOrbits(options.group, greedyWheel(d, 5));
    QVERIFY(meetsEveryDraw(d, start));

    options.maxSeconds = 20;
    options.targetSize = atMost;
    options.onlyLighter = true;
    const WeightedWheelResult result = searchWeightedWheel(d, options, start);
    QVERIFY(wellFormed(d, result.blocks));
    QVERIFY(meetsEveryDraw(d, result.blocks));
    QVERIFY2(static_cast<int>(result.blocks.size()) <= atMost,
             qPrintable(
                 QStringLiteral("reached %1 from %2").arg(result.blocks.size()).arg(start.size())));
    // Every image of every ticket must itself be a ticket. Had the search dropped one ticket of an
    // orbit alone, the images of those left would point to the gap.
    const std::set<WheelBlock> tickets(result.blocks.begin(), result.blocks.end());
    for (WheelBlock block : result.blocks)
        for (WheelBlock image : blockOrbit(options.group, block))
            QVERIFY(tickets.count(image));

    // A wheel the group does not map onto itself is refused.
    WheelBlocks shipped = shippedWheel(WheelGuarantee::Six4, reds);
    bool mapped = true;
    const std::set<WheelBlock> shippedTickets(shipped.begin(), shipped.end());
    for (WheelBlock block : shipped)
        for (WheelBlock image : blockOrbit(options.group, block))
            mapped = mapped && shippedTickets.count(image);
    // A shipped wheel that the group does map onto itself would not break this rule, so the
    // refusal is expected only when some image is missing.
    if (!mapped)
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, searchWeightedWheel(d, options, shipped));
}

void TestWheelWeighted::stopsAtTheTargetOrWhenCancelled()
{
    const WheelDesign d = wheelDesign(WheelGuarantee::Six4, 15);
    const WheelBlocks start = greedyWheel(d, 1);
    // At least 23 tickets leave room for the target two below the start.
    QVERIFY(start.size() > 22);

    // A target above the start: the start comes back untouched.
    WeightedWheelOptions options;
    options.maxSeconds = 30;
    // This is the boundary case: the size equals the target before any move, and the comparison
    // below covers the order of the tickets too.
    options.targetSize = static_cast<int>(start.size());
    WeightedWheelResult result = searchWeightedWheel(d, options, start);
    QCOMPARE(result.blocks, start);

    // A target a little below: it stops as soon as it is reached, well before the budget.
    options.targetSize = static_cast<int>(start.size()) - 2;
    result = searchWeightedWheel(d, options, start);
    // Equality rather than at most: the search must not go on below its target.
    QCOMPARE(static_cast<int>(result.blocks.size()), options.targetSize);
    QVERIFY(meetsEveryDraw(d, result.blocks));
    // The budget is 30 seconds, so ending under 20 shows that the target stopped the search and
    // not the clock.
    QVERIFY(result.seconds < 20);

    // Cancelled at the first report, for both move sets: nothing smaller than what was proven.
    for (bool exchange : {false, true}) {
        int reports = 0;
        // No wheel of zero tickets meets a draw, so this target is out of reach and the callback
        // has to end the run.
        options.targetSize = 0;
        options.exchangeTickets = exchange;
        // The callback holds a reference to this pass's counter, so it is set anew in each pass
        // before the search runs. Its result is false whatever the numbers are, and the count of 1
        // below proves that no report follows a cancel.
        options.progress = [&](int best, int trying, int missed) {
            ++reports;
            return best > 0 && trying > 0 && missed >= 0 && false;
        };
        result = searchWeightedWheel(d, options, start);
        QCOMPARE(reports, 1);
        QVERIFY(result.blocks.size() <= start.size());
        QVERIFY(meetsEveryDraw(d, result.blocks));
        QVERIFY(result.seconds < 20);
    }
}

void TestWheelWeighted::refusesStartsThatDoNotHold()
{
    const WheelDesign d = wheelDesign(WheelGuarantee::Six4, 16);
    WheelBlocks shipped = shippedWheel(WheelGuarantee::Six4, 16);
    // pop_back on an empty vector is undefined, so the wheel must exist before it is shortened.
    QVERIFY(!shipped.empty());
    WeightedWheelOptions options;
    // A start accepted by mistake then costs a tenth of a second before the check fails.
    options.maxSeconds = 0.1;
    // The case depends on the last ticket being needed: without it some draw must go unmet.
    shipped.pop_back();
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, searchWeightedWheel(d, options, shipped));
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, searchWeightedWheel(d, options, {}));
    // Tickets over more places than the design has.
    const WheelDesign fewer = wheelDesign(WheelGuarantee::Six4, 15);
    // The shipped wheel is fetched afresh, as the local copy has lost a ticket and could be
    // refused for that instead.
    QVERIFY_THROWS_EXCEPTION(
        std::invalid_argument,
        searchWeightedWheel(fewer, options, shippedWheel(WheelGuarantee::Six4, 16)));
    // A group over other places than the design's.
    WeightedWheelOptions grouped = options;
    // Three cycles of five cover 15 places while the design has 16. The group goes into a copy, so
    // the plain options stay without one for the last case.
    grouped.group = wheelGroup("cyc:5,5,5", 15);
    QVERIFY_THROWS_EXCEPTION(
        std::invalid_argument,
        searchWeightedWheel(d, grouped, shippedWheel(WheelGuarantee::Six4, 16)));
    // More places than the search keeps tables for.
    const WheelDesign wide{MaxWeightedWheelPoints + 1, 6, 6, 4};
    // The design is one place past the limit, and 63 is a ticket of the right size on its first
    // six places.
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                             searchWeightedWheel(wide, options, {WheelBlock(63)}));
}

// The guiless main creates a QCoreApplication, so this test needs no display.
QTEST_GUILESS_MAIN(TestWheelWeighted)
#include "tst_wheelweighted.moc"
