#pragma once

#include "drawfigures.h"
#include "filterset.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <vector>

class DrawTable;

// What the conditions that look at the history measure a combination against: the reds of the
// draw before (重号, 邻号), the hottest or coldest reds (冷热) and the reds whose omission lies in
// the range (遗漏).
struct FilterReference
{
    RedMask previous = 0;
    RedMask hotCold = 0;
    RedMask omitted = 0;
};

// The stored draws' reds in key order, every range aside, read from the table's memory through
// the one draw reader; 0 for an invalid draw, which counts as a draw in which no ball appeared.
std::vector<RedMask> storedReds(const DrawTable &table);

// The reference the draw after draws[0, end) meets: the draw at end - 1, the hottest or coldest
// reds of the draws before end, the omissions after end - 1.
FilterReference referenceAfter(const std::vector<RedMask> &draws, int end, const FilterSet &set);

// Whether the reds, with their figures, pass a switched-on condition.
inline bool conditionPasses(ConditionKind kind, const Condition &c, const DrawFigures &f,
                            RedMask reds, const FilterReference &reference)
{
    const auto ratio = [&c](int index) {
        return ((c.ratios >> index) & 1u) != 0;
    };
    switch (kind) {
    case ConditionKind::Sum:
        return c.range.contains(f.sum);
    case ConditionKind::Span:
        return c.range.contains(f.span);
    case ConditionKind::OddEven:
        return ratio(ratioIndex(f.odd));
    case ConditionKind::BigSmall:
        return ratio(ratioIndex(f.big));
    case ConditionKind::Zones:
        return ratio(ratioIndex(f.zones[0], f.zones[1]));
    case ConditionKind::Runs:
        return c.range.contains(f.runs);
    case ConditionKind::Ac:
        return c.range.contains(f.ac);
    case ConditionKind::Repeats:
        return c.range.contains(f.repeats);
    case ConditionKind::Neighbours:
        return c.range.contains(f.neighbours);
    case ConditionKind::PrimeComposite:
        return ratio(ratioIndex(f.primes));
    case ConditionKind::Residues:
        return ratio(ratioIndex(f.residues[0], f.residues[1]));
    case ConditionKind::Tails:
        return c.range.contains(f.tails);
    case ConditionKind::HotCold:
        return c.range.contains(redsets::popCount(reds & reference.hotCold));
    case ConditionKind::Omission:
        return c.range.contains(redsets::popCount(reds & reference.omitted));
    }
    return false;
}

inline bool groupPasses(const Condition &group, RedMask reds)
{
    return group.range.contains(redsets::popCount(reds & group.balls));
}

// Whether six reds are a combination of the set: of its pool, with every banker and no kill, and
// failing at most the tolerance of its switched-on conditions. The plain rule, one combination at
// a time; RedFilter counts the same by the million.
bool survives(const FilterSet &set, RedMask reds, const FilterReference &reference);

// How the stored draws of a scope would have fared: per switched-on condition the draws whose
// reds pass it, and the draws that pass the whole set (pool, bankers and kills included).
struct HistoryShares
{
    int draws = 0; // the valid draws of the scope
    std::array<int, FixedConditionCount> passed{};
    std::vector<int> groupsPassed;
    int survived = 0;
};

// Over the valid draws among draws[first, last), each measured against the reference of the
// draws before it. Returns early, unfinished, when cancel turns true.
HistoryShares historyShares(const FilterSet &set, const std::vector<RedMask> &draws, int first,
                            int last, const std::atomic<bool> *cancel = nullptr);

// The hottest or coldest reds as a rolling count over a window of draws: reds ranked by how often
// they were drawn, more often first, equal counts by the smaller ball first. The counts are kept
// bit-sliced, plane k holding bit k of every red's count, so a draw in or out is a binary add or
// subtract of masks and a ranking a radix selection over the planes: a few dozen operations
// whatever the counts.
//
// Its members are inline, so that the filter's kernels, built for processors that count bits,
// count bits with the instruction.
class RedRanking
{
public:
    void add(RedMask reds)
    {
        RedMask carry = reds & redsets::AllReds;
        for (int k = 0; carry != 0 && k < MaxPlanes; ++k) {
            const RedMask next = m_planes[std::size_t(k)] & carry;
            m_planes[std::size_t(k)] ^= carry;
            carry = next;
            m_planeCount = std::max(m_planeCount, k + 1);
        }
    }

    void remove(RedMask reds)
    {
        RedMask borrow = reds & redsets::AllReds;
        for (int k = 0; borrow != 0 && k < MaxPlanes; ++k) {
            const RedMask next = ~m_planes[std::size_t(k)] & borrow;
            m_planes[std::size_t(k)] ^= borrow;
            borrow = next;
        }
    }

    // The first n of the ranking (hot), or its last n (cold).
    __attribute__((always_inline)) RedMask hottest(int n) const { return extreme<true>(n); }
    __attribute__((always_inline)) RedMask coldest(int n) const { return extreme<false>(n); }

private:
    // The n-th highest count (hot) or lowest (cold), bit by bit from the top: chosen holds the
    // reds already known to count more (less), level those whose count agrees with it so far.
    // Of equal counts the smaller balls, the lower bits, are the hotter.
    template <bool Hot> __attribute__((always_inline)) RedMask extreme(int n) const
    {
        RedMask chosen = 0;
        RedMask level = redsets::AllReds;
        for (int k = m_planeCount - 1; k >= 0; --k) {
            const RedMask plane = m_planes[std::size_t(k)];
            const RedMask beyond = level & (Hot ? plane : ~plane);
            if (redsets::popCount(chosen | beyond) >= n) {
                level = beyond;
            } else {
                chosen |= beyond;
                level &= ~beyond;
            }
        }
        const int rest = n - redsets::popCount(chosen);
        return chosen | (Hot ? lowestOf(level, rest) : highestOf(level, rest));
    }

    // The lowest n reds of a mask, or its highest.
    static RedMask lowestOf(RedMask reds, int n)
    {
        RedMask picked = 0;
        for (; n > 0 && reds != 0; --n) {
            picked |= reds & -reds;
            reds &= reds - 1;
        }
        return picked;
    }

    static RedMask highestOf(RedMask reds, int n)
    {
        RedMask picked = 0;
        for (; n > 0 && reds != 0; --n) {
            const RedMask top = RedMask(1) << (63 - __builtin_clzll(reds));
            picked |= top;
            reds &= ~top;
        }
        return picked;
    }

    static constexpr int MaxPlanes = 32; // counts below 2^32
    std::array<RedMask, MaxPlanes> m_planes{};
    int m_planeCount = 0; // planes above it are empty
};
