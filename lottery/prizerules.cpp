/*
 * Turns the dated prize rules into one tier table per era, so that a lookup needs only the era,
 * the reds and the blue. The tables are built on first use: eraStarts finds the periods where
 * rules begin, and eraTables asks prizeTier for each of the 14 outcomes.
 */
#include "prizerules.h"

#include <algorithm>
#include <vector>

namespace {

// The distinct first periods of the dated rules, ascending.
const std::vector<int32_t> &eraStarts()
{
    static const std::vector<int32_t> starts = [] {
        std::vector<int32_t> periods;
        for (const PrizeRule &rule : PrizeRules)
            if (rule.fromPeriod > 0)
                periods.push_back(rule.fromPeriod);
        std::sort(periods.begin(), periods.end());
        periods.erase(std::unique(periods.begin(), periods.end()), periods.end());
        return periods;
    }();
    return starts;
}

const std::vector<EraTierTable> &eraTables()
{
    static const std::vector<EraTierTable> tables = [] {
        std::vector<EraTierTable> result;
        for (int era = 0; era < prizeEraCount(); ++era) {
            // Rules change only at an era's first period, so that period stands for the whole era;
            // period 0 meets just the undated rules.
            const int32_t period = era == 0 ? 0 : eraStarts()[era - 1];
            EraTierTable table{};
            for (int reds = 0; reds <= 6; ++reds)
                for (int blue = 0; blue <= 1; ++blue)
                    table[reds * 2 + blue] = prizeTier(reds, blue == 1, period);
            result.push_back(table);
        }
        return result;
    }();
    return tables;
}

} // namespace

PrizeTier prizeTier(int reds, bool blue, int32_t period)
{
    for (const PrizeRule &rule : PrizeRules)
        if (rule.reds == reds && rule.blue == blue && period >= rule.fromPeriod)
            return rule.tier;
    return PrizeTier::None;
}

int64_t fixedPrizeTotal(const TierCounts &counts)
{
    int64_t total = 0;
    // One fourth and three fifth prizes give 200 + 3 x 10 = 230 yuan.
    for (int i = 0; i < TierCount; ++i)
        if (!TierInfos[i].floating && !TierInfos[i].conditional)
            total += counts[i] * TierInfos[i].prize;
    return total;
}

int prizeEraCount()
{
    return static_cast<int>(eraStarts().size()) + 1;
}

int prizeEra(int32_t period)
{
    const std::vector<int32_t> &starts = eraStarts();
    // Counts the starts at or before the period: 26013 gives era 0, 26014 era 1.
    return static_cast<int>(std::upper_bound(starts.begin(), starts.end(), period) -
                            starts.begin());
}

const EraTierTable &eraTierTable(int era)
{
    // The era must lie in 0..prizeEraCount() - 1, the range prizeEra returns.
    return eraTables()[era];
}
