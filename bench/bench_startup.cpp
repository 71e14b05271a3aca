// Start-up of the whole program, from process start to the main window's first paint, against
// the same pixels with no work: a separate program that links only Qt Widgets and shows the
// main window's widgets at the same places, in the same fonts, with every draw of the grid as
// fixed texts in memory (probe_samepixels, fed what probe_startup --describe wrote down once).
// They run in the same iterations; the figure is the ratio (counter "ratio"), at most 1.1 at
// 3,600 draws and at 1,000,000. Timed beside them: the program on a table holding only the draws
// its first showing shows ("ratio_small_table": what grows with the table) and an empty Qt window
// of the same size ("ratio_empty").
#include "benchtables.h"
#include "temporaryfolder.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

// The key of draw n of count in key order. Up to 99,900 draws they are real periods (year and
// draw number); beyond that the middle draws get letters, while the first and the last stay
// numbers, so that the main window's first showing reads them as periods.
std::string periodText(int n, int count)
{
    if (count > 99900)
        return n == count - 1 ? "99999" : keyOf(n);
    char text[16];
    std::snprintf(text, sizeof text, "%02d%03d", n / 999, n % 999 + 1);
    return text;
}

// The balls of draw n: a function of n alone, so that a draw has the same balls in every table.
BallValues ballsOf(int n)
{
    BallValues balls;
    unsigned seed = unsigned(n) * 2654435761u + 1;
    for (int ball = 0; ball < 7; ++ball) {
        seed = seed * 1103515245u + 12345u;
        balls[std::size_t(ball)] = int(seed >> 16) % (ball < 6 ? 33 : 16) + 1;
    }
    return balls;
}

// The draws the window shows at its first showing: the first screen of rows and the last draw,
// which gives the next period.
constexpr int FirstScreenRows = 12;

// A folder holding a DATA.db of count draws, or, for the same-pixels baseline, only those of
// them that the first showing shows. The folders made for this run are removed at exit.
const std::string &folderFor(int count, bool screenOnly)
{
    static std::map<std::pair<int, bool>, std::unique_ptr<TemporaryFolder>> folders;
    auto found = folders.find({count, screenOnly});
    if (found == folders.end()) {
        auto folder = std::make_unique<TemporaryFolder>("tessalo-bench-startup");
        const auto drawOf = [count, screenOnly](int n) {
            return screenOnly && n == FirstScreenRows ? count - 1 : n;
        };
        makeDrawTable(
            folder->filePath("DATA.db"), screenOnly ? FirstScreenRows + 1 : count,
            [count, drawOf](int n) { return periodText(drawOf(n), count); },
            [drawOf](int n) { return ballsOf(drawOf(n)); });
        found = folders.emplace(std::make_pair(count, screenOnly), std::move(folder)).first;
    }
    return found->second->path();
}

// Runs a probe on the offscreen platform, output discarded; returns its wall time in seconds.
double timedRun(const std::vector<std::string> &arguments)
{
    std::vector<std::string> environment;
    for (char **variable = environ; *variable; ++variable) {
        if (std::string(*variable).rfind("QT_QPA_PLATFORM=", 0) != 0)
            environment.emplace_back(*variable);
    }
    environment.emplace_back("QT_QPA_PLATFORM=offscreen");
    std::vector<char *> envp;
    for (std::string &variable : environment)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    std::vector<std::string> args = arguments;
    std::vector<char *> argv;
    for (std::string &argument : args)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);

    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (failed)
        throw std::runtime_error("cannot start " + arguments[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    const auto end = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(arguments[0] + " did not come up cleanly");
    return std::chrono::duration<double>(end - start).count();
}

// What the program's main window shows on the table in folder, written down once for
// probe_samepixels.
const std::string &descriptionFor(const std::string &folder)
{
    static std::map<std::string, std::string> descriptions;
    auto found = descriptions.find(folder);
    if (found == descriptions.end()) {
        const std::string path = folder + "/window.description";
        timedRun({STARTUP_PROBE, folder, "--describe", path});
        found = descriptions.emplace(folder, path).first;
    }
    return found->second;
}

void BM_StartupToFirstPaint(benchmark::State &state)
{
    const int draws = int(state.range(0));
    const std::vector<std::string> program = {STARTUP_PROBE, folderFor(draws, false)};
    const std::vector<std::string> samePixels = {SAME_PIXELS_PROBE,
                                                 descriptionFor(folderFor(draws, false))};
    const std::vector<std::string> smallTable = {STARTUP_PROBE, folderFor(draws, true)};
    const std::vector<std::string> emptyWindow = {EMPTY_WINDOW_PROBE};
    // Warm the file cache for all four.
    timedRun(emptyWindow);
    timedRun(smallTable);
    timedRun(samePixels);
    timedRun(program);

    double programTotal = 0;
    double samePixelsTotal = 0;
    double smallTableTotal = 0;
    double emptyTotal = 0;
    for (auto _ : state) {
        emptyTotal += timedRun(emptyWindow);
        smallTableTotal += timedRun(smallTable);
        samePixelsTotal += timedRun(samePixels);
        const double seconds = timedRun(program);
        programTotal += seconds;
        state.SetIterationTime(seconds);
    }
    const double iterations = double(state.iterations());
    state.counters["draws"] = draws;
    state.counters["same_pixels_ms"] = samePixelsTotal / iterations * 1000;
    state.counters["small_table_ms"] = smallTableTotal / iterations * 1000;
    state.counters["empty_window_ms"] = emptyTotal / iterations * 1000;
    state.counters["program_ms"] = programTotal / iterations * 1000;
    state.counters["ratio"] = programTotal / samePixelsTotal;
    state.counters["ratio_small_table"] = programTotal / smallTableTotal;
    state.counters["ratio_empty"] = programTotal / emptyTotal;
}

} // namespace

BENCHMARK(BM_StartupToFirstPaint)
    ->Arg(3600)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK(BM_StartupToFirstPaint)
    ->Arg(1000000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

BENCHMARK_MAIN();
