// What a census costs: the real program's batch run (population 50, 2,000 generations, all
// eleven opponents and --selfPlay=5) with --census beside the same run without it, same seeds,
// both timed in the child process's CPU time. The ratio at the end is the census run's time
// over the plain run's, each the median of its runs.
//
// Each --prisoner=PATH given times that program too (a build from before a change, say), its
// runs in the same invocation as the built one's: bench_census --prisoner=old/prisoner
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "child_run.h"
#include "ratio_reporter.h"

namespace {

ChildUsage runOnce(const std::string& program, const std::string& dir, bool census)
{
    std::vector<std::string> args = {program,         "--batch",       "--seed=1",     "--gameSeed=1001",
                                     "--popSize=50",  "--maxGen=2000", "--selfPlay=5", "--LogFile=bench.log",
                                     "--status="};
    if (census)
        args.push_back("--census=census.csv");
    return runChild(dir, args);
}

void timeRuns(benchmark::State& state, const std::string& program, bool census)
{
    std::string dir = (std::filesystem::temp_directory_path() / "prisoner-bench-census-XXXXXX").string();
    if (!mkdtemp(dir.data())) {
        state.SkipWithError("no temporary directory");
        return;
    }
    for (auto _ : state) {
        const ChildUsage usage = runOnce(program, dir, census);
        if (!usage.ok) {
            state.SkipWithError("the batch run failed");
            break;
        }
        state.SetIterationTime(usage.cpuSeconds);
    }
    std::filesystem::remove_all(dir);
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> programs = {PRISONER_BIN};
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--prisoner=", 11) == 0)
            programs.push_back(argv[i] + 11);
        else
            rest.push_back(argv[i]);
    }
    std::vector<RatioReporter::Ratio> ratios;
    constexpr int repetitions = 9;
    for (const std::string& program : programs) {
        const std::string plain = "BM_Run/" + program + "/plain", census = "BM_Run/" + program + "/census";
        // Each run takes a fraction of a second; nine of each keep the whole under a minute. The
        // median of the runs is the least moved by the load of a shared machine.
        for (const bool withCensus : {false, true})
            benchmark::RegisterBenchmark((withCensus ? census : plain).c_str(), timeRuns, program, withCensus)
                ->Iterations(1)
                ->Repetitions(repetitions)
                ->ReportAggregatesOnly(true)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
        const std::string median = "/iterations:1/repeats:" + std::to_string(repetitions) + "/manual_time_median";
        ratios.push_back({"census over plain: " + program, census + median, plain + median});
    }
    int count = static_cast<int>(rest.size());
    return runWithRatios(count, rest.data(), ratios, RatioReporter::manualTime);
}
