/*
 * Checks the red-ball filter against reckonings simple enough to trust by eye: hand-worked
 * figures, counts known from combinatorics, and slow loops that redo each answer from scratch.
 * Combinations travel as masks in which ball n is bit n - 1; the helpers at the top turn texts
 * into masks, draw random condition sets and list survivors one by one. The random tests feed the
 * same set and history to the filter and to the slow reckoning, then compare the two. Their
 * generators start from fixed seeds, so a failing row fails again when it is rerun with the same
 * standard library.
 */
#include "filterconditions.h"
#include "filtersetfile.h"
#include "redfilter.h"
#include "sixsetfigures.h"

#include <QtTest>

#include <algorithm>
#include <numeric>
#include <random>

namespace {

// Turns "01 02 05" into bits 0, 1 and 4, the mask 19. The order of the texts does not matter, and
// a ball written twice sets its bit once. Every text must be a number from 1 to 33, since a 0
// would shift by -1.
RedMask reds(const QString &balls)
{
    RedMask mask = 0;
    // Skipping empty parts makes the empty text give the mask 0, which the figure rows use for no
    // previous draw; otherwise split() would return one empty part, read as ball 0.
    for (const QString &ball : balls.split(' ', Qt::SkipEmptyParts))
        mask |= RedMask(1) << (ball.toInt() - 1);
    return mask;
}

QString ratioText(const std::array<int, 3> &parts)
{
    return QStringLiteral("%1:%2:%3").arg(parts[0]).arg(parts[1]).arg(parts[2]);
}

int64_t countOf(const FilterSet &set, const FilterReference &reference = {})
{
    return RedFilter(set, reference).count();
}

// Every six-set of the candidates that survives by the plain rule, in mask order.
std::vector<RedMask> plainSurvivors(const FilterSet &set, const FilterReference &reference)
{
    // The candidate balls in ascending order, so that ascending positions in this list always mean
    // ascending balls.
    std::vector<int> balls;
    for (int ball = 1; ball <= RedBallCount; ++ball)
        if ((set.candidates() >> (ball - 1)) & 1u)
            balls.push_back(ball);
    std::vector<RedMask> result;
    const int n = int(balls.size());
    // Positions in balls, not ball numbers, kept strictly ascending throughout. The check below
    // has to come before their first use, because with fewer than six candidates they would point
    // past the end of the list.
    std::array<int, RedsPerDraw> at{0, 1, 2, 3, 4, 5};
    if (n < RedsPerDraw)
        return result;
    while (true) {
        RedMask mask = 0;
        for (int i : at)
            mask |= RedMask(1) << (balls[std::size_t(i)] - 1);
        if (survives(set, mask, reference))
            result.push_back(mask);
        int i = RedsPerDraw - 1;
        // Position i can go no higher than n - 6 + i. With n = 8 and positions 0 1 2 3 6 7, the
        // last two are at their limits, so i stops at 3; that position becomes 4 and the ones
        // after it restart at 5 and 6.
        while (i >= 0 && at[std::size_t(i)] == n - RedsPerDraw + i)
            --i;
        // No position can move, so the combination just examined was the last.
        if (i < 0)
            break;
        ++at[std::size_t(i)];
        for (int k = i + 1; k < RedsPerDraw; ++k)
            at[std::size_t(k)] = at[std::size_t(k - 1)] + 1;
    }
    // The loop runs in the order of the balls, which is not mask order: 01 02 03 04 05 33 comes
    // before 01 02 03 04 06 07 but has the larger mask.
    std::sort(result.begin(), result.end());
    return result;
}

// Whether the six balls of a come before those of b in the order of their balls: at the first
// ball where they differ, a's is the smaller.
bool ballsBefore(RedMask a, RedMask b)
{
    // differ & -differ keeps the lowest ball that only one of the two holds; whoever holds it
    // comes first, provided both have equally many balls. For 01 02 03 04 05 33 against 01 02 03
    // 04 06 07 that ball is 05, so the first comes before. Equal masks give false, as a strict
    // ordering for std::is_sorted must.
    const RedMask differ = a ^ b;
    return (a & differ & -differ) != 0;
}

// Both ends are inclusive and may be equal. Swapping keeps the lower pick first, so the range is
// never empty.
CountRange randomRange(std::mt19937 &random, int low, int high)
{
    std::uniform_int_distribution<int> pick(low, high);
    int a = pick(random);
    int b = pick(random);
    if (a > b)
        std::swap(a, b);
    return {a, b};
}

// Picks count different balls out of from, or all of them when it holds fewer; an empty from or a
// count of 0 gives the mask 0.
RedMask randomReds(std::mt19937 &random, int count, RedMask from = redsets::AllReds)
{
    std::vector<int> balls;
    for (int ball = 1; ball <= RedBallCount; ++ball)
        if ((from >> (ball - 1)) & 1u)
            balls.push_back(ball);
    std::shuffle(balls.begin(), balls.end(), random);
    RedMask mask = 0;
    for (int i = 0; i < std::min(count, int(balls.size())); ++i)
        mask |= RedMask(1) << (balls[std::size_t(i)] - 1);
    return mask;
}

// A condition set with some conditions switched on at random, over a random pool, with up to
// maxBankers bankers.
FilterSet randomSet(std::mt19937 &random, int tolerance, int maxBankers = 2)
{
    // Yields 0, 1 or 2, so a test for 0 holds about one time in three.
    std::uniform_int_distribution<int> coin(0, 2);
    FilterSet set;
    set.reds = randomReds(random, std::uniform_int_distribution<int>(8, 33)(random));
    // Bankers are picked from the pool itself, so they are always part of it.
    set.bankers =
        randomReds(random, std::uniform_int_distribution<int>(0, maxBankers)(random), set.reds);
    // Masking with ~set.reds leaves only kills outside the pool, possibly none. They take nothing
    // from the pool, which the filter has to cope with as well.
    set.kills = randomReds(random, 2, ~set.bankers & redsets::AllReds) & ~set.reds;
    // These kills do hit the pool but never a banker. Even the smallest pool of eight keeps six
    // balls after losing two.
    if (coin(random) == 0)
        set.kills |= randomReds(random, 2, set.reds & ~set.bankers);
    for (int k = 0; k < FixedConditionCount; ++k) {
        Condition &c = set.conditions[std::size_t(k)];
        const ConditionInfo &info = conditionInfo(ConditionKind(k));
        // Values are filled in whether or not the condition is on, so a filter that heeded a
        // switched-off condition would disagree with the plain rule.
        c = defaultCondition(ConditionKind(k));
        c.on = coin(random) == 0;
        switch (info.form) {
        case ValueForm::Range:
            c.range = randomRange(random, info.low, info.high);
            break;
        case ValueForm::Ratio2:
        case ValueForm::Ratio3:
            // Starting at 1 leaves at least one of the low 49 bits set.
            c.ratios = std::uniform_int_distribution<uint64_t>(1, (uint64_t(1) << 49) - 1)(random);
            break;
        case ValueForm::HotCold:
            c.hot = coin(random) != 0;
            c.top = std::uniform_int_distribution<int>(1, 33)(random);
            c.draws = std::uniform_int_distribution<int>(1, 20)(random);
            c.range = randomRange(random, 0, 6);
            break;
        case ValueForm::Omission:
            c.omission = randomRange(random, 0, 15);
            c.range = randomRange(random, 0, 6);
            break;
        // Ball groups are not set up here; they are added after this loop, none to two of them.
        case ValueForm::BallGroup:
            break;
        }
    }
    for (int g = coin(random); g > 0; --g) {
        Condition group;
        group.on = true;
        group.balls = randomReds(random, std::uniform_int_distribution<int>(1, 20)(random));
        // The range is drawn without regard to the size of the group, so it can ask for more balls
        // than the group has, which no combination meets.
        group.range = randomRange(random, 0, 6);
        set.groups.push_back(group);
    }
    set.tolerance = tolerance;
    return set;
}

} // namespace

