/*
 * Counts the prizes of each ticket over the draws, one slice per advance call, and adds them to
 * that ticket's line. The constructor flattens the tier tables of all eras into one array, which
 * countSingle indexes directly; other ticket kinds go through countAny, which asks for the winning
 * bets of each draw. m_done marks where the next slice starts, so no draw is counted twice.
 */
#include "backtest.h"

#include "prizecounting.h"

#include <algorithm>

namespace {

// Seven possible red hit counts, 0 to 6, times blue missed or hit.
constexpr int TierSlots = 14;

void noteBest(BacktestLine &line, PrizeTier tier, int index)
{
    if (tier < line.best) {
        line.best = tier;
        line.bestIndex = index;
    }
}

} // namespace

Backtest::Backtest(std::vector<Ticket> tickets, std::vector<CompactDraw> draws)
    : m_tickets(std::move(tickets)), m_draws(std::move(draws)), m_lines(m_tickets.size())
{
    for (int era = 0; era < prizeEraCount(); ++era) {
        const EraTierTable &table = eraTierTable(era);
        m_tiers.insert(m_tiers.end(), table.begin(), table.end());
    }
}

bool Backtest::advance(int count)
{
    const int first = m_done;
    // A negative count is taken as 0, and the last slice is cut short: 10 draws in slices of 4 end
    // at 4, 8 and 10.
    const int last = std::min(drawCount(), first + std::max(0, count));
    // Tickets inside a slice, draws innermost: the slice stays in cache for every ticket.
    for (size_t t = 0; t < m_tickets.size(); ++t) {
        if (m_tickets[t].kind == TicketKind::Single)
            countSingle(t, first, last);
        else
            countAny(t, first, last);
    }
    m_done = last;
    return finished();
}

void Backtest::countSingle(size_t ticket, int first, int last)
{
    const RedMask reds = m_tickets[ticket].drags;
    const BlueMask blue = m_tickets[ticket].blues;
    const PrizeTier *tiers = m_tiers.data();
    BacktestLine &line = m_lines[ticket];
    // One slot per tier and one for None, so the loop counts without a branch.
    int64_t counts[TierCount + 1] = {};
    for (int i = first; i < last; ++i) {
        const CompactDraw &draw = m_draws[size_t(i)];
        // Four reds and the blue give 4 * 2 + 1 = 9; in era 1 the tier is then at 14 + 9 = 23.
        const int slot = __builtin_popcountll(reds & draw.reds) * 2 + ((blue & draw.blue) != 0);
        const PrizeTier tier = tiers[draw.era * TierSlots + slot];
        ++counts[tierIndex(tier)];
        if (tier < line.best)
            noteBest(line, tier, draw.index);
    }
    // Stops before the slot for None, so draws without a prize are dropped.
    for (int i = 0; i < TierCount; ++i)
        line.counts[i] += counts[i];
}

void Backtest::countAny(size_t ticket, int first, int last)
{
    BacktestLine &line = m_lines[ticket];
    for (int i = first; i < last; ++i) {
        const CompactDraw &draw = m_draws[size_t(i)];
        TierCounts counts{};
        addWinningBets(m_tickets[ticket], draw, counts);
        for (int k = 0; k < TierCount; ++k)
            line.counts[k] += counts[k];
        noteBest(line, bestTier(counts), draw.index);
    }
}
