/*
 * Counts a ticket's winning bets with binomials, so the work does not grow with the number of
 * bets. Both public counting functions run through addCounts, which adds to the caller's counts
 * from a binomial table built once and the tier table of the draw's era.
 */
#include "prizecounting.h"

#include "game.h"

#include <algorithm>

namespace {

// C(n, k) for n <= 33, k <= 6.
struct BinomialTable
{
    int64_t values[RedBallCount + 1][RedsPerDraw + 1] = {};
    BinomialTable()
    {
        for (int n = 0; n <= RedBallCount; ++n)
            for (int k = 0; k <= RedsPerDraw; ++k)
                values[n][k] = binomial(n, k);
    }
};

const BinomialTable &binomials()
{
    static const BinomialTable table;
    return table;
}

void addCounts(const Ticket &ticket, RedMask drawReds, BlueMask drawBlue, int era,
               TierCounts &counts)
{
    const EraTierTable &tiers = eraTierTable(era);
    const auto &choose = binomials().values;
    const int need = RedsPerDraw - ticket.bankerCount();
    const int bankersHit = __builtin_popcountll(ticket.bankers & drawReds);
    const int drags = ticket.dragCount();
    const int dragsHit = __builtin_popcountll(ticket.drags & drawReds);
    const int withBlue = (ticket.blues & drawBlue) ? 1 : 0;
    const int withoutBlue = ticket.blueCount() - withBlue;
    // The bounds keep j within the matched drags and need - j within the others. With 8 drags, 5
    // of them hit, and no bankers, j runs from 3 to 5: 10 x 1, 5 x 3 and 1 x 3 ways, together the
    // 28 sets of C(8, 6).
    for (int j = std::max(0, need - (drags - dragsHit)); j <= std::min(dragsHit, need); ++j) {
        const int64_t ways = choose[dragsHit][j] * choose[drags - dragsHit][need - j];
        const int reds = bankersHit + j;
        const PrizeTier hit = tiers[reds * 2 + 1];
        const PrizeTier miss = tiers[reds * 2];
        if (hit != PrizeTier::None)
            counts[tierIndex(hit)] += ways * withBlue;
        if (miss != PrizeTier::None)
            counts[tierIndex(miss)] += ways * withoutBlue;
    }
}

} // namespace

TierCounts winningBets(const Ticket &ticket, RedMask drawReds, BlueMask drawBlue, int era)
{
    TierCounts counts{};
    addCounts(ticket, drawReds, drawBlue, era, counts);
    return counts;
}

// Adds to what counts already holds, so a total over several draws must start from zeroed counts.
void addWinningBets(const Ticket &ticket, const CompactDraw &draw, TierCounts &counts)
{
    addCounts(ticket, draw.reds, draw.blue, draw.era, counts);
}

PrizeTier bestTier(const TierCounts &counts)
{
    // Tier values ascend from the highest prize, so the first count above zero is the best; Lucky
    // is reached last.
    for (int i = 0; i < TierCount; ++i)
        if (counts[i] > 0)
            return static_cast<PrizeTier>(i);
    return PrizeTier::None;
}
