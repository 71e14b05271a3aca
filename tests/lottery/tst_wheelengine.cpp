/*
 * Checks the wheel library against plain enumeration and fixed expectations: designs, proofs,
 * searches, completion, symmetry groups, odds, sentences and the parsing of typed balls. Two kinds
 * of mask appear throughout: reds are real ball numbers, with ball n at bit n - 1, while blocks
 * are places 0 upwards in a design that leaves the bankers out. The search tests build a design,
 * run a search under a limit on moves and seconds, and then have the result proved over the places
 * or, in one test, turned into real tickets and held against the draws of six out of 33. Tests
 * with a _data partner run once per row of it, and no state is carried from one test to the next.
 */
#include "ballchoice.h"
#include "wheelorbits.h"
#include "wheelplay.h"
#include "wheelsearch.h"
#include "wheeltables.h"

#include <QtTest>

#include <algorithm>
#include <set>

// Lets the enum travel through QVariant, which addColumn and QFETCH use for their values. It must
// stand at global scope and before the first such use in this file.
Q_DECLARE_METATYPE(WheelGuarantee)

namespace {

// Ball n goes to bit n - 1, so balls({1, 33}) sets bits 0 and 32. Ball 33 needs more than 32 bits,
// which is why the one is cast to RedMask before shifting. Numbers must start at 1, as a 0 would
// shift by -1.
RedMask balls(std::initializer_list<int> numbers)
{
    RedMask mask = 0;
    for (int n : numbers)
        mask |= RedMask(1) << (n - 1);
    return mask;
}

// Balls 1 to count: firstReds(12) is 0xFFF. The count must stay below the width of RedMask.
RedMask firstReds(int count)
{
    return (RedMask(1) << count) - 1;
}

// Calls f(draw) for every draw's six reds out of 33.
template <typename F> void forEveryDraw(F &&f)
{
    // The indices rise strictly, so each of the C(33,6) = 1107568 draws comes once. What f returns
    // is ignored and the loops have no early exit, so a caller that is finished has to skip the
    // remaining draws itself.
    for (int a = 0; a < 33; ++a)
        for (int b = a + 1; b < 33; ++b)
            for (int c = b + 1; c < 33; ++c)
                for (int d = c + 1; d < 33; ++d)
                    for (int e = d + 1; e < 33; ++e)
                        for (int g = e + 1; g < 33; ++g)
                            f((RedMask(1) << a) | (RedMask(1) << b) | (RedMask(1) << c) |
                              (RedMask(1) << d) | (RedMask(1) << e) | (RedMask(1) << g));
}

// Whether a draw fulfils the choice's condition: all bankers drawn and enough of the chosen reds.
bool conditionHolds(const WheelChoice &choice, RedMask draw)
{
    // Bankers belong to the chosen reds and count towards the condition. With 四 reds of a Four4
    // choice and bankers 05 09, both must be drawn plus at least two others from the choice. The
    // brackets round the & are needed because == binds tighter.
    return (draw & choice.bankers) == choice.bankers &&
           __builtin_popcountll(draw & choice.reds) >= guaranteeCondition(choice.guarantee);
}

} // namespace

// Qt Test pairs a slot with its rows by name, X with X_data, so the order of the declarations only
// settles the order of the runs and a pair need not stand together.
class TestWheelEngine : public QObject
{
    Q_OBJECT

private slots:
    void designsFollowTheGuaranteeAndBankers_data();
    void designsFollowTheGuaranteeAndBankers();
    void proofNamesTheMissedDrawAndBadTickets();
    void searchKeepsTheGuaranteeForEveryRealDraw_data();
    void searchKeepsTheGuaranteeForEveryRealDraw();
    void searchImprovesOnItsGreedyStart();
    void searchStopsWhenCancelledWithAProvenWheel();
    void searchStopsAtItsTarget();
    void tabuSearchFindsSmallProvenWheels_data();
    void completingKeepsTheTicketsAndMeetsEveryDraw_data();
    void completingKeepsTheTicketsAndMeetsEveryDraw();
    void tabuSearchFindsSmallProvenWheels();
    void orbitsAreTheImagesUnderTheGroup_data();
    void orbitsAreTheImagesUnderTheGroup();
    void groupsArePermutationsOfThePlaces();
    void groupNamesThatDoNotFitAreRefused_data();
    void groupNamesThatDoNotFitAreRefused();
    void orbitSearchFindsAProvenInvariantWheel_data();
    void orbitSearchFindsAProvenInvariantWheel();
    void chanceCountsTheDrawsThatFulfilTheCondition_data();
    void chanceCountsTheDrawsThatFulfilTheCondition();
    void sentencesSayTheGuaranteeAndItsOdds_data();
    void sentencesSayTheGuaranteeAndItsOdds();
    void choiceProblems_data();
    void choiceProblems();
    void ticketsPutTheDragsAtTheirPlaces();
    void ballChoiceReadsNumbersAndRanges_data();
    void ballChoiceReadsNumbersAndRanges();
};

