// The statistics run as the user starts it, a click on "统计(&S)" in the main window over a table
// of a million draws: the scan and count, the 49 percentage texts and the colour of each cell,
// against SQLite counting the same file with one GROUP BY per ball column. The figure is printed
// as a ratio at the end.

#include "drawtable.h"
#include "flatbutton.h"
#include "mainp.h"
#include "messagebox.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <map>
#include <numeric>
#include <random>
#include <string>

namespace {

constexpr int Draws = 1000000;

// Five-character keys in byte order: the number in base 36 with digits before capital letters.
std::string keyOf(int number)
{
    static const char digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::string key(5, '0');
    for (int i = 4; i >= 0; --i, number /= 36)
        key[static_cast<std::size_t>(i)] = digits[number % 36];
    return key;
}

std::string twoDigits(int n)
{
    char text[4];
    std::snprintf(text, sizeof text, "%02d", n % 100);
    return text;
}

// DATA.db in folder with count draws: six different reds and a blue each.
void makeTable(const QString &folder, int count)
{
    const std::string path = (folder + "/DATA.db").toStdString();
    DrawTable::create(path);
    sqlite3 *db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt *insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO DATA VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)", -1, &insert,
                       nullptr);
    std::mt19937 random(20240601);
    std::array<int, 33> reds;
    std::iota(reds.begin(), reds.end(), 1);
    for (int n = 0; n < count; ++n) {
        for (int i = 0; i < 6; ++i)
            std::swap(reds[std::size_t(i)], reds[std::size_t(i) + random() % (33 - i)]);
        std::sort(reds.begin(), reds.begin() + 6);
        const std::string key = keyOf(n);
        sqlite3_bind_text(insert, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        for (int ball = 0; ball < 7; ++ball) {
            const int value = ball < 6 ? reds[std::size_t(ball)] : int(random() % 16) + 1;
            const std::string text = twoDigits(value);
            sqlite3_bind_text(insert, ball + 2, text.c_str(), -1, SQLITE_TRANSIENT);
        }
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

QString folder;
Tmain *window = nullptr;
int boxesShown = 0;

// Each run starts from empty cells (emptied without their change handler), so that all 49 texts
// change and every cell is coloured, as in the first run after start-up.
void BM_StatisticsRun(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        for (QLineEdit *cell : window->Edits) {
            const QSignalBlocker blocker(cell);
            cell->clear();
        }
        QApplication::processEvents();
        state.ResumeTiming();
        window->SpeedButton51->click();
    }
    const int reds = std::accumulate(RedHits.begin(), RedHits.end(), 0);
    const int blues = std::accumulate(BlueHits.begin(), BlueHits.end(), 0);
    if (boxesShown > 0 || reds != 6 * Draws || blues != Draws ||
        window->Edits.back()->text().isEmpty())
        state.SkipWithError("the statistics run did not count every draw");
    state.counters["draws"] = double(window->Table1.recordCount());
}

void BM_StatisticsRun_Baseline_GroupBy(benchmark::State &state)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2((folder + "/DATA.db").toStdString().c_str(), &db, SQLITE_OPEN_READONLY,
                    nullptr);
    for (auto _ : state) {
        int64_t total = 0;
        for (const char *ball : {"H1", "H2", "H3", "H4", "H5", "H6", "H7"}) {
            const std::string sql =
                std::string("SELECT ") + ball + ", COUNT(*) FROM DATA GROUP BY " + ball;
            sqlite3_stmt *select = nullptr;
            sqlite3_prepare_v2(db, sql.c_str(), -1, &select, nullptr);
            while (sqlite3_step(select) == SQLITE_ROW)
                total += sqlite3_column_int64(select, 1);
            sqlite3_finalize(select);
        }
        if (total != 7LL * Draws)
            state.SkipWithError("the baseline did not count every draw");
        benchmark::DoNotOptimize(total);
    }
    sqlite3_close(db);
}

BENCHMARK(BM_StatisticsRun)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StatisticsRun_Baseline_GroupBy)->Unit(benchmark::kMillisecond);

// Prints the usual table and keeps each run's time per iteration for the ratio.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs)
            if (!run.error_occurred && run.run_type == Run::RT_Iteration && run.iterations > 0)
                m_seconds[run.benchmark_name()] =
                    run.real_accumulated_time / double(run.iterations);
    }

    void printRatio() const
    {
        const auto ours = m_seconds.find("BM_StatisticsRun");
        const auto baseline = m_seconds.find("BM_StatisticsRun_Baseline_GroupBy");
        if (ours == m_seconds.end() || baseline == m_seconds.end() || ours->second <= 0)
            return;
        std::printf("\nstatistics run vs 7x GROUP BY at %d draws: %.2f "
                    "(baseline time / run time; above 1 means the run is faster)\n",
                    Draws, baseline->second / ours->second);
    }

private:
    std::map<std::string, double> m_seconds;
};

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    QTemporaryDir temporary;
    if (!temporary.isValid())
        return 1;
    folder = temporary.path();
    makeTable(folder, Draws);
    // A box would wait for the user; count it instead, which fails the run.
    setMessageBoxHook([](const MessageBoxRequest &) {
        ++boxesShown;
        return QMessageBox::Ok;
    });

    Tmain main(folder);
    main.show();
    QApplication::processEvents();
    // A million keys need letters, so the last period is no number and the first showing says
    // so; only boxes from the runs count.
    boxesShown = 0;
    window = &main;

    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio();
    benchmark::Shutdown();
    window = nullptr;
    setMessageBoxHook(nullptr);
    return 0;
}
