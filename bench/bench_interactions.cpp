// Every interaction of the main window on a million draws, the window shown, each timed up to the
// end of the paints it causes: a range change (both period fields typed, then the filter
// button), the statistics run, Ctrl+End in the grid, a draw stored through the add dialog (the
// period and the seven balls typed, each followed by Enter), a delete (Ctrl+Delete, confirmed),
// opening the prize check and the trend chart (their first opening, and opening them again once
// closed), and painting one screen of the grid. Each should take under 50 ms: the table at the
// end gives every median and marks those over it.

#include "add.h"
#include "benchtables.h"
#include "drawgrid.h"
#include "flatbutton.h"
#include "mainp.h"
#include "messagebox.h"
#include "offscreen.h"
#include "ratioreporter.h"
#include "statisticsrun.h"

#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int Draws = 1000000;
constexpr double LimitMs = 50;

Tmain *window = nullptr;
Ttj *addDialog = nullptr;
DrawGrid *grid = nullptr;
// Boxes other than the delete's question: any means an interaction failed.
int failures = 0;
// Draws stored through the add dialog so far.
int posted = 0;

void settle()
{
    QApplication::processEvents();
}

void pressKey(QWidget *target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(target, &release);
}

QAction *command(const char *name)
{
    return window->findChild<QAction *>(QString::fromLatin1(name));
}

QWidget *topLevel(const char *name)
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QLatin1String(name))
            return widget;
    return nullptr;
}

void failIfBoxes(benchmark::State &state, int before)
{
    if (failures != before)
        state.SkipWithError("a message box reported a failure");
}

// Two ranges in turn, so that each apply is a new range: a stretch in the middle, then most of
// the table.
void BM_RangeChange(benchmark::State &state)
{
    const int before = failures;
    int turn = 0;
    for (auto _ : state) {
        const bool first = turn++ % 2 == 0;
        window->LabeledEdit1->setText(QString::fromStdString(keyOf(first ? 300000 : 100000)));
        window->LabeledEdit2->setText(QString::fromStdString(keyOf(first ? 700000 : 900000)));
        window->SpeedButton50->click();
        settle();
    }
    window->Table1.cancelRange();
    settle();
    failIfBoxes(state, before);
}

void BM_StatisticsRun(benchmark::State &state)
{
    const int before = failures;
    timeStatisticsRuns(state, *window);
    settle();
    failIfBoxes(state, before);
}

// From the first row, moved to with Ctrl+Home, which is not timed.
void BM_CtrlEnd(benchmark::State &state)
{
    grid->setFocus();
    for (auto _ : state) {
        state.PauseTiming();
        pressKey(grid, Qt::Key_Home, Qt::ControlModifier);
        settle();
        state.ResumeTiming();
        pressKey(grid, Qt::Key_End, Qt::ControlModifier);
        settle();
    }
    if (window->Table1.currentGridRow() != window->Table1.gridRowCount() - 1)
        state.SkipWithError("Ctrl+End did not reach the last draw");
}

// "添加(&A)", then the period after every stored one and the seven balls typed into the dialog,
// each followed by Enter; the last Enter stores the draw. Typing the texts is not timed.
void BM_PostThroughAddDialog(benchmark::State &state)
{
    const int before = failures;
    const int stored = window->Table1.storedCount();
    for (auto _ : state) {
        window->SpeedButton52->click();
        settle();
        QLineEdit *fields[] = {addDialog->LabeledEdit1, addDialog->LabeledEdit2,
                               addDialog->LabeledEdit3, addDialog->LabeledEdit4,
                               addDialog->LabeledEdit5, addDialog->LabeledEdit6,
                               addDialog->LabeledEdit7, addDialog->LabeledEdit8};
        // The stored periods all start with "0": these come after them, and read as numbers.
        const std::string period = std::to_string(10001 + posted++);
        for (int field = 0; field < 8; ++field) {
            state.PauseTiming();
            fields[field]->setText(QString::fromStdString(
                field == 0 ? period : twoDigits(field == 7 ? 5 : field * 4 + posted % 3)));
            state.ResumeTiming();
            pressKey(fields[field], Qt::Key_Return);
        }
        settle();
    }
    if (window->Table1.storedCount() != stored + int(state.iterations()))
        state.SkipWithError("the dialog did not store every draw");
    failIfBoxes(state, before);
    addDialog->hide();
    settle();
}

// The last draw deleted with Ctrl+Delete and the question answered; those the add dialog stored
// go first. Moving to the last draw is not timed.
void BM_Delete(benchmark::State &state)
{
    const int before = failures;
    const int stored = window->Table1.storedCount();
    grid->setFocus();
    for (auto _ : state) {
        state.PauseTiming();
        pressKey(grid, Qt::Key_End, Qt::ControlModifier);
        settle();
        state.ResumeTiming();
        pressKey(grid, Qt::Key_Delete, Qt::ControlModifier);
        settle();
    }
    if (window->Table1.storedCount() != stored - int(state.iterations()))
        state.SkipWithError("Ctrl+Delete did not delete every draw");
    failIfBoxes(state, before);
}