void TestWheelEngine::designsFollowTheGuaranteeAndBankers_data()
{
    QTest::addColumn<WheelGuarantee>("guarantee");
    QTest::addColumn<int>("reds");
    QTest::addColumn<int>("bankers");
    QTest::addColumn<QList<int>>("design"); // points, block, condition, hits
    using G = WheelGuarantee;
    QTest::newRow("65") << G::Six5 << 12 << 0 << QList<int>{12, 6, 6, 5};
    QTest::newRow("64") << G::Six4 << 14 << 0 << QList<int>{14, 6, 6, 4};
    QTest::newRow("54") << G::Five4 << 10 << 0 << QList<int>{10, 6, 5, 4};
    QTest::newRow("55") << G::Five5 << 9 << 0 << QList<int>{9, 6, 5, 5};
    QTest::newRow("44") << G::Four4 << 20 << 0 << QList<int>{20, 6, 4, 4};
    // A banker is in every ticket and, when the guarantee applies, in the draw as well, so it
    // comes off all four numbers: 12 - 1 = 11 places, blocks of 6 - 1 = 5, condition 6 - 1 = 5 and
    // hits 5 - 1 = 4.
    QTest::newRow("65 one banker") << G::Six5 << 12 << 1 << QList<int>{11, 5, 5, 4};
    // Two bankers take two from each number: 15 to 13, 6 to 4, and both fours to 2.
    QTest::newRow("44 two bankers") << G::Four4 << 15 << 2 << QList<int>{13, 4, 2, 2};
}

void TestWheelEngine::designsFollowTheGuaranteeAndBankers()
{
    QFETCH(WheelGuarantee, guarantee);
    QFETCH(int, reds);
    QFETCH(int, bankers);
    QFETCH(QList<int>, design);
    const WheelDesign d = wheelDesign(guarantee, reds, bankers);
    // The extra brackets keep the commas of the braced list from being read as separate macro
    // arguments.
    QCOMPARE((QList<int>{d.points, d.block, d.condition, d.hits}), design);
    QVERIFY(d.isValid());
}

void TestWheelEngine::proofNamesTheMissedDrawAndBadTickets()
{
    const WheelDesign design = wheelDesign(WheelGuarantee::Four4, 7);
    // All seven tickets of six over seven places hold every set of four.
    WheelBlocks all;
    // Each ticket leaves out one place p of the seven. A set of four leaves three places free, and
    // the ticket lacking any one of those three holds the whole set, so the proof must succeed.
    for (int p = 0; p < 7; ++p)
        all.push_back(0x7F & ~(WheelBlock(1) << p));
    QVERIFY(proveWheel(design, all).holds);
    // One ticket alone misses the sets of four that hold the place it lacks.
    const WheelProof one = proveWheel(design, {0x3F});
    QVERIFY(!one.holds);
    // 0x3F holds places 0 to 5, so a set it misses must contain place 6, which is bit 0x40. Any
    // such set will do; the test does not fix which one the proof reports.
    QVERIFY(one.uncovered & 0x40);
    QCOMPARE(__builtin_popcount(one.uncovered), 4);
    // A ticket of five, or one beyond the places, is no ticket of this wheel.
    const WheelProof five = proveWheel(design, {0x3F, 0x1F});
    QVERIFY(!five.holds);
    // 0x1F has only five bits. 0xFC has the right six, but they are places 2 to 7 and the last
    // place here is 6, so count and range are tested separately.
    QCOMPARE(five.badBlock, WheelBlock(0x1F));
    QCOMPARE(proveWheel(design, {0x3F, 0xFC}).badBlock, WheelBlock(0xFC));
}

void TestWheelEngine::searchKeepsTheGuaranteeForEveryRealDraw_data()
{
    QTest::addColumn<WheelGuarantee>("guarantee");
    QTest::addColumn<qulonglong>("reds");
    QTest::addColumn<qulonglong>("bankers");
    using G = WheelGuarantee;
    QTest::newRow("65 over 10") << G::Six5
                                << qulonglong(balls({1, 4, 7, 9, 12, 15, 20, 22, 30, 33}))
                                << qulonglong(0);
    // Eleven reds with one banker give a search over ten places. The banker sits in the middle of
    // the numbers, so places and balls shift against each other from there on.
    QTest::newRow("65 over 11, banker 07")
        << G::Six5 << qulonglong(balls({2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31}))
        << qulonglong(balls({7}));
    // Bankers at both ends of the number range: ten drags remain, in blocks of four, and three of
    // them drawn must give two hits.
    QTest::newRow("54 over 12, bankers 01 33")
        << G::Five4 << qulonglong(firstReds(11) | balls({33})) << qulonglong(balls({1, 33}));
    QTest::newRow("44 over 9, banker 05")
        << G::Four4 << qulonglong(firstReds(9)) << qulonglong(balls({5}));
    QTest::newRow("55 over 8") << G::Five5 << qulonglong(balls({3, 6, 9, 12, 15, 18, 21, 24}))
                               << qulonglong(0);
}

