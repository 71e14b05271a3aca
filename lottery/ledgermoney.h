#pragma once

#include "compactdraw.h"
#include "ledgerfile.h"
#include "prizerules.h"
#include "ticket.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Where a ledger entry came from. The numbers are stored in the ledger file: never renumber.
enum class LedgerSource { Typed = 0, TicketList = 1, PrizeCheck = 2, Filter = 3, Wheel = 4 };
constexpr int LedgerSourceCount = 5;

// The source's name as the ledger shows it, UTF-8.
const char *ledgerSourceName(LedgerSource source);
LedgerSource ledgerSourceOf(int stored);

constexpr int MinMultiple = 1;
constexpr int MaxMultiple = 99;

// A stored entry with its line read by the prize check's parser.
struct LedgerEntry
{
    LedgerEntryRecord record;
    Ticket ticket;

    int64_t bets() const { return ticket.bets() * record.multiple; }
    int64_t cost() const { return bets() * BetPrice; }
};

// The winning bets of an entry on a draw: the prize check's counting of its ticket, times the
// multiple.
TierCounts entryWinnings(const Ticket &ticket, int multiple, const CompactDraw &draw);

// The money a set of winning bets brings on a period, with what the player entered for it:
// fixed tiers at their prize; the floating tiers (一等奖, 二等奖) only when the announced amount
// per bet was entered; 福运奖 only when the period is marked as in a special period.
struct LedgerMoney
{
    int64_t won = 0;           // yuan, of every tier whose amount is known
    bool floatingOpen = false; // a floating tier won and its amount is not entered
    bool luckyLeftOut = false; // 福运奖 bets won but the period is not marked
};
LedgerMoney ledgerMoney(const TierCounts &counts, const LedgerPeriodRecord &period);

// The seven ball texts of a stored draw as a check keeps them, and the draw they make. An
// invalid draw (not six different reds and a blue) gives nothing: its entries are not counted.
std::string drawKey(const std::string_view *texts);
std::optional<CompactDraw> drawOfKey(const std::string &key, const std::string &period);

// One period of a span for the totals and the chart.
struct LedgerPeriodTotal
{
    std::string period;
    int64_t spent = 0;
    int64_t won = 0;
    int64_t runningNet = 0; // won - spent over the span up to and including this period
    bool floatingOpen = false;
};

struct LedgerTotals
{
    int64_t spent = 0; // the cost of the drawn periods' entries
    int64_t won = 0;
    int64_t net() const { return won - spent; }
    // won / spent in per cent with one decimal as tenths, none when nothing was spent.
    std::optional<int64_t> returnRateTenths() const;
    bool floatingOpen = false; // some prize is not counted: its amount is not entered
    int64_t pendingCost = 0;   // entries of periods not drawn yet, not in spent
    int pendingPeriods = 0;
    std::vector<LedgerPeriodTotal> periods; // the drawn periods of the span, in order
};

// The period a text names when it is a five-digit period text, as the draws' periods are.
bool isPeriodText(std::string_view text);
