#pragma once

#include "ticket.h"
#include "wheeldesign.h"

#include <string>
#include <vector>

// A wheel as the player asks for it: the chosen reds (bankers included), the bankers that go into
// every ticket, the guarantee. The wheel is made over the other reds (the drags), in increasing
// order: place p of a wheel stands for the p-th smallest drag.
struct WheelChoice
{
    RedMask reds = 0;
    RedMask bankers = 0;
    WheelGuarantee guarantee = WheelGuarantee::Six5;

    int redCount() const { return __builtin_popcountll(reds); }
    int bankerCount() const { return __builtin_popcountll(bankers); }
    WheelDesign design() const { return wheelDesign(guarantee, redCount(), bankerCount()); }
};

// Why a choice cannot be wheeled, for the user (UTF-8), or the empty text when it can: 7..20
// reds, at most two bankers, each among the reds.
std::string wheelChoiceProblem(const WheelChoice &choice);

// The reds of each ticket: the bankers and the drags at the block's places.
std::vector<RedMask> wheelTicketReds(const WheelChoice &choice, const WheelBlocks &blocks);

// The ticket's line as the ticket list, the import and the prize check read it:
// "01 02 03 04 05 06 + 07", or "… + 05 09" with more blues.
std::string wheelTicketLine(RedMask reds, BlueMask blues);

// The guarantee in one plain sentence, e.g. "若开出的 6 个红球都在所选的 12 个红球中，至少有一注
// 中 5 个红球。"; with bankers it says that they must be drawn too.
std::string guaranteeSentence(const WheelChoice &choice);

// The chance that the guarantee's condition happens at all in a draw, as a fraction of all
// C(33, 6) draws: for 中6 over 12 reds C(12,6) / C(33,6).
struct ConditionChance
{
    int64_t draws = 0; // draws that fulfil the condition
    int64_t total = 0; // C(33, 6)
};
ConditionChance conditionChance(const WheelChoice &choice);
// "所选 12 个红球包含全部 6 个开出红球的机会：C(12,6)/C(33,6) = 924/1107568，约 1/1199。"
std::string oddsSentence(const WheelChoice &choice);

// The shipped table for the choice: only without bankers, for 7..20 reds; empty otherwise.
WheelBlocks tableWheel(const WheelChoice &choice);