// Qt Test finds the tests through the private slots and runs a slot once for each row of the slot
// of the same name ending in _data. A slot without such a partner runs once.
class TestRedFilter : public QObject
{
    Q_OBJECT

private slots:
    void figures_data();
    void figures();
    void knownCounts_data();
    void knownCounts();
    void sixSetFiguresByPlace();
    void matchesThePlainRule_data();
    void matchesThePlainRule();
    void ranking();
    void historySharesMatchAPlainReckoning();
    void cancelled();
};

void TestRedFilter::figures_data()
{
    // The column names are what QFETCH and QTEST look up at run time, with the same types, so a
    // renamed column has to be renamed in figures() too.
    QTest::addColumn<QString>("balls");
    QTest::addColumn<QString>("previous");
    QTest::addColumn<int>("sum");
    QTest::addColumn<int>("span");
    QTest::addColumn<int>("odd");
    QTest::addColumn<int>("big");
    QTest::addColumn<QString>("zones");
    QTest::addColumn<int>("runs");
    QTest::addColumn<int>("ac");
    QTest::addColumn<int>("repeats");
    QTest::addColumn<int>("neighbours");
    QTest::addColumn<int>("primes");
    QTest::addColumn<QString>("residues");
    QTest::addColumn<int>("tails");

    QTest::newRow("lowest six: one run at the start, AC 0, 01 counts as prime")
        << "01 02 03 04 05 06"
        << "" << 21 << 5 << 3 << 0 << "6:0:0" << 1 << 0 << 0 << 0 << 4 << "2:2:2" << 0;
    QTest::newRow("highest six: one run at the end")
        << "28 29 30 31 32 33"
        << "" << 183 << 5 << 3 << 6 << "0:0:6" << 1 << 0 << 0 << 0 << 2 << "2:2:2" << 0;
    // The 15 differences between the six balls are all distinct, and AC is the number of distinct
    // differences less 5, hence 10. The lowest six has only the differences 1 to 5, hence 0.
    // Residues are listed as remainder 0, 1, 2 on division by 3: 18, then 01 13, then 02 05 11.
    QTest::newRow("a ruler with every difference once: AC 10")
        << "01 02 05 11 13 18"
        << "" << 50 << 17 << 4 << 1 << "4:2:0" << 1 << 10 << 0 << 0 << 5 << "1:2:3" << 1;
    // Ball 02 lies next to both 01 and 03 of the previous draw but counts once, so the neighbours
    // are 02, 10, 20 and 32.
    QTest::newRow("runs at both ends, 01 and 33 repeated, four neighbours")
        << "01 02 10 20 32 33"
        << "01 03 11 21 31 33" << 98 << 32 << 2 << 3 << "3:1:2" << 2 << 8 << 2 << 4 << 2 << "1:2:3"
        << 2;
    QTest::newRow("three runs of two") << "01 02 04 05 07 08"
                                       << "09 10 20 21 22 23" << 27 << 7 << 3 << 0 << "6:0:0" << 3
                                       << 2 << 0 << 1 << 4 << "0:3:3" << 0;
    QTest::newRow("three tail groups, two runs of three")
        << "01 11 02 12 03 13"
        << "" << 42 << 12 << 4 << 0 << "4:2:0" << 2 << 2 << 0 << 0 << 5 << "2:2:2" << 3;
    // Ball 33 counts twice over, as a repeat and as a neighbour of 32. Ball 07 lies between 06 and
    // 08 and is still one neighbour. The run 05 06 07 and the tail group 07 17 27 each count as
    // one, whatever their length.
    QTest::newRow("a ball between a repeat and a neighbour")
        << "05 06 07 17 27 33"
        << "06 16 26 32 33 08" << 95 << 28 << 5 << 3 << "3:1:2" << 1 << 8 << 2 << 5 << 3 << "3:1:2"
        << 1;
}

