#include "filterconditions.h"

#include "filterkernels.h"
#include "referencewalk.h"
#include "storeddraws.h"

#include <algorithm>

RedRanking::RedRanking() : m_levels(1, redsets::AllReds)
{
}

void RedRanking::move(int ball, int from, int to)
{
    const RedMask bit = RedMask(1) << (ball - 1);
    if (std::size_t(to) >= m_levels.size())
        m_levels.resize(std::size_t(to) + 1, 0);
    m_levels[std::size_t(from)] &= ~bit;
    m_levels[std::size_t(to)] |= bit;
    m_counts[std::size_t(ball)] = to;
    m_highest = std::max(m_highest, to);
    m_lowest = std::min(m_lowest, to);
    while (m_levels[std::size_t(m_highest)] == 0)
        --m_highest;
    while (m_levels[std::size_t(m_lowest)] == 0)
        ++m_lowest;
}

void RedRanking::add(RedMask reds)
{
    for (; reds != 0; reds &= reds - 1) {
        const int ball = __builtin_ctzll(reds) + 1;
        move(ball, m_counts[std::size_t(ball)], m_counts[std::size_t(ball)] + 1);
    }
}

void RedRanking::remove(RedMask reds)
{
    for (; reds != 0; reds &= reds - 1) {
        const int ball = __builtin_ctzll(reds) + 1;
        move(ball, m_counts[std::size_t(ball)], m_counts[std::size_t(ball)] - 1);
    }
}

RedMask RedRanking::hottest(int n) const
{
    RedMask reds = 0;
    for (int count = m_highest; n > 0 && count >= m_lowest; --count) {
        // Of equal counts the smaller balls, the lower bits, come first.
        for (RedMask level = m_levels[std::size_t(count)]; n > 0 && level != 0; --n) {
            reds |= level & -level;
            level &= level - 1;
        }
    }
    return reds;
}

RedMask RedRanking::coldest(int n) const
{
    RedMask reds = 0;
    for (int count = m_lowest; n > 0 && count <= m_highest; ++count) {
        // Of equal counts the larger balls, the higher bits, are the colder.
        for (RedMask level = m_levels[std::size_t(count)]; n > 0 && level != 0; --n) {
            const RedMask top = RedMask(1) << (63 - __builtin_clzll(level));
            reds |= top;
            level &= ~top;
        }
    }
    return reds;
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