// The one search test that goes all the way to ball numbers: it maps the blocks back to reds and
// plays them against the draws, so a mistake in the design or in the mapping shows even if the
// places themselves are covered.
void TestWheelEngine::searchKeepsTheGuaranteeForEveryRealDraw()
{
    QFETCH(WheelGuarantee, guarantee);
    QFETCH(qulonglong, reds);
    QFETCH(qulonglong, bankers);
    WheelChoice choice;
    choice.reds = reds;
    choice.bankers = bankers;
    choice.guarantee = guarantee;
    // A choice with a problem would make the rest meaningless, so the rows are checked before the
    // search starts.
    QVERIFY(wheelChoiceProblem(choice).empty());
    WheelSearchOptions options;
    options.maxMoves = 20'000;
    options.maxSeconds = 30;
    const WheelSearchResult result = searchWheel(choice.design(), options);
    QVERIFY(!result.cancelled);
    QVERIFY(!result.blocks.empty());
    const std::vector<RedMask> tickets = wheelTicketReds(choice, result.blocks);
    const int hits = guaranteeHits(guarantee);
    int64_t checked = 0;
    RedMask missed = 0;
    // The first missed draw is kept and later draws return at once, as forEveryDraw cannot be
    // stopped. A return inside the ticket loop leaves only this lambda and means the draw was met.
    forEveryDraw([&](RedMask draw) {
        if (missed || !conditionHolds(choice, draw))
            return;
        ++checked;
        for (RedMask ticket : tickets)
            if (__builtin_popcountll(ticket & draw) >= hits)
                return;
        missed = draw;
    });
    QCOMPARE(missed, RedMask(0));
    // Without this the test would also pass if no draw fulfilled the condition and nothing had
    // been compared.
    QVERIFY(checked > 0);
    for (RedMask ticket : tickets) {
        QCOMPARE(__builtin_popcountll(ticket), 6);
        // Blocks know nothing of ball numbers, so this checks the mapping: six reds, none from
        // outside the choice, and the bankers in every ticket.
        QCOMPARE(ticket & ~choice.reds, RedMask(0));
        QCOMPARE(ticket & choice.bankers, choice.bankers);
    }
}

void TestWheelEngine::searchImprovesOnItsGreedyStart()
{
    const WheelDesign design = wheelDesign(WheelGuarantee::Six5, 12);
    // The same seed, 7, goes into the options below, so the greedy wheel and the search are
    // compared on equal terms.
    const WheelBlocks greedy = greedyWheel(design, 7);
    QVERIFY(proveWheel(design, greedy).holds);
    WheelSearchOptions options;
    options.seed = 7;
    options.maxMoves = 200'000;
    options.maxSeconds = 60;
    const WheelSearchResult result = searchWheel(design, options);
    QVERIFY(proveWheel(design, result.blocks).holds);
    // Strictly smaller is asked for here; the second run below starts from a wheel that is already
    // improved and may therefore end at the same size.
    QVERIFY2(result.blocks.size() < greedy.size(),
             qPrintable(QStringLiteral("%1 from %2").arg(result.blocks.size()).arg(greedy.size())));
    // Improving on a given wheel never returns a larger one.
    options.maxMoves = 1000;
    const WheelSearchResult again = searchWheel(design, options, result.blocks);
    QVERIFY(again.blocks.size() <= result.blocks.size());
    QVERIFY(proveWheel(design, again.blocks).holds);
}

void TestWheelEngine::searchStopsWhenCancelledWithAProvenWheel()
{
    const WheelDesign design = wheelDesign(WheelGuarantee::Six4, 16);
    WheelSearchOptions options;
    options.maxSeconds = 60;
    // The largest possible count, so moves cannot end the run; what remains is the cancelling
    // callback, or the time limit if that fails.
    options.maxMoves = ~uint64_t(0);
    int calls = 0;
    options.progress = [&](const WheelSearchProgress &progress) {
        ++calls;
        // Returning false cancels. While there is no wheel yet (bestSize 0) the search goes on
        // whatever the count; once there is one, calls 1 and 2 return true and call 3 returns
        // false.
        return progress.bestSize == 0 || calls < 3;
    };
    const WheelSearchResult result = searchWheel(design, options);
    QVERIFY(result.cancelled);
    // Exactly three means that a wheel existed by the third call and that the callback was not
    // called again after it said stop.
    QCOMPARE(calls, 3);
    // Well under the limit of 60 seconds, so the run ended through the callback and not through
    // the clock.
    QVERIFY(result.seconds < 30);
    QVERIFY(proveWheel(design, result.blocks).holds);
}

void TestWheelEngine::searchStopsAtItsTarget()
{
    const WheelDesign design = wheelDesign(WheelGuarantee::Four4, 8);
    WheelSearchOptions options;
    options.targetSize = 10;
    options.maxSeconds = 60;
    options.maxMoves = ~uint64_t(0);
    const WheelSearchResult result = searchWheel(design, options);
    // Reaching the target is an ordinary end and must not be reported as a cancellation. The move
    // limit is out of reach again, so a target that is ignored would cost the full minute.
    QVERIFY(!result.cancelled);
    QVERIFY(result.blocks.size() <= 10);
    QVERIFY(proveWheel(design, result.blocks).holds);
}

