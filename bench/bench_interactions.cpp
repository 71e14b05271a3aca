// Every interaction of the main window on a million draws, the window shown, each timed up to the
// end of the paints it causes: a range change (both period fields typed, then the filter
// button), the statistics run, Ctrl+End in the grid, a draw stored through the add dialog (the
// period and the seven balls typed, each followed by Enter), a delete (Ctrl+Delete, confirmed),
// opening the prize check and the trend chart (their first opening, and opening them again once
// closed), and painting one screen of the grid. Each should take under 50 ms: the table at the
// end gives every median and marks those over it. Last, an import of a file of a few hundred
// thousand lines, which takes longer: it must answer within a moment and show its progress, so
// the figures are how long the window took to answer first, the longest it went without
// answering, and whether the progress showed.

#include "add.h"
#include "benchtables.h"
#include "drawgrid.h"
#include "flatbutton.h"
#include "historytransfer.h"
#include "importsummarydialog.h"
#include "mainp.h"
#include "messagebox.h"
#include "offscreen.h"
#include "preparedtrendhistory.h"
#include "ratioreporter.h"
#include "statisticsrun.h"
#include "trendchartopener.h"

#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int Draws = 1000000;
constexpr double LimitMs = 50;
// The import file: every period of the years 20 to 99 (after every stored key, which start with
// "0", and the draws the add dialog stores, 1xxxx), each on ImportRepeats lines, as a history
// merged from several sources.
constexpr int ImportPeriods = 80 * 999;
constexpr int ImportRepeats = 4;
constexpr int ImportLines = ImportPeriods * ImportRepeats;
QString importPath;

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

// The period and balls of import line i.
std::string importLine(int i)
{
    const int p = i % ImportPeriods;
    char line[64];
    std::snprintf(line, sizeof line, "%02d%03d,%02d,%02d,%02d,%02d,%02d,%02d,%02d\n", 20 + p / 999,
                  p % 999 + 1, p % 33 + 1, (p + 5) % 33 + 1, (p + 10) % 33 + 1, (p + 15) % 33 + 1,
                  (p + 20) % 33 + 1, (p + 25) % 33 + 1, p % 16 + 1);
    return line;
}

bool writeImportFile(const QString &path)
{
    std::string text = "期号,红1,红2,红3,红4,红5,红6,蓝\n";
    for (int i = 0; i < ImportLines; ++i)
        text += importLine(i);
    QFile file(path);
    return file.open(QIODevice::WriteOnly) &&
           file.write(text.data(), qint64(text.size())) == qint64(text.size());
}

// The import as the command does once the file is chosen, "导入" clicked as soon as the summary
// shows (the time the summary waits for the user is the user's). A timer of no interval runs
// whenever the window answers: its turns give the first answer and the longest wait between two
// answers after it (the end of the import counts as one).
void BM_ImportLargeFile(benchmark::State &state)
{
    const int before = failures;
    const int stored = window->Table1.storedCount();
    auto *transfer = window->findChild<HistoryTransfer *>("historyTransfer");
    double firstResponseMs = -1;
    // Between two answers, once the window answered the first time.
    double longestWaitMs = 0;
    bool progressShown = false;
    for (auto _ : state) {
        QElapsedTimer clock;
        qint64 lastTurnNs = 0;
        const auto turn = [&] {
            const qint64 now = clock.nsecsElapsed();
            if (firstResponseMs < 0)
                firstResponseMs = double(now) / 1e6;
            else
                longestWaitMs = std::max(longestWaitMs, double(now - lastTurnNs) / 1e6);
            lastTurnNs = now;
        };
        QTimer turns;
        turns.setInterval(0);
        QObject::connect(&turns, &QTimer::timeout, [&] {
            turn();
            QWidget *modal = QApplication::activeModalWidget();
            if (qobject_cast<QProgressDialog *>(modal))
                progressShown = true;
            if (auto *summary = qobject_cast<ImportSummaryDialog *>(modal)) {
                state.PauseTiming();
                summary->findChild<QPushButton *>("importButton")->click();
                state.ResumeTiming();
                // The wait for the user is not the window's.
                lastTurnNs = clock.nsecsElapsed();
            }
        });
        turns.start();
        clock.start();
        transfer->importFile(importPath);
        settle();
        turn();
    }
    state.counters["first_response_ms"] = firstResponseMs;
    state.counters["longest_wait_ms"] = longestWaitMs;
    state.counters["progress_shown"] = progressShown ? 1 : 0;
    if (window->Table1.storedCount() != stored + ImportPeriods)
        state.SkipWithError("the import did not store every new draw");
    failIfBoxes(state, before);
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
// Last: it adds many draws to the table.
BENCHMARK(BM_ImportLargeFile)->Iterations(1)->Unit(benchmark::kMillisecond);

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
    const std::string import = "BM_ImportLargeFile/iterations:1";
    const auto whole = reporter.seconds(import);
    const auto first = reporter.counter(import, "first_response_ms");
    const auto longest = reporter.counter(import, "longest_wait_ms");
    const auto shown = reporter.counter(import, "progress_shown");
    if (whole && first && longest && shown)
        std::printf("\nImport of %d lines (%d new draws): %.0f ms in all; the window answered "
                    "first after %.0f ms, waited at most %.0f ms between answers, and %s its "
                    "progress\n",
                    ImportLines, ImportPeriods, *whole * 1e3, *first, *longest,
                    *shown > 0 ? "showed" : "did not show");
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
    importPath = temporary.path() + "/import.csv";
    if (!writeImportFile(importPath))
        return 1;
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
    // The main window reads the rest of the table from the event loop, and then the trend chart's
    // history: all of it is read before anything is timed.
    table.finishLoading();
    for (int turn = 0; turn < 10; ++turn)
        settle();
    const PreparedTrendHistory &prepared = main.findChild<TrendChartOpener *>()->preparedHistory();
    while (!prepared.ready())
        settle();
    window = &main;
    addDialog = &dialog;
    grid = main.RxDBGrid1;

    runBenchmarks(printTable);
    setMessageBoxHook(nullptr);
    return 0;
}
