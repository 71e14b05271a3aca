// The wheel window's live search for choices without a table (bankers) over 14 reds, against the
// proof of the shipped table for the same 14 reds, measured in the same run. The search has to
// finish within a second; the ratio says how many proofs of a whole table it costs.

#include "ratioreporter.h"
#include "wheelplay.h"
#include "wheelsearch.h"
#include "wheeltables.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

// The index of a row in Cases is the argument each benchmark receives; the name is used only in
// the printed line.
struct Case
{
    const char *name;
    WheelGuarantee guarantee;
    int bankers;
};

// DenseRange(0, 4) on both registrations and the loop in printRatios count these five rows by
// hand, so a change in their number has to be made in all three places.
constexpr Case Cases[] = {{"65_1banker", WheelGuarantee::Six5, 1},
                          {"64_2bankers", WheelGuarantee::Six4, 2},
                          {"54_1banker", WheelGuarantee::Five4, 1},
                          {"55_1banker", WheelGuarantee::Five5, 1},
                          {"44_1banker", WheelGuarantee::Four4, 1}};
constexpr int Reds = 14;

void BM_Baseline_ProofOfTable(benchmark::State &state)
{
    const WheelGuarantee guarantee = Cases[state.range(0)].guarantee;
    // Table and design are made before the timed loop, so that the figure holds the proof alone.
    const WheelBlocks table = shippedWheel(guarantee, Reds);
    const WheelDesign design = wheelDesign(guarantee, Reds);
    for (auto _ : state)
        benchmark::DoNotOptimize(proveWheel(design, table).holds);
}

void BM_LiveSearch(benchmark::State &state)
{
    const Case &c = Cases[state.range(0)];
    WheelChoice choice;
    // Both masks fill from bit 0: 14 reds give 0x3FFF and 2 bankers give 0x3, so the bankers are
    // always among the chosen reds.
    choice.reds = (RedMask(1) << Reds) - 1;
    choice.bankers = (RedMask(1) << c.bankers) - 1;
    choice.guarantee = c.guarantee;
    const WheelDesign design = choice.design();
    size_t size = 0;
    // The seed goes up with each iteration (1, 2, 3), so the mean covers three differently seeded
    // searches; the counter keeps the size from the last one only.
    uint64_t seed = 1;
    for (auto _ : state) {
        WheelSearchOptions options = liveSearchOptions(design);
        options.seed = seed++;
        const WheelSearchResult result = searchWheel(design, options);
        size = result.blocks.size();
    }
    state.counters["tickets"] = static_cast<double>(size);
}

BENCHMARK(BM_Baseline_ProofOfTable)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);
// Fixing the iterations makes the library append "/iterations:3" to the run's name. printRatios
// looks the run up under that full name, so the number must change in both places.
BENCHMARK(BM_LiveSearch)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->Iterations(3);

void printRatios(const RatioReporter &reporter)
{
    for (int i = 0; i < 5; ++i) {
        const std::string arg = "/" + std::to_string(i);
        const std::string search = "BM_LiveSearch" + arg + "/iterations:3";
        // The ratio is proof time over search time: 2 ms against 500 ms gives 0.004, and its
        // inverse says that the search costs 250 proofs.
        const auto ratio = reporter.ratio("BM_Baseline_ProofOfTable" + arg, search);
        const auto tickets = reporter.counter(search, "tickets");
        // There is no ratio when a filter on the command line left out either run of the pair.
        if (!ratio)
            continue;
        std::printf(
            "live search over %d reds, %s: %.0f proofs of the %d-red table's worth "
            "(proof time / search time = %.4f), %g tickets; the table above gives the search's own "
            "time\n",
            Reds, Cases[i].name, 1.0 / *ratio, Reds, *ratio, tickets ? *tickets : 0.0);
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (!readBenchmarkOptions(argc, argv))
        return 1;
    runBenchmarks(printRatios);
    return 0;
}
