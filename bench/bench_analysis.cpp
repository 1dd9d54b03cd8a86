// The analysis of one genome (analysis.h), beside scoring that genome once: the analysis is
// run once per batch run, per --explain and per redraw of the window's view, never per
// generation, so it only has to stay well below a person's notice.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>

#include "game/analysis.h"
#include "game/analysis_text.h"
#include "game/fitness.h"

namespace {

Indi randomGenome()
{
    std::mt19937 gen(4242);
    Indi genome(70);
    for (std::size_t i = 0; i < genome.size(); ++i)
        genome[i] = (gen() & 1) != 0;
    return genome;
}

// A new genome each time: the roster keeps the scores of genomes it has seen, and a
// look-up is not what the analysis is compared with.
void BM_ScoreOnce(benchmark::State& state)
{
    PrisonerDilemaFitness roster;
    Indi genome = randomGenome();
    std::mt19937_64 gen(99);
    for (auto _ : state) {
        const std::uint64_t table = gen();
        for (int i = 0; i < 64; ++i)
            genome[i] = ((table >> i) & 1u) != 0;
        benchmark::DoNotOptimize(roster.compute_fitness(genome));
    }
}
BENCHMARK(BM_ScoreOnce);

void BM_Analyse(benchmark::State& state)
{
    PrisonerDilemaFitness roster;
    const Indi genome = randomGenome();
    for (auto _ : state)
        benchmark::DoNotOptimize(analyseGenome(genome, roster));
}
BENCHMARK(BM_Analyse);

void BM_AnalyseAndDescribe(benchmark::State& state)
{
    PrisonerDilemaFitness roster;
    const Indi genome = randomGenome();
    for (auto _ : state)
        benchmark::DoNotOptimize(describe(analyseGenome(genome, roster)));
}
BENCHMARK(BM_AnalyseAndDescribe);

} // namespace

BENCHMARK_MAIN();