void TestWheelEngine::tabuSearchFindsSmallProvenWheels_data()
{
    QTest::addColumn<WheelGuarantee>("guarantee");
    QTest::addColumn<int>("reds");
    // Number of random tickets to begin with; 0 stands for the greedy start.
    QTest::addColumn<int>("randomStart");
    // Largest size accepted.
    QTest::addColumn<int>("most");
    using G = WheelGuarantee;
    // From random tickets that miss many draws, and from the greedy start: within the moves the
    // search reaches the shipped tables' sizes; one ticket more is allowed.
    QTest::newRow("65-10 from random tickets") << G::Six5 << 10 << 30 << 15;
    QTest::newRow("64-12 greedy start") << G::Six4 << 12 << 0 << 7;
    QTest::newRow("44-10 from random tickets") << G::Four4 << 10 << 40 << 21;
    QTest::newRow("55-9 greedy start") << G::Five5 << 9 << 0 << 31;
}

void TestWheelEngine::tabuSearchFindsSmallProvenWheels()
{
    QFETCH(WheelGuarantee, guarantee);
    QFETCH(int, reds);
    QFETCH(int, randomStart);
    QFETCH(int, most);
    const WheelDesign design = wheelDesign(guarantee, reds);
    WheelSearchOptions options;
    options.tabuTenure = 10;
    options.randomStart = randomStart;
    options.maxMoves = 20'000;
    options.maxSeconds = 60;
    options.seed = 3;
    const WheelSearchResult result = searchWheel(design, options);
    QVERIFY(!result.blocks.empty());
    // A random start may leave draws unmet, so the result is proved anew before its size is
    // judged: a small wheel with gaps would otherwise pass.
    QVERIFY(proveWheel(design, result.blocks).holds);
    QVERIFY2(static_cast<int>(result.blocks.size()) <= most,
             qPrintable(QString::number(result.blocks.size())));
    // No ticket twice: a repeated one would be a wasted ticket the search should have dropped.
    WheelBlocks sorted = result.blocks;
    // adjacent_find compares neighbours only, so equal tickets must first be brought together. A
    // copy is sorted, leaving the result as it was.
    std::sort(sorted.begin(), sorted.end());
    QVERIFY(std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end());
}

void TestWheelEngine::completingKeepsTheTicketsAndMeetsEveryDraw_data()
{
    QTest::addColumn<WheelGuarantee>("guarantee");
    QTest::addColumn<int>("reds");
    using G = WheelGuarantee;
    QTest::newRow("64 from 15 to 16") << G::Six4 << 16;
    QTest::newRow("65 from 11 to 12") << G::Six5 << 12;
    QTest::newRow("44 from 9 to 10") << G::Four4 << 10;
    QTest::newRow("55 from 8 to 9") << G::Five5 << 9;
}

// Starts from the shipped wheel for one red fewer and adds tickets until the larger design holds.
// The refused ticket at the end spans places reds - 5 to reds: with 16 reds that is 11 to 16,
// while the last place is 15.
void TestWheelEngine::completingKeepsTheTicketsAndMeetsEveryDraw()
{
    QFETCH(WheelGuarantee, guarantee);
    QFETCH(int, reds);
    const WheelDesign design = wheelDesign(guarantee, reds);
    const WheelBlocks fewer = shippedWheel(guarantee, reds - 1);
    QVERIFY(!fewer.empty());
    // The smaller wheel misses draws that hold the new place.
    QVERIFY(!proveWheel(design, fewer).holds);
    const WheelBlocks grown = completeWheel(design, fewer, 5);
    QVERIFY(proveWheel(design, grown).holds);
    // Must come before the comparison below, which reads fewer.size() tickets from the grown wheel
    // and would run past its end if that were shorter.
    QVERIFY(grown.size() > fewer.size());
    // The old tickets have to stand first and in their old order, not merely be present somewhere.
    QVERIFY(std::equal(fewer.begin(), fewer.end(), grown.begin()));
    // A ticket that does not fit the places is refused.
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                             completeWheel(design, {WheelBlock(0x3F) << (reds - 5)}, 5));
}

