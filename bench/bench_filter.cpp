// The filter (缩水): counting the full pool under ten conditions with 容错 1 against a plain loop
// that only enumerates the same combinations and adds up their reds; the history shares of the
// same conditions over 1,000,000 draws against a plain loop that reads every draw's figures.

#include "filterconditions.h"
#include "filterkernels.h"
#include "filtersetfile.h"
#include "ratioreporter.h"
#include "redfilter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>

namespace {

constexpr int HistoryDraws = 1000000;

FilterSet tenConditions()
{
    const FilterSetRead read = readFilterSet("和值 = 80-130\n"
                                             "跨度 = 18-30\n"
                                             "奇偶比 = 2:4 3:3 4:2\n"
                                             "大小比 = 2:4 3:3 4:2\n"
                                             "区间比 = 2:2:2 1:2:3 2:1:3 3:2:1 2:3:1 1:3:2\n"
                                             "连号 = 0-1\n"
                                             "AC值 = 6-10\n"
                                             "质合比 = 1:5 2:4 3:3\n"
                                             "012路比 = 2:2:2 1:2:3 3:2:1 2:1:3 2:3:1 1:3:2\n"
                                             "同尾 = 0-1\n"
                                             "容错 = 1\n");
    if (!read.ok || read.set.switchedOnCount() != 10)
        std::abort();
    return read.set;
}

// The plain loop: every six-set of the pool's 33 reds by six nested loops, its reds added up.
// The reds are read from the pool, as the filter reads them, so that the compiler cannot add up
// a loop of consecutive numbers in closed form and skip the enumeration.
void BM_Count_Baseline_PlainLoop(benchmark::State &state)
{
    std::vector<int> pool;
    for (int ball = 1; ball <= RedBallCount; ++ball)
        pool.push_back(ball);
    benchmark::DoNotOptimize(pool.data());
    const int n = int(pool.size());
    const int *p = pool.data();
    for (auto _ : state) {
        int64_t total = 0;
        int64_t combinations = 0;
        for (int a = 0; a < n; ++a)
            for (int b = a + 1; b < n; ++b)
                for (int c = b + 1; c < n; ++c)
                    for (int d = c + 1; d < n; ++d)
                        for (int e = d + 1; e < n; ++e) {
                            const int prefix = p[a] + p[b] + p[c] + p[d] + p[e];
                            for (int f = e + 1; f < n; ++f) {
                                total += prefix + p[f];
                                ++combinations;
                            }
                        }
        benchmark::DoNotOptimize(total);
        benchmark::DoNotOptimize(combinations);
    }
}

void BM_Count_TenConditions(benchmark::State &state)
{
    const FilterSet set = tenConditions();
    int64_t count = 0;
    for (auto _ : state) {
        count = RedFilter(set, FilterReference{}).count();
        benchmark::DoNotOptimize(count);
    }
    state.counters["surviving"] = double(count);
}

// The figures of every six-set that the count reads, made once in a run of the program, before
// its first count with AC值, 连号 or 同尾.
void BM_Count_FiguresOfEverySixSet(benchmark::State &state)
{
    std::vector<uint8_t> figures;
    for (auto _ : state) {
        figures.clear();
        if (processorCountsBits())
            popcountkernels::packSixSetFigures(figures);
        else
            plainkernels::packSixSetFigures(figures);
        benchmark::DoNotOptimize(figures.data());
    }
}

// The same, listing the combinations as the window keeps them.
void BM_List_TenConditions(benchmark::State &state)
{
    const FilterSet set = tenConditions();
    std::vector<RedMask> reds;
    for (auto _ : state) {
        RedFilter(set, FilterReference{}).list(reds);
        benchmark::DoNotOptimize(reds.data());
    }
    state.counters["bytes per combination"] = double(sizeof(RedMask));
}

const std::vector<RedMask> &history()
{
    static const std::vector<RedMask> draws = [] {
        std::mt19937 random(2026);
        std::vector<RedMask> result;
        result.reserve(HistoryDraws);
        while (int(result.size()) < HistoryDraws) {
            RedMask reds = 0;
            while (__builtin_popcountll(reds) < RedsPerDraw)
                reds |= RedMask(1) << (random() % RedBallCount);
            result.push_back(reds);
        }
        return result;
    }();
    return draws;
}

void BM_HistoryShares_TenConditions(benchmark::State &state)
{
    const FilterSet set = tenConditions();
    for (auto _ : state)
        benchmark::DoNotOptimize(historyShares(set, history(), 0, HistoryDraws).survived);
}

// With the conditions of the history too: 重号, 邻号, 冷热 over 30 draws, 遗漏.
void BM_HistoryShares_WithHistoryConditions(benchmark::State &state)
{
    FilterSet set = tenConditions();
    const FilterSetRead more =
        readFilterSet("重号 = 0-2\n邻号 = 0-3\n冷热 = 热 10 30 : 1-3\n遗漏 = 5-20 : 0-3\n");
    for (ConditionKind kind : {ConditionKind::Repeats, ConditionKind::Neighbours,
                               ConditionKind::HotCold, ConditionKind::Omission})
        set.condition(kind) = more.set.condition(kind);
    for (auto _ : state)
        benchmark::DoNotOptimize(historyShares(set, history(), 0, HistoryDraws).survived);
}

BENCHMARK(BM_Count_Baseline_PlainLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Count_TenConditions)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Count_FiguresOfEverySixSet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_List_TenConditions)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HistoryShares_TenConditions)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HistoryShares_WithHistoryConditions)->Unit(benchmark::kMillisecond);

void printRatios(const RatioReporter &reporter)
{
    const auto ratio = reporter.ratio("BM_Count_Baseline_PlainLoop", "BM_Count_TenConditions");
    const auto cpu = reporter.cpuRatio("BM_Count_Baseline_PlainLoop", "BM_Count_TenConditions");
    if (ratio && cpu)
        std::printf("\ncounting the full pool under ten conditions with 容错 1 vs a plain loop "
                    "adding up the reds of every combination: the count takes %.2f times the "
                    "plain loop's time (%.2f times its CPU time; goal: at most 3)\n",
                    1.0 / *ratio, 1.0 / *cpu);
}

} // namespace

int main(int argc, char **argv)
{
    if (!readBenchmarkOptions(argc, argv))
        return 1;
    runBenchmarks(printRatios);
    return 0;
}