void TestRedFilter::figures()
{
    QFETCH(QString, balls);
    QFETCH(QString, previous);
    const DrawFigures f = redFigures(reds(balls), reds(previous));
    QTEST(f.sum, "sum");
    QTEST(f.span, "span");
    QTEST(f.odd, "odd");
    // Even and small have no column, since the six balls split exactly into odd and even and into
    // big and small.
    QCOMPARE(f.even, 6 - f.odd);
    QTEST(f.big, "big");
    QCOMPARE(f.small, 6 - f.big);
    QTEST(ratioText(f.zones), "zones");
    QTEST(f.runs, "runs");
    QTEST(f.ac, "ac");
    QTEST(f.repeats, "repeats");
    QTEST(f.neighbours, "neighbours");
    QTEST(f.primes, "primes");
    QTEST(ratioText(f.residues), "residues");
    QTEST(f.tails, "tails");
}

void TestRedFilter::knownCounts_data()
{
    QTest::addColumn<QString>("settings"); // lines of a condition file
    QTest::addColumn<qint64>("count");

    QTest::newRow("nothing switched on: C(33,6)") << "" << qint64(1107568);
    // Of 1 to 33, 17 balls are odd and 16 even: 680 · 560 = 380800.
    QTest::newRow("奇偶比 3:3: C(17,3)·C(16,3)") << "奇偶比 = 3:3" << qint64(380800);
    QTest::newRow("区间比 2:2:2: C(11,2)³") << "区间比 = 2:2:2" << qint64(166375);
    // The big balls are 17 to 33, 17 of them.
    QTest::newRow("大小比 6:0: C(17,6)") << "大小比 = 6:0" << qint64(12376);
    QTest::newRow("胆码 of five reds: the 28 others") << "胆码 = 01 05 09 20 33" << qint64(28);
    QTest::newRow("杀号 of 27 reds: one left") << "杀号 = 01-20 22-27 33" << qint64(1);
    QTest::newRow("a pool of five: none") << "红球 = 01-05" << qint64(0);
    QTest::newRow("和值 21: only 01-06") << "和值 = 21" << qint64(1);
    QTest::newRow("和值 183: only 28-33") << "和值 = 183" << qint64(1);
    // The span is the highest ball less the lowest, so 5 leaves no gap; the lowest ball can be 01
    // to 28.
    QTest::newRow("跨度 5: six in a row, 28 places") << "跨度 = 5" << qint64(28);
    // Six balls make three runs only as three separate pairs. The 27 balls not drawn leave 28
    // gaps, counting both ends, and each pair takes a gap of its own.
    QTest::newRow("连号 3: three pairs, C(28,3)") << "连号 = 3" << qint64(3276);
    QTest::newRow("号码组 01-06 all six") << "号码组 = 01-06 : 6" << qint64(1);
    QTest::newRow("号码组 01-07 none: C(26,6)") << "号码组 = 01-07 : 0" << qint64(230230);
    // With one miss allowed, a combination needs only one of the two conditions. Those meeting
    // both are counted twice and taken off once: the odd big balls are 17, 19 up to 33, nine of
    // them, and C(9,6) = 84.
    QTest::newRow("容错 1: either of two conditions")
        << "大小比 = 6:0\n奇偶比 = 6:0\n容错 = 1" << qint64(12376 + 12376 - 84);
    QTest::newRow("容错 as large as the conditions: all")
        << "大小比 = 6:0\n奇偶比 = 6:0\n容错 = 2" << qint64(1107568);
}

