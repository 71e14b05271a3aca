/*
 * Formats period numbers as text and derives the start, end and latest period from the stored
 * draws, falling back on the year's default where there are none.
 */
#include "periodtext.h"

#include "integerrule.h"

#include <cstdio>
#include <ctime>

std::string periodText(int64_t n)
{
    // Holds the longest 64-bit number: 20 characters with its sign, and the NUL.
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "%05lld", static_cast<long long>(n));
    return buffer;
}

std::string nextPeriodText(int32_t lastPeriodNo)
{
    return periodText(int64_t(lastPeriodNo) + 1);
}

std::string defaultPeriodText(int year)
{
    // Adding 100 keeps negative years in 0..99: -1 gives 99.
    const int twoDigits = (year % 100 + 100) % 100;
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%02d000", twoDigits);
    return buffer;
}

int localYearToday()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_year + 1900;
}

std::string startPeriodText(const std::string &firstBh, int year)
{
    return firstBh.empty() ? defaultPeriodText(year) : firstBh;
}

int32_t lastPeriodValue(const std::string &lastBh, int year)
{
    return parseInteger(lastBh.empty() ? defaultPeriodText(year) : lastBh);
}

PeriodSpan periodSpan(const std::string &firstBh, const std::string &lastBh, int year)
{
    PeriodSpan span;
    span.startText = startPeriodText(firstBh, year);
    span.endText = lastBh;
    // For an empty table endText stays empty, yet this becomes 24000 for 2024.
    span.lastPeriodNo = lastPeriodValue(lastBh, year);
    return span;
}