// The expected size is the order of the group divided by the number of its members that leave the
// block unchanged. For cyc:12 and {0, 1, 2, 6, 7, 8} only the turns by 0 and 6 do so, giving 12 /
// 2 = 6; for {0, 2, 4, 6, 8, 10} the six even turns do, giving 2.
void TestWheelEngine::orbitsAreTheImagesUnderTheGroup_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<int>("points");
    QTest::addColumn<QList<int>>("block");
    QTest::addColumn<int>("size");
    QTest::newRow("a run of six turns round twelve")
        << "cyc:12" << 12 << QList<int>{0, 1, 2, 3, 4, 5} << 12;
    QTest::newRow("every other place, two ways")
        << "cyc:12" << 12 << QList<int>{0, 2, 4, 6, 8, 10} << 2;
    QTest::newRow("half a turn gives it back")
        << "cyc:12" << 12 << QList<int>{0, 1, 2, 6, 7, 8} << 6;
    QTest::newRow("a whole cycle stays") << "cyc:6,6" << 12 << QList<int>{0, 1, 2, 3, 4, 5} << 1;
    QTest::newRow("with the fixed place") << "cyc:19" << 20 << QList<int>{0, 1, 2, 3, 4, 19} << 19;
    // x -> ax + b with a of order 9 mod 19: only the identity keeps 0..4 together.
    QTest::newRow("affine") << "aff:19:9" << 20 << QList<int>{19, 0, 1, 2, 3, 4} << 171;
    // The translations of the field of 16: adding 1 keeps {0, 1, 2, 3, 4, 5}, no other does.
    QTest::newRow("translations of 16") << "gf16:1" << 16 << QList<int>{0, 1, 2, 3, 4, 5} << 8;
    // The Steiner system S(5, 6, 12): infinity and the squares mod 11 under PSL(2, 11).
    QTest::newRow("projective line of 11")
        << "psl:11" << 12 << QList<int>{11, 1, 3, 4, 5, 9} << 132;
    // Generators in cycles: the four-group on 0..3 moves place 0 to each of them.
    QTest::newRow("two generators")
        << "perm:(0,1)(2,3);(0,2)(1,3)" << 12 << QList<int>{0, 4, 5, 6, 7, 8} << 4;
    // A cycle of 17 beside a swap of the last two: order 34, no shorter orbit for this ticket.
    QTest::newRow("a cycle and a swap") << "perm:(0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16)(17,18)"
                                        << 19 << QList<int>{0, 1, 2, 3, 4, 17} << 34;
    QTest::newRow("a swap that keeps it") << "perm:(4,5)" << 8 << QList<int>{0, 1, 2, 3, 4, 5} << 1;
}

void TestWheelEngine::orbitsAreTheImagesUnderTheGroup()
{
    QFETCH(QString, group);
    QFETCH(int, points);
    QFETCH(QList<int>, block);
    QFETCH(int, size);
    const WheelGroup g = wheelGroup(group.toStdString(), points);
    WheelBlock first = 0;
    for (int p : block)
        first |= WheelBlock(1) << p;
    const WheelBlocks orbit = blockOrbit(g, first);
    QCOMPARE(static_cast<int>(orbit.size()), size);
    QCOMPARE(orbit.front(), first);
    // A set drops repeats, so equal sizes mean that no image is listed twice. The same set then
    // serves for the lookups below.
    const std::set<WheelBlock> members(orbit.begin(), orbit.end());
    QCOMPARE(members.size(), orbit.size());
    // Images under the generators must stay inside the orbit. As every member of the group is a
    // product of generators, this is enough to show the orbit is closed under the whole group.
    for (const WheelPermutation &generator : g.generators)
        for (WheelBlock member : orbit)
            QVERIFY(members.count(permuteBlock(generator, member)));
    // Expanding takes each orbit once, however often it is named.
    const WheelBlocks twice = expandOrbits(g, {first, orbit.back(), first});
    QCOMPARE(std::set<WheelBlock>(twice.begin(), twice.end()), members);
    // The comparison of sets above cannot see repeats, so the count is compared as well; naming
    // the orbit three times must not triple it.
    QCOMPARE(twice.size(), orbit.size());
    if (group == "psl:11") {
        // There are C(12,5) = 792 sets of five and each ticket holds six of them, so 132 tickets
        // can cover them only if no set is held twice. A single wrong image would make the proof
        // fail.
        const WheelDesign design = wheelDesign(WheelGuarantee::Five5, 12);
        QVERIFY(proveWheel(design, orbit).holds);
    }
}

void TestWheelEngine::groupsArePermutationsOfThePlaces()
{
    // Goes through every permitted number of places, so a name that is offered but cannot be
    // built, or does not fit, shows up here.
    for (int points = MinWheelReds; points <= MaxWheelReds; ++points) {
        const std::vector<std::string> cyclic = wheelGroupNames(points, false);
        const std::vector<std::string> all = wheelGroupNames(points, true);
        QVERIFY(!cyclic.empty());
        // The full list must begin with the cyclic names in the same order; the flag only appends
        // further groups.
        QVERIFY(std::equal(cyclic.begin(), cyclic.end(), all.begin()));
        for (const std::string &name : all) {
            const WheelGroup group = wheelGroup(name, points);
            QCOMPARE(group.points, points);
            QVERIFY(!group.generators.empty());
            // Taken by value because the check sorts it, while the group should stay unchanged.
            for (WheelPermutation generator : group.generators) {
                // Once sorted, a permutation of the places reads 0, 1, 2 and so on. An image that
                // occurs twice pushes another out, and some place p then no longer holds p.
                std::sort(generator.begin(), generator.end());
                for (int p = 0; p < points; ++p)
                    QVERIFY2(generator[static_cast<size_t>(p)] == p, name.c_str());
            }
        }
    }
    const std::vector<std::string> twenty = wheelGroupNames(20, true);
    // Twenty places suit several kinds at once: a cycle of 19 or the affine maps mod 19 leave one
    // place fixed, and psl:19 uses the 19 residues plus infinity. A count of exactly one also
    // catches a name listed twice.
    for (const char *name : {"cyc:20", "cyc:19", "cyc:10,10", "cyc:5,5,5,5", "psl:19", "aff:19:9"})
        QVERIFY2(std::count(twenty.begin(), twenty.end(), name) == 1, name);
}

