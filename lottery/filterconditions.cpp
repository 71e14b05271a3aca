#include "filterconditions.h"

#include "filterkernels.h"
#include "referencewalk.h"
#include "storeddraws.h"

#include <algorithm>

RedRanking::RedRanking()
{
    for (int i = 0; i < RedBallCount; ++i) {
        m_order[std::size_t(i)] = i + 1;
        m_position[std::size_t(i + 1)] = i;
    }
}

void RedRanking::change(RedMask reds, int by)
{
    for (; reds != 0; reds &= reds - 1) {
        const int ball = __builtin_ctzll(reds) + 1;
        m_counts[std::size_t(ball)] += by;
        int at = m_position[std::size_t(ball)];
        const int k = key(ball);
        // A count moves by one: the ball passes only the balls of its old count.
        while (at > 0 && key(m_order[std::size_t(at - 1)]) < k) {
            m_order[std::size_t(at)] = m_order[std::size_t(at - 1)];
            m_position[std::size_t(m_order[std::size_t(at)])] = at;
            --at;
        }
        while (at + 1 < RedBallCount && key(m_order[std::size_t(at + 1)]) > k) {
            m_order[std::size_t(at)] = m_order[std::size_t(at + 1)];
            m_position[std::size_t(m_order[std::size_t(at)])] = at;
            ++at;
        }
        m_order[std::size_t(at)] = ball;
        m_position[std::size_t(ball)] = at;
    }
}

RedMask RedRanking::hottest(int n) const
{
    RedMask reds = 0;
    for (int i = 0; i < std::min(n, RedBallCount); ++i)
        reds |= RedMask(1) << (m_order[std::size_t(i)] - 1);
    return reds;
}

RedMask RedRanking::coldest(int n) const
{
    RedMask reds = 0;
    for (int i = std::max(0, RedBallCount - n); i < RedBallCount; ++i)
        reds |= RedMask(1) << (m_order[std::size_t(i)] - 1);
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
