// The bet ledger: checking 10,000 entries when the draw of their period is stored, against the
// prize check's counting of the same tickets on that draw; and opening a ledger of 100,000
// entries, against reading its rows with plain SQLite.

#include "benchtables.h"
#include "clock.h"
#include "compactdraw.h"
#include "ledger.h"
#include "ledgerfile.h"
#include "prizecounting.h"
#include "ratioreporter.h"
#include "temporaryfolder.h"
#include "ticketparser.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int CheckedEntries = 10000;
constexpr int OpenedEntries = 100000;
constexpr int OpenedPeriods = 1000;
// Fewer draws than OpenedPeriods, so the opened ledger holds both kinds of entries. With 100
// entries to a period, 90,000 fall on periods 00001 to 00900, which have a draw, and 10,000 on
// 00901 to 01000, which have none.
constexpr int StoredDraws = 900;

// Zero padding makes text order equal number order up to 99999, so "00100" sorts after "00099".
std::string periodOf(int n)
{
    char text[16];
    std::snprintf(text, sizeof text, "%05d", n);
    return text;
}

BallValues ballsOf(int n)
{
    // Seeding with n alone gives a period the same balls on every call, so the timed check and its
    // baseline count against the same draw 100.
    std::mt19937 random{unsigned(n)};
    return randomBalls(random);
}

// Lines as players keep them: mostly single tickets, some multiple, some banker.
std::vector<std::string> randomLines(int count, unsigned seed)
{
    std::mt19937 random(seed);
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i) {
        const int kind = std::uniform_int_distribution<int>(0, 9)(random);
        // Kinds 0 to 6 are single tickets of six reds, 7 and 8 have eight reds, and 9 is a banker
        // ticket of seven.
        const int reds = kind < 7 ? 6 : kind < 9 ? 8 : 7;
        std::vector<int> chosen;
        // Bit n is set once red n is chosen. A repeated number is drawn again, so the reds of a
        // line are all different; numbers up to 33 need more than 32 bits.
        uint64_t taken = 0;
        while (int(chosen.size()) < reds) {
            const int red = std::uniform_int_distribution<int>(1, 33)(random);
            if (!(taken & (uint64_t(1) << red))) {
                taken |= uint64_t(1) << red;
                chosen.push_back(red);
            }
        }
        // A banker line puts two reds before 拖 and the other five after it, for example "胆 03 17 拖
        // 05 08 21 30 33 + 09".
        std::string line = kind == 9 ? "胆 " : "";
        for (size_t k = 0; k < chosen.size(); ++k) {
            line += twoDigits(chosen[k]) + " ";
            if (kind == 9 && k == 1)
                line += "拖 ";
        }
        const int blue = std::uniform_int_distribution<int>(1, 16)(random);
        line += "+ " + twoDigits(blue);
        // The second blue is the next number, wrapping round, so it never equals the first: 5
        // gives 6, and 16 gives 1.
        if (kind == 8)
            line += " " + twoDigits(blue % 16 + 1);
        lines.push_back(line);
    }
    return lines;
}

// A table of draws 00001..count and a ledger beside it, in folder.
struct LedgerSetup
{
    // Declared before table, so the folder exists before the table is opened in it and is
    // destroyed only after the table.
    TemporaryFolder folder;
    DrawTable table;
    Clock clock;
    std::string ledgerPath;

    LedgerSetup(const std::string &parent, int draws) : folder(parent)
    {
        const std::string tablePath = folder.path() + "/DATA.db";
        makeDrawTable(
            tablePath, draws, [](int n) { return periodOf(n + 1); },
            [](int n) { return ballsOf(n + 1); });
        table.open(tablePath);
        // Finishes reading the draws here, so that no loading is left to run inside a timed loop.
        table.finishLoading();
        ledgerPath = folder.path() + "/LEDGER.db";
    }
};

// The folder the ledger's file is in: memory, where a sync costs nothing, so that the figure is
// the checking's own; or the disk, where the check's one synced write adds the disk's latency.
std::string parentOf(int where)
{
    return where == 0 ? "/dev/shm" : std::filesystem::temp_directory_path().string();
}