void TestRedFilter::knownCounts()
{
    QFETCH(QString, settings);
    QFETCH(qint64, count);
    // The settings go through the condition file reader, so a row also fails when the reader
    // misreads a line.
    const FilterSetRead read = readFilterSet(settings.toStdString());
    QVERIFY2(read.ok, read.message.c_str());
    QCOMPARE(countOf(read.set), count);
    std::vector<RedMask> listed;
    QVERIFY(RedFilter(read.set, {}).list(listed));
    // The list is built by a separate call, so its length is checked against the same known
    // number.
    QCOMPARE(qint64(listed.size()), count);
}

// Every six-set has a place of its own among the figures the filter reads, and its figures there.
void TestRedFilter::sixSetFiguresByPlace()
{
    const uint8_t *figures = sixsets::packedFigures();
    // Marks the places already used. No place used twice, together with none left over at the end,
    // proves that six-sets and places match one to one.
    std::vector<bool> taken(std::size_t(sixsets::Count), false);
    const auto bit = [](int ball) {
        return RedMask(1) << (ball - 1);
    };
    int wrong = 0;
    for (int a = 1; a <= RedBallCount; ++a)
        for (int b = a + 1; b <= RedBallCount; ++b)
            for (int c = b + 1; c <= RedBallCount; ++c)
                for (int d = c + 1; d <= RedBallCount; ++d)
                    for (int e = d + 1; e <= RedBallCount; ++e)
                        for (int f = e + 1; f <= RedBallCount; ++f) {
                            // The first four balls choose a block and the last two a place within
                            // it. The bounds have to be checked before the place is used as an
                            // index below.
                            const int place =
                                sixsets::blockStart(a, b, c, d) + sixsets::pairIndex(e, f);
                            QVERIFY(place >= 0 && place < sixsets::Count);
                            QVERIFY(!taken[std::size_t(place)]);
                            taken[std::size_t(place)] = true;
                            const RedMask six = bit(a) | bit(b) | bit(c) | bit(d) | bit(e) | bit(f);
                            // Mismatches are added up over all six-sets, so the one comparison
                            // after the loops tells how many are wrong.
                            wrong +=
                                figures[place] != sixsets::packFigures(redsets::acValue(six),
                                                                       redsets::sameTailGroups(six),
                                                                       redsets::runCount(six));
                        }
    QCOMPARE(wrong, 0);
    QVERIFY(std::all_of(taken.begin(), taken.end(), [](bool t) { return t; }));
}

