// Start-up of the whole program, from process start to the main window's first paint, against
// an empty Qt window of the same size measured in the same iterations. The figure is the ratio
// (counter "ratio"); the goal at 3,600 draws is 1.3 at most.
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

// A folder holding a DATA.db of count draws. The folders made for this run are removed at exit.
const std::string &folderFor(int count)
{
    static std::map<int, std::unique_ptr<TemporaryFolder>> folders;
    auto found = folders.find(count);
    if (found == folders.end()) {
        auto folder = std::make_unique<TemporaryFolder>("tessalo-bench-startup");
        unsigned seed = 1;
        makeDrawTable(
            folder->filePath("DATA.db"), count, [count](int n) { return periodText(n, count); },
            [&seed](int) {
                DrawBalls balls;
                for (int ball = 0; ball < 7; ++ball) {
                    seed = seed * 1103515245u + 12345u;
                    balls[std::size_t(ball)] = int(seed >> 16) % (ball < 6 ? 33 : 16) + 1;
                }
                return balls;
            });
        found = folders.emplace(count, std::move(folder)).first;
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

void BM_StartupToFirstPaint(benchmark::State &state)
{
    const int draws = int(state.range(0));
    const std::vector<std::string> program = {STARTUP_PROBE, folderFor(draws)};
    const std::vector<std::string> baseline = {EMPTY_WINDOW_PROBE};
    // Warm the file cache for both.
    timedRun(baseline);
    timedRun(program);

    double programTotal = 0;
    double baselineTotal = 0;
    for (auto _ : state) {
        baselineTotal += timedRun(baseline);
        const double seconds = timedRun(program);
        programTotal += seconds;
        state.SetIterationTime(seconds);
    }
    const double iterations = double(state.iterations());
    state.counters["draws"] = draws;
    state.counters["baseline_ms"] = baselineTotal / iterations * 1000;
    state.counters["program_ms"] = programTotal / iterations * 1000;
    state.counters["ratio"] = programTotal / baselineTotal;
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
