#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

// Prints the usual table and keeps each run's time per iteration and its counters, by the run's
// name ("BM_Open/3600"), so that a program can print its figures as ratios at the end.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.error_occurred || run.run_type != Run::RT_Iteration || run.iterations <= 0)
                continue;
            m_seconds[run.benchmark_name()] = run.real_accumulated_time / double(run.iterations);
            m_cpuSeconds[run.benchmark_name()] = run.cpu_accumulated_time / double(run.iterations);
            for (const auto &counter : run.counters)
                m_counters[run.benchmark_name() + " " + counter.first] = counter.second.value;
        }
    }

    // The baseline's time over ours: above 1 means ours is faster. None when either did not run.
    std::optional<double> ratio(const std::string &baseline, const std::string &ours) const
    {
        const auto b = m_seconds.find(baseline);
        const auto o = m_seconds.find(ours);
        if (b == m_seconds.end() || o == m_seconds.end() || o->second <= 0)
            return std::nullopt;
        return b->second / o->second;
    }

    // The same for the process's CPU time, which other work on the machine disturbs less.
    std::optional<double> cpuRatio(const std::string &baseline, const std::string &ours) const
    {
        const auto b = m_cpuSeconds.find(baseline);
        const auto o = m_cpuSeconds.find(ours);
        if (b == m_cpuSeconds.end() || o == m_cpuSeconds.end() || o->second <= 0)
            return std::nullopt;
        return b->second / o->second;
    }

    // A run's time per iteration in seconds, wall and CPU; none when it did not run.
    std::optional<double> seconds(const std::string &run) const { return find(m_seconds, run); }
    std::optional<double> cpuSeconds(const std::string &run) const
    {
        return find(m_cpuSeconds, run);
    }

    std::optional<double> counter(const std::string &run, const std::string &name) const
    {
        const auto found = m_counters.find(run + " " + name);
        if (found == m_counters.end())
            return std::nullopt;
        return found->second;
    }

private:
    static std::optional<double> find(const std::map<std::string, double> &times,
                                      const std::string &run)
    {
        const auto found = times.find(run);
        if (found == times.end())
            return std::nullopt;
        return found->second;
    }

    std::map<std::string, double> m_seconds;
    std::map<std::string, double> m_cpuSeconds;
    std::map<std::string, double> m_counters;
};

// Reads the benchmark options from the command line; false, having named it, on one it does not
// know.
inline bool readBenchmarkOptions(int &argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    return !benchmark::ReportUnrecognizedArguments(argc, argv);
}

// Runs the benchmarks the options chose, then prints the program's own figures from their
// results.
template <typename PrintFigures> void runBenchmarks(PrintFigures printFigures)
{
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printFigures(reporter);
    benchmark::Shutdown();
}
