// The bodies of the filter's kernels, included once by filterkernelspopcount.cpp and once by
// filterkernelsplain.cpp, each with its own FILTER_KERNEL_SPACE. No include guard: each includer
// builds its own copy.

#include "filterkernels.h"
#include "referencewalk.h"

namespace FILTER_KERNEL_SPACE {

using namespace redfilter;

namespace {

// How many checks each last ball failed, as bit planes of a binary number per ball: a plain OR
// with no tolerance, a saturating pair of planes with a tolerance of one, else seven planes.
template <int Tolerance> struct FailCount;

template <> struct FailCount<0>
{
    uint64_t any = 0;
    void add(uint64_t fails) { any |= fails; }
    uint64_t atMost(int) const { return ~any; }
};

template <> struct FailCount<1>
{
    uint64_t once = 0;
    uint64_t twice = 0;
    void add(uint64_t fails)
    {
        // twice has to be set before once: in the other order a ball's first failure would already
        // read as its second.
        twice |= once & fails;
        once |= fails;
    }
    uint64_t atMost(int) const { return ~twice; }
};

template <> struct FailCount<2>
{
    static constexpr int Planes = 7;
    std::array<uint64_t, Planes> planes{};
    void add(uint64_t fails)
    {
        // A ripple-carry add of one for each ball whose bit is set in fails; seven planes count up
        // to 127.
        for (uint64_t &plane : planes) {
            const uint64_t carry = plane & fails;
            plane ^= fails;
            fails = carry;
        }
    }
    uint64_t atMost(int tolerance) const
    {
        uint64_t above = 0;
        uint64_t equal = Everything;
        // Compares every ball's count with tolerance from the top bit down, equal holding the
        // balls that agree so far. With tolerance 2 (binary 10), a count of 3 agrees at bit 1 and
        // goes above at bit 0, while a count of 1 drops out of equal at bit 1 and stays allowed.
        for (int k = Planes - 1; k >= 0; --k) {
            if ((tolerance >> k) & 1) {
                equal &= planes[std::size_t(k)];
            } else {
                above |= equal & planes[std::size_t(k)];
                equal &= ~planes[std::size_t(k)];
            }
        }
        return ~above;
    }
};

int field(const State &s, const CountCheck &c)
{
    return int((s.counts[std::size_t(c.word)] >> c.shift) & 7u);
}

// The last balls among candidates that complete the five balls of s into a combination that
// survives: each check gives the mask of the last balls that fail it, from tables.
template <int Mode>
__attribute__((always_inline)) inline uint64_t survivors(const Tables &t, const State &s,
                                                         uint64_t candidates)
{
    FailCount<Mode> fails;
    if (t.sumOn)
        fails.add(t.sumFails[std::size_t(s.sum)]);
    if (t.spanOn)
        fails.add(t.spanFails[std::size_t(s.min)][std::size_t(s.max)]);
    for (int i = 0; i < t.countChecks; ++i) {
        const CountCheck &c = t.counts[std::size_t(i)];
        // The table is indexed by the count among the five balls; its entry already allows for
        // what each last ball would add.
        fails.add(c.fails[std::size_t(field(s, c))]);
    }
    for (int i = 0; i < t.splitChecks; ++i) {
        const SplitCheck &c = t.splits[std::size_t(i)];
        fails.add(c.fails[std::size_t(field(s, c.first) * 7 + field(s, c.second))]);
    }
    if (t.runsOn) {
        // A last ball next to a lone ball starts a run, next to one existing run lengthens it, and
        // between two runs joins them. runFails is read one place up, leaving room for one run
        // fewer. For 03 04 06 07 20, with two runs, ball 21 makes three (entry 4), 08 keeps two
        // (entry 3) and 05 leaves one (entry 2).
        const uint64_t m = s.mask;
        const uint64_t beside = (m << 1) | (m >> 1);
        const uint64_t lengthensLeft = (m << 1) & (m << 2);
        const uint64_t lengthensRight = (m >> 1) & (m >> 2);
        const uint64_t more = beside & ~(lengthensLeft | lengthensRight);
        const uint64_t fewer = lengthensLeft & lengthensRight;
        const auto r = std::size_t(s.runs);
        fails.add((t.runFails[r + 1] & ~(more | fewer)) | (t.runFails[r + 2] & more) |
                  (t.runFails[r] & fewer));
    }
    if (t.tailsOn) {
        const auto g = std::size_t(s.tailGroups);
        // A last ball in tailOnce pairs up with a ball of the same last digit and makes one more
        // group; elsewhere the number stays.
        fails.add((t.tailFails[g] & ~s.tailOnce) | (t.tailFails[g + 1] & s.tailOnce));
    }
    if (t.acOn) {
        uint64_t acFails = 0;
        for (uint64_t rest = candidates; rest != 0; rest &= rest - 1) {
            const int ball = __builtin_ctzll(rest);
            // The differences within the prefix, then the new ball's distances to the balls below
            // it and to those above it.
            const uint64_t differences =
                s.differences | (s.reversed >> (Reverse - ball)) | (s.mask >> ball);
            // acAllowed is indexed by the number of distinct differences, which for six reds is
            // the AC value plus 5.
            acFails |= uint64_t(~t.acAllowed >> __builtin_popcountll(differences) & 1u) << ball;
        }
        fails.add(acFails);
    }
    // The complement in atMost also sets bits of balls that are no candidates; the AND drops them.
    return fails.atMost(t.tolerance) & candidates;
}

// Calls sink(prefix, survivors) for every prefix of five balls; false when cancelled.
template <int Mode, typename Sink>
bool enumerate(const Tables &t, Sink &sink, const std::atomic<bool> *cancel)
{
    if (!t.possible)
        return true;
    if (t.prefixFree == 0) {
        sink(t.start.mask, survivors<Mode>(t, t.start, t.free));
        return true;
    }
    // The last ball of the prefix, after the others of s, chosen from index from on.
    const auto lastOfPrefix = [&t, &sink](const State &s, int from) {
        // Stops one short of the last free ball, since a last ball must follow. Taking that one
        // from freeAbove keeps the free balls ascending, so each combination comes up once.
        for (int i = from; i < t.freeCount - 1; ++i) {
            const int ball = t.freeBalls[std::size_t(i)];
            State prefix = s;
            t.addBall(prefix, ball);
            sink(prefix.mask, survivors<Mode>(t, prefix, t.freeAbove[std::size_t(ball)]));
        }
    };
    const int outer = t.prefixFree - 1;
    if (outer == 0) {
        lastOfPrefix(t.start, 0);
        return true;
    }
    std::array<State, RedsPerDraw> states;
    std::array<int, RedsPerDraw> index{};
    states[0] = t.start;
    int depth = 0;
    // An odometer over the free balls of the prefix except its last. With 33 free balls and five
    // in the prefix, the first index stops at 27, leaving 28 to 32 for the other five.
    while (depth >= 0) {
        // Room for the rest of the prefix and a last ball after it.
        if (index[std::size_t(depth)] > t.freeCount - 1 - (t.prefixFree - depth)) {
            if (--depth >= 0)
                ++index[std::size_t(depth)];
            continue;
        }
        // Looked at once per first ball; by then the sink may have taken part of the result.
        if (depth == 0 && cancel && cancel->load(std::memory_order_relaxed))
            return false;
        State &next = states[std::size_t(depth + 1)];
        // The copy keeps the state of this depth intact, so stepping back needs no undoing.
        next = states[std::size_t(depth)];
        t.addBall(next, t.freeBalls[std::size_t(index[std::size_t(depth)])]);
        if (depth + 1 == outer) {
            lastOfPrefix(next, index[std::size_t(depth)] + 1);
            ++index[std::size_t(depth)];
        } else {
            index[std::size_t(depth + 1)] = index[std::size_t(depth)] + 1;
            ++depth;
        }
    }
    return true;
}

template <typename Sink> bool run(const Tables &t, Sink &sink, const std::atomic<bool> *cancel)
{
    if (t.tolerance == 0)
        return enumerate<0>(t, sink, cancel);
    if (t.tolerance == 1)
        return enumerate<1>(t, sink, cancel);
    return enumerate<2>(t, sink, cancel);
}

} // namespace

int64_t count(const Tables &tables, const std::atomic<bool> *cancel)
{
    int64_t total = 0;
    auto sink = [&total](uint64_t, uint64_t survivors) {
        total += __builtin_popcountll(survivors);
    };
    // -1 tells a cancelled count from a true 0.
    return run(tables, sink, cancel) ? total : -1;
}

bool list(const Tables &tables, std::vector<RedMask> &reds, const std::atomic<bool> *cancel)
{
    reds.clear();
    auto sink = [&reds](uint64_t prefix, uint64_t survivors) {
        // Kernel masks hold ball b at bit b, a RedMask at bit b - 1, hence the final shift.
        for (; survivors != 0; survivors &= survivors - 1)
            reds.push_back((prefix | (survivors & -survivors)) >> 1);
    };
    return run(tables, sink, cancel);
}

HistoryShares historyShares(const FilterSet &set, const std::vector<RedMask> &draws, int first,
                            int last, const std::atomic<bool> *cancel)
{
    HistoryShares shares;
    shares.groupsPassed.assign(set.groups.size(), 0);
    first = std::max(first, 0);
    last = std::min(last, int(draws.size()));
    std::array<ConditionKind, FixedConditionCount> on{};
    int onCount = 0;
    for (int k = 0; k < FixedConditionCount; ++k)
        if (set.conditions[std::size_t(k)].on)
            on[std::size_t(onCount++)] = ConditionKind(k);
    ReferenceWalk walk(draws, set);
    walk.skipTo(first);
    for (int d = first; d < last; ++d) {
        // Checked at indexes divisible by 65536; the shares then cover only the draws before d.
        if ((d & 0xFFFF) == 0 && cancel && cancel->load(std::memory_order_relaxed))
            return shares;
        const RedMask reds = draws[std::size_t(d)];
        if (reds != 0) {
            const FilterReference reference = walk.reference();
            const DrawFigures figures = redFigures(reds, reference.previous);
            int failed = 0;
            for (int i = 0; i < onCount; ++i) {
                const ConditionKind kind = on[std::size_t(i)];
                const bool passes =
                    conditionPasses(kind, set.condition(kind), figures, reds, reference);
                shares.passed[std::size_t(kind)] += passes;
                failed += !passes;
            }
            for (std::size_t g = 0; g < set.groups.size(); ++g) {
                const bool passes = groupPasses(set.groups[g], reds);
                shares.groupsPassed[g] += passes;
                failed += !passes;
            }
            ++shares.draws;
            shares.survived += failed <= set.tolerance && inPool(set, reds);
        }
        // Invalid draws are passed too, which keeps the walk in step with d. Passing comes after
        // the reference is read, so a draw is not measured against itself.
        walk.pass();
    }
    return shares;
}

} // namespace FILTER_KERNEL_SPACE