// Each row breaks one rule and keeps the others, so a refusal points to that rule. For instance
// aff:15:2 has room on 16 places and 2 divides 14, which leaves only 15 not being prime.
void TestWheelEngine::groupNamesThatDoNotFitAreRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("points");
    QTest::newRow("cycles beyond the places") << "cyc:10,11" << 20;
    QTest::newRow("no prime") << "aff:15:2" << 16;
    // The order has to divide 19 - 1 = 18; 9 does, as in the orbit rows, and 4 does not.
    QTest::newRow("order not dividing p - 1") << "aff:19:4" << 19;
    // The projective line has 19 + 1 = 20 points, one more than there are places.
    QTest::newRow("no room for infinity") << "psl:19" << 19;
    // 15 would be a valid order, but the field has 16 elements and there are only 15 places.
    QTest::newRow("field too large") << "gf16:15" << 15;
    QTest::newRow("order not dividing 15") << "gf16:4" << 16;
    QTest::newRow("not a number") << "cyc:1a" << 12;
    QTest::newRow("zero") << "cyc:0" << 12;
    // Place 1 stands in two cycles of the same generator. The semicolon in the accepted rows
    // begins a new generator, where a place may appear again.
    QTest::newRow("a place twice in one generator") << "perm:(0,1)(1,2)" << 12;
    QTest::newRow("a place beyond") << "perm:(0,12)" << 12;
    QTest::newRow("a cycle without brackets") << "perm:0,1" << 12;
    QTest::newRow("an empty cycle") << "perm:()" << 12;
    QTest::newRow("no generator") << "perm:" << 12;
    QTest::newRow("unknown kind") << "sym:5" << 12;
    QTest::newRow("no kind") << "12" << 12;
}

void TestWheelEngine::groupNamesThatDoNotFitAreRefused()
{
    QFETCH(QString, name);
    QFETCH(int, points);
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, wheelGroup(name.toStdString(), points));
}

void TestWheelEngine::orbitSearchFindsAProvenInvariantWheel_data()
{
    QTest::addColumn<WheelGuarantee>("guarantee");
    QTest::addColumn<int>("reds");
    QTest::addColumn<QString>("group");
    QTest::addColumn<bool>("weighted");
    QTest::addColumn<int>("atMost");
    using G = WheelGuarantee;
    // Eleven places turn and one stays fixed. No ticket of six survives such a turn, so wheels
    // grow in steps of 11 and the limit of 66 is six orbits.
    QTest::newRow("65-12 over 11 and a fixed place") << G::Six5 << 12 << "cyc:11" << true << 66;
    QTest::newRow("65-12 annealed") << G::Six5 << 12 << "cyc:4,4,4" << false << 48;
    QTest::newRow("44-14 in two halves") << G::Four4 << 14 << "cyc:7,7" << true << 100;
    QTest::newRow("64-16 with short orbits") << G::Six4 << 16 << "cyc:8,8" << false << 40;
    // Hundreds of orbits meet each draw here: the weighted moves weigh a sample of them.
    QTest::newRow("64-16 weighted") << G::Six4 << 16 << "cyc:8,8" << true << 40;
    // Every set of five in exactly one ticket: nothing can be taken out.
    QTest::newRow("55-12 is the Steiner system") << G::Five5 << 12 << "psl:11" << true << 132;
}

// The result must be a proven wheel, small enough, free of repeats and mapped onto itself by the
// group. The last of these tells whole orbits from loose tickets, which could cover the draws just
// as well.
void TestWheelEngine::orbitSearchFindsAProvenInvariantWheel()
{
    QFETCH(WheelGuarantee, guarantee);
    QFETCH(int, reds);
    QFETCH(QString, group);
    QFETCH(bool, weighted);
    QFETCH(int, atMost);
    const WheelDesign design = wheelDesign(guarantee, reds);
    const WheelGroup g = wheelGroup(group.toStdString(), reds);
    WheelSearchOptions options;
    options.maxMoves = 20'000;
    options.maxSeconds = 30;
    options.temperature = 0.3;
    options.weightedDraws = weighted;
    const WheelSearchResult result = searchOrbitWheel(design, g, options);
    QVERIFY(!result.cancelled);
    QVERIFY(proveWheel(design, result.blocks).holds);
    QVERIFY2(static_cast<int>(result.blocks.size()) <= atMost,
             qPrintable(QString::number(result.blocks.size())));
    // Equal sizes show that no two chosen orbits brought in the same ticket; the set is then used
    // for the lookups under the generators.
    const std::set<WheelBlock> blocks(result.blocks.begin(), result.blocks.end());
    QCOMPARE(blocks.size(), result.blocks.size());
    for (const WheelPermutation &generator : g.generators)
        for (WheelBlock block : result.blocks)
            QVERIFY(blocks.count(permuteBlock(generator, block)));
}