// Stores one draw through the table's own calls: insert starts the row, the fields are filled, and
// post stores it. balls[0] to balls[5] are the reds for H1 to H6, and balls[6] is the blue for H7.
void storeDraw(DrawTable &table, const std::string &period, const BallValues &balls)
{
    table.insert();
    table.setFieldText("BH", period);
    for (int i = 0; i < 7; ++i)
        table.setFieldText("H" + std::to_string(i + 1), twoDigits(balls[size_t(i)]));
    table.post();
}

void BM_LedgerCheck(benchmark::State &state)
{
    // Only 99 draws, so period 00100 is still undrawn when the entries are added, and the loop can
    // store its draw.
    LedgerSetup setup(parentOf(int(state.range(0))), 99);
    Ledger ledger(setup.table, setup.ledgerPath, setup.clock);
    const std::string period = periodOf(100);
    // Seed 7 is also used by the baseline, so both sides count the same lines.
    ledger.addLines(randomLines(CheckedEntries, 7), period, 2, LedgerSource::Typed, "");
    for (auto _ : state) {
        state.PauseTiming();
        storeDraw(setup.table, period, ballsOf(100));
        state.ResumeTiming();
        // One period gained a draw, so exactly one result is expected; anything else means the
        // timing did not cover the check.
        if (ledger.syncChecks().size() != 1)
            state.SkipWithError("the period was not checked");
        state.PauseTiming();
        // Period 00100 has the highest key, so the last row is the draw just stored. Removing it
        // and syncing again, untimed, takes the ledger back to 99 draws, so the next pass has the
        // same check to do.
        setup.table.last();
        setup.table.deleteCurrent();
        ledger.syncChecks();
        state.ResumeTiming();
    }
    state.counters["entries"] = CheckedEntries;
}

// The prize check's counting of the same tickets on the same draw, each ticket's counts kept.
void BM_LedgerCheck_Baseline_PrizeCheckCounting(benchmark::State &state)
{
    LedgerSetup setup(parentOf(0), 99);
    storeDraw(setup.table, periodOf(100), ballsOf(100));
    std::vector<Ticket> tickets;
    // Parsing stays outside the timed loop, so the baseline is the cost of finding the draw and
    // counting.
    for (const std::string &line : randomLines(CheckedEntries, 7))
        tickets.push_back(parseTicket(line).ticket);
    std::vector<TierCounts> results(tickets.size());
    for (auto _ : state) {
        const std::optional<CompactDraw> draw =
            compactDraw(setup.table, setup.table.findStored(periodOf(100)));
        for (size_t i = 0; i < tickets.size(); ++i) {
            // Cleared on each pass, so that counts do not build up from one pass to the next.
            results[i] = {};
            addWinningBets(tickets[i], *draw, results[i]);
        }
        benchmark::DoNotOptimize(results.data());
    }
}

// Writes the records straight through LedgerFile, and closes it before a Ledger opens the same
// path.
void makeLargeLedger(LedgerSetup &setup)
{
    LedgerFile file;
    file.open(setup.ledgerPath);
    const std::vector<std::string> lines = randomLines(OpenedEntries, 11);
    std::vector<LedgerEntryRecord> entries;
    // Entry 1234, for example, gets period 00235, multiple 5 and no note; every seventh entry,
    // starting with entry 0, carries one.
    for (int i = 0; i < OpenedEntries; ++i)
        entries.push_back({0, periodOf(i % OpenedPeriods + 1), lines[size_t(i)], i % 5 + 1, 0,
                           1700000000 + i, i % 7 == 0 ? "备注" : ""});
    file.addEntries(entries);
    file.close();
    // A first opening checks the drawn periods, as the program will have done long before.
    Ledger ledger(setup.table, setup.ledgerPath, setup.clock);
    ledger.open();
}

