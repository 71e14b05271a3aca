/*
 * Turns a filter set and its reference into tables of failure masks, so that a condition can be
 * tested for many last balls at once. The constructor does this once: it marks sets that can give
 * nothing, compiles the switched-on conditions into masks looked up by a figure of the first five
 * balls, and without bankers derives masks over pairs of last balls from them. The pair tables
 * read the single-ball tables and the free balls, so those must be filled first. count and list
 * then hand the finished tables to one of two kernels.
 */
#include "redfilter.h"

#include "filterkernels.h"
#include "sixsetfigures.h"

#include <algorithm>

namespace {

// Set bits mean failure; callers narrow the all-or-nothing mask with & to the balls it concerns.
uint64_t failureMask(bool fails)
{
    return fails ? redfilter::Everything : 0;
}

} // namespace

namespace {

using namespace redfilter;

// Fields of the counts, handed out in order.
struct FieldPlace
{
    int next = 0;
    // Each call uses up one field, and a field lies wholly in one word.
    CountCheck take()
    {
        CountCheck c;
        c.word = next / FieldsPerWord;
        c.shift = (next % FieldsPerWord) * FieldBits;
        ++next;
        return c;
    }
};

// Gives each ball of the set a one in the check's field, so adding up the words of the chosen
// balls counts all fields at once.
void countBalls(Tables &t, const CountCheck &c, RedMask balls)
{
    for (int ball = 1; ball <= RedBallCount; ++ball)
        if ((balls >> (ball - 1)) & 1u)
            t.ballCounts[std::size_t(ball)][std::size_t(c.word)] += uint64_t(1) << c.shift;
}

// A count condition: passes(count) of all six.
template <typename Passes> void addCount(Tables &t, FieldPlace &place, RedMask balls, Passes passes)
{
    CountCheck c = place.take();
    countBalls(t, c, balls);
    const uint64_t in = kernelBits(balls);
    // The index is the count among the first five balls: a last ball inside the set raises it by
    // one, one outside leaves it. With a range of 2 to 3, fails[3] holds the balls inside (they
    // make 4) and fails[1] those outside (they stay at 1).
    for (int count = 0; count < RedsPerDraw; ++count)
        c.fails[std::size_t(count)] =
            (failureMask(!passes(count)) & ~in) | (failureMask(!passes(count + 1)) & in);
    t.counts[std::size_t(t.countChecks++)] = c;
}

// Only two of the three parts are counted, as the third is what remains of six. With a = 2 and b =
// 1 after five balls, entry 2 * 7 + 1 = 15, a last ball from the third part makes 2:1:3.
void addSplit(Tables &t, FieldPlace &place, const std::array<uint64_t, 3> &parts, uint64_t ratios)
{
    SplitCheck c;
    c.first = place.take();
    c.second = place.take();
    countBalls(t, c.first, parts[0]);
    countBalls(t, c.second, parts[1]);
    const auto passes = [ratios](int a, int b) {
        return ((ratios >> ratioIndex(a, b)) & 1u) != 0;
    };
    for (int a = 0; a < RedsPerDraw; ++a)
        for (int b = 0; a + b < RedsPerDraw; ++b)
            c.fails[std::size_t(a * 7 + b)] =
                (failureMask(!passes(a + 1, b)) & kernelBits(parts[0])) |
                (failureMask(!passes(a, b + 1)) & kernelBits(parts[1])) |
                (failureMask(!passes(a, b)) & kernelBits(parts[2]));
    t.splits[std::size_t(t.splitChecks++)] = c;
}

void compileConditions(Tables &t, const FilterSet &set, const FilterReference &reference)
{
    using namespace redsets;
    FieldPlace place;
    const auto on = [&set](ConditionKind kind) -> const Condition * {
        const Condition &c = set.condition(kind);
        return c.on ? &c : nullptr;
    };
    const auto range = [](const Condition *c) {
        return [c](int count) {
            return c->range.contains(count);
        };
    };
    const auto ratio = [](const Condition *c) {
        return [c](int count) {
            return ((c->ratios >> ratioIndex(count)) & 1u) != 0;
        };
    };
    if (const Condition *c = on(ConditionKind::Sum)) {
        t.sumOn = true;
        // The index is the sum of the balls before the last. For a range of 100 to 110, entry 80
        // gets balls 1 to 19 and 31 to 33.
        for (int sum = 0; sum < int(t.sumFails.size()); ++sum)
            for (int ball = 1; ball <= RedBallCount; ++ball)
                t.sumFails[std::size_t(sum)] |=
                    failureMask(!c->range.contains(sum + ball)) & (uint64_t(1) << ball);
    }
    if (const Condition *c = on(ConditionKind::Span)) {
        t.spanOn = true;
        for (int min = 1; min <= RedBallCount; ++min)
            for (int max = min; max <= RedBallCount; ++max)
                for (int ball = 1; ball <= RedBallCount; ++ball)
                    t.spanFails[std::size_t(min)][std::size_t(max)] |=
                        failureMask(!c->range.contains(std::max(max, ball) - std::min(min, ball))) &
                        (uint64_t(1) << ball);
    }
    if (const Condition *c = on(ConditionKind::OddEven))
        addCount(t, place, OddBalls, ratio(c));
    if (const Condition *c = on(ConditionKind::BigSmall))
        addCount(t, place, BigBalls, ratio(c));
    if (const Condition *c = on(ConditionKind::Zones))
        addSplit(t, place, ZoneBalls, c->ratios);
    if (const Condition *c = on(ConditionKind::Runs)) {
        t.runsOn = true;
        t.runs = c->range;
        // Stored one place up, so that the entry for -1 has index 0.
        for (int runs = -1; runs <= RedsPerDraw + 1; ++runs)
            t.runFails[std::size_t(runs + 1)] = failureMask(!c->range.contains(runs));
    }
    if (const Condition *c = on(ConditionKind::Ac)) {
        t.acOn = true;
        t.ac = c->range;
        // Bit ac + 5 stands for ac: a range of 4 to 6 sets bits 9 to 11.
        for (int ac = c->range.min; ac <= c->range.max; ++ac)
            t.acAllowed |= uint64_t(1) << (ac + RedsPerDraw - 1);
    }
    if (const Condition *c = on(ConditionKind::Repeats))
        addCount(t, place, reference.previous, range(c));
    if (const Condition *c = on(ConditionKind::Neighbours))
        addCount(t, place, neighbourBalls(reference.previous), range(c));
    if (const Condition *c = on(ConditionKind::PrimeComposite))
        addCount(t, place, PrimeBalls, ratio(c));
    if (const Condition *c = on(ConditionKind::Residues))
        addSplit(t, place, ResidueBalls, c->ratios);
    if (const Condition *c = on(ConditionKind::Tails)) {
        t.tailsOn = true;
        t.tailGroupRange = c->range;
        for (int groups = 0; groups <= RedsPerDraw + 1; ++groups)
            t.tailFails[std::size_t(groups)] = failureMask(!c->range.contains(groups));
    }
    if (const Condition *c = on(ConditionKind::HotCold))
        addCount(t, place, reference.hotCold, range(c));
    if (const Condition *c = on(ConditionKind::Omission))
        addCount(t, place, reference.omitted, range(c));
    // The constructor has already turned away sets with more than MaxBallGroups groups.
    for (const Condition &group : set.groups)
        addCount(t, place, group.balls, range(&group));
    t.words = (place.next + FieldsPerWord - 1) / FieldsPerWord;
}

int countedIn(const Tables &t, const CountCheck &c, int ball)
{
    return int((t.ballCounts[std::size_t(ball)][std::size_t(c.word)] >> c.shift) & 7u);
}

// Sets the bits of a row of pairs: those of e and each f of row (bit f: ball f).
void placeRow(PairMask &pairs, int e, uint64_t row)
{
    const int length = RedBallCount - e;
    // Moves ball e + 1 to bit 0 and drops everything past ball 33, so the row may hold bits for e,
    // for lower balls or for no ball at all.
    const uint64_t bits = (row >> (e + 1)) & ((uint64_t(1) << length) - 1);
    const int first = sixsets::pairsAfter(e);
    pairs[std::size_t(first / 64)] |= bits << (first % 64);
    // A row has at most 32 bits, so it touches at most two words. One of 20 bits starting at bit
    // 50 leaves 14 in the first and 6 for the next. A row starting at bit 0 never gets here, which
    // avoids a shift by 64.
    if (first % 64 + length > 64)
        pairs[std::size_t(first / 64 + 1)] |= bits >> (64 - first % 64);
}

// The pair tables of the checks compiled above, for sets with no bankers: the failing pairs after
// four balls of each figure, from the last balls f that fail after the four and e.
void compilePairs(Tables &t)
{
    // Runs, ac and tails get no pair table here.
    t.byPairs = true;
    const auto addTables = [&t](PairCheck check, int figures, auto failingLast) {
        // An index rather than a pointer, because a later resize may move the tables. check is a
        // copy, so the caller's can be reused for the next condition.
        check.table = int(t.pairTables.size());
        t.pairTables.resize(t.pairTables.size() + std::size_t(figures));
        for (int figure = 0; figure < figures; ++figure)
            for (int e = 1; e < RedBallCount; ++e)
                placeRow(t.pairTables[std::size_t(check.table + figure)], e,
                         failingLast(figure, e));
        t.pairChecks.push_back(check);
    };
    constexpr int Before = RedsPerDraw - 2; // the balls before the pairs
    PairCheck check;
    if (t.sumOn) {
        check.figure = PairCheck::Sum;
        // Leaves out the top 33 sums, so that sum + e stays inside sumFails.
        addTables(check, int(t.sumFails.size()) - RedBallCount,
                  [&t](int sum, int e) { return t.sumFails[std::size_t(sum + e)]; });
    }
    if (t.spanOn) {
        // The smallest of the four is the smallest of all six, e the largest of five.
        check.figure = PairCheck::Smallest;
        addTables(check, RedBallCount + 1, [&t](int smallest, int e) {
            return t.spanFails[std::size_t(smallest)][std::size_t(e)];
        });
    }
    for (int i = 0; i < t.countChecks; ++i) {
        const CountCheck &c = t.counts[std::size_t(i)];
        check.figure = PairCheck::Count;
        check.first = c;
        addTables(check, Before + 1, [&t, &c](int figure, int e) {
            return c.fails[std::size_t(figure + countedIn(t, c, e))];
        });
    }
    for (int i = 0; i < t.splitChecks; ++i) {
        const SplitCheck &c = t.splits[std::size_t(i)];
        check.figure = PairCheck::Split;
        check.first = c.first;
        check.second = c.second;
        // The figure is first * 7 + second, as in addSplit, but for four balls. The range includes
        // impossible figures such as 4 and 4; the test below keeps those from reading entries
        // addSplit did not fill.
        addTables(check, Before * 7 + Before + 1, [&t, &c](int figure, int e) {
            const int first = figure / 7 + countedIn(t, c.first, e);
            const int second = figure % 7 + countedIn(t, c.second, e);
            return first + second < RedsPerDraw ? c.fails[std::size_t(first * 7 + second)] : 0;
        });
    }
    for (int e = 1; e < RedBallCount; ++e)
        if ((t.free >> e) & 1u)
            placeRow(t.freePairs, e, t.free);
}

} // namespace

