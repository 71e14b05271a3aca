#pragma once

#include <cstdint>

// A red set as a mask: bit n - 1 stands for red n (1..33). A blue set likewise, 1..16.
using RedMask = uint64_t;
using BlueMask = uint32_t;

enum class TicketKind { Single, Multiple, Banker };

// One ticket line: single (6 reds, 1 blue), multiple (复式: more reds and/or blues) or banker
// (胆拖: every bet holds all bankers and 6 - bankers of the drags). Single and multiple tickets
// have no bankers: their reds are all drags.
struct Ticket
{
    TicketKind kind = TicketKind::Single;
    RedMask bankers = 0;
    RedMask drags = 0;
    BlueMask blues = 0;

    int bankerCount() const { return __builtin_popcountll(bankers); }
    int dragCount() const { return __builtin_popcountll(drags); }
    int blueCount() const { return __builtin_popcount(blues); }
    // C(drags, 6 - bankers) x blues.
    int64_t bets() const;
};

constexpr int64_t binomial(int n, int k)
{
    if (k < 0 || k > n)
        return 0;
    int64_t result = 1;
    // Each partial product is itself a binomial coefficient, so the division is exact.
    for (int i = 1; i <= k; ++i)
        result = result * (n - k + i) / i;
    return result;
}

// The kind's name as the windows show it (单式, 复式, 胆拖), UTF-8.
const char *ticketKindName(TicketKind kind);
