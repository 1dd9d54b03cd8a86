// Scoring under the game's settings, beside plain round-by-round loops that play every round:
// noisy matches against the ten deterministic opponents (one generator draw per move in the
// loop), their expected scores, and a population of 50 playing itself (all 1,225 pairs). The
// ratios at the end are CPU times over the loop's, measured in the same run.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "app/batch.h"
#include "baseline_scoring.h"
#include "evolution/evolution.h"
#include "game/fast_scoring.h"
#include "game/fitness.h"
#include "game/strategies.h"
#include "ratio_reporter.h"

namespace {

constexpr double kNoise = 0.01;
constexpr int kPopulation = 50;

const std::vector<Indi>& genomes()
{
    static const std::vector<Indi> all = baseline::randomGenomes(256, 4242);
    return all;
}

GameRules noisy()
{
    GameRules rules;
    rules.noise = kNoise;
    return rules;
}

// One noisy match, round by round: each move drawn against the noise as it is played.
template <class S>
double plainNoisyMatch(const PackedGenome& genome, GameRandom& random, std::int64_t threshold, const Payoffs& payoffs)
{
    unsigned h = genome.opening;
    int state = S::startState;
    double total = 0;
    for (int round = 0; round < matchRounds; ++round) {
        Move own = genome.moveAfter(h), other = S::moveIn(state);
        own ^= random.next() < threshold ? 1 : 0;
        other ^= random.next() < threshold ? 1 : 0;
        total += payoffs(own, other);
        h = GenomeShape{}.next(h, own, other);
        state = S::stateAfter(state, other, own);
    }
    return total;
}

double plainNoisyFitness(const PackedGenome& genome, GameRandom& random)
{
    const std::int64_t threshold = static_cast<std::int64_t>(kNoise * 2147483648.0);
    const Payoffs payoffs;
    return (plainNoisyMatch<AlwaysCooperate>(genome, random, threshold, payoffs) +
            plainNoisyMatch<AlwaysDeceive>(genome, random, threshold, payoffs) +
            plainNoisyMatch<CopyPartner>(genome, random, threshold, payoffs) +
            plainNoisyMatch<Alternate>(genome, random, threshold, payoffs) +
            plainNoisyMatch<Pavlov>(genome, random, threshold, payoffs) +
            plainNoisyMatch<Spite>(genome, random, threshold, payoffs) +
            plainNoisyMatch<CCD>(genome, random, threshold, payoffs) +
            plainNoisyMatch<DDC>(genome, random, threshold, payoffs) +
            plainNoisyMatch<FQuick>(genome, random, threshold, payoffs) +
            plainNoisyMatch<TF2T>(genome, random, threshold, payoffs)) /
           10;
}

void tenDeterministic(PrisonerDilemaFitness& roster, const GameRules& rules, bool expected)
{
    std::vector<bool> enabled(11, true);
    enabled[0] = false;
    roster.setEnabled(enabled);
    roster.setScoring(Scoring{rules, expected, 0});
}

void BM_NoisyPlainLoop(benchmark::State& state)
{
    GameRandom random;
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(plainNoisyFitness(packGenome(genomes()[next]), random));
        next = (next + 1) % genomes().size();
    }
}

// expected:0 the matches played with their chance events; expected:1 their expected scores,
// each genome never scored before.
void BM_NoisyScoring(benchmark::State& state)
{
    PrisonerDilemaFitness roster;
    tenDeterministic(roster, noisy(), state.range(0) != 0);
    std::vector<Indi> pool = genomes();
    std::size_t next = 0;
    for (auto _ : state) {
        roster.forgetScores();
        benchmark::DoNotOptimize(roster.compute_fitness(pool[next]));
        next = (next + 1) % pool.size();
    }
}

eoPop<Indi> population()
{
    eoPop<Indi> pop;
    for (int i = 0; i < kPopulation; ++i)
        pop.push_back(genomes()[i]);
    return pop;
}

// The 1,225 matches of a population playing itself, both registers played round by round.
void BM_SelfPlayPlainLoop(benchmark::State& state)
{
    const eoPop<Indi> pop = population();
    std::vector<PackedGenome> packed;
    for (const Indi& genome : pop)
        packed.push_back(packGenome(genome));
    const Payoffs payoffs;
    for (auto _ : state) {
        std::vector<double> totals(kPopulation, 0.0);
        for (int a = 0; a < kPopulation; ++a)
            for (int b = a + 1; b < kPopulation; ++b) {
                unsigned ha = packed[a].opening, hb = packed[b].opening;
                for (int round = 0; round < matchRounds; ++round) {
                    const Move ma = packed[a].moveAfter(ha), mb = packed[b].moveAfter(hb);
                    totals[a] += payoffs(ma, mb);
                    totals[b] += payoffs(mb, ma);
                    ha = GenomeShape{}.next(ha, ma, mb);
                    hb = GenomeShape{}.next(hb, mb, ma);
                }
            }
        benchmark::DoNotOptimize(totals.data());
    }
}

void BM_SelfPlayScoring(benchmark::State& state)
{
    PrisonerDilemaFitness roster;
    roster.setEnabled(std::vector<bool>(11, false));
    roster.setScoring(Scoring{GameRules{}, false, Scoring::allOthers});
    eoPop<Indi> pop = population(), none;
    for (auto _ : state)
        roster(none, pop);
}

// A whole run in this process: population 50, 2,000 generations, the ten deterministic
// opponents at noise 0.01, with the scores played or expected.
void BM_NoisyRun(benchmark::State& state)
{
    const std::string log = "/tmp/prisoner-bench-game-settings.log";
    for (auto _ : state) {
        PrisonerDilemaFitness roster;
        tenDeterministic(roster, noisy(), state.range(0) != 0);
        double crossRate = 0.6, mutRate = 0.4;
        GenerationLimit limit(2000);
        Evolution<Indi> evolution({&roster}, 1, crossRate, mutRate, 0.01, log, limit);
        eoPop<Indi> pop = evolution.randomPopulation(kPopulation, 70);
        roster(pop, pop);
        evolution(pop);
    }
    std::remove(log.c_str());
}

} // namespace

BENCHMARK(BM_NoisyPlainLoop);
BENCHMARK(BM_NoisyScoring)->ArgName("expected")->Arg(0)->Arg(1);
BENCHMARK(BM_SelfPlayPlainLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelfPlayScoring)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NoisyRun)->ArgName("expected")->Arg(0)->Arg(1)->Unit(benchmark::kSecond)->Iterations(1);

int main(int argc, char** argv)
{
    return runWithRatios(
        argc, argv,
        {
            {"noisy scoring (0.01), ten deterministic opponents", "BM_NoisyScoring/expected:0", "BM_NoisyPlainLoop"},
            {"expected scoring (noise 0.01), ten deterministic", "BM_NoisyScoring/expected:1", "BM_NoisyPlainLoop"},
            {"a population of 50 playing itself (1,225 matches)", "BM_SelfPlayScoring", "BM_SelfPlayPlainLoop"},
            {"2,000 generations with expected scores over played", "BM_NoisyRun/expected:1/iterations:1",
             "BM_NoisyRun/expected:0/iterations:1"},
        },
        RatioReporter::cpuTime);
}
