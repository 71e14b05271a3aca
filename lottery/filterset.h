#pragma once

#include "game.h"
#include "ticket.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// A set of conditions of the filter (缩水): the pool of reds and blues, the bankers (胆码) every
// combination holds and the kills (杀号) none holds, and the conditions on a combination's six
// reds, each switched on or off. The figures follow drawfigures.h.

enum class ConditionKind {
    Sum,            // 和值
    Span,           // 跨度
    OddEven,        // 奇偶比
    BigSmall,       // 大小比
    Zones,          // 区间比
    Runs,           // 连号
    Ac,             // AC值
    Repeats,        // 重号
    Neighbours,     // 邻号
    PrimeComposite, // 质合比
    Residues,       // 012路比
    Tails,          // 同尾
    HotCold,        // 冷热
    Omission,       // 遗漏
};
constexpr int FixedConditionCount = int(ConditionKind::Omission) + 1;

// How a condition's allowed values are written.
enum class ValueForm {
    Range,     // "min-max" or one number
    Ratio2,    // "a:b ..." with a + b = 6
    Ratio3,    // "a:b:c ..." with a + b + c = 6
    HotCold,   // "热 N M : a-b" or "冷 N M : a-b"
    Omission,  // "min-max : a-b"
    BallGroup, // "balls : a-b"
};

struct ConditionInfo
{
    const char *name; // UTF-8, the key in a condition file and the window's label
    ValueForm form;
    int low; // the figure's limits (Range), or the limits of the parameter ranges
    int high;
    const char *hint; // UTF-8, shown beside the condition
};

const ConditionInfo &conditionInfo(ConditionKind kind);
// The key of the ball groups, which may repeat.
const char *ballGroupName();
const ConditionInfo &ballGroupInfo();

struct CountRange
{
    int min = 0;
    int max = 0;
    bool contains(int value) const { return value >= min && value <= max; }
    bool operator==(const CountRange &o) const { return min == o.min && max == o.max; }
};

// A ratio's index among the allowed values: a for "a:b", a * 7 + b for "a:b:c".
constexpr int ratioIndex(int a)
{
    return a;
}
constexpr int ratioIndex(int a, int b)
{
    return a * 7 + b;
}

struct Condition
{
    bool on = false;
    CountRange range;    // Range, and the count of HotCold, Omission and BallGroup
    uint64_t ratios = 0; // Ratio2 and Ratio3: bit ratioIndex(...) set when that ratio is allowed
    // HotCold: the hottest (or coldest) top reds by how often they were drawn in the last draws
    // stored draws; more often first, and of equal counts the smaller ball first.
    bool hot = true;
    int top = 0;
    int draws = 0;
    CountRange omission; // Omission: the reds whose current omission lies in it
    RedMask balls = 0;   // BallGroup

    bool operator==(const Condition &o) const;
};
// A default condition for the window to start from, off: the figure's whole range, or the
// ratios of the middle.
Condition defaultCondition(ConditionKind kind);
std::array<Condition, FixedConditionCount> defaultConditions();

constexpr int MaxBallGroups = 64;
constexpr int MaxBankerReds = 5;
constexpr int MaxHotColdDraws = 1000000;
constexpr int MaxOmission = 100000000;

struct FilterSet
{
    RedMask reds = (RedMask(1) << RedBallCount) - 1;
    BlueMask blues = (BlueMask(1) << BlueBallCount) - 1;
    RedMask bankers = 0; // part of the pool
    RedMask kills = 0;   // out of the pool
    std::array<Condition, FixedConditionCount> conditions = defaultConditions();
    std::vector<Condition> groups; // 号码组, each on
    int tolerance = 0;             // 容错

    const Condition &condition(ConditionKind kind) const { return conditions[std::size_t(kind)]; }
    Condition &condition(ConditionKind kind) { return conditions[std::size_t(kind)]; }
    // The reds a combination is made of: the pool with the bankers and without the kills.
    RedMask candidates() const { return (reds | bankers) & ~kills; }
    // The conditions switched on, groups included.
    int switchedOnCount() const;

    bool operator==(const FilterSet &o) const;
};
