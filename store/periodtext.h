#pragma once

#include <cstdint>
#include <string>

// Period texts: the five-character form of a period number ("07001" is draw 1 of 2007).

// The decimal digits of n, zero-padded on the left to at least five characters; the minus sign
// of a negative number counts as one of the five ("-0001"). Numbers of more than five characters
// are written in full (100000 gives "100000"), never wrapped or cut, so every text reads back as
// the same number under the integer rule.
std::string periodText(int64_t n);

// The proposal of the period after lastPeriodNo: the period text of lastPeriodNo + 1, computed
// without 32-bit overflow.
std::string nextPeriodText(int32_t lastPeriodNo);

// The two-digit year (year modulo 100) followed by "000": 2024 gives "24000". It stands for a
// year without a stored draw.
std::string defaultPeriodText(int year);

// The year of today's local date.
int localYearToday();

// What the first showing of the main window takes from the stored draws: the start and end period
// texts for the range fields and the latest period value.
struct PeriodSpan
{
    std::string startText;
    std::string endText;
    int32_t lastPeriodNo = 0;
};

// The start text: the first stored period text, or the default text of the year when the table
// is empty.
std::string startPeriodText(const std::string &firstBh, int year);

// The value of the last stored period text, or of the year's default text when the table is
// empty. Throws ConvertError when the last text is not an integer.
int32_t lastPeriodValue(const std::string &lastBh, int year);

// The span from the first and last stored period texts ("" for an empty table). Throws
// ConvertError, as lastPeriodValue does.
PeriodSpan periodSpan(const std::string &firstBh, const std::string &lastBh, int year);
