/*
 * Counts a ticket's bets and names its kind; with more than six bankers the binomial, and so the
 * count, is zero.
 */
#include "ticket.h"

#include "game.h"

int64_t Ticket::bets() const
{
    return binomial(dragCount(), RedsPerDraw - bankerCount()) * blueCount();
}

const char *ticketKindName(TicketKind kind)
{
    switch (kind) {
    case TicketKind::Single:
        return "单式";
    case TicketKind::Multiple:
        return "复式";
    case TicketKind::Banker:
        return "胆拖";
    }
    return "";
}
