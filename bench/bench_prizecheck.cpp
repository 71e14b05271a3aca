// The back-test of ticket lines over the stored draws against the SQL a user would write
// instead: per ticket, one query over DATA that counts each draw's matched reds and blue with IN
// lists and groups the draws by them, the tiers then read from the groups.

#include "backtest.h"
#include "benchtables.h"
#include "compactdraw.h"
#include "ratioreporter.h"
#include "temporaryfolder.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

struct Setting
{
    int draws;
    int tickets;
    // The SQL baseline runs this many of the tickets; its time is scaled to all of them, since
    // each ticket is one query over the whole table.
    int baselineTickets;
};

constexpr Setting Settings[] = {{1000000, 100, 5}, {3600, 10000, 200}};

std::vector<Ticket> randomTickets(int count)
{
    std::mt19937 random(42);
    std::vector<Ticket> tickets;
    for (int i = 0; i < count; ++i) {
        const BallValues balls = randomBalls(random);
        Ticket ticket;
        for (int k = 0; k < 6; ++k)
            ticket.drags |= RedMask(1) << (balls[size_t(k)] - 1);
        ticket.blues = BlueMask(1) << (balls[6] - 1);
        tickets.push_back(ticket);
    }
    return tickets;
}

struct Table
{
    std::unique_ptr<TemporaryFolder> folder;
    std::string path;
    std::unique_ptr<DrawTable> table;
};

Table &tableOf(int draws)
{
    static std::map<int, Table> tables;
    Table &table = tables[draws];
    if (!table.table) {
        table.folder = std::make_unique<TemporaryFolder>();
        table.path = table.folder->path() + "/DATA.db";
        std::mt19937 random(draws);
        makeDrawTable(table.path, draws, keyOf, [&](int) { return randomBalls(random); });
        table.table = std::make_unique<DrawTable>();
        table.table->open(table.path);
    }
    return table;
}

const Setting &settingOf(const benchmark::State &state)
{
    return Settings[state.range(0)];
}

// Ours, as the window does it: the stored draws read once into masks, then counted.
void BM_Backtest(benchmark::State &state)
{
    const Setting &setting = settingOf(state);
    const DrawTable &table = *tableOf(setting.draws).table;
    const std::vector<Ticket> tickets = randomTickets(setting.tickets);
    int64_t won = 0;
    for (auto _ : state) {
        CompactDraws draws = readCompactDraws(table, 0, table.storedCount());
        Backtest backtest(tickets, std::move(draws.draws));
        backtest.advance(table.storedCount());
        for (const BacktestLine &line : backtest.lines())
            won += line.counts[tierIndex(PrizeTier::Sixth)];
    }
    benchmark::DoNotOptimize(won);
    state.counters["tickets"] = setting.tickets;
}

std::string inList(uint64_t mask, int count)
{
    std::string list;
    for (int ball = 1; ball <= count; ++ball) {
        if (!(mask & (uint64_t(1) << (ball - 1))))
            continue;
        list += (list.empty() ? "'" : ",'") + twoDigits(ball) + "'";
    }
    return "(" + list + ")";
}

// One ticket's query: matched reds and blue of every draw, grouped; the tiers from the groups.
TierCounts sqlTiers(sqlite3 *db, const Ticket &ticket)
{
    const std::string reds = inList(ticket.drags, 33);
    std::string matched;
    for (const char *field : {"H1", "H2", "H3", "H4", "H5", "H6"})
        matched += std::string(matched.empty() ? "" : " + ") + "(" + field + " IN " + reds + ")";
    const std::string sql = "SELECT " + matched + " AS r, (H7 IN " + inList(ticket.blues, 16) +
                            ") AS b, COUNT(*) FROM DATA GROUP BY r, b";
    sqlite3_stmt *select = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &select, nullptr);
    TierCounts counts{};
    while (sqlite3_step(select) == SQLITE_ROW) {
        const PrizeTier tier =
            prizeTier(sqlite3_column_int(select, 0), sqlite3_column_int(select, 1) != 0, 0);
        if (tier != PrizeTier::None)
            counts[tierIndex(tier)] += sqlite3_column_int64(select, 2);
    }
    sqlite3_finalize(select);
    return counts;
}

void BM_Backtest_Baseline_SqlInLists(benchmark::State &state)
{
    const Setting &setting = settingOf(state);
    const std::string path = tableOf(setting.draws).path;
    const std::vector<Ticket> tickets = randomTickets(setting.baselineTickets);
    sqlite3 *db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    int64_t won = 0;
    for (auto _ : state) {
        for (const Ticket &ticket : tickets)
            won += sqlTiers(db, ticket)[tierIndex(PrizeTier::Sixth)];
    }
    sqlite3_close(db);
    benchmark::DoNotOptimize(won);
    state.counters["tickets"] = setting.baselineTickets;
}

BENCHMARK(BM_Backtest)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Backtest_Baseline_SqlInLists)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void printRatios(const RatioReporter &reporter)
{
    for (int i = 0; i < 2; ++i) {
        const Setting &setting = Settings[i];
        const std::string arg = "/" + std::to_string(i);
        const auto ratio =
            reporter.ratio("BM_Backtest_Baseline_SqlInLists" + arg, "BM_Backtest" + arg);
        if (!ratio)
            continue;
        // The baseline ran a part of the tickets: scale its time to all of them.
        const double scaled = *ratio * setting.tickets / setting.baselineTickets;
        std::printf("\nback-test of %d single tickets over %d draws vs one SQL query per ticket: "
                    "%.1f (baseline time for all tickets / back-test time; above 1 means the "
                    "back-test is faster; the baseline ran %d tickets, scaled)\n",
                    setting.tickets, setting.draws, scaled, setting.baselineTickets);
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (!readBenchmarkOptions(argc, argv))
        return 1;
    runBenchmarks(printRatios);
    return 0;
}
