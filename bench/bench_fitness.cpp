// Scoring genomes against the roster, beside the fastest plain round-by-round loop
// (baseline_scoring.h), and genomes of each memory beside those of memory 3; the ratios at the
// end are compute_fitness's CPU time over the loop's, and each memory's over memory 3's.
#include <benchmark/benchmark.h>

#include <vector>

#include "baseline_scoring.h"
#include "game/fitness.h"
#include "ratio_reporter.h"

namespace {

const std::vector<Indi>& genomes()
{
    static const std::vector<Indi> all = baseline::randomGenomes(256, 12345);
    return all;
}

void enableAll(PrisonerDilemaFitness& roster, bool withRandom)
{
    roster.setEnabled(std::vector<bool>(11, true));
    roster.setEnabled(0, withRandom);
}

void setCounters(benchmark::State& state)
{
    state.counters["genomes/s"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                     benchmark::Counter::kIsRate);
}

// Scores the genomes of POOL in turn, each as never scored before: the stored scores are
// forgotten before each one.
void scoreFresh(benchmark::State& state, PrisonerDilemaFitness& roster, std::vector<Indi> pool)
{
    std::size_t next = 0;
    for (auto _ : state) {
        roster.forgetScores();
        benchmark::DoNotOptimize(roster.compute_fitness(pool[next]));
        next = (next + 1) % pool.size();
    }
    setCounters(state);
}

// A genome never scored before.
void BM_FreshGenome(benchmark::State& state)
{
    const bool withRandom = state.range(0) != 0;
    PrisonerDilemaFitness roster;
    enableAll(roster, withRandom);
    if (!baseline::agrees(roster, genomes(), withRandom)) {
        state.SkipWithError("compute_fitness and the baseline disagree");
        return;
    }
    scoreFresh(state, roster, genomes());
    state.counters["reuse bytes"] = static_cast<double>(roster.memoBytes());
}

// A genome scored again, as every parent is in every generation.
void BM_ScoredAgain(benchmark::State& state)
{
    const bool withRandom = state.range(0) != 0;
    PrisonerDilemaFitness roster;
    enableAll(roster, withRandom);
    std::vector<Indi> pool = genomes();
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(roster.compute_fitness(pool[next]));
        next = (next + 1) % pool.size();
    }
    setCounters(state);
}

// A genome of memory N (the first argument) never scored before, against the ten deterministic
// opponents; with the second argument 1, all eleven by expected scores under noise 0.05.
void BM_FreshGenomeOfMemory(benchmark::State& state)
{
    const bool expected = state.range(1) != 0;
    PrisonerDilemaFitness roster;
    enableAll(roster, expected);
    if (expected) {
        GameRules rules;
        rules.noise = 0.05;
        roster.setScoring(Scoring{rules, true, 0});
    }
    scoreFresh(state, roster, baseline::randomGenomes(256, 12345, GenomeShape{static_cast<int>(state.range(0))}));
}

void BM_Baseline(benchmark::State& state)
{
    const bool withRandom = state.range(0) != 0;
    const std::vector<Indi>& pool = genomes();
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(baseline::fitness(pool[next], withRandom));
        next = (next + 1) % pool.size();
    }
    setCounters(state);
}

} // namespace

BENCHMARK(BM_FreshGenome)->ArgName("random")->Arg(0)->Arg(1);
BENCHMARK(BM_ScoredAgain)->ArgName("random")->Arg(0)->Arg(1);
BENCHMARK(BM_Baseline)->ArgName("random")->Arg(0)->Arg(1);
BENCHMARK(BM_FreshGenomeOfMemory)->ArgNames({"memory", "expected"})->ArgsProduct({{1, 2, 3, 4}, {0}});
BENCHMARK(BM_FreshGenomeOfMemory)->ArgNames({"memory", "expected"})->ArgsProduct({{3, 4}, {1}});

int main(int argc, char** argv)
{
    return runWithRatios(
        argc, argv,
        {
            {"fresh genome, ten deterministic opponents", "BM_FreshGenome/random:0", "BM_Baseline/random:0"},
            {"genome scored again, ten deterministic opponents", "BM_ScoredAgain/random:0", "BM_Baseline/random:0"},
            {"fresh genome, all eleven", "BM_FreshGenome/random:1", "BM_Baseline/random:1"},
            {"genome scored again, all eleven", "BM_ScoredAgain/random:1", "BM_Baseline/random:1"},
            {"fresh genome of memory 1 over one of memory 3", "BM_FreshGenomeOfMemory/memory:1/expected:0",
             "BM_FreshGenomeOfMemory/memory:3/expected:0"},
            {"fresh genome of memory 2 over one of memory 3", "BM_FreshGenomeOfMemory/memory:2/expected:0",
             "BM_FreshGenomeOfMemory/memory:3/expected:0"},
            {"fresh genome of memory 4 over one of memory 3", "BM_FreshGenomeOfMemory/memory:4/expected:0",
             "BM_FreshGenomeOfMemory/memory:3/expected:0"},
            {"expected fitness under noise, memory 4 over memory 3", "BM_FreshGenomeOfMemory/memory:4/expected:1",
             "BM_FreshGenomeOfMemory/memory:3/expected:1"},
        },
        RatioReporter::cpuTime);
}
