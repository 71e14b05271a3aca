/*
 * Turns tickets and draws into numbers of winning bets, and those into money. entryWinnings()
 * counts per tier, ledgerMoney() prices the counts with what was entered for the period, and
 * drawKey() and drawOfKey() carry a draw to and from the one text a check stores.
 */
#include "ledgermoney.h"

#include "game.h"
#include "prizecounting.h"

namespace {

// Indexed by the value of LedgerSource, so the order must follow the enum.
constexpr const char *SourceNames[LedgerSourceCount] = {"手工输入", "号码列表", "兑奖", "缩水",
                                                        "旋转矩阵"};

} // namespace

const char *ledgerSourceName(LedgerSource source)
{
    return SourceNames[static_cast<int>(source)];
}

LedgerSource ledgerSourceOf(int stored)
{
    // An unknown number reads as Typed, which keeps the index into SourceNames within bounds.
    return stored >= 0 && stored < LedgerSourceCount ? static_cast<LedgerSource>(stored)
                                                     : LedgerSource::Typed;
}

TierCounts entryWinnings(const Ticket &ticket, int multiple, const CompactDraw &draw)
{
    TierCounts counts{};
    // Most bets are single tickets: one bet, its tier read straight from the era's table, as
    // the back-test reads it.
    if (ticket.kind == TicketKind::Single) {
        // Two slots for each number of reds hit, the odd one with the blue: four reds and the blue
        // give 4 * 2 + 1 = 9.
        const int slot =
            __builtin_popcountll(ticket.drags & draw.reds) * 2 + ((ticket.blues & draw.blue) != 0);
        const PrizeTier tier = eraTierTable(draw.era)[size_t(slot)];
        if (tier != PrizeTier::None)
            counts[tierIndex(tier)] = multiple;
        return counts;
    }
    addWinningBets(ticket, draw, counts);
    for (int64_t &count : counts)
        count *= multiple;
    return counts;
}

LedgerMoney ledgerMoney(const TierCounts &counts, const LedgerPeriodRecord &period)
{
    LedgerMoney money;
    money.won = fixedPrizeTotal(counts);
    const auto floating = [&](PrizeTier tier, const std::optional<int64_t> &amount) {
        const int64_t bets = counts[tierIndex(tier)];
        if (bets == 0)
            return;
        // An entered amount of 0 counts as known; only a missing one leaves the prize open.
        if (amount)
            money.won += bets * *amount;
        else
            money.floatingOpen = true;
    };
    floating(PrizeTier::First, period.firstPrize);
    floating(PrizeTier::Second, period.secondPrize);
    const int lucky = tierIndex(PrizeTier::Lucky);
    if (counts[lucky] > 0) {
        if (period.lucky)
            money.won += counts[lucky] * TierInfos[lucky].prize;
        else
            money.luckyLeftOut = true;
    }
    return money;
}

std::string drawKey(const std::string_view *texts)
{
    std::string key;
    for (int field = 0; field < BallsPerDraw; ++field) {
        if (field > 0)
            key += ' ';
        key += texts[field];
    }
    return key;
}

std::optional<CompactDraw> drawOfKey(const std::string &key, const std::string &period)
{
    std::string_view texts[BallsPerDraw];
    std::string_view rest = key;
    for (int field = 0; field < BallsPerDraw; ++field) {
        const size_t blank = rest.find(' ');
        // Too few fields leave the remaining texts empty. The views point into key, which outlives
        // the call below.
        texts[field] = rest.substr(0, blank);
        rest = blank == std::string_view::npos ? std::string_view() : rest.substr(blank + 1);
    }
    return compactDraw(texts, period, -1);
}

std::optional<int64_t> LedgerTotals::returnRateTenths() const
{
    if (spent == 0)
        return std::nullopt;
    // Rounded half up: won * 1000 / spent tenths of a per cent.
    return (won * 2000 / spent + 1) / 2;
}

bool isPeriodText(std::string_view text)
{
    if (text.size() != 5)
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}
