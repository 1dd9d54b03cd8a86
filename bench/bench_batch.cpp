// A batch run's generations beside the scoring they contain, so that the loop's own cost
// (selection, variation, replacement, statistics, the log line) shows as a ratio:
//   BM_BatchRun time / BM_ScoringAlone time, for the same genomes scored in the same order.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/batch.h"
#include "evolution/evolution.h"
#include "game/fitness.h"
#include "recording_eval.h"

namespace {

constexpr unsigned kPopSize = 50;
constexpr unsigned kGenerations = 200;
const std::string kLog = "/tmp/prisoner_bench_batch.log";

void enable(PrisonerDilemaFitness& roster, bool withRandom) { roster.setEnabled(0, withRandom); }

// The first population of EVOLUTION's run of seed 1, scored by ROSTER.
eoPop<Indi> firstPopulation(Evolution<Indi>& evolution, PrisonerDilemaFitness& roster)
{
    eoPop<Indi> pop = evolution.randomPopulation(kPopSize, 70);
    roster(pop, pop);
    return pop;
}

void setCounters(benchmark::State& state)
{
    const double runs = static_cast<double>(state.iterations());
    state.counters["generations/s"] = benchmark::Counter(runs * kGenerations, benchmark::Counter::kIsRate);
    state.counters["genomes/s"] =
        benchmark::Counter(runs * (kPopSize + 2.0 * kPopSize * kGenerations), benchmark::Counter::kIsRate);
}

void BM_BatchRun(benchmark::State& state)
{
    PrisonerDilemaFitness roster;
    enable(roster, state.range(0) != 0);
    for (auto _ : state) {
        state.PauseTiming();
        double crossRate = 0.6, mutRate = 0.4;
        GenerationLimit limit(kGenerations);
        Evolution<Indi> evolution({&roster}, 1, crossRate, mutRate, 0.01, kLog, limit);
        eoPop<Indi> pop = firstPopulation(evolution, roster);
        roster.gameRandom().reseed(1);
        state.ResumeTiming();
        evolution(pop);
    }
    setCounters(state);
    std::remove(kLog.c_str());
}

void BM_ScoringAlone(benchmark::State& state)
{
    PrisonerDilemaFitness roster;
    enable(roster, state.range(0) != 0);
    // The populations that one run scores, recorded once.
    RecordingEval recorder(roster);
    {
        double crossRate = 0.6, mutRate = 0.4;
        GenerationLimit limit(kGenerations);
        Evolution<Indi> evolution({&recorder}, 1, crossRate, mutRate, 0.01, kLog, limit);
        eoPop<Indi> pop = firstPopulation(evolution, roster);
        evolution(pop);
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto calls = recorder.calls;
        roster.gameRandom().reseed(1);
        state.ResumeTiming();
        for (auto& [parents, offspring] : calls)
            roster(parents, offspring);
    }
    setCounters(state);
    std::remove(kLog.c_str());
}

} // namespace

BENCHMARK(BM_BatchRun)->ArgName("random")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScoringAlone)->ArgName("random")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
