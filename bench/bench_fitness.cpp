// Scoring genomes against the roster, beside the same computation as one tight loop.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>
#include <vector>

#include "fitness.h"

namespace {

constexpr int kRounds = 100;
constexpr int kRandomEntry = 0;

std::vector<Indi> makeGenomes()
{
    std::mt19937 gen(12345);
    std::vector<Indi> genomes(256, Indi(70));
    for (Indi& genome : genomes)
        for (std::size_t i = 0; i < genome.size(); ++i)
            genome[i] = (gen() & 1) != 0;
    return genomes;
}

const std::vector<Indi>& genomes()
{
    static const std::vector<Indi> all = makeGenomes();
    return all;
}

// The roster's scoring with everything written out: the genome's history register,
// each opponent's state as one int, no objects and no virtual calls.
double baselineFitness(const Indi& genome, const std::vector<bool>& enabled)
{
    static const int payoff[2][2] = {{3, 0}, {5, 1}};
    unsigned opening = 0;
    for (int i = 64; i < 70; ++i)
        opening = 2 * opening + (genome[i] ? 1 : 0);
    double fitness = 0.0;
    int n = 0;
    for (int s = 0; s < 11; ++s) {
        if (!enabled[s])
            continue;
        unsigned record = opening;
        int state = 0;
        int total = 0;
        for (int round = 0; round < kRounds; ++round) {
            const int own = genome[record] ? 1 : 0;
            int other = 0;
            switch (s) {
            case 0: other = std::rand() / 2147483648.0 > 0.5 ? 0 : 1; break;  // RandomStrategy
            case 1: other = 0; break;                                          // AlwaysCooperate
            case 2: other = 1; break;                                          // AlwaysDeceive
            case 3: case 5: case 6: case 9: other = state; break;  // TFT, Pavlov, Spite, FQuick
            case 4: other = round & 1; break;                      // Alternate
            case 7: other = round % 3 == 2 ? 1 : 0; break;         // CCD
            case 8: other = round % 3 == 2 ? 0 : 1; break;         // DDC
            case 10: other = state > 1 ? 1 : 0; break;             // TF2T
            }
            total += payoff[own][other];
            record = (record * 4 + 2 * own + other) % 64;
            switch (s) {
            case 3: case 5: state = own; break;
            case 6: state |= own; break;
            case 9: state = (other == 0 && own == 1) ? 1 : 0; break;
            case 10: state = own ? state + 1 : 0; break;
            }
        }
        fitness += total;
        ++n;
    }
    return n == 0 ? 0.0 : fitness / n;
}

std::vector<bool> opponents(bool withRandom)
{
    std::vector<bool> enabled(11, true);
    enabled[kRandomEntry] = withRandom;
    return enabled;
}

// Both ways of scoring must agree, the random opponent included when they start
// from the same rand() state.
bool sameScores(PrisonerDilemaFitness& roster)
{
    for (Indi genome : genomes()) {
        std::srand(7);
        const double designed = roster.compute_fitness(genome);
        std::srand(7);
        if (baselineFitness(genome, roster.stratEnabled) != designed)
            return false;
    }
    return true;
}

void setCounters(benchmark::State& state, bool withRandom)
{
    const double rounds = static_cast<double>(state.iterations()) * kRounds * (withRandom ? 11 : 10);
    state.counters["genomes/s"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                     benchmark::Counter::kIsRate);
    // An inverted rate is seconds per round, shown with its SI prefix (n for nanoseconds).
    state.counters["time/round"] = benchmark::Counter(rounds, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_ComputeFitness(benchmark::State& state)
{
    const bool withRandom = state.range(0) != 0;
    PrisonerDilemaFitness roster;
    roster.stratEnabled = opponents(withRandom);
    if (!sameScores(roster)) {
        state.SkipWithError("compute_fitness and the baseline disagree");
        return;
    }
    std::vector<Indi> pool = genomes();
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(roster.compute_fitness(pool[next]));
        next = (next + 1) % pool.size();
    }
    setCounters(state, withRandom);
}

void BM_Baseline(benchmark::State& state)
{
    const bool withRandom = state.range(0) != 0;
    const std::vector<bool> enabled = opponents(withRandom);
    const std::vector<Indi>& pool = genomes();
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(baselineFitness(pool[next], enabled));
        next = (next + 1) % pool.size();
    }
    setCounters(state, withRandom);
}

} // namespace

BENCHMARK(BM_ComputeFitness)->ArgName("random")->Arg(1)->Arg(0);
BENCHMARK(BM_Baseline)->ArgName("random")->Arg(1)->Arg(0);

BENCHMARK_MAIN();
