#pragma once

#include "filterconditions.h"

#include <algorithm>

// The references of the stored draws one after another, as the draws are passed: the draw before,
// the hottest or coldest reds over a window of draws, and the omissions.
// The references of the draws one after another, as draws are passed.
class ReferenceWalk
{
public:
    ReferenceWalk(const std::vector<RedMask> &draws, const FilterSet &set)
        : m_draws(draws), m_hotCold(set.condition(ConditionKind::HotCold)),
          m_omission(set.condition(ConditionKind::Omission))
    {
        m_lastSeen.fill(-1);
    }

    // The reference of the draw at index m_next.
    FilterReference reference() const
    {
        FilterReference reference;
        reference.previous = m_next > 0 ? m_draws[std::size_t(m_next - 1)] : 0;
        if (m_hotCold.on)
            reference.hotCold =
                m_hotCold.hot ? m_ranking.hottest(m_hotCold.top) : m_ranking.coldest(m_hotCold.top);
        if (m_omission.on) {
            // Without a branch per ball: which reds lie in the range is anybody's guess.
            const unsigned low = unsigned(m_omission.omission.min);
            const unsigned width = unsigned(m_omission.omission.max) - low;
            for (int ball = 1; ball <= RedBallCount; ++ball) {
                // Draws since the ball was last drawn, counted from the first stored draw.
                const unsigned omission = unsigned(m_next - 1 - m_lastSeen[std::size_t(ball)]);
                reference.omitted |= RedMask(omission - low <= width) << (ball - 1);
            }
        }
        return reference;
    }

    void pass()
    {
        const RedMask reds = m_draws[std::size_t(m_next)];
        if (m_hotCold.on) {
            m_ranking.add(reds);
            if (m_next - m_hotCold.draws >= m_firstPassed)
                m_ranking.remove(m_draws[std::size_t(m_next - m_hotCold.draws)]);
        }
        if (m_omission.on)
            for (RedMask rest = reds; rest != 0; rest &= rest - 1)
                m_lastSeen[std::size_t(__builtin_ctzll(rest) + 1)] = m_next;
        ++m_next;
    }

    // Passes the draws up to index, only the last hotCold.draws of them one by one.
    void skipTo(int index)
    {
        if (!m_omission.on) {
            const int window = m_hotCold.on ? m_hotCold.draws : 1;
            if (index - window > m_next)
                m_next = m_firstPassed = index - window;
        }
        while (m_next < index)
            pass();
    }

private:
    const std::vector<RedMask> &m_draws;
    const Condition &m_hotCold;
    const Condition &m_omission;
    RedRanking m_ranking;
    std::array<int, RedBallCount + 1> m_lastSeen{};
    int m_next = 0;
    int m_firstPassed = 0; // draws before it were skipped, never counted
};

inline bool inPool(const FilterSet &set, RedMask reds)
{
    return (reds & ~set.candidates()) == 0 && (reds & set.bankers) == set.bankers;
}
