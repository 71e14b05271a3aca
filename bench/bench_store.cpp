// The draw table against plain SQLite doing the same work on the same file: opening (loading
// every draw), the statistics scan, applying a range, posting a draw; and the memory a loaded
// draw takes. Each figure is printed as a ratio to its baseline at the end.

#include "benchtables.h"
#include "drawtable.h"
#include "ratioreporter.h"
#include "temporaryfolder.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <malloc.h>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

// Both counts end up in the benchmark names through Arg, and printRatios builds the same names to
// look results up. The name it uses for BM_LoadedMemory spells out 1000000, so that text has to
// change together with LargeTable.
constexpr int SmallTable = 3600;
constexpr int LargeTable = 1000000;

// Opens without the create flag, so the file must already exist. The caller closes the connection.
sqlite3 *openRaw(const std::string &path)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    // With FULL, SQLite syncs to disk at each commit, a cost that shows in the insert baseline;
    // the baselines that only read commit nothing.
    sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    return db;
}

// Makes the tables on first use, so a filtered run pays only for the sizes it touches. The map
// holds paths, while the draws themselves are in files under m_folder.
class BenchFiles
{
public:
    // A table of count draws, made once and shared by the benchmarks that only read.
    const std::string &table(int count)
    {
        // Callers keep the returned reference while other tables may be added; that works because
        // std::map does not move its elements on insertion.
        auto it = m_tables.find(count);
        if (it == m_tables.end())
            it =
                m_tables.emplace(count, make("draws" + std::to_string(count) + ".db", count)).first;
        return it->second;
    }

    // A private copy for a benchmark that writes.
    std::string copy(int count, const std::string &name)
    {
        const std::filesystem::path target =
            m_folder.filePath(name + std::to_string(count) + ".db");
        // copy_file throws when the target exists, and the library may call a benchmark function
        // several times while it settles the iteration count. Removing the old copy gives each
        // call a table of exactly count draws again, so the keys from keyOf(count) on are free.
        std::filesystem::remove(target);
        std::filesystem::copy_file(table(count), target);
        return target.string();
    }

private:
    // Reds and blue drawn independently, so a draw may repeat a red.
    std::string make(const std::string &name, int count)
    {
        const std::string path = m_folder.filePath(name);
        // Seeding with the count gives a table of one size the same balls in every run, and plain
        // remainders avoid the library-dependent results of the standard distributions.
        std::mt19937 random(count);
        // The draw number is ignored: the balls depend on the order in which makeDrawTable asks
        // for them.
        makeDrawTable(path, count, keyOf, [&random](int) {
            BallValues balls;
            for (int ball = 0; ball < 7; ++ball)
                balls[std::size_t(ball)] =
                    ball < 6 ? int(random() % 33) + 1 : int(random() % 16) + 1;
            return balls;
        });
        return path;
    }

    TemporaryFolder m_folder;
    std::map<int, std::string> m_tables;
};

// Set by main for as long as the benchmarks run. They are registered before main starts, but their
// bodies need this pointer.
BenchFiles *files = nullptr;

const char *const BallNames[7] = {"H1", "H2", "H3", "H4", "H5", "H6", "H7"};

// The table is made and destroyed inside the loop, so freeing the draws is timed as well as
// loading them, as it is in the baseline.
void BM_Open(benchmark::State &state)
{
    const std::string &path = files->table(int(state.range(0)));
    for (auto _ : state) {
        DrawTable table;
        table.open(path);
        benchmark::DoNotOptimize(table.recordCount());
    }
}

void BM_Open_Baseline_SelectAll(benchmark::State &state)
{
    const std::string &path = files->table(int(state.range(0)));
    for (auto _ : state) {
        sqlite3 *db = openRaw(path);
        sqlite3_stmt *select = nullptr;
        sqlite3_prepare_v2(db, "SELECT * FROM DATA", -1, &select, nullptr);
        std::vector<DrawRecord> draws;
        while (sqlite3_step(select) == SQLITE_ROW) {
            // SQLite's text pointers last only until the next step, so the row goes into a record
            // first. Column 0 is the key and columns 1 to 7 are the balls.
            DrawRecord draw;
            draw.bh = reinterpret_cast<const char *>(sqlite3_column_text(select, 0));
            for (int i = 0; i < 7; ++i)
                draw.h[static_cast<std::size_t>(i)] =
                    reinterpret_cast<const char *>(sqlite3_column_text(select, i + 1));
            draws.push_back(std::move(draw));
        }
        sqlite3_finalize(select);
        sqlite3_close(db);
        benchmark::DoNotOptimize(draws.data());
    }
}

