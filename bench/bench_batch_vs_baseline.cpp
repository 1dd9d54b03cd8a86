// A whole batch run of the real program (population 50, 2,000 generations), beside the
// baseline loop (baseline_scoring.h) scoring as many genomes as the run scores, and beside
// the roster scoring the very populations of such a run (the run's scoring alone). All are
// timed in CPU time: the run's is the child process's user and system time, start-up,
// output and final tournament included. Beside them, the same run inside this process,
// with its scoring and with its fitness values replayed (its scoring free), the random
// matches' draws (one rand() call each, as the baseline takes them, and in blocks from the
// roster's own generator), the log's lines, which no run that keeps its log can avoid, and the
// baseline given the roster's block draws. The ratios at the end are times over the
// baseline's, with all eleven opponents and with the ten deterministic ones.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "baseline_scoring.h"
#include "child_run.h"
#include "app/batch.h"
#include "evolution/evolution.h"
#include "game/fitness.h"
#include "game/game_random.h"
#include "recording_eval.h"
#include "ratio_reporter.h"

namespace {

constexpr unsigned kPopSize = 50;
constexpr unsigned kGenerations = 2000;
// The first population is scored as both populations, once more when the loop starts,
// then every generation scores its parents and its offspring.
constexpr long kScorings = 3L * kPopSize + 2L * kPopSize * kGenerations;

const char* const kDeterministic =
    "--opponents=AlwaysCooperate,AlwaysDeceive,TFT_(CopyPartner),Alternate,Pavlov,Spite,CCD,DDC,FQuick,TF2T";

// Runs the program in DIR, its output thrown away, and waits for it.
ChildUsage runBatch(const std::string& dir, bool withRandom)
{
    std::vector<std::string> args = {PRISONER_BIN,
                                     "--batch",
                                     "--seed=1",
                                     "--popSize=" + std::to_string(kPopSize),
                                     "--maxGen=" + std::to_string(kGenerations),
                                     "--LogFile=bench.log",
                                     "--status="};
    if (!withRandom)
        args.push_back(kDeterministic);
    return runChild(dir, args);
}

double processCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

void BM_BatchRun(benchmark::State& state)
{
    const bool withRandom = state.range(0) != 0;
    std::string dir = "/tmp/prisoner-bench-XXXXXX";
    if (!mkdtemp(dir.data())) {
        state.SkipWithError("no temporary directory");
        return;
    }
    for (auto _ : state) {
        const ChildUsage usage = runBatch(dir, withRandom);
        if (!usage.ok) {
            state.SkipWithError("the batch run failed");
            break;
        }
        state.SetIterationTime(usage.cpuSeconds);
    }
    std::system(("rm -rf '" + dir + "'").c_str());
}

// random:0 the ten deterministic opponents; random:1 all eleven; random:2 all eleven, the
// random matches' draws taken in blocks as the roster takes them.
void BM_BaselineScorings(benchmark::State& state)
{
    const bool withRandom = state.range(0) != 0;
    const bool blockDraws = state.range(0) == 2;
    // As many genomes as a run keeps at a time, parents and offspring.
    const std::vector<Indi> pool = baseline::randomGenomes(2 * kPopSize, 1);
    for (auto _ : state) {
        const double start = processCpuSeconds();
        std::size_t next = 0;
        for (long i = 0; i < kScorings; ++i) {
            benchmark::DoNotOptimize(baseline::fitness(pool[next], withRandom, blockDraws));
            next = next + 1 == pool.size() ? 0 : next + 1;
        }
        state.SetIterationTime(processCpuSeconds() - start);
    }
}

// The run of BM_RunInProcess, from its first population on, with EVAL scoring.
void runInProcess(eoPopEvalFunc<Indi>& eval, const std::string& log)
{
    double crossRate = 0.6, mutRate = 0.4;
    GenerationLimit limit(kGenerations);
    Evolution<Indi> evolution({&eval}, 1, crossRate, mutRate, 0.01, log, limit);
    eoPop<Indi> pop = evolution.randomPopulation(kPopSize, 70);
    eval(pop, pop);
    evolution(pop);
}

// The populations that one run scores and their fitness values, recorded once.
const RecordingEval& recordedRun(bool withRandom)
{
    static PrisonerDilemaFitness rosters[2];
    static RecordingEval* recorders[2] = {};
    RecordingEval*& recorder = recorders[withRandom];
    if (recorder == nullptr) {
        rosters[withRandom].setEnabled(0, withRandom);
        recorder = new RecordingEval(rosters[withRandom]);
        const std::string log = "/tmp/prisoner-bench-run-scoring.log";
        runInProcess(*recorder, log);
        std::remove(log.c_str());
    }
    return *recorder;
}

void BM_RunScoring(benchmark::State& state)
{
    const bool withRandom = state.range(0) != 0;
    const RecordingEval& recorder = recordedRun(withRandom);
    if (recorder.fitnesses.size() != static_cast<std::size_t>(kScorings)) {
        state.SkipWithError("the run scored another number of genomes");
        return;
    }
    for (auto _ : state) {
        auto calls = recorder.calls;
        PrisonerDilemaFitness fresh; // nothing stored from an earlier pass
        fresh.setEnabled(0, withRandom);
        const double start = processCpuSeconds();
        for (auto& [parents, offspring] : calls)
            fresh(parents, offspring);
        state.SetIterationTime(processCpuSeconds() - start);
    }
}

// The same run inside this process: the first population's scoring, then the generations
// with their log, without the program's start-up, report and tournament.
void BM_RunInProcess(benchmark::State& state)
{
    const bool withRandom = state.range(0) != 0;
    const std::string log = "/tmp/prisoner-bench-in-process.log";
    for (auto _ : state) {
        PrisonerDilemaFitness roster;
        roster.setEnabled(0, withRandom);
        const double start = processCpuSeconds();
        runInProcess(roster, log);
        state.SetIterationTime(processCpuSeconds() - start);
    }
    std::remove(log.c_str());
}

// The same run with its scoring free: the recorded fitness values given again, so that
// selection, variation, statistics and log do exactly the work they do in the run.
void BM_RunScoringFree(benchmark::State& state)
{
    const RecordingEval& recorder = recordedRun(state.range(0) != 0);
    const std::string log = "/tmp/prisoner-bench-scoring-free.log";
    for (auto _ : state) {
        ReplayedEval replayed(recorder.fitnesses);
        const double start = processCpuSeconds();
        runInProcess(replayed, log);
        state.SetIterationTime(processCpuSeconds() - start);
    }
    std::remove(log.c_str());
}

// The random matches' draws, 100 per genome scored: blocks:0 one rand() call each, as the
// baseline draws them; blocks:1 in blocks of 100 from the roster's own generator.
void BM_RandomDrawsAlone(benchmark::State& state)
{
    const bool inBlocks = state.range(0) != 0;
    for (auto _ : state) {
        std::srand(1);
        GameRandom generator;
        const double start = processCpuSeconds();
        int moves = 0;
        int draws[100];
        for (long i = 0; i < kScorings; ++i) {
            if (inBlocks)
                generator.fill(draws, 100);
            for (int& draw : draws)
                moves += moveOfDraw(inBlocks ? draw : std::rand());
        }
        benchmark::DoNotOptimize(moves);
        state.SetIterationTime(processCpuSeconds() - start);
    }
}

// What the run's log costs: one line per generation, the file opened for appending and
// closed each time, through the run's own statistics and monitor.
void BM_LogLinesAlone(benchmark::State& state)
{
    const std::string log = "/tmp/prisoner-bench-log-lines.log";
    eo::rng.reseed(1);
    eoPop<Indi> pop = randomPopulation<Indi>(kPopSize, 70);
    for (std::size_t i = 0; i < pop.size(); ++i)
        pop[i].fitness(200.0 + static_cast<double>(i) / 7.0);
    eoValueParam<uint32_t> generation(0, "Gen.");
    eoBestFitnessStat<Indi> best;
    eoSecondMomentStats<Indi> moments;
    best(pop);
    moments(pop);
    for (auto _ : state) {
        StatisticsLog lines(log);
        lines.add(generation);
        lines.add(best);
        lines.add(moments);
        const double start = processCpuSeconds();
        for (unsigned g = 1; g <= kGenerations; ++g) {
            generation.value() = g;
            lines();
        }
        state.SetIterationTime(processCpuSeconds() - start);
    }
    std::remove(log.c_str());
}

} // namespace

