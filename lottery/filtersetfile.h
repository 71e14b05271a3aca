#pragma once

#include "filterset.h"

#include <string>
#include <string_view>

// Condition sets as plain UTF-8 text, one setting a line ("和值 = 90-120"); the format is in
// README.md. The same value texts are typed into the filter window's fields.

enum class FilterReadError {
    NotText,        // not UTF-8
    MissingEquals,  // no "="
    UnknownKey,     // a key that names no setting
    RepeatedKey,    // a key other than 号码组 twice
    BadValue,       // the value cannot be read in the key's form
    OutOfRange,     // a number beyond its limits
    MinAboveMax,    // "120-90"
    RatioSum,       // a ratio whose parts do not add up to 6
    RepeatedBall,   // a ball twice in one list
    TooManyBankers, // more than five 胆码
    BankerKilled,   // a ball both 胆码 and 杀号
    TooManyGroups,  // more than MaxBallGroups 号码组
};

struct ValueError
{
    FilterReadError reason = FilterReadError::BadValue;
    std::string message; // UTF-8, says what is wrong and what is expected
};

// Reads a ball list such as "01-20 25 33" of balls 1..maxBall into a mask (bit b - 1: ball b).
// An empty text is an empty list. Returns false with error set when it cannot be read.
bool parseBallList(std::string_view text, int maxBall, uint64_t &balls, ValueError &error);
// The list with runs of three or more balls as ranges: "01-20 25 33".
std::string ballListText(uint64_t balls);

// Reads a condition's value text in form into condition (its on flag untouched).
bool parseConditionValue(const ConditionInfo &info, std::string_view text, Condition &condition,
                         ValueError &error);
std::string conditionValueText(const ConditionInfo &info, const Condition &condition);

// One bet line of the result, as the import and the prize check read it:
// "01 02 03 04 05 06 + 07", or with several blues "01 02 03 04 05 06 + 05 09" (复式 blues).
std::string betLine(RedMask reds, BlueMask blues);

struct FilterSetRead
{
    bool ok = false;
    FilterSet set;
    int lineNumber = 0; // 1-based, of the refused line
    FilterReadError reason = FilterReadError::BadValue;
    std::string message; // UTF-8: "第 3 行：……"
};

// The whole file, or a refusal of the first line that cannot be read (nothing of it applied).
FilterSetRead readFilterSet(std::string_view text);
// Lines ending in "\n"; reading them gives the same set.
std::string writeFilterSet(const FilterSet &set);