void BM_LedgerOpen(benchmark::State &state)
{
    LedgerSetup setup(parentOf(1), StoredDraws);
    makeLargeLedger(setup);
    for (auto _ : state) {
        Ledger ledger(setup.table, setup.ledgerPath, setup.clock);
        // The ledger is built, opened and destroyed within each pass, so its teardown is timed
        // too, as closing the database is in the baseline.
        ledger.open();
        if (ledger.entries().size() != size_t(OpenedEntries))
            state.SkipWithError("entries missing");
        benchmark::DoNotOptimize(ledger.entries().data());
    }
    state.counters["entries"] = OpenedEntries;
}

// Plain SQLite reading the same rows into memory, nothing else.
void BM_LedgerOpen_Baseline_SqliteRows(benchmark::State &state)
{
    LedgerSetup setup(parentOf(1), StoredDraws);
    makeLargeLedger(setup);
    for (auto _ : state) {
        sqlite3 *db = nullptr;
        sqlite3_open_v2(setup.ledgerPath.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt *select = nullptr;
        // The columns are selected in the order of LedgerEntryRecord's fields, which the reading
        // below relies on by index.
        sqlite3_prepare_v2(db,
                           "SELECT id, period, line, multiple, source, added, note FROM entries"
                           " ORDER BY id",
                           -1, &select, nullptr);
        std::vector<LedgerEntryRecord> rows;
        while (sqlite3_step(select) == SQLITE_ROW) {
            // Copies the text, because SQLite's pointer is valid only until the next step or
            // finalize.
            const auto text = [select](int column) {
                return std::string(
                    reinterpret_cast<const char *>(sqlite3_column_text(select, column)));
            };
            rows.push_back({sqlite3_column_int64(select, 0), text(1), text(2),
                            sqlite3_column_int(select, 3), sqlite3_column_int(select, 4),
                            sqlite3_column_int64(select, 5), text(6)});
        }
        sqlite3_finalize(select);
        sqlite3_close(db);
        benchmark::DoNotOptimize(rows.data());
    }
}

// The arguments become the name suffixes "/0" and "/1", which printRatios builds again to find the
// results.
BENCHMARK(BM_LedgerCheck)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LedgerCheck_Baseline_PrizeCheckCounting)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LedgerOpen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LedgerOpen_Baseline_SqliteRows)->Unit(benchmark::kMillisecond);

void printRatios(const RatioReporter &reporter)
{
    for (int where = 0; where < 2; ++where) {
        const std::string ours = "BM_LedgerCheck/" + std::to_string(where);
        // The ratio is baseline time over ledger time, so its inverse is printed: 10 ms against 12
        // ms gives 0.83, shown as 1.20 times. Both ledger locations are compared with the one
        // baseline, which writes no ledger.
        const auto ratio = reporter.ratio("BM_LedgerCheck_Baseline_PrizeCheckCounting", ours);
        const auto cpu = reporter.cpuRatio("BM_LedgerCheck_Baseline_PrizeCheckCounting", ours);
        if (ratio && cpu)
            std::printf("\nchecking %d entries for a newly stored draw (ledger on %s) vs the prize "
                        "check's counting of the same tickets: %.2f times its time, %.2f times its "
                        "CPU time (goal: at most 1.2 with the ledger in memory; under 50 ms)\n",
                        CheckedEntries, where == 0 ? "/dev/shm" : "disk", 1.0 / *ratio, 1.0 / *cpu);
    }
    // Registered without arguments, so these names have no suffix.
    const auto ratio = reporter.ratio("BM_LedgerOpen_Baseline_SqliteRows", "BM_LedgerOpen");
    const auto cpu = reporter.cpuRatio("BM_LedgerOpen_Baseline_SqliteRows", "BM_LedgerOpen");
    if (ratio && cpu)
        std::printf("\nopening a ledger of %d entries vs reading its rows with plain SQLite: %.2f "
                    "times its time, %.2f times its CPU time (goal: under 200 ms)\n",
                    OpenedEntries, 1.0 / *ratio, 1.0 / *cpu);
}

} // namespace

int main(int argc, char **argv)
{
    // Initialize takes the library's own flags out of argv; whatever is left is reported as
    // unrecognized and ends the run with 1.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printRatios(reporter);
    benchmark::Shutdown();
    return 0;
}
