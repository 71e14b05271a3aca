// The statistics run as the user starts it, a click on "统计(&S)" in the main window over a table
// of a million draws: the scan and count, the 49 percentage texts and the colour of each cell,
// against SQLite counting the same file with one GROUP BY per ball column. The figure is printed
// as a ratio at the end.

#include "benchtables.h"
#include "flatbutton.h"
#include "mainp.h"
#include "messagebox.h"
#include "offscreen.h"
#include "ratioreporter.h"
#include "statisticsrun.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <random>
#include <string>

namespace {

constexpr int Draws = 1000000;

QString folder;
Tmain *window = nullptr;
int boxesShown = 0;

void BM_StatisticsRun(benchmark::State &state)
{
    timeStatisticsRuns(state, *window);
    const int reds = std::accumulate(RedHits.begin(), RedHits.end(), 0);
    const int blues = std::accumulate(BlueHits.begin(), BlueHits.end(), 0);
    if (boxesShown > 0 || reds != 6 * Draws || blues != Draws ||
        window->Edits.back()->text().isEmpty())
        state.SkipWithError("the statistics run did not count every draw");
    state.counters["draws"] = double(window->Table1.recordCount());
}

void BM_StatisticsRun_Baseline_GroupBy(benchmark::State &state)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2((folder + "/DATA.db").toStdString().c_str(), &db, SQLITE_OPEN_READONLY,
                    nullptr);
    for (auto _ : state) {
        const int64_t total = countBallsByGroupBy(db);
        if (total != 7LL * Draws)
            state.SkipWithError("the baseline did not count every draw");
        benchmark::DoNotOptimize(total);
    }
    sqlite3_close(db);
}

BENCHMARK(BM_StatisticsRun)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StatisticsRun_Baseline_GroupBy)->Unit(benchmark::kMillisecond);

void printRatio(const RatioReporter &reporter)
{
    const auto ratio = reporter.ratio("BM_StatisticsRun_Baseline_GroupBy", "BM_StatisticsRun");
    if (!ratio)
        return;
    std::printf("\nstatistics run vs 7x GROUP BY at %d draws: %.2f "
                "(baseline time / run time; above 1 means the run is faster)\n",
                Draws, *ratio);
}

} // namespace

int main(int argc, char **argv)
{
    if (!readBenchmarkOptions(argc, argv))
        return 1;
    drawOffscreenUnlessTold();
    QApplication app(argc, argv);

    QTemporaryDir temporary;
    if (!temporary.isValid())
        return 1;
    folder = temporary.path();
    makeRandomDrawTable((folder + "/DATA.db").toStdString(), Draws, 20240601);
    // A box would wait for the user; count it instead, which fails the run.
    setMessageBoxHook([](const MessageBoxRequest &) {
        ++boxesShown;
        return QMessageBox::Ok;
    });

    DrawTable table;
    Tmain main(table, folder);
    main.show();
    QApplication::processEvents();
    // A million keys need letters, so the last period is no number and the first showing says
    // so; only boxes from the runs count.
    boxesShown = 0;
    window = &main;

    runBenchmarks(printRatio);
    window = nullptr;
    setMessageBoxHook(nullptr);
    return 0;
}