void TestWheelEngine::chanceCountsTheDrawsThatFulfilTheCondition_data()
{
    QTest::addColumn<WheelGuarantee>("guarantee");
    QTest::addColumn<int>("reds");
    QTest::addColumn<qulonglong>("bankers");
    using G = WheelGuarantee;
    QTest::newRow("65 over 12") << G::Six5 << 12 << qulonglong(0);
    QTest::newRow("54 over 9") << G::Five4 << 9 << qulonglong(0);
    QTest::newRow("44 over 20") << G::Four4 << 20 << qulonglong(0);
    // All six must lie in the 14 reds with 02 among them, which leaves C(13,5) = 1287 draws.
    QTest::newRow("64 over 14, banker 02") << G::Six4 << 14 << qulonglong(balls({2}));
    // Both bankers and at least three of the other eight reds: C(8,3) * 23 + C(8,4) = 1288 + 70 =
    // 1358 draws.
    QTest::newRow("55 over 10, bankers 01 10") << G::Five5 << 10 << qulonglong(balls({1, 10}));
}

void TestWheelEngine::chanceCountsTheDrawsThatFulfilTheCondition()
{
    QFETCH(WheelGuarantee, guarantee);
    QFETCH(int, reds);
    QFETCH(qulonglong, bankers);
    WheelChoice choice;
    choice.reds = firstReds(reds);
    choice.bankers = bankers;
    choice.guarantee = guarantee;
    int64_t draws = 0;
    int64_t total = 0;
    forEveryDraw([&](RedMask draw) {
        ++total;
        // The bool adds 0 or 1. Counting draw by draw gives a figure that owes nothing to the
        // binomials it is compared with.
        draws += conditionHolds(choice, draw);
    });
    const ConditionChance chance = conditionChance(choice);
    QCOMPARE(chance.total, total);
    QCOMPARE(chance.draws, draws);
}

// The odds can be followed by hand. At least five of 12 is C(12,5) * 21 + C(12,6) = 16632 + 924 =
// 17556, and 1107568 / 17556 = 63.09 becomes 63. With bankers 05 09 it is 45 * 210 + 120 * 21 +
// 210 = 12180, and 90.93 becomes 91, so the figure is rounded to the nearest whole.
void TestWheelEngine::sentencesSayTheGuaranteeAndItsOdds_data()
{
    QTest::addColumn<WheelGuarantee>("guarantee");
    QTest::addColumn<qulonglong>("bankers");
    QTest::addColumn<QString>("guaranteeText");
    QTest::addColumn<QString>("oddsText");
    using G = WheelGuarantee;
    QTest::newRow("65") << G::Six5 << qulonglong(0)
                        << "若开出的 6 个红球都在所选的 12 个红球中，至少有一注中 5 个红球。"
                        << "这个条件本身发生的机会（开出的 6 个红球全在所选 12 个红球中）："
                           "C(12,6)/C(33,6) = 924/1107568，约 1199 期中 1 期。保证不等于中奖。";
    QTest::newRow("54") << G::Five4 << qulonglong(0)
                        << "若开出的红球至少有 5 个在所选的 12 个红球中，至少有一注中 4 个红球。"
                        << "这个条件本身发生的机会（开出的红球至少有 5 个在所选 12 个红球中）："
                           "17556/1107568，约 63 期中 1 期。保证不等于中奖。";
    QTest::newRow("65 banker")
        << G::Six5 << qulonglong(balls({5}))
        << "若胆码 05 开出，且其余 5 个开出红球都在 11 个拖码中，至少有一注中 5 个红球。"
        << "这个条件本身发生的机会（胆码都开出且开出的 6 个红球全在所选 12 个红球中）："
           "462/1107568，约 2397 期中 1 期。保证不等于中奖。";
    QTest::newRow("44 two bankers")
        << G::Four4 << qulonglong(balls({5, 9}))
        << "若胆码 05 09 都开出，且开出红球中至少还有 2 个在 10 个拖码中，至少有一注中 4 个红球。"
           "胆码未开出时不作保证。"
        << "这个条件本身发生的机会（胆码都开出且开出的红球至少有 4 个在所选 12 个红球中）："
           "12180/1107568，约 91 期中 1 期。保证不等于中奖。";
}

void TestWheelEngine::sentencesSayTheGuaranteeAndItsOdds()
{
    QFETCH(WheelGuarantee, guarantee);
    QFETCH(qulonglong, bankers);
    QFETCH(QString, guaranteeText);
    QFETCH(QString, oddsText);
    WheelChoice choice;
    // The expected texts speak of 12 reds, and of 11 or 10 drags after the bankers. Bankers 05 and
    // 09 must lie within these reds.
    choice.reds = firstReds(12);
    choice.bankers = bankers;
    choice.guarantee = guarantee;
    QCOMPARE(QString::fromStdString(guaranteeSentence(choice)), guaranteeText);
    QCOMPARE(QString::fromStdString(oddsSentence(choice)), oddsText);
}

