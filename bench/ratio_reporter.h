// A console reporter that ends with ratios of the benchmarks' times: each named benchmark's
// time over its baseline's, measured in the same run. The times compared are the CPU times
// (the machine may be shared), or the manual times of benchmarks that measure their own.
#ifndef BENCH_RATIO_REPORTER_H
#define BENCH_RATIO_REPORTER_H

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter
{
public:
    struct Ratio
    {
        std::string label;
        // Full benchmark names, such as "BM_FreshGenome/random:0"; a median of repetitions ends
        // in "_median".
        std::string measured;
        std::string baseline;
    };

    enum Clock { cpuTime, manualTime };

    RatioReporter(std::vector<Ratio> ratios, Clock clock)
        : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular), ratios(std::move(ratios)),
          clock(clock)
    {
    }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (!run.error_occurred && run.iterations > 0 &&
                (run.run_type == Run::RT_Iteration || run.aggregate_name == "median"))
                times[run.benchmark_name()] = clock == cpuTime ? run.GetAdjustedCPUTime() : run.GetAdjustedRealTime();
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\nTime over the baseline's:\n");
        for (const Ratio& ratio : ratios)
            if (times.count(ratio.measured) && times.count(ratio.baseline))
                std::printf("  %-58s %.3f\n", ratio.label.c_str(), times[ratio.measured] / times[ratio.baseline]);
    }

private:
    std::vector<Ratio> ratios;
    Clock clock;
    std::map<std::string, double> times;
};

// A benchmark program's main: runs the benchmarks asked for on the command line, then prints
// RATIOS of their CLOCK times.
inline int runWithRatios(int argc, char** argv, std::vector<RatioReporter::Ratio> ratios, RatioReporter::Clock clock)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter(std::move(ratios), clock);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

#endif