// A window a command of the main window opens, up to its first paint, then closed (not timed).
void openWindow(benchmark::State &state, const char *commandName, const char *windowName)
{
    const int before = failures;
    for (auto _ : state) {
        command(commandName)->trigger();
        settle();
        state.PauseTiming();
        QWidget *opened = topLevel(windowName);
        if (!opened || !opened->isVisible()) {
            state.SkipWithError("the window did not open");
            break;
        }
        opened->close();
        settle();
        state.ResumeTiming();
    }
    failIfBoxes(state, before);
}

// The first run of each makes its window; later runs open the window kept.
void BM_OpenPrizeCheckFirst(benchmark::State &state)
{
    openWindow(state, "prizeCheckShortcut", "prizeCheck");
}

void BM_OpenPrizeCheck(benchmark::State &state)
{
    openWindow(state, "prizeCheckShortcut", "prizeCheck");
}

void BM_OpenTrendChartFirst(benchmark::State &state)
{
    openWindow(state, "trendChartShortcut", "trendChart");
}

// A draw is stored and deleted while the chart is closed (not timed), so that it has changes to
// follow.
void BM_OpenTrendChart(benchmark::State &state)
{
    const int before = failures;
    for (auto _ : state) {
        state.PauseTiming();
        window->Table1.insert();
        window->Table1.setFieldText("BH", std::to_string(10001 + posted++));
        for (int ball = 0; ball < BallsPerDraw; ++ball)
            window->Table1.setFieldText(FieldNames[ball + 1], twoDigits(ball + 1));
        window->Table1.post();
        settle();
        state.ResumeTiming();
        command("trendChartShortcut")->trigger();
        settle();
        state.PauseTiming();
        QWidget *opened = topLevel("trendChart");
        if (!opened || !opened->isVisible()) {
            state.SkipWithError("the window did not open");
            break;
        }
        opened->close();
        window->Table1.last();
        window->Table1.deleteCurrent();
        settle();
        state.ResumeTiming();
    }
    failIfBoxes(state, before);
}

// One screen of the grid's rows, at the end of the table, sent to paint.
void BM_PaintGridScreen(benchmark::State &state)
{
    pressKey(grid, Qt::Key_End, Qt::ControlModifier);
    settle();
    QImage image(grid->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state)
        grid->viewport()->render(&image);
}

BENCHMARK(BM_RangeChange)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StatisticsRun)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CtrlEnd)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PostThroughAddDialog)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Delete)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenPrizeCheckFirst)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenPrizeCheck)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenTrendChartFirst)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenTrendChart)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintGridScreen)->Unit(benchmark::kMillisecond);

void printTable(const RatioReporter &reporter)
{
    struct Row
    {
        const char *run;
        const char *what;
    };
    const std::vector<Row> rows = {
        {"BM_RangeChange", "range change (起期号/止期号, apply)"},
        {"BM_StatisticsRun", "statistics run"},
        {"BM_CtrlEnd", "Ctrl+End in the grid"},
        {"BM_PostThroughAddDialog/iterations:20", "post through the add dialog"},
        {"BM_Delete/iterations:20", "delete (Ctrl+Delete)"},
        {"BM_OpenPrizeCheckFirst/iterations:1", "prize check, first opening"},
        {"BM_OpenPrizeCheck", "prize check, opened again"},
        {"BM_OpenTrendChartFirst/iterations:1", "trend chart, first opening"},
        {"BM_OpenTrendChart/iterations:20", "trend chart, opened again"},
        {"BM_PaintGridScreen", "a screen of grid rows painted"},
    };
    std::printf("\nAt %d draws, milliseconds per interaction (limit %.0f ms):\n", Draws, LimitMs);
    std::printf("%-40s %10s %10s\n", "", "wall", "cpu");
    for (const Row &row : rows) {
        const auto wall = reporter.seconds(row.run);
        const auto cpu = reporter.cpuSeconds(row.run);
        if (!wall || !cpu)
            continue;
        std::printf("%-40s %10.2f %10.2f%s\n", row.what, *wall * 1e3, *cpu * 1e3,
                    *wall * 1e3 > LimitMs ? "  over the limit" : "");
    }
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
    // The delete's question is answered yes; every other box is a failure.
    // The periods of a million draws in five characters are not all digits: the first showing
    // says that it cannot read the last one as a number, which counts for nothing here.
    setMessageBoxHook([](const MessageBoxRequest &request) {
        if (request.buttons.testFlag(QMessageBox::Yes))
            return QMessageBox::Yes;
        std::fprintf(stderr, "box: %s\n", qPrintable(request.text));
        ++failures;
        return QMessageBox::Ok;
    });

    DrawTable table;
    Tmain main(table, temporary.path());
    Ttj dialog(table, *main.LabeledEdit2, LastPeriodNo);
    dialog.hide();
    main.setAddDialog(&dialog);
    main.show();
    // The main window reads the rest of the table from the event loop: all of it is read before
    // anything is timed.
    table.finishLoading();
    for (int turn = 0; turn < 10; ++turn)
        settle();
    window = &main;
    addDialog = &dialog;
    grid = main.RxDBGrid1;

    runBenchmarks(printTable);
    setMessageBoxHook(nullptr);
    return 0;
}
