/*
 * Reads the stored draws as red masks and measures combinations against them. A ReferenceWalk over
 * the draws yields the reference for a position, and survives judges one combination against it by
 * counting failures. Shares over a whole scope go to one of two builds of the same kernel, picked
 * by what the processor supports.
 */
#include "filterconditions.h"

#include "filterkernels.h"
#include "referencewalk.h"
#include "storeddraws.h"

#include <algorithm>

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
    // A position outside the draws is clamped, so a negative end gives the reference before the
    // first draw.
    walk.skipTo(std::clamp(end, 0, int(draws.size())));
    return walk.reference();
}

bool survives(const FilterSet &set, RedMask reds, const FilterReference &reference)
{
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
    return processorCountsBits() ? popcountkernels::historyShares(set, draws, first, last, cancel)
                                 : plainkernels::historyShares(set, draws, first, last, cancel);
}
