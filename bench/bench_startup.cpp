// Start-up of the whole program, from process start to the main window's first paint, against
// an empty Qt window of the same size measured in the same iterations. The figure is the ratio
// (counter "ratio"); the goal at 3,600 draws is 1.3 at most.
#include "drawtable.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

// The period texts of `count` draws in key order. Up to 99,900 they are real periods (year and
// draw number); beyond that the middle draws get letters, while the first and the last stay
// numbers, so that the main window's first showing reads them as periods.
std::vector<std::string> periodTexts(int count)
{
    std::vector<std::string> texts;
    texts.reserve(count);
    char text[8];
    if (count <= 99900) {
        for (int i = 0; i < count; ++i) {
            std::snprintf(text, sizeof text, "%02d%03d", i / 999, i % 999 + 1);
            texts.emplace_back(text);
        }
        return texts;
    }
    static const char digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    for (int i = 0; i < count - 1; ++i) {
        int rest = i;
        text[5] = '\0';
        for (int position = 4; position >= 1; --position) {
            text[position] = digits[rest % 36];
            rest /= 36;
        }
        text[0] = digits[rest]; // '0'..'8' for fewer than 9 * 36^4 draws
        texts.emplace_back(text);
    }
    texts.emplace_back("99999");
    return texts;
}

void check(int rc, sqlite3 *db)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw std::runtime_error(sqlite3_errmsg(db));
}

// A folder holding a DATA.db of `count` draws, made by the program's own create and filled in
// one transaction.
std::string folderWithDraws(int count)
{
    char pattern[] = "/tmp/tessalo-bench-startup.XXXXXX";
    if (!mkdtemp(pattern))
        throw std::runtime_error("cannot make a temporary folder");
    const std::string folder = pattern;
    const std::string path = folder + "/DATA.db";
    DrawTable::create(path);

    sqlite3 *db = nullptr;
    check(sqlite3_open(path.c_str(), &db), db);
    check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db);
    sqlite3_stmt *insert = nullptr;
    check(sqlite3_prepare_v2(db, "INSERT INTO DATA VALUES (?,?,?,?,?,?,?,?)", -1, &insert, nullptr),
          db);
    unsigned seed = 1;
    for (const std::string &bh : periodTexts(count)) {
        sqlite3_bind_text(insert, 1, bh.c_str(), -1, SQLITE_TRANSIENT);
        for (int ball = 0; ball < 7; ++ball) {
            seed = seed * 1103515245u + 12345u;
            const int number = int(seed >> 16) % (ball < 6 ? 33 : 16) + 1;
            char text[4];
            std::snprintf(text, sizeof text, "%02d", number);
            sqlite3_bind_text(insert, ball + 2, text, -1, SQLITE_TRANSIENT);
        }
        check(sqlite3_step(insert), db);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
    sqlite3_close(db);
    return folder;
}

// The folders made for this run, removed at exit.
struct Folders
{
    std::map<int, std::string> byCount;
    ~Folders()
    {
        for (const auto &entry : byCount) {
            ::unlink((entry.second + "/DATA.db").c_str());
            ::rmdir(entry.second.c_str());
        }
    }
};

const std::string &folderFor(int count)
{
    static Folders folders;
    auto found = folders.byCount.find(count);
    if (found == folders.byCount.end())
        found = folders.byCount.emplace(count, folderWithDraws(count)).first;
    return found->second;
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
