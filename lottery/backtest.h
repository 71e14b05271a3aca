#pragma once

#include "compactdraw.h"
#include "prizerules.h"
#include "ticket.h"

#include <vector>

// What one ticket line won over the draws counted so far.
struct BacktestLine
{
    TierCounts counts{};
    PrizeTier best = PrizeTier::None;
    int bestIndex = -1; // the stored draw of the best tier; ties go to the earliest
};

// The same tickets against many draws, counted a slice of draws at a time so that a window can
// show progress and stop between slices.
class Backtest
{
public:
    Backtest(std::vector<Ticket> tickets, std::vector<CompactDraw> draws);

    // Counts the next draws, at most count of them; returns whether every draw is counted.
    bool advance(int count);
    bool finished() const { return m_done == drawCount(); }
    int drawsDone() const { return m_done; }
    int drawCount() const { return static_cast<int>(m_draws.size()); }
    const std::vector<Ticket> &tickets() const { return m_tickets; }
    const std::vector<BacktestLine> &lines() const { return m_lines; }
    const std::vector<CompactDraw> &draws() const { return m_draws; }

private:
    void countSingle(size_t ticket, int first, int last);
    void countAny(size_t ticket, int first, int last);

    std::vector<Ticket> m_tickets;
    std::vector<CompactDraw> m_draws;
    std::vector<BacktestLine> m_lines;
    std::vector<PrizeTier> m_tiers; // era * 14 + reds * 2 + blue
    int m_done = 0;
};
