// The table at 3,600 and at 1,000,000 draws, each figure against plain work on the same data in
// the same run: opening and reading every draw against SQLite reading every row into packed
// records; the first post after the table is read (the window reads it in the background right
// after it shows) against a plain insert and commit, and a second post against a second insert
// on the same connection (what the first write costs either side); the statistics count
// against a flat loop over records of the table's layout; an import of 5,000 lines (1,000 of them
// stored already) against a plain insert of the same new rows in one transaction. The ratios at the
// end are given for wall time and for CPU time, as other work on the machine slows both sides alike
// only on average.

#include "ballstatistics.h"
#include "benchtables.h"
#include "drawimport.h"
#include "drawtable.h"
#include "importplan.h"
#include "ratioreporter.h"
#include "temporaryfolder.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int SmallTable = 3600;
constexpr int LargeTable = 1000000;
constexpr int FileLines = 5000;
constexpr int FileLinesStored = 1000;

const char *const BallNames[7] = {"H1", "H2", "H3", "H4", "H5", "H6", "H7"};

// Line i of the import file: five-digit periods after every key of the tables (those start with
// "0"), six different reds and a blue.
DrawRecord fileDraw(int i)
{
    DrawRecord draw;
    char period[16];
    std::snprintf(period, sizeof period, "%02d%03d", 10 + i / 900, i % 900 + 1);
    draw.bh = period;
    for (int ball = 0; ball < 6; ++ball)
        draw.h[std::size_t(ball)] = twoDigits((i + ball * 5) % 33 + 1);
    draw.h[6] = twoDigits(i % 16 + 1);
    return draw;
}

std::string fileText()
{
    std::string text = "期号,红1,红2,红3,红4,红5,红6,蓝\n";
    for (int i = 0; i < FileLines; ++i) {
        const DrawRecord draw = fileDraw(i);
        text += draw.bh;
        for (const std::string &ball : draw.h)
            text += "," + ball;
        text += "\n";
    }
    return text;
}

class BenchFiles
{
public:
    // count draws with keys keyOf(n), then the first FileLinesStored draws of the import file.
    const std::string &table(int count)
    {
        auto it = m_tables.find(count);
        if (it == m_tables.end())
            it = m_tables.emplace(count, make(count)).first;
        return it->second;
    }

    std::string copy(int count, const std::string &name)
    {
        const std::filesystem::path target = m_folder.filePath(name + ".db");
        std::filesystem::remove(target);
        std::filesystem::copy_file(table(count), target);
        // On disk before the timing starts: the timed write's sync must not flush the copy too.
        const int fd = ::open(target.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0) {
            ::fsync(fd);
            ::close(fd);
        }
        return target.string();
    }

private:
    std::string make(int count)
    {
        const std::string path = m_folder.filePath("draws" + std::to_string(count) + ".db");
        std::mt19937 random(count);
        makeDrawTable(
            path, count + FileLinesStored,
            [count](int n) { return n < count ? keyOf(n) : fileDraw(n - count).bh; },
            [&random, count](int n) {
                BallValues balls;
                const DrawRecord draw = fileDraw(n - count);
                for (int ball = 0; ball < 7; ++ball)
                    balls[std::size_t(ball)] = n >= count
                                                   ? std::stoi(draw.h[std::size_t(ball)])
                                                   : int(random() % (ball < 6 ? 33 : 16)) + 1;
                return balls;
            });
        return path;
    }

    TemporaryFolder m_folder{"tessalo-bench-scale"};
    std::map<int, std::string> m_tables;
};

BenchFiles *files = nullptr;

// The import as the program does it once the user chose "导入": check the file's draws against the
// stored ones, store the new ones, show the table again. Returns the number stored.
std::size_t importDrawText(DrawTable &table, const std::string &path, const std::string &text)
{
    static_cast<void>(path);
    const ImportPlan plan = planImportAgainst(parseDrawText(text), table);
    table.storeDraws(plan.newDraws);
    return plan.newDraws.size();
}

sqlite3 *openRaw(const std::string &path)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    return db;
}

void BM_Open(benchmark::State &state)
{
    const std::string &path = files->table(int(state.range(0)));
    for (auto _ : state) {
        DrawTable table;
        table.open(path);
        table.finishLoading();
        benchmark::DoNotOptimize(table.storedCount());
    }
}

// One draw's texts in fixed slots, as plainly as a loader can keep them: the table's own layout.
struct FlatDraw
{
    unsigned char length[8];
    char bh[9];
    char ball[7][4];
};
static_assert(sizeof(FlatDraw) == 45, "the table keeps a draw in 45 bytes");

