#pragma once

#include "filterconditions.h"

#include <algorithm>

// The references of the stored draws one after another, as the draws are passed: the draw before,
// the hottest or coldest reds over a window of draws, and the omissions.
class ReferenceWalk
{
public:
    ReferenceWalk(const std::vector<RedMask> &draws, const FilterSet &set)
        : m_draws(draws), m_hotCold(set.condition(ConditionKind::HotCold)),
          m_omission(set.condition(ConditionKind::Omission))
    {
        m_lastSeen.fill(-1);
        // Before the first draw every red's omission is 0.
        if (m_omission.on && m_omission.omission.contains(0))
            m_omitted = redsets::AllReds;
    }

    // The reference of the draw at index m_next.
    FilterReference reference() const
    {
        FilterReference reference;
        reference.previous = m_next > 0 ? m_draws[std::size_t(m_next - 1)] : 0;
        if (m_hotCold.on)
            reference.hotCold =
                m_hotCold.hot ? m_ranking.hottest(m_hotCold.top) : m_ranking.coldest(m_hotCold.top);
        reference.omitted = m_omitted;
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
            passOmissions(reds);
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
    // The reds whose omission is exactly k before the draw at m_next: those last drawn k + 1
    // draws before it, or, for k == m_next, those never drawn. Only the reds of one draw are
    // looked at.
    RedMask omittedExactly(int k) const
    {
        if (k < 0)
            return 0;
        if (k == m_next)
            return m_neverSeen;
        const int at = m_next - 1 - k;
        if (at < 0)
            return 0;
        RedMask exactly = 0;
        for (RedMask rest = m_draws[std::size_t(at)]; rest != 0; rest &= rest - 1) {
            // Without a branch: whether the red came again is anybody's guess.
            const int ball = __builtin_ctzll(rest) + 1;
            exactly |= rest & -rest & -RedMask(m_lastSeen[std::size_t(ball)] == at);
        }
        return exactly;
    }

    // Brings the omitted reds from the draw at m_next to the one after, the draw at m_next
    // being reds: a red not drawn lies one draw further back, so it leaves the range past its
    // top and enters at its bottom; a drawn red starts again at 0.
    void passOmissions(RedMask reds)
    {
        const CountRange &range = m_omission.omission;
        const RedMask leaving = omittedExactly(range.max);
        const RedMask entering = omittedExactly(range.min - 1);
        m_omitted =
            (((m_omitted & ~leaving) | entering) & ~reds) | (range.contains(0) ? reds : RedMask(0));
        for (RedMask rest = reds; rest != 0; rest &= rest - 1)
            m_lastSeen[std::size_t(__builtin_ctzll(rest) + 1)] = m_next;
        m_neverSeen &= ~reds;
    }

    const std::vector<RedMask> &m_draws;
    const Condition &m_hotCold;
    const Condition &m_omission;
    RedRanking m_ranking;
    std::array<int, RedBallCount + 1> m_lastSeen{};
    RedMask m_omitted = 0;                  // the reds whose omission is in range at m_next
    RedMask m_neverSeen = redsets::AllReds; // the reds no draw before m_next holds
    int m_next = 0;
    int m_firstPassed = 0; // draws before it were skipped, never counted
};

inline bool inPool(const FilterSet &set, RedMask reds)
{
    return (reds & ~set.candidates()) == 0 && (reds & set.bankers) == set.bankers;
}