void TestRedFilter::matchesThePlainRule_data()
{
    QTest::addColumn<int>("tolerance");
    QTest::addColumn<int>("seed");
    QTest::addColumn<int>("maxBankers");
    // Sets with no bankers are counted by other loops than those with bankers: both are drawn.
    for (int maxBankers : {0, 2})
        for (int tolerance = 0; tolerance <= 2; ++tolerance)
            for (int seed = 1; seed <= 12; ++seed)
                QTest::addRow("胆码 0-%d, 容错 %d, seed %d", maxBankers, tolerance, seed)
                    << tolerance << seed << maxBankers;
}

// Random pools, bankers, kills and conditions, against a history of random draws: the count and
// the list are the combinations the plain rule lets through, one by one, listed in the order of
// their balls.
void TestRedFilter::matchesThePlainRule()
{
    QFETCH(int, tolerance);
    QFETCH(int, seed);
    QFETCH(int, maxBankers);
    // Gives each row a generator seed of its own: with bankers the seeds reach at most 12 · 7919 +
    // 2 = 95030, and without them they start at 7919 + 104729 = 112648.
    std::mt19937 random(uint32_t(seed * 7919 + tolerance + (maxBankers == 0 ? 104729 : 0)));
    std::vector<RedMask> history;
    // Forty draws are more than the hot and cold window (up to 20) and the omission range (up to
    // 15) that randomSet() picks.
    for (int d = 0; d < 40; ++d)
        history.push_back(randomReds(random, RedsPerDraw));
    const FilterSet set = randomSet(random, tolerance, maxBankers);
    const FilterReference reference = referenceAfter(history, int(history.size()), set);
    const std::vector<RedMask> expected = plainSurvivors(set, reference);
    const RedFilter filter(set, reference);
    QCOMPARE(filter.count(), int64_t(expected.size()));
    std::vector<RedMask> listed;
    QVERIFY(filter.list(listed));
    // The order has to be checked before the sort on the next line, which puts the list into mask
    // order to compare it with expected.
    QVERIFY(std::is_sorted(listed.begin(), listed.end(), ballsBefore));
    std::sort(listed.begin(), listed.end());
    QVERIFY(listed == expected);
}

void TestRedFilter::ranking()
{
    std::mt19937 random(5);
    RedRanking ranking;
    std::array<int, RedBallCount + 1> counts{};
    std::vector<RedMask> added;
    for (int step = 0; step < 500; ++step) {
        // Removes the latest draw about one time in three, and only when there is one, so that
        // counts fall as well as rise but never below zero.
        const bool remove = !added.empty() && random() % 3 == 0;
        const RedMask reds = remove ? added.back() : randomReds(random, RedsPerDraw);
        if (remove) {
            added.pop_back();
            ranking.remove(reds);
        } else {
            added.push_back(reds);
            ranking.add(reds);
        }
        for (int ball = 1; ball <= RedBallCount; ++ball)
            counts[std::size_t(ball)] += ((reds >> (ball - 1)) & 1u) ? (remove ? -1 : 1) : 0;
        std::vector<int> order(RedBallCount);
        std::iota(order.begin(), order.end(), 1);
        // A stable sort from ascending balls ranks the smaller ball as hotter among equal counts.
        // Cold balls are taken from the other end, so there the larger ball goes first: with all
        // counts equal, the hottest two are 01 02 and the coldest two 32 33.
        std::stable_sort(order.begin(), order.end(), [&counts](int a, int b) {
            return counts[std::size_t(a)] > counts[std::size_t(b)];
        });
        // 0 to 33, so that asking for no ball and for every ball are both covered.
        const int n = int(random() % 34);
        RedMask hot = 0;
        RedMask cold = 0;
        for (int i = 0; i < n; ++i) {
            hot |= RedMask(1) << (order[std::size_t(i)] - 1);
            cold |= RedMask(1) << (order[std::size_t(RedBallCount - 1 - i)] - 1);
        }
        QCOMPARE(ranking.hottest(n), hot);
        QCOMPARE(ranking.coldest(n), cold);
    }
}

