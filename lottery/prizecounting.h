#pragma once

#include "compactdraw.h"
#include "prizerules.h"
#include "ticket.h"

// The winning bets of a ticket on one draw, per tier, counted without expanding the ticket:
// of the bets' 6 - bankers drags, j are among the drags the draw matched, in
// C(matched drags, j) x C(other drags, 6 - bankers - j) ways, and each such red set wins with
// the draw's blue once (when the ticket holds it) and without it for every other blue.
TierCounts winningBets(const Ticket &ticket, RedMask drawReds, BlueMask drawBlue, int era);
void addWinningBets(const Ticket &ticket, const CompactDraw &draw, TierCounts &counts);

// The highest tier with a winning bet, None when there is none.
PrizeTier bestTier(const TierCounts &counts);