BENCHMARK(BM_RunScoring)->ArgName("random")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_BatchRun)->ArgName("random")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_RunInProcess)->ArgName("random")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_RunScoringFree)->ArgName("random")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_RandomDrawsAlone)->ArgName("blocks")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_LogLinesAlone)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_BaselineScorings)
    ->ArgName("random")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2);

int main(int argc, char** argv)
{
    return runWithRatios(
        argc, argv,
        {
            {"batch run, ten deterministic opponents", "BM_BatchRun/random:0/min_time:2.000/manual_time",
             "BM_BaselineScorings/random:0/min_time:2.000/manual_time"},
            {"batch run, all eleven", "BM_BatchRun/random:1/min_time:2.000/manual_time",
             "BM_BaselineScorings/random:1/min_time:2.000/manual_time"},
            {"the same run in process, ten deterministic opponents", "BM_RunInProcess/random:0/min_time:2.000/manual_time",
             "BM_BaselineScorings/random:0/min_time:2.000/manual_time"},
            {"the same run in process, all eleven", "BM_RunInProcess/random:1/min_time:2.000/manual_time",
             "BM_BaselineScorings/random:1/min_time:2.000/manual_time"},
            {"the same run, scoring free, ten deterministic", "BM_RunScoringFree/random:0/min_time:2.000/manual_time",
             "BM_BaselineScorings/random:0/min_time:2.000/manual_time"},
            {"the same run, scoring free, all eleven", "BM_RunScoringFree/random:1/min_time:2.000/manual_time",
             "BM_BaselineScorings/random:1/min_time:2.000/manual_time"},
            {"the run's scoring alone, ten deterministic opponents", "BM_RunScoring/random:0/min_time:2.000/manual_time",
             "BM_BaselineScorings/random:0/min_time:2.000/manual_time"},
            {"the run's scoring alone, all eleven", "BM_RunScoring/random:1/min_time:2.000/manual_time",
             "BM_BaselineScorings/random:1/min_time:2.000/manual_time"},
            {"the random matches' rand() draws alone, one by one", "BM_RandomDrawsAlone/blocks:0/min_time:2.000/manual_time",
             "BM_BaselineScorings/random:1/min_time:2.000/manual_time"},
            {"the random matches' draws alone, in blocks from the game's generator", "BM_RandomDrawsAlone/blocks:1/min_time:2.000/manual_time",
             "BM_BaselineScorings/random:1/min_time:2.000/manual_time"},
            {"the run's log lines alone, ten deterministic opponents", "BM_LogLinesAlone/min_time:2.000/manual_time",
             "BM_BaselineScorings/random:0/min_time:2.000/manual_time"},
            {"batch run, all eleven, over the baseline with block draws", "BM_BatchRun/random:1/min_time:2.000/manual_time",
             "BM_BaselineScorings/random:2/min_time:2.000/manual_time"},
        },
        RatioReporter::manualTime);
}
