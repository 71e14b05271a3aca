// The bodies of the filter's kernels, included once by filterkernelspopcount.cpp and once by
// filterkernelsplain.cpp, each with its own FILTER_KERNEL_SPACE. No include guard: each includer
// builds its own copy.

#include "filterkernels.h"
#include "referencewalk.h"
#include "sixsetfigures.h"

#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
    // The argument is ignored: with no tolerance, one failure already rules a ball out.
    uint64_t atMost(int) const { return ~any; }
};

template <> struct FailCount<1>
{
    uint64_t once = 0;
    uint64_t twice = 0;
    void add(uint64_t fails)
    {
        // twice has to be updated before once. The other way round, a first failure would already
        // be found in once and count as a second.
        twice |= once & fails;
        once |= fails;
    }
    uint64_t atMost(int) const { return ~twice; }
};

template <> struct FailCount<2>
{
    // Seven planes count to 127. A carry out of the top plane is dropped, so a ball that failed
    // 128 checks would read as having failed none.
    static constexpr int Planes = 7;
    std::array<uint64_t, Planes> planes{};
    void add(uint64_t fails)
    {
        for (uint64_t &plane : planes) {
            // A ripple-carry add of one to each ball set in fails: the carry goes on to the next
            // plane for balls whose bit was already set.
            const uint64_t carry = plane & fails;
            plane ^= fails;
            fails = carry;
        }
    }
    uint64_t atMost(int tolerance) const
    {
        // Compares every ball's count with the tolerance from the top bit down. equal keeps the
        // balls that agree so far; one with a set bit where the tolerance has 0 moves to above.
        // With tolerance 2 (binary 10) and count 3 (binary 11), the ball stays equal at bit 1 and
        // goes above at bit 0.
        uint64_t above = 0;
        uint64_t equal = Everything;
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

// The counts are packed three bits each into the state's words, enough for 0..6 reds, so word and
// shift find the one a check looks at.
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
        fails.add(c.fails[std::size_t(field(s, c))]);
    }
    for (int i = 0; i < t.splitChecks; ++i) {
        const SplitCheck &c = t.splits[std::size_t(i)];
        // Two counts of 0..6 make one table index in base 7: 2 and 1 give 2 * 7 + 1 = 15.
        fails.add(c.fails[std::size_t(field(s, c.first) * 7 + field(s, c.second))]);
    }
    if (t.runsOn) {
        const uint64_t m = s.mask;
        // Masks here hold ball b at bit b, not b - 1. A last ball next to a lone ball starts a new
        // run, next to a run of two or more it only lengthens it, and between two such runs it
        // joins them into one.
        const uint64_t beside = (m << 1) | (m >> 1);
        const uint64_t lengthensLeft = (m << 1) & (m << 2);
        const uint64_t lengthensRight = (m >> 1) & (m >> 2);
        const uint64_t more = beside & ~(lengthensLeft | lengthensRight);
        const uint64_t fewer = lengthensLeft & lengthensRight;
        const auto r = std::size_t(s.runs);
        // runFails is indexed by the run count plus one, so that one run fewer never gives a
        // negative index. With 5, 6, 8, 9, 20 there are r = 2 runs: 7 leaves one and reads
        // runFails[2], 21 makes three and reads runFails[4], and 15 changes nothing and reads
        // runFails[3].
        fails.add((t.runFails[r + 1] & ~(more | fewer)) | (t.runFails[r + 2] & more) |
                  (t.runFails[r] & fewer));
    }
    if (t.tailsOn) {
        const auto g = std::size_t(s.tailGroups);
        // A last ball in tailOnce turns a last digit into a new group and is judged by g + 1
        // groups; the others leave the count at g.
        fails.add((t.tailFails[g] & ~s.tailOnce) | (t.tailFails[g + 1] & s.tailOnce));
    }
    if (t.acOn) {
        uint64_t acFails = 0;
        // No table serves here, as the new differences depend on all five balls, so each candidate
        // is worked out alone. Its distances to the lower balls come from the reversed mask and to
        // the higher ones from the plain mask; acAllowed is then looked up by the number of
        // distinct differences.
        for (uint64_t rest = candidates; rest != 0; rest &= rest - 1) {
            const int ball = __builtin_ctzll(rest);
            const uint64_t differences =
                s.differences | (s.reversed >> (Reverse - ball)) | (s.mask >> ball);
            acFails |= uint64_t(~t.acAllowed >> __builtin_popcountll(differences) & 1u) << ball;
        }
        fails.add(acFails);
    }
    return fails.atMost(t.tolerance) & candidates;
}