// Each draw measured against what came before it, reckoned from scratch for every draw.
void TestRedFilter::historySharesMatchAPlainReckoning()
{
    std::mt19937 random(11);
    std::vector<RedMask> draws;
    // Draws 5, 42, 79 and so on are the mask 0, a draw without reds, to see how the shares deal
    // with gaps in the history.
    for (int d = 0; d < 300; ++d)
        draws.push_back(d % 37 == 5 ? 0 : randomReds(random, RedsPerDraw));
    for (int round = 0; round < 20; ++round) {
        FilterSet set = randomSet(random, round % 3);
        set.condition(ConditionKind::HotCold).on = true;
        set.condition(ConditionKind::Omission).on = round % 2 == 0;
        // The measured stretch, last excluded, shrinks from both ends: 0 to 300 in the first
        // round, 133 to 243 in the twentieth. The first round thus includes draw 0, which has
        // nothing before it.
        const int first = round * 7;
        const int last = int(draws.size()) - round * 3;
        const HistoryShares shares = historyShares(set, draws, first, last);
        HistoryShares expected;
        expected.groupsPassed.assign(set.groups.size(), 0);
        for (int d = first; d < last; ++d) {
            const RedMask drawn = draws[std::size_t(d)];
            // A draw without reds is not measured, but it keeps its place in the history: it still
            // fills a slot of the window and lengthens the omissions of later draws.
            if (drawn == 0)
                continue;
            ++expected.draws;
            FilterReference reference;
            reference.previous = d > 0 ? draws[std::size_t(d - 1)] : 0;
            const Condition &hotCold = set.condition(ConditionKind::HotCold);
            RedRanking window;
            // The window ends before draw d, so a draw never influences its own reference; near
            // the start it is simply shorter.
            for (int w = std::max(0, d - hotCold.draws); w < d; ++w)
                window.add(draws[std::size_t(w)]);
            reference.hotCold =
                hotCold.hot ? window.hottest(hotCold.top) : window.coldest(hotCold.top);
            for (int ball = 1; ball <= RedBallCount; ++ball) {
                int omission = 0;
                // Counts the draws since the ball last came up: 0 when it was in the previous
                // draw, d when it has not come up at all.
                for (int w = d - 1; w >= 0 && !((draws[std::size_t(w)] >> (ball - 1)) & 1u); --w)
                    ++omission;
                if (set.condition(ConditionKind::Omission).omission.contains(omission))
                    reference.omitted |= RedMask(1) << (ball - 1);
            }
            const DrawFigures figures = redFigures(drawn, reference.previous);
            for (int k = 0; k < FixedConditionCount; ++k) {
                const Condition &c = set.conditions[std::size_t(k)];
                // Adds 1 for a pass; a condition that is off stays at 0.
                expected.passed[std::size_t(k)] +=
                    c.on && conditionPasses(ConditionKind(k), c, figures, drawn, reference);
            }
            for (std::size_t g = 0; g < set.groups.size(); ++g)
                expected.groupsPassed[g] += groupPasses(set.groups[g], drawn);
            // Counted apart from the single conditions, because the tolerance lets a draw survive
            // although some of them fail.
            expected.survived += survives(set, drawn, reference);
        }
        QCOMPARE(shares.draws, expected.draws);
        for (int k = 0; k < FixedConditionCount; ++k)
            QCOMPARE(shares.passed[std::size_t(k)], expected.passed[std::size_t(k)]);
        QVERIFY(shares.groupsPassed == expected.groupsPassed);
        QCOMPARE(shares.survived, expected.survived);
    }
}

void TestRedFilter::cancelled()
{
    // The flag is up before the work starts, so both calls must give up. count() answers -1 then,
    // because 0 is a proper result, as for a pool of five.
    const std::atomic<bool> cancel{true};
    const RedFilter filter(FilterSet{}, {});
    QCOMPARE(filter.count(&cancel), int64_t(-1));
    std::vector<RedMask> listed;
    QVERIFY(!filter.list(listed, &cancel));
}

// Runs the tests without a GUI application, so no display is needed. The moc output is included
// after it because the Q_OBJECT class is defined in a source file rather than a header.
QTEST_GUILESS_MAIN(TestRedFilter)
#include "tst_redfilter.moc"
