#include "ticket.h"

#include "game.h"

int64_t binomial(int n, int k)
{
    if (k < 0 || k > n)
        return 0;
    int64_t result = 1;
    // Each partial product is itself a binomial coefficient, so the division is exact.
    for (int i = 1; i <= k; ++i)
        result = result * (n - k + i) / i;
    return result;
}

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
