// The trend chart on a million draws, against the main window's statistics run over the same
// draws: opening it as the program does, the window kept from its first opening and a draw
// stored while it was closed (laying out and painting the window; its history followed the
// table meanwhile); and the first opening, the window made on the history that the main window
// read ahead, a slice at a time, once the table was read (one such slice is timed too, and
// reading the whole history at once, as an opening before the slices are done finishes it).
// Also painting one screen of rows at the start, the middle and the end, and the memory the chart
// keeps per draw. Figures are printed as ratios at the end.

#include "benchtables.h"
#include "flatbutton.h"
#include "mainp.h"
#include "messagebox.h"
#include "offscreen.h"
#include "preparedtrendhistory.h"
#include "ratioreporter.h"
#include "rowchoice.h"
#include "statisticsrun.h"
#include "trendchartopener.h"
#include "trendchartwindow.h"
#include "trendview.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <optional>
#include <random>
#include <tuple>

namespace {

constexpr int Draws = 1000000;

Tmain *window = nullptr;
DrawTable *drawTable = nullptr;
TrendChartWindow *chart = nullptr;
// The history the main window reads ahead for the chart.
TrendHistory *history = nullptr;
// Draws stored while the benchmarks run.
int posted = 0;

// Stores a draw after every other one, as the add dialog does with the next period.
void postNextDraw(DrawTable &table)
{
    table.insert();
    table.setFieldText("BH", keyOf(Draws + posted++));
    for (int ball = 0; ball < BallsPerDraw; ++ball)
        table.setFieldText(FieldNames[ball + 1],
                           twoDigits(ball + 1 + (ball == 6 ? 0 : posted % 27)));
    table.post();
}

void BM_StatisticsRun(benchmark::State &state)
{
    timeStatisticsRuns(state, *window);
}

// The chart opened again, as its command does with the window it keeps: a draw was stored while
// it was closed. Every draw is a row of the chart. Closing it and storing the draw are not timed.
void BM_OpenChart(benchmark::State &state)
{
    chart->close();
    for (auto _ : state) {
        state.PauseTiming();
        postNextDraw(*drawTable);
        QApplication::processEvents();
        state.ResumeTiming();
        chart->show();
        // The window is painted when its showing is handled.
        QApplication::processEvents();
        state.PauseTiming();
        if (chart->sheet().rowCount() != drawTable->storedCount()) {
            state.SkipWithError("the chart does not show every draw");
            break;
        }
        chart->close();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    chart->show();
    QApplication::processEvents();
}

// The first opening: the window made on the history read ahead, every draw a row. Closing the
// window and freeing it are not timed.
void BM_OpenChartFirst(benchmark::State &state)
{
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::optional<TrendChartWindow> opened;
        opened.emplace(*drawTable, *history, RedLimit, BlueLimit);
        opened->findChild<QComboBox *>("rowChoice")->setCurrentIndex(int(RowChoice::All));
        opened->show();
        // The window is painted when its showing is handled.
        QApplication::processEvents();
        if (opened->sheet().rowCount() != drawTable->storedCount()) {
            state.SkipWithError("the chart does not show every draw");
            break;
        }
        bytes = opened->history().memoryBytes();
        state.PauseTiming();
        opened.reset();
        state.ResumeTiming();
    }
    state.counters["bytes_per_draw"] = double(bytes) / Draws;
}

// The parts of opening: reading every stored draw into the history (which keeps the footer
// figures of all draws up to date), and the footer figures of a range, here every draw but the
// first, which takes a pass over the rows.
void BM_LoadHistory(benchmark::State &state)
{
    TrendHistory history;
    for (auto _ : state) {
        history.load(*drawTable);
        benchmark::DoNotOptimize(history.size());
    }
}

// One slice of the reading ahead: a turn of the event loop while the main window is idle.
void BM_ReadAheadSlice(benchmark::State &state)
{
    TrendHistory ahead;
    for (auto _ : state) {
        state.PauseTiming();
        ahead.clear();
        state.ResumeTiming();
        ahead.loadSlice(*drawTable, PreparedTrendHistory::SliceDraws);
        benchmark::DoNotOptimize(ahead.size());
    }
}

void BM_SummarizeRange(benchmark::State &state)
{
    const TrendHistory &history = chart->history();
    for (auto _ : state) {
        TrendHistory::Summaries summaries = history.summarize(1, history.size());
        benchmark::DoNotOptimize(summaries);
    }
}

// One screen of rows of the view at its default size; row: where the screen starts, in per mille
// of the draws.
void BM_PaintScreen(benchmark::State &state)
{
    auto *view = chart->findChild<TrendView *>("trendView");
    view->verticalScrollBar()->setValue(
        int(int64_t(view->verticalScrollBar()->maximum()) * state.range(0) / 1000));
    QImage image(view->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state)
        view->viewport()->render(&image);
    state.counters["rows"] = view->visibleRowCount();
}

BENCHMARK(BM_StatisticsRun)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenChart)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenChartFirst)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadHistory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadAheadSlice)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SummarizeRange)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintScreen)->Arg(0)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);

void printFigures(const RatioReporter &reporter)
{
    std::printf("\n");
    for (const auto &[run, what, target] :
         {std::tuple{"BM_OpenChart", "opening the chart", "at most 1.2"},
          std::tuple{"BM_OpenChartFirst", "the chart's first opening", "at most 1.2"}}) {
        const auto wall = reporter.ratio(run, "BM_StatisticsRun");
        const auto cpu = reporter.cpuRatio(run, "BM_StatisticsRun");
        if (wall && cpu)
            std::printf("%s vs the statistics run at %d draws: %.2f wall, %.2f CPU (chart time / "
                        "statistics time; the target is %s)\n",
                        what, Draws, *wall, *cpu, target);
    }
    if (const auto bytes = reporter.counter("BM_OpenChartFirst", "bytes_per_draw"))
        std::printf("memory the chart keeps per draw: %.2f bytes\n", *bytes);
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
    makeRandomDrawTable((temporary.path() + "/DATA.db").toStdString(), Draws, 20240613);
    setMessageBoxHook([](const MessageBoxRequest &) { return QMessageBox::Ok; });

    DrawTable table;
    Tmain main(table, temporary.path());
    main.show();
    // The main window reads the rest of the table from the event loop, and its grid grows with
    // it: all of that is done before anything is timed.
    table.finishLoading();
    for (int turn = 0; turn < 10; ++turn)
        QApplication::processEvents();
    // So does the chart's history, read ahead once the table is read.
    PreparedTrendHistory &prepared = main.findChild<TrendChartOpener *>()->preparedHistory();
    while (!prepared.ready())
        QApplication::processEvents();
    window = &main;
    drawTable = &table;
    history = &prepared.history();
    TrendChartWindow shown(table, prepared.history(), RedLimit, BlueLimit);
    shown.findChild<QComboBox *>("rowChoice")->setCurrentIndex(int(RowChoice::All));
    shown.show();
    QApplication::processEvents();
    chart = &shown;

    runBenchmarks(printFigures);
    setMessageBoxHook(nullptr);
    return 0;
}