RedFilter::RedFilter(const FilterSet &set, const FilterReference &reference)
    : m_tables(std::make_unique<redfilter::Tables>())
{
    Tables &t = *m_tables;
    t.tolerance = set.tolerance;
    for (int tail = 0; tail < 10; ++tail)
        t.tails[std::size_t(tail)] = kernelBits(redsets::TailBalls[std::size_t(tail)]);
    const RedMask candidates = set.candidates() & redsets::AllReds;
    const RedMask bankers = set.bankers & redsets::AllReds;
    const int bankerCount = redsets::popCount(bankers);
    // A banker that is also killed, six or more bankers, or fewer than six candidates leave no
    // combination to enumerate.
    t.possible = (bankers & set.kills) == 0 && bankerCount < RedsPerDraw &&
                 redsets::popCount(candidates) >= RedsPerDraw &&
                 set.groups.size() <= std::size_t(MaxBallGroups);
    if (!t.possible)
        return;
    // With as many failures allowed as there are conditions, none can throw a combination out.
    if (set.tolerance < set.switchedOnCount())
        compileConditions(t, set, reference);
    // From here ball b is bit b, while a RedMask has it at bit b - 1.
    t.free = kernelBits(candidates & ~bankers);
    for (int ball = 1; ball <= RedBallCount; ++ball)
        if ((t.free >> ball) & 1u)
            t.freeBalls[std::size_t(t.freeCount++)] = ball;
    // The free balls higher than ball, for picking in ascending order: for ball 3, bits 0 to 3 are
    // cleared.
    for (int ball = 0; ball <= RedBallCount; ++ball)
        t.freeAbove[std::size_t(ball)] = t.free & ~((uint64_t(2) << ball) - 1);
    // The free balls chosen before the last one: 3 with two bankers, 0 with five.
    t.prefixFree = RedsPerDraw - 1 - bankerCount;
    if (bankerCount == 0)
        compilePairs(t);
    // Done after compileConditions, which fills the counts each ball brings.
    for (int ball = 1; ball <= RedBallCount; ++ball)
        if ((bankers >> (ball - 1)) & 1u)
            t.addBall(t.start, ball);
}

// Defined here because the header only declares Tables, and unique_ptr needs the full type to
// delete it.
RedFilter::~RedFilter() = default;

int64_t RedFilter::count(const std::atomic<bool> *cancel) const
{
    // The choice is made at run time, and both kernels read the same tables.
    return processorCountsBits() ? popcountkernels::count(*m_tables, cancel)
                                 : plainkernels::count(*m_tables, cancel);
}

bool RedFilter::list(std::vector<RedMask> &reds, const std::atomic<bool> *cancel) const
{
    return processorCountsBits() ? popcountkernels::list(*m_tables, reds, cancel)
                                 : plainkernels::list(*m_tables, reds, cancel);
}
