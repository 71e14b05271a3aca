// Importing a history file of 5,000 draws: checking it against the stored draws and storing the
// new ones in one transaction. Baselines in the same run: splitting the text into lines (the
// least any reader does) and storing a single draw the way the add-draw dialog does (one synced
// transaction), so the figures read as ratios.

#include "drawbulkfile.h"
#include "drawimport.h"
#include "drawtable.h"
#include "importplan.h"
#include "temporaryfolder.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int FileDraws = 5000;
constexpr int StoredDraws = 3000;

// A lottery site's export: period with year, date, the balls, sales with thousands separators.
std::string historyText()
{
    std::string text = "期号,开奖日期,红1,红2,红3,红4,红5,红6,蓝,销售额\n";
    for (int n = 0; n < FileDraws; ++n) {
        const int year = 2003 + n / 150;
        char line[128];
        std::snprintf(line, sizeof line,
                      "%d%03d,%d-%02d-%02d,%02d,%02d,%02d,%02d,%02d,%02d,%02d,"
                      "\"%d,%03d,%03d\"\n",
                      year, n % 150 + 1, year, n % 12 + 1, n % 28 + 1, n % 5 + 1, n % 5 + 7,
                      n % 5 + 13, n % 5 + 19, n % 5 + 25, n % 3 + 31, n % 16 + 1, n % 400 + 1,
                      n % 1000, n % 997);
        text += line;
    }
    return text;
}

// The first count draws of the file, as if they had been stored before.
std::vector<DrawRecord> storedDraws(const std::string &text, int count = StoredDraws)
{
    std::vector<DrawRecord> stored;
    for (const ImportedDraw &imported : parseDrawText(text).draws)
        if (static_cast<int>(stored.size()) < count)
            stored.push_back(imported.draw);
    return stored;
}

void BM_SplitLines(benchmark::State &state)
{
    const std::string text = historyText();
    for (auto _ : state) {
        std::size_t lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
        benchmark::DoNotOptimize(lines);
    }
}
BENCHMARK(BM_SplitLines)->Unit(benchmark::kMicrosecond);

void BM_CheckFile(benchmark::State &state)
{
    const std::string text = historyText();
    const std::vector<DrawRecord> stored = storedDraws(text);
    for (auto _ : state) {
        ImportPlan plan = planImport(parseDrawText(text), stored);
        benchmark::DoNotOptimize(plan.newDraws.data());
    }
}
BENCHMARK(BM_CheckFile)->Unit(benchmark::kMicrosecond);

void BM_OnePost(benchmark::State &state)
{
    TemporaryFolder folder("tessalo-bench-import");
    const std::string path = folder.filePath("DATA.db");
    DrawTable::create(path);
    std::vector<DrawRecord> one = storedDraws(historyText());
    int n = 0;
    for (auto _ : state) {
        one[0].bh = std::to_string(10000 + n++);
        appendDraws(path, {one[0]});
    }
}
BENCHMARK(BM_OnePost)->Unit(benchmark::kMillisecond);

// Check and store: the new draws of the file go into a table that already holds the first
// state.range(0) of them (none: all 5,000 are new).
void BM_CheckAndStore(benchmark::State &state)
{
    TemporaryFolder folder("tessalo-bench-import");
    const std::string text = historyText();
    const std::vector<DrawRecord> stored = storedDraws(text, static_cast<int>(state.range(0)));
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string path = folder.filePath("DATA" + std::to_string(round++) + ".db");
        DrawTable::create(path);
        appendDraws(path, stored);
        state.ResumeTiming();

        const ImportPlan plan = planImport(parseDrawText(text), readStoredDraws(path));
        appendDraws(path, plan.newDraws);

        state.PauseTiming();
        ::unlink(path.c_str());
        state.ResumeTiming();
    }
    state.counters["new draws"] = static_cast<double>(FileDraws - stored.size());
}
BENCHMARK(BM_CheckAndStore)->Arg(0)->Arg(StoredDraws)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