// Calls sink.lastBalls(prefix, survivors) for every prefix of five balls; false when cancelled.
template <int Mode, typename Sink>
bool enumerate(const Tables &t, Sink &sink, const std::atomic<bool> *cancel)
{
    if (!t.possible)
        return true;
    // The bankers already fill the prefix, so a single call tries every free ball as the last one.
    if (t.prefixFree == 0) {
        sink.lastBalls(t.start.mask, survivors<Mode>(t, t.start, t.free));
        return true;
    }
    // The last ball of the prefix, after the others of s, chosen from index from on.
    const auto lastOfPrefix = [&t, &sink](const State &s, int from) {
        // Stops one short of the last free ball, since each prefix needs a ball after it.
        for (int i = from; i < t.freeCount - 1; ++i) {
            const int ball = t.freeBalls[std::size_t(i)];
            State prefix = s;
            t.addBall(prefix, ball);
            sink.lastBalls(prefix.mask, survivors<Mode>(t, prefix, t.freeAbove[std::size_t(ball)]));
        }
    };
    const int outer = t.prefixFree - 1;
    if (outer == 0) {
        lastOfPrefix(t.start, 0);
        return true;
    }
    // A depth-first walk with an explicit stack: states[depth] holds the balls chosen above that
    // depth. Each level works on its own copy, so going back needs no ball taken out again.
    std::array<State, RedsPerDraw> states;
    std::array<int, RedsPerDraw> index{};
    states[0] = t.start;
    int depth = 0;
    while (depth >= 0) {
        // Room for the rest of the prefix and a last ball after it.
        if (index[std::size_t(depth)] > t.freeCount - 1 - (t.prefixFree - depth)) {
            if (--depth >= 0)
                ++index[std::size_t(depth)];
            continue;
        }
        // The flag is read once per first ball only, which keeps it out of the inner loops.
        if (depth == 0 && cancel && cancel->load(std::memory_order_relaxed))
            return false;
        State &next = states[std::size_t(depth + 1)];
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

// The figures of sixteen six-sets whose packed field lies outside a range.
struct PackedCheck
{
    int shift = 0;
    int bits = 0;
    int low = 0;
    int width = 0;
};

// Bit j: the j-th of sixteen packed figures lies outside the check's range.
__attribute__((always_inline)) inline uint64_t outside(const uint8_t *figures, const PackedCheck &c)
{
#if defined(__SSE2__)
    const __m128i all = _mm_loadu_si128(reinterpret_cast<const __m128i *>(figures));
    // There is no shift of single bytes, so 16-bit lanes are shifted and bits of the upper byte
    // slide into the lower one. The mask with c.bits removes them.
    const __m128i field = c.shift == 0 ? all : _mm_srli_epi16(all, c.shift);
    const __m128i above =
        _mm_sub_epi8(_mm_and_si128(field, _mm_set1_epi8(char(c.bits))), _mm_set1_epi8(char(c.low)));
    // One unsigned comparison tests both ends, because a figure below low wraps round. For the
    // range 3..6, low and width are both 3: a figure of 2 becomes 255 and is outside, 6 becomes 3
    // and is inside.
    const __m128i inside = _mm_cmpeq_epi8(_mm_min_epu8(above, _mm_set1_epi8(char(c.width))), above);
    return uint64_t(~_mm_movemask_epi8(inside) & 0xFFFF);
#else
    uint64_t fails = 0;
    for (int j = 0; j < 16; ++j)
        fails |= uint64_t(uint8_t(((figures[j] >> c.shift) & c.bits) - c.low) > c.width) << j;
    return fails;
#endif
}

// The same as enumerate, for a set with no bankers: the first four balls are enumerated, and all
// pairs of last balls after them are checked at once, 64 a word. Calls sink.pairs(four,
// survivors, d) for the four balls of each block, d the last of them, where the sink lists.
template <int Mode, typename Sink>
bool enumeratePairs(const Tables &t, Sink &sink, const std::atomic<bool> *cancel)
{
    // The fixed four balls choose one row from each pair table, and the rows are combined word by
    // word. Figures that cannot be split between the four and the pair (AC, tails, runs) come from
    // the packed table of all six-sets instead.
    const int n = t.freeCount;
    std::array<PackedCheck, 3> packed{};
    int packedCount = 0;
    const auto pack = [&](bool on, int shift, int bits, const CountRange &range) {
        if (on)
            packed[std::size_t(packedCount++)] = {shift, bits, range.min, range.max - range.min};
    };
    pack(t.acOn, 0, 0x0F, t.ac);
    pack(t.tailsOn, sixsets::TailsShift, 0x03, t.tailGroupRange);
    pack(t.runsOn, sixsets::RunsShift, 0x03, t.runs);
    const uint8_t *figures = packedCount > 0 ? sixsets::packedFigures() : nullptr;
    constexpr int MaxPairChecks = MaxCounts + 4;
    std::array<const uint64_t *, MaxPairChecks> tables{};
    const auto pairsAfter = [&](const State &s, int d, int block) {
        int checks = 0;
        for (const PairCheck &c : t.pairChecks) {
            int figure = 0;
            switch (c.figure) {
            case PairCheck::Sum:
                figure = s.sum;
                break;
            case PairCheck::Smallest:
                figure = s.min;
                break;
            case PairCheck::Count:
                figure = field(s, c.first);
                break;
            case PairCheck::Split:
                figure = field(s, c.first) * 7 + field(s, c.second);
                break;
            }
            tables[std::size_t(checks++)] = t.pairTables[std::size_t(c.table + figure)].data();
        }
        // Pairs are numbered from the highest e down, so a pair has the same number whatever d is,
        // and the pairs after d are simply the first ones. For d = 4 there are 29 * 28 / 2 = 406
        // pairs in 7 words.
        const int pairs = sixsets::pairsAfter(d);
        const int words = (pairs + 63) / 64;
        int64_t total = 0;
        PairMask kept;
        for (int w = 0; w < words; ++w) {
            FailCount<Mode> fails;
            for (int k = 0; k < checks; ++k)
                fails.add(tables[std::size_t(k)][w]);
            if (figures) {
                // Rounded up to whole chunks of sixteen, so the last chunk can reach past the
                // block's own pairs; inBlock drops those bits below.
                const int chunks = std::min(4, (pairs - w * 64 + 15) / 16);
                const uint8_t *at = figures + block + w * 64;
                for (int p = 0; p < packedCount; ++p) {
                    uint64_t word = 0;
                    for (int chunk = 0; chunk < chunks; ++chunk)
                        word |= outside(at + chunk * 16, packed[std::size_t(p)]) << (chunk * 16);
                    fails.add(word);
                }
            }
            const int rest = pairs - w * 64;
            // A full word is handled apart because shifting a 64-bit value by 64 is undefined.
            const uint64_t inBlock = rest >= 64 ? Everything : (uint64_t(1) << rest) - 1;
            // The tables cover pairs of all balls, so freePairs has to take out those with a ball
            // that is not free.
            const uint64_t survivors =
                fails.atMost(t.tolerance) & t.freePairs[std::size_t(w)] & inBlock;
            total += __builtin_popcountll(survivors);
            if (Sink::Lists)
                kept[std::size_t(w)] = survivors;
        }
        if (Sink::Lists)
            sink.pairs(s.mask, kept, d);
        return total;
    };
    int64_t total = 0;
    std::array<State, 4> states;
    // Each loop leaves enough free balls for the rest of the six: five after a, down to two after
    // d.
    for (int a = 0; a < n - 5; ++a) {
        if (cancel && cancel->load(std::memory_order_relaxed))
            return false;
        const int ballA = t.freeBalls[std::size_t(a)];
        states[0] = t.start;
        t.addCounted(states[0], ballA);
        for (int b = a + 1; b < n - 4; ++b) {
            const int ballB = t.freeBalls[std::size_t(b)];
            states[1] = states[0];
            t.addCounted(states[1], ballB);
            for (int c = b + 1; c < n - 3; ++c) {
                const int ballC = t.freeBalls[std::size_t(c)];
                states[2] = states[1];
                t.addCounted(states[2], ballC);
                for (int d = c + 1; d < n - 2; ++d) {
                    const int ballD = t.freeBalls[std::size_t(d)];
                    states[3] = states[2];
                    t.addCounted(states[3], ballD);
                    total += pairsAfter(states[3], ballD,
                                        sixsets::blockStart(ballA, ballB, ballC, ballD));
                }
            }
        }
    }
    sink.total += total;
    return true;
}

template <typename Sink> bool run(const Tables &t, Sink &sink, const std::atomic<bool> *cancel)
{
    // enumeratePairs does not test possible itself, so an impossible set goes to enumerate, which
    // returns at once with nothing found.
    if (t.byPairs && t.possible) {
        if (t.tolerance == 0)
            return enumeratePairs<0>(t, sink, cancel);
        if (t.tolerance == 1)
            return enumeratePairs<1>(t, sink, cancel);
        return enumeratePairs<2>(t, sink, cancel);
    }
    if (t.tolerance == 0)
        return enumerate<0>(t, sink, cancel);
    if (t.tolerance == 1)
        return enumerate<1>(t, sink, cancel);
    return enumerate<2>(t, sink, cancel);
}

struct CountSink
{
    static constexpr bool Lists = false;
    int64_t total = 0;
    void lastBalls(uint64_t, uint64_t survivors) { total += __builtin_popcountll(survivors); }
    void pairs(uint64_t, const PairMask &, int) {}
};

struct ListSink
{
    static constexpr bool Lists = true;
    std::vector<RedMask> &reds;
    int64_t total = 0;
    void lastBalls(uint64_t prefix, uint64_t survivors)
    {
        // Takes the survivors from the lowest bit up, and shifts each finished set down by one,
        // from ball b at bit b to bit b - 1 as RedMask has it.
        for (; survivors != 0; survivors &= survivors - 1)
            reds.push_back((prefix | (survivors & -survivors)) >> 1);
    }
    // The pairs go by e from the top; the list goes in the order of the balls.
    void pairs(uint64_t four, const PairMask &survivors, int d)
    {
        for (int e = d + 1; e < RedBallCount; ++e) {
            // The row of e starts after the pairs that lie wholly above e. For e = 30 these are 3,
            // so bits 3..5 stand for the partners 31, 32 and 33.
            const int first = sixsets::pairsAfter(e);
            uint64_t row = survivors[std::size_t(first / 64)] >> (first % 64);
            // A row can straddle two words; its upper part is then fetched from the next one. The
            // test also keeps the shift by 64 - first % 64 below 64.
            if (first % 64 + RedBallCount - e > 64)
                row |= survivors[std::size_t(first / 64 + 1)] << (64 - first % 64);
            row &= (uint64_t(1) << (RedBallCount - e)) - 1;
            // Bit j: f = e + 1 + j.
            lastBalls(four | (uint64_t(1) << e), row << (e + 1));
        }
    }
};

} // namespace

int64_t count(const Tables &tables, const std::atomic<bool> *cancel)
{
    CountSink sink;
    // A cancelled count gives -1, which no finished count can be, rather than a partial total.
    return run(tables, sink, cancel) ? sink.total : -1;
}

bool list(const Tables &tables, std::vector<RedMask> &reds, const std::atomic<bool> *cancel)
{
    reds.clear();
    ListSink sink{reds};
    // When this returns false, reds holds the part of the list found before the cancellation.
    return run(tables, sink, cancel);
}

namespace {

// Counts the draw in passed for each switched-on condition it passes, each condition's rule
// picked when the code is built rather than for every draw; returns the conditions it fails.
template <std::size_t... Kind>
__attribute__((always_inline)) inline int
passFixedConditions(const FilterSet &set, const DrawFigures &figures, RedMask reds,
                    const FilterReference &reference, std::array<int, FixedConditionCount> &passed,
                    std::index_sequence<Kind...>)
{
    int failed = 0;
    const auto check = [&](auto kind) {
        // kind is an integral_constant, so its value is known at compile time and the switch in
        // conditionPasses can fold to one case. A condition that is off counts neither as passed
        // nor as failed.
        const Condition &c = set.conditions[kind.value];
        if (c.on) {
            const bool passes =
                conditionPasses(ConditionKind(kind.value), c, figures, reds, reference);
            passed[kind.value] += passes;
            failed += !passes;
        }
    };
    (check(std::integral_constant<std::size_t, Kind>()), ...);
    return failed;
}

} // namespace

// The figures of sixsets::packedFigures, appended in its order.
void packSixSetFigures(std::vector<uint8_t> &figures)
{
    constexpr int Balls = RedBallCount;
    const auto bit = [](int ball) {
        return uint64_t(1) << (ball - 1);
    };
    // One byte for each of the 1,107,568 six-sets of 33 balls. enumeratePairs finds them by
    // position, so this loop order must match blockStart for the first four balls and the pair
    // numbering for e and f.
    for (int a = 1; a <= Balls; ++a)
        for (int b = a + 1; b <= Balls; ++b)
            for (int c = b + 1; c <= Balls; ++c)
                for (int d = c + 1; d <= Balls; ++d) {
                    const uint64_t four = bit(a) | bit(b) | bit(c) | bit(d);
                    for (int e = Balls - 1; e > d; --e)
                        for (int f = e + 1; f <= Balls; ++f) {
                            const uint64_t six = four | bit(e) | bit(f);
                            // The fields are wide enough for six reds: AC is at most 10 and fits
                            // four bits, while tail groups and runs are at most 3 and fit two bits
                            // each.
                            figures.push_back(sixsets::packFigures(redsets::acValue(six),
                                                                   redsets::sameTailGroups(six),
                                                                   redsets::runCount(six)));
                        }
                }
}

HistoryShares historyShares(const FilterSet &set, const std::vector<RedMask> &draws, int first,
                            int last, const std::atomic<bool> *cancel)
{
    HistoryShares shares;
    shares.groupsPassed.assign(set.groups.size(), 0);
    first = std::max(first, 0);
    last = std::min(last, int(draws.size()));
    ReferenceWalk walk(draws, set);
    walk.skipTo(first);
    for (int d = first; d < last; ++d) {
        // The flag is read once every 65,536 draws.
        if ((d & 0xFFFF) == 0 && cancel && cancel->load(std::memory_order_relaxed))
            return shares;
        const RedMask reds = draws[std::size_t(d)];
        if (reds != 0) {
            const FilterReference reference = walk.reference();
            const DrawFigures figures = redFigures(reds, reference.previous);
            int failed = passFixedConditions(set, figures, reds, reference, shares.passed,
                                             std::make_index_sequence<FixedConditionCount>());
            for (std::size_t g = 0; g < set.groups.size(); ++g) {
                const bool passes = groupPasses(set.groups[g], reds);
                shares.groupsPassed[g] += passes;
                failed += !passes;
            }
            ++shares.draws;
            // The pool, bankers and kills are no conditions: the tolerance does not cover them,
            // and the counts per condition above take in draws that break them.
            shares.survived += failed <= set.tolerance && inPool(set, reds);
        }
        // Moves on only after the draw was measured, so that no draw is part of its own reference.
        // Invalid draws are passed too, since they count in the history the later draws are
        // measured against.
        walk.pass();
    }
    return shares;
}

} // namespace FILTER_KERNEL_SPACE