// An empty text means that the choice is fine. Both limits are tested from both sides: 7 and 20
// reds pass, 6 and 21 do not.
void TestWheelEngine::choiceProblems_data()
{
    QTest::addColumn<qulonglong>("reds");
    QTest::addColumn<qulonglong>("bankers");
    QTest::addColumn<QString>("problem");
    QTest::newRow("fine") << qulonglong(firstReds(7)) << qulonglong(0) << "";
    QTest::newRow("twenty") << qulonglong(firstReds(20)) << qulonglong(balls({1, 2})) << "";
    QTest::newRow("six") << qulonglong(firstReds(6)) << qulonglong(0)
                         << "请至少选 7 个红球（已选 6 个）。";
    QTest::newRow("twenty-one") << qulonglong(firstReds(21)) << qulonglong(0)
                                << "最多选 20 个红球（已选 21 个）。";
    // Banker 03 is among the eight reds and 30 is not, so the message must name 30 alone.
    QTest::newRow("banker outside") << qulonglong(firstReds(8)) << qulonglong(balls({3, 30}))
                                    << "胆码必须是所选的红球：30 不在其中。";
    QTest::newRow("three bankers") << qulonglong(firstReds(8)) << qulonglong(balls({1, 2, 3}))
                                   << "胆码最多 2 个（已选 3 个）。";
}

void TestWheelEngine::choiceProblems()
{
    QFETCH(qulonglong, reds);
    QFETCH(qulonglong, bankers);
    QFETCH(QString, problem);
    WheelChoice choice;
    choice.reds = reds;
    choice.bankers = bankers;
    // The guarantee keeps its default, as these problems concern only the reds and bankers.
    QCOMPARE(QString::fromStdString(wheelChoiceProblem(choice)), problem);
}

void TestWheelEngine::ticketsPutTheDragsAtTheirPlaces()
{
    WheelChoice choice;
    // 10 is written last, but a mask has no order: the drags are numbered by rising value with the
    // banker left out.
    choice.reds = balls({3, 8, 12, 19, 25, 27, 33, 10});
    choice.bankers = balls({10});
    // Drags in order: 03 08 12 19 25 27 33; places 1..5 and 7.
    const std::vector<RedMask> tickets = wheelTicketReds(choice, {0x5F});
    QCOMPARE(tickets.size(), size_t(1));
    // 0x5F sets bits 0 to 4 and 6, so bit 5, ball 27, is left out, and the banker is added. That
    // makes seven reds, since only the mapping is tested here and not the size of a ticket.
    QCOMPARE(tickets[0], balls({3, 8, 10, 12, 19, 25, 33}));
    // The second mask holds the blues, again with ball n at bit n - 1, so bit 6 prints as 07.
    // Numbers are padded to two digits and several blues are separated by a blank.
    QCOMPARE(wheelTicketLine(balls({1, 2, 3, 4, 5, 6}), 1u << 6),
             std::string("01 02 03 04 05 06 + 07"));
    QCOMPARE(wheelTicketLine(balls({3, 8, 12, 19, 25, 33}), (1u << 4) | (1u << 8)),
             std::string("03 08 12 19 25 33 + 05 09"));
}

void TestWheelEngine::ballChoiceReadsNumbersAndRanges_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("highest");
    QTest::addColumn<qulonglong>("balls");
    QTest::addColumn<QString>("error");
    QTest::newRow("range and singles")
        << "01-20 25 33" << 33 << qulonglong(firstReds(20) | balls({25, 33})) << "";
    QTest::newRow("commas and 、")
        << "1,2、3，5；7" << 33 << qulonglong(balls({1, 2, 3, 5, 7})) << "";
    QTest::newRow("wide range marks")
        << "3～5 8－9" << 33 << qulonglong(balls({3, 4, 5, 8, 9})) << "";
    // Blank input is no error; it gives an empty choice.
    QTest::newRow("empty") << "  " << 33 << qulonglong(0) << "";
    // Overlapping numbers and ranges merge into one mask without complaint.
    QTest::newRow("repeated") << "5 5 4-6" << 16 << qulonglong(balls({4, 5, 6})) << "";
    QTest::newRow("beyond") << "01 34" << 33 << qulonglong(0) << "“34”超出 01–33 的范围";
    QTest::newRow("blue beyond") << "17" << 16 << qulonglong(0) << "“17”超出 01–16 的范围";
    // A range that runs backwards gets the same message as one beyond the limits and is quoted
    // whole.
    QTest::newRow("backwards") << "9-3" << 33 << qulonglong(0) << "“9-3”超出 01–33 的范围";
    // The blank ends the word, so \"5-\" is read alone as a range without an end and the 9 does
    // not complete it.
    QTest::newRow("open range") << "5- 9" << 33 << qulonglong(0) << "范围“5-”不完整：例如 01-20";
    QTest::newRow("word") << "01 ab" << 33 << qulonglong(0)
                          << "看不懂“ab”：请输入号码或范围，例如 01-20 25 33";
}

void TestWheelEngine::ballChoiceReadsNumbersAndRanges()
{
    QFETCH(QString, text);
    QFETCH(int, highest);
    // Hides the helper balls() inside this function.
    QFETCH(qulonglong, balls);
    QFETCH(QString, error);
    const BallChoice choice = parseBallChoice(text.toStdString(), highest);
    QCOMPARE(QString::fromStdString(choice.error), error);
    // Where an error is expected, the 0 in the balls column is only a filler and the mask is not
    // compared.
    if (error.isEmpty())
        QCOMPARE(qulonglong(choice.balls), balls);
}

// Supplies main without an application object, which these tests do not need. The .moc include
// after it is required because the Q_OBJECT class is defined in a .cpp file.
QTEST_APPLESS_MAIN(TestWheelEngine)
#include "tst_wheelengine.moc"