// The statistics scan: every ball of every draw read as an integer and counted.
void BM_Scan(benchmark::State &state)
{
    // Opened before the loop, so loading is not part of the scan's time.
    DrawTable table;
    table.open(files->table(int(state.range(0))));
    for (auto _ : state) {
        // The remainder by 100 at the increment keeps a non-negative field value inside its row of
        // 100 counters; balls of 1 to 33 are their own index.
        int hits[7][100] = {};
        table.suspendRefresh();
        for (table.first(); !table.eof(); table.next())
            for (int ball = 0; ball < 7; ++ball)
                ++hits[ball][table.fieldInteger(BallNames[ball]) % 100];
        table.resumeRefresh();
        benchmark::DoNotOptimize(hits);
    }
    state.counters["draws"] = double(table.recordCount());
}

void BM_Scan_Baseline_GroupBy(benchmark::State &state)
{
    sqlite3 *db = openRaw(files->table(int(state.range(0))));
    for (auto _ : state)
        benchmark::DoNotOptimize(countBallsByGroupBy(db));
    sqlite3_close(db);
}

// Two ranges in turn, so that every apply changes the visible set.
void BM_ApplyRange(benchmark::State &state)
{
    const int count = int(state.range(0));
    DrawTable table;
    table.open(files->table(count));
    // With 3,600 draws the ranges run from draw 360 to 1,800 and from 1,200 to 3,240. They overlap
    // but share no bound. The baseline uses the same two.
    const std::string bounds[2][2] = {{keyOf(count / 10), keyOf(count / 2)},
                                      {keyOf(count / 3), keyOf(count - count / 10)}};
    int turn = 0;
    for (auto _ : state) {
        // BH is set twice, and the call just before decides which bound the text is for, so these
        // calls must keep their order.
        table.setRangeStart();
        table.setFieldText("BH", bounds[turn][0]);
        table.setRangeEnd();
        table.setFieldText("BH", bounds[turn][1]);
        table.applyRange();
        benchmark::DoNotOptimize(table.recordCount());
        turn = 1 - turn;
    }
}

void BM_ApplyRange_Baseline_CountBetween(benchmark::State &state)
{
    const int count = int(state.range(0));
    sqlite3 *db = openRaw(files->table(count));
    const std::string bounds[2][2] = {{keyOf(count / 10), keyOf(count / 2)},
                                      {keyOf(count / 3), keyOf(count - count / 10)}};
    sqlite3_stmt *select = nullptr;
    sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM DATA WHERE BH BETWEEN ?1 AND ?2", -1, &select,
                       nullptr);
    int turn = 0;
    for (auto _ : state) {
        // SQLITE_STATIC makes SQLite use the text in place without copying it, which holds because
        // bounds outlives the statement.
        sqlite3_bind_text(select, 1, bounds[turn][0].c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_text(select, 2, bounds[turn][1].c_str(), -1, SQLITE_STATIC);
        sqlite3_step(select);
        benchmark::DoNotOptimize(sqlite3_column_int(select, 0));
        // A statement that has been stepped must be reset before it takes new bindings; without
        // this the next turn's binds would be refused.
        sqlite3_reset(select);
        turn = 1 - turn;
    }
    sqlite3_finalize(select);
    sqlite3_close(db);
}

// A new draw after the last one, as the add dialog stores them.
void BM_Post(benchmark::State &state)
{
    const int count = int(state.range(0));
    DrawTable table;
    table.open(files->copy(count, "post"));
    // The file holds keys 0 to count - 1, so the first new draw gets keyOf(count) and each later
    // one the key after it.
    int next = count;
    for (auto _ : state) {
        table.insert();
        table.setFieldText("BH", keyOf(next++));
        for (int ball = 0; ball < 7; ++ball)
            table.setFieldText(BallNames[ball], twoDigits(ball + 1));
        table.post();
    }
}

