#pragma once

#include <array>
#include <cstdint>

// The game's prize rules as data: which tier a bet wins by the reds and blue it matched, and from
// which period each rule holds. A bet wins one prize, the highest tier it meets; tiers are ranked
// in the order of PrizeTier, so a lower value is a higher tier.
enum class PrizeTier : uint8_t { First, Second, Third, Fourth, Fifth, Sixth, Lucky, None };

constexpr int TierCount = 7; // the winning tiers, First..Lucky
using TierCounts = std::array<int64_t, TierCount>;

constexpr int tierIndex(PrizeTier tier)
{
    return static_cast<int>(tier);
}

struct PrizeRule
{
    int32_t fromPeriod; // the first period the rule holds for; 0: always
    int reds;
    bool blue;
    PrizeTier tier;
};

// The 3+0 prize pays only in a special period the operator declares (it starts when the pool
// reaches 1.5 billion and ends after a draw leaves it below 300 million). The program keeps no
// pool figures, so it can never know whether a draw fell in one: the tier is conditional.
constexpr int32_t LuckyPrizeFirstPeriod = 26014;

// Listed from the highest tier down; the first rule that matches and holds is the one.
constexpr std::array<PrizeRule, 11> PrizeRules = {{
    {0, 6, true, PrizeTier::First},
    {0, 6, false, PrizeTier::Second},
    {0, 5, true, PrizeTier::Third},
    {0, 5, false, PrizeTier::Fourth},
    {0, 4, true, PrizeTier::Fourth},
    {0, 4, false, PrizeTier::Fifth},
    {0, 3, true, PrizeTier::Fifth},
    {0, 2, true, PrizeTier::Sixth},
    {0, 1, true, PrizeTier::Sixth},
    {0, 0, true, PrizeTier::Sixth},
    {LuckyPrizeFirstPeriod, 3, false, PrizeTier::Lucky},
}};

struct TierInfo
{
    const char *name;  // UTF-8
    const char *label; // as shown beside a count, UTF-8
    int prize;         // yuan per bet; 0 when floating
    bool floating;     // the prize depends on the pool: shown as "浮动", never as a number
    bool conditional;  // paid only under a condition the program cannot check: counted apart
};

constexpr std::array<TierInfo, TierCount> TierInfos = {{
    {"一等奖", "一等奖", 0, true, false},
    {"二等奖", "二等奖", 0, true, false},
    {"三等奖", "三等奖", 3000, false, false},
    {"四等奖", "四等奖", 200, false, false},
    {"五等奖", "五等奖", 10, false, false},
    {"六等奖", "六等奖", 5, false, false},
    {"福运奖", "福运奖（特别规定期间）", 5, false, true},
}};

constexpr int BetPrice = 2; // yuan

// The tier a bet wins on a draw of the given period, None when it wins nothing.
PrizeTier prizeTier(int reds, bool blue, int32_t period);

// The fixed prizes of the counts in yuan: floating and conditional tiers are left out.
int64_t fixedPrizeTotal(const TierCounts &counts);

// The rule sets in force over time: era 0 holds before the first dated rule, era e from the e-th
// distinct fromPeriod on. Each draw is given its era once, so counting needs no period compare.
int prizeEraCount();
int prizeEra(int32_t period);
// The tier of (reds, blue) in an era, as a table indexed by reds * 2 + blue.
using EraTierTable = std::array<PrizeTier, 14>;
const EraTierTable &eraTierTable(int era);