void BM_Open_Baseline(benchmark::State &state)
{
    const std::string &path = files->table(int(state.range(0)));
    for (auto _ : state) {
        sqlite3 *db = openRaw(path);
        sqlite3_stmt *select = nullptr;
        sqlite3_prepare_v2(db, "SELECT * FROM DATA ORDER BY BH", -1, &select, nullptr);
        std::vector<FlatDraw> draws;
        while (sqlite3_step(select) == SQLITE_ROW) {
            FlatDraw &draw = draws.emplace_back();
            for (int field = 0; field < 8; ++field) {
                const auto *text = sqlite3_column_text(select, field);
                const int bytes = std::min(sqlite3_column_bytes(select, field), field ? 4 : 9);
                std::memcpy(field ? draw.ball[field - 1] : draw.bh, text, std::size_t(bytes));
                draw.length[field] = static_cast<unsigned char>(bytes);
            }
        }
        sqlite3_finalize(select);
        sqlite3_close(db);
        benchmark::DoNotOptimize(draws.data());
    }
}

// A draw typed into the table through its own calls, as the add dialog stores it.
void postDraw(DrawTable &table, int number)
{
    table.insert();
    table.setFieldText("BH", keyOf(number));
    for (int ball = 0; ball < 7; ++ball)
        table.setFieldText(BallNames[ball], twoDigits(ball + 1));
    table.post();
}

// The first post after the table is read, or (earlier > 0) a post after that many others: the
// difference between the two is what a first write costs whoever makes it.
void timePost(benchmark::State &state, int earlier)
{
    const int count = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        {
            DrawTable table;
            table.open(files->copy(count, "post"));
            // The window reads the table in the background long before a draw can be typed.
            table.finishLoading();
            for (int i = 0; i < earlier; ++i)
                postDraw(table, count + 10 + i);
            state.ResumeTiming();
            postDraw(table, count + 5);
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
}

// The plain insert and commit, first on the connection or after others.
void timeInsert(benchmark::State &state, int earlier)
{
    const int count = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        sqlite3 *db = openRaw(files->copy(count, "insert"));
        sqlite3_stmt *insert = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO DATA VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)", -1,
                           &insert, nullptr);
        const auto step = [&](int number) {
            const std::string key = keyOf(number);
            sqlite3_bind_text(insert, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            for (int ball = 0; ball < 7; ++ball) {
                const std::string text = twoDigits(ball + 1);
                sqlite3_bind_text(insert, ball + 2, text.c_str(), -1, SQLITE_TRANSIENT);
            }
            const bool done = sqlite3_step(insert) == SQLITE_DONE;
            sqlite3_reset(insert);
            return done;
        };
        for (int i = 0; i < earlier; ++i)
            step(count + 10 + i);
        state.ResumeTiming();
        if (!step(count + 5))
            state.SkipWithError("insert failed");
        state.PauseTiming();
        sqlite3_finalize(insert);
        sqlite3_close(db);
        state.ResumeTiming();
    }
}

void BM_FirstPost(benchmark::State &state)
{
    timePost(state, 0);
}

void BM_FirstPost_Baseline(benchmark::State &state)
{
    timeInsert(state, 0);
}

void BM_SecondPost(benchmark::State &state)
{
    timePost(state, 1);
}

void BM_SecondPost_Baseline(benchmark::State &state)
{
    timeInsert(state, 1);
}

void BM_Statistics(benchmark::State &state)
{
    DrawTable table;
    table.open(files->table(int(state.range(0))));
    table.finishLoading();
    RedHitCounts red;
    BlueHitCounts blue;
    for (auto _ : state) {
        countBalls(table, red, blue);
        benchmark::DoNotOptimize(red.data());
    }
}

// The same draws as records of the table's own layout (FlatDraw is PackedDraw's), counted by a
// flat loop: what the count costs with nothing between it and the records.
void BM_Statistics_Baseline(benchmark::State &state)
{
    std::vector<FlatDraw> packed;
    {
        DrawTable table;
        table.open(files->table(int(state.range(0))));
        packed.resize(std::size_t(table.storedCount()));
        for (int i = 0; i < table.storedCount(); ++i) {
            FlatDraw &draw = packed[std::size_t(i)];
            for (int ball = 0; ball < 7; ++ball) {
                const std::string_view text = table.storedText(i, ball + 1);
                std::memcpy(draw.ball[ball], text.data(), text.size());
                draw.length[ball + 1] = static_cast<unsigned char>(text.size());
            }
        }
    }
    for (auto _ : state) {
        std::array<int32_t, 34> red{};
        std::array<int32_t, 17> blue{};
        for (const FlatDraw &draw : packed) {
            for (int ball = 0; ball < 7; ++ball) {
                const char *text = draw.ball[ball];
                const int value = draw.length[ball + 1] == 2
                                      ? (text[0] - '0') * 10 + (text[1] - '0')
                                      : text[0] - '0';
                if (ball < 6)
                    ++red[std::size_t(value) % 34];
                else
                    ++blue[std::size_t(value) % 17];
            }
        }
        benchmark::DoNotOptimize(red.data());
        benchmark::DoNotOptimize(blue.data());
    }
}