void BM_Post_Baseline_InsertCommit(benchmark::State &state)
{
    const int count = int(state.range(0));
    sqlite3 *db = openRaw(files->copy(count, "insert"));
    sqlite3_stmt *insert = nullptr;
    // No transaction is opened around the loop, so each INSERT commits by itself: one commit per
    // iteration, to set against one post.
    sqlite3_prepare_v2(db, "INSERT INTO DATA VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)", -1, &insert,
                       nullptr);
    int next = count;
    for (auto _ : state) {
        const std::string key = keyOf(next++);
        sqlite3_bind_text(insert, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        for (int ball = 0; ball < 7; ++ball) {
            const std::string text = twoDigits(ball + 1);
            // The text is gone at the end of this pass, before the statement runs, so SQLite has
            // to take its own copy.
            sqlite3_bind_text(insert, ball + 2, text.c_str(), -1, SQLITE_TRANSIENT);
        }
        if (sqlite3_step(insert) != SQLITE_DONE)
            state.SkipWithError("insert failed");
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_close(db);
}

// Heap taken by an open table, per draw (small blocks plus mmapped ones).
void BM_LoadedMemory(benchmark::State &state)
{
    const int count = int(state.range(0));
    // Fetched before the first heap reading, so that making the file is not counted as memory of
    // the table.
    const std::string &path = files->table(count);
    double perDraw = 0;
    for (auto _ : state) {
        malloc_trim(0);
        const struct mallinfo2 before = mallinfo2();
        DrawTable table;
        table.open(path);
        // Read while the table is still alive; it is destroyed only at the end of the iteration.
        const struct mallinfo2 after = mallinfo2();
        // Each sum becomes a double before the subtraction, because the fields are unsigned and a
        // heap that shrank would wrap around. A growth of 48,000,000 bytes over 1,000,000 draws
        // gives 48 per draw.
        const double used =
            double(after.uordblks + after.hblkhd) - double(before.uordblks + before.hblkhd);
        perDraw = used / count;
    }
    state.counters["bytes_per_draw"] = perDraw;
}

BENCHMARK(BM_Open)->Arg(SmallTable)->Arg(LargeTable)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Open_Baseline_SelectAll)
    ->Arg(SmallTable)
    ->Arg(LargeTable)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Scan)->Arg(SmallTable)->Arg(LargeTable)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Scan_Baseline_GroupBy)
    ->Arg(SmallTable)
    ->Arg(LargeTable)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ApplyRange)->Arg(SmallTable)->Arg(LargeTable)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ApplyRange_Baseline_CountBetween)
    ->Arg(SmallTable)
    ->Arg(LargeTable)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Post)->Arg(SmallTable)->Arg(LargeTable)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Post_Baseline_InsertCommit)
    ->Arg(SmallTable)
    ->Arg(LargeTable)
    ->Unit(benchmark::kMicrosecond);
// The fixed iteration count adds "/iterations:1" to the benchmark's name, and printRatios looks it
// up with that ending.
BENCHMARK(BM_LoadedMemory)->Arg(LargeTable)->Iterations(1)->Unit(benchmark::kMillisecond);

// Prints nothing when there is no ratio for the pair. A baseline of 900 ms against 300 ms for the
// table prints 3.00. The size column is what follows the slash, so "BM_Open/3600" shows as 3600.
void printRatio(const RatioReporter &reporter, const char *what, const std::string &baseline,
                const std::string &ours)
{
    if (const auto ratio = reporter.ratio(baseline, ours))
        std::printf("%s %-9s %8.2f\n", what, ours.substr(ours.find('/') + 1).c_str(), *ratio);
}

void printRatios(const RatioReporter &reporter)
{
    std::printf("\nRatios (baseline time / table time; above 1 means the table is faster)\n");
    for (int count : {SmallTable, LargeTable}) {
        const std::string n = "/" + std::to_string(count);
        printRatio(reporter, "open      vs SELECT *          ", "BM_Open_Baseline_SelectAll" + n,
                   "BM_Open" + n);
        printRatio(reporter, "scan      vs 7x GROUP BY       ", "BM_Scan_Baseline_GroupBy" + n,
                   "BM_Scan" + n);
        printRatio(reporter, "range     vs COUNT BETWEEN     ",
                   "BM_ApplyRange_Baseline_CountBetween" + n, "BM_ApplyRange" + n);
        printRatio(reporter, "post      vs INSERT + commit   ", "BM_Post_Baseline_InsertCommit" + n,
                   "BM_Post" + n);
    }
    if (const auto memory =
            reporter.counter("BM_LoadedMemory/1000000/iterations:1", "bytes_per_draw"))
        std::printf("memory of the loaded table at %d draws: %.1f bytes per draw (target <= 48)\n",
                    LargeTable, *memory);
}

} // namespace

int main(int argc, char **argv)
{
    if (!readBenchmarkOptions(argc, argv))
        return 1;
    BenchFiles benchFiles;
    // Must be set before runBenchmarks, since the benchmarks reach their tables through it, and is
    // cleared before benchFiles goes out of scope.
    files = &benchFiles;
    runBenchmarks(printRatios);
    files = nullptr;
    return 0;
}
