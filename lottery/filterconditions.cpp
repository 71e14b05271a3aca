/*
 * Tests red combinations against a filter set, one at a time in survives, and hands the pass over
 * the history to one of two kernels. The reference for a draw comes from a ReferenceWalk over the
 * draws before it. RedRanking keeps the counts of a window that add and remove move along, and
 * hottest and coldest select from them.
 */
#include "filterconditions.h"

#include "filterkernels.h"
#include "referencewalk.h"
#include "storeddraws.h"

#include <algorithm>

namespace {

// The lowest n reds of a mask, or its highest.
RedMask lowestOf(RedMask reds, int n)
{
    RedMask picked = 0;
    for (; n > 0 && reds != 0; --n) {
        // Isolates the lowest set bit; a mask with fewer than n bits is returned whole.
        picked |= reds & -reds;
        reds &= reds - 1;
    }
    return picked;
}

RedMask highestOf(RedMask reds, int n)
{
    RedMask picked = 0;
    for (; n > 0 && reds != 0; --n) {
        // __builtin_clzll is undefined for 0, which the loop condition keeps out.
        const RedMask top = RedMask(1) << (63 - __builtin_clzll(reds));
        picked |= top;
        reds &= ~top;
    }
    return picked;
}

} // namespace

void RedRanking::add(RedMask reds)
{
    RedMask carry = reds & redsets::AllReds;
    for (int k = 0; carry != 0 && k < MaxPlanes; ++k) {
        // The carry is taken before the XOR overwrites the plane: a red counted once leaves plane
        // 0 and enters plane 1, making 2.
        const RedMask next = m_planes[std::size_t(k)] & carry;
        m_planes[std::size_t(k)] ^= carry;
        carry = next;
        m_planeCount = std::max(m_planeCount, k + 1);
    }
}

void RedRanking::remove(RedMask reds)
{
    // Subtracts as add adds, borrowing where a plane holds 0. Only reds added before may be
    // removed, or the borrow from a zero count would set every plane.
    RedMask borrow = reds & redsets::AllReds;
    for (int k = 0; borrow != 0 && k < MaxPlanes; ++k) {
        const RedMask next = ~m_planes[std::size_t(k)] & borrow;
        m_planes[std::size_t(k)] ^= borrow;
        borrow = next;
    }
}

RedMask RedRanking::hottest(int n) const
{
    // The n-th highest count, bit by bit from the top: above holds the reds already known to
    // count more, level those whose count agrees with it so far.
    RedMask above = 0;
    RedMask level = redsets::AllReds;
    for (int k = m_planeCount - 1; k >= 0; --k) {
        const RedMask ones = level & m_planes[std::size_t(k)];
        // For n = 2 and counts 3, 2, 2 for balls 01, 02, 03, plane 1 has three ones, so level
        // shrinks to them; plane 0 has only 01, which goes above, and the tie between 02 and 03
        // gives 02.
        if (redsets::popCount(above | ones) >= n) {
            level = ones;
        } else {
            above |= ones;
            level &= ~ones;
        }
    }
    // Of equal counts the smaller balls, the lower bits, come first.
    return above | lowestOf(level, n - redsets::popCount(above));
}

RedMask RedRanking::coldest(int n) const
{
    RedMask below = 0;
    RedMask level = redsets::AllReds;
    for (int k = m_planeCount - 1; k >= 0; --k) {
        // The mirror of hottest: a 0 in the highest plane means the lower count, so the reds
        // without the bit are taken first.
        const RedMask zeros = level & ~m_planes[std::size_t(k)];
        if (redsets::popCount(below | zeros) >= n) {
            level = zeros;
        } else {
            below |= zeros;
            level &= ~zeros;
        }
    }
    // Of equal counts the larger balls, the higher bits, are the colder.
    return below | highestOf(level, n - redsets::popCount(below));
}

std::vector<RedMask> storedReds(const DrawTable &table)
{
    std::vector<RedMask> reds;
    reds.reserve(std::size_t(table.storedCount()));
    forEachStoredDraw(table, [&reds](const DrawBalls &draw) { reds.push_back(draw.reds); });
    return reds;
}

FilterReference referenceAfter(const std::vector<RedMask> &draws, int end, const FilterSet &set)
{
    ReferenceWalk walk(draws, set);
    walk.skipTo(std::clamp(end, 0, int(draws.size())));
    return walk.reference();
}

bool survives(const FilterSet &set, RedMask reds, const FilterReference &reference)
{
    // These two tests fail outright; the tolerance forgives only failed conditions and groups.
    if (redsets::popCount(reds) != RedsPerDraw || !inPool(set, reds))
        return false;
    const DrawFigures figures = redFigures(reds, reference.previous);
    int failed = 0;
    for (int k = 0; k < FixedConditionCount; ++k) {
        const Condition &c = set.conditions[std::size_t(k)];
        failed += c.on && !conditionPasses(ConditionKind(k), c, figures, reds, reference);
    }
    for (const Condition &group : set.groups)
        failed += !groupPasses(group, reds);
    return failed <= set.tolerance;
}

HistoryShares historyShares(const FilterSet &set, const std::vector<RedMask> &draws, int first,
                            int last, const std::atomic<bool> *cancel)
{
    // Both kernels are built from the same bodies, so the branch changes the speed and not the
    // result.
    return processorCountsBits() ? popcountkernels::historyShares(set, draws, first, last, cancel)
                                 : plainkernels::historyShares(set, draws, first, last, cancel);
}
