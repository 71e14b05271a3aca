/*
 * Compares a ticket with draws by bit masks and gathers the hits and the closest draw. The result
 * holds all that is needed to go on, so slices passed in order give the same answer as one pass.
 */
#include "everdrawn.h"

#include "game.h"

#include <algorithm>

void scanEverDrawn(const Ticket &ticket, const CompactDraw *first, const CompactDraw *last,
                   EverDrawn &result)
{
    const int need = RedsPerDraw - ticket.bankerCount();
    // A red weighs two and the blue one, so five reds alone (10) beat four with the blue (9); -1
    // lets even a draw with no match become the closest.
    int bestScore = result.closestIndex < 0 ? -1 : result.closestReds * 2 + result.closestBlue;
    for (const CompactDraw *draw = first; draw != last; ++draw) {
        // The best bet holds every matched banker and as many matched drags as it has room for.
        const int reds = __builtin_popcountll(ticket.bankers & draw->reds) +
                         std::min(need, __builtin_popcountll(ticket.drags & draw->reds));
        const bool blue = (ticket.blues & draw->blue) != 0;
        if (reds == RedsPerDraw) {
            result.redsDrawn.push_back(draw->index);
            if (blue)
                result.withBlue.push_back(draw->index);
        }
        const int score = reds * 2 + (blue ? 1 : 0);
        if (score > bestScore) {
            bestScore = score;
            result.closestIndex = draw->index;
            result.closestReds = reds;
            result.closestBlue = blue;
        }
    }
}

EverDrawn everDrawn(const Ticket &ticket, const std::vector<CompactDraw> &draws)
{
    EverDrawn result;
    scanEverDrawn(ticket, draws.data(), draws.data() + draws.size(), result);
    return result;
}