void BM_Import(benchmark::State &state)
{
    const int count = int(state.range(0));
    const std::string text = fileText();
    for (auto _ : state) {
        state.PauseTiming();
        {
            const std::string path = files->copy(count, "import");
            DrawTable table;
            table.open(path);
            table.finishLoading();
            state.ResumeTiming();
            const std::size_t stored = importDrawText(table, path, text);
            if (stored != FileLines - FileLinesStored)
                state.SkipWithError("the import did not store the new draws");
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
}

void BM_Import_Baseline(benchmark::State &state)
{
    const int count = int(state.range(0));
    std::vector<DrawRecord> rows;
    for (int i = FileLinesStored; i < FileLines; ++i)
        rows.push_back(fileDraw(i));
    for (auto _ : state) {
        state.PauseTiming();
        sqlite3 *db = openRaw(files->copy(count, "insertall"));
        state.ResumeTiming();
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_stmt *insert = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO DATA VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)", -1,
                           &insert, nullptr);
        for (const DrawRecord &row : rows) {
            sqlite3_bind_text(insert, 1, row.bh.c_str(), -1, SQLITE_TRANSIENT);
            for (int ball = 0; ball < 7; ++ball)
                sqlite3_bind_text(insert, ball + 2, row.h[std::size_t(ball)].c_str(), -1,
                                  SQLITE_TRANSIENT);
            if (sqlite3_step(insert) != SQLITE_DONE)
                state.SkipWithError("insert failed");
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        state.PauseTiming();
        sqlite3_close(db);
        state.ResumeTiming();
    }
}

BENCHMARK(BM_Open)->Arg(SmallTable)->Arg(LargeTable)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Open_Baseline)->Arg(SmallTable)->Arg(LargeTable)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstPost)
    ->Arg(SmallTable)
    ->Arg(LargeTable)
    ->Iterations(16)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstPost_Baseline)
    ->Arg(SmallTable)
    ->Arg(LargeTable)
    ->Iterations(16)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SecondPost)
    ->Arg(SmallTable)
    ->Arg(LargeTable)
    ->Iterations(16)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SecondPost_Baseline)
    ->Arg(SmallTable)
    ->Arg(LargeTable)
    ->Iterations(16)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Statistics)->Arg(SmallTable)->Arg(LargeTable)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Statistics_Baseline)->Arg(SmallTable)->Arg(LargeTable)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Import)
    ->Arg(SmallTable)
    ->Arg(LargeTable)
    ->Iterations(4)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Import_Baseline)
    ->Arg(SmallTable)
    ->Arg(LargeTable)
    ->Iterations(4)
    ->Unit(benchmark::kMillisecond);

void printRatios(const RatioReporter &reporter)
{
    std::printf("\nRatios (our time / baseline time; below 1 means ours is faster)\n");
    std::printf("%-34s %9s %9s %9s\n", "", "draws", "wall", "cpu");
    for (const char *name : {"Open", "FirstPost", "SecondPost", "Statistics", "Import"}) {
        for (int count : {SmallTable, LargeTable}) {
            const std::string kind(name);
            std::string suffix = "/" + std::to_string(count);
            if (kind == "FirstPost" || kind == "SecondPost")
                suffix += "/iterations:16";
            else if (kind == "Import")
                suffix += "/iterations:4";
            const std::string ours = std::string("BM_") + name + suffix;
            const std::string baseline = std::string("BM_") + name + "_Baseline" + suffix;
            const auto wall = reporter.ratio(baseline, ours);
            const auto cpu = reporter.cpuRatio(baseline, ours);
            if (wall && cpu)
                std::printf("%-34s %9d %9.2f %9.2f\n", name, count, 1 / *wall, 1 / *cpu);
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (!readBenchmarkOptions(argc, argv))
        return 1;
    BenchFiles benchFiles;
    files = &benchFiles;
    runBenchmarks(printRatios);
    files = nullptr;
    return 0;
}
