#pragma once

#include "compactdraw.h"
#include "ticket.h"

#include <vector>

// Whether a ticket's reds were ever drawn: for a single ticket its six reds, for a multiple or
// banker ticket any six-red set among its bets (the bankers and six minus them of the drags).
struct EverDrawn
{
    std::vector<int> redsDrawn; // stored indexes of the draws whose six reds are a bet's
    std::vector<int> withBlue;  // of those, the draws whose blue the ticket holds too
    int closestIndex = -1;      // the draw closest to one of the bets; ties go to the earliest
    int closestReds = 0;        // the reds the best bet matched on it
    bool closestBlue = false;
};

EverDrawn everDrawn(const Ticket &ticket, const std::vector<CompactDraw> &draws);
// Goes on with the draws [first, last), after those result was made from: a slice at a time.
void scanEverDrawn(const Ticket &ticket, const CompactDraw *first, const CompactDraw *last,
                   EverDrawn &result);
