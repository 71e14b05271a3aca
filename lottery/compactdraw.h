#pragma once

#include "ticket.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

class DrawTable;

// A stored draw as the prize counting reads it: 16 bytes instead of eight texts, converted once
// per back-test so that the counting loop is a popcount and two table lookups per ticket.
struct CompactDraw
{
    RedMask reds;  // exactly six bits set
    uint16_t blue; // a BlueMask with exactly one bit set
    uint16_t era;  // prizeEra() of its period
    int32_t index; // among the table's stored draws, for its period text
};
static_assert(sizeof(CompactDraw) == 16, "the back-test streams millions of these");

// The draw the BallsPerDraw texts from ballTexts on make in the prize era of period, when they
// are a valid draw (readDrawBalls). A period that is no number counts as one before every dated
// rule.
std::optional<CompactDraw> compactDraw(const std::string_view *ballTexts, std::string_view period,
                                       int32_t index);
// The stored draw at index, the same way.
std::optional<CompactDraw> compactDraw(const DrawTable &table, int index);

struct CompactDraws
{
    std::vector<CompactDraw> draws;
    int invalidCount = 0; // stored draws left out: their texts are not seven valid balls
};

// The stored draws [first, last) that are valid, in key order.
CompactDraws readCompactDraws(const DrawTable &table, int first, int last);
