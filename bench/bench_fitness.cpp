// Scoring genomes against the roster, beside the same computation as the fastest plain
// round-by-round loop: the ratios at the end are compute_fitness's time over the loop's.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "fitness.h"

namespace {

constexpr int kRounds = 100;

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

// The baseline: every round of every match played, with everything written out. The 64
// responses are one word, indexed by the history; each opponent's state is a local
// variable; the ten deterministic matches run side by side in one loop over the rounds,
// so that their independent chains from one round to the next overlap in the processor.
// (One loop per opponent, the other way to write it, measured slower.)
struct Moves
{
    std::uint64_t responses;
    unsigned opening;
};

Moves readGenome(const Indi& genome)
{
    Moves moves{0, 0};
    // Unrolled, the loop over a vector<bool>'s first word folds into one load of the word.
#pragma GCC unroll 64
    for (unsigned i = 0; i < 64; ++i)
        moves.responses |= static_cast<std::uint64_t>(genome[i] ? 1 : 0) << i;
    for (unsigned i = 64; i < 70; ++i)
        moves.opening = 2 * moves.opening + (genome[i] ? 1 : 0);
    return moves;
}

// The genome player's reward for (own, other): 3, 0, 5, 1.
inline int reward(unsigned own, unsigned other) { return static_cast<int>((0x01050003u >> (16 * own + 8 * other)) & 0xffu); }

struct Player
{
    unsigned record;
    int total;
    // Plays one round against a move already chosen; returns the genome's move.
    inline unsigned play(std::uint64_t responses, unsigned other)
    {
        const unsigned own = static_cast<unsigned>(responses >> record) & 1u;
        total += reward(own, other);
        record = (record * 4 + 2 * own + other) & 63u;
        return own;
    }
};

int baselineDeterministic(const Moves& g)
{
    const std::uint64_t r = g.responses;
    Player cooperate{g.opening, 0}, deceive{g.opening, 0}, tft{g.opening, 0}, alternate{g.opening, 0},
        pavlov{g.opening, 0}, spite{g.opening, 0}, ccd{g.opening, 0}, ddc{g.opening, 0}, fquick{g.opening, 0},
        tf2t{g.opening, 0};
    unsigned tftLast = 0, pavlovResponse = 0, spiteResponse = 0, fquickDeceive = 0, tf2tDeceived = 0;
    unsigned position = 0; // in the cycles of CCD and DDC
    for (int round = 0; round < kRounds; ++round) {
        cooperate.play(r, 0);
        deceive.play(r, 1);
        tftLast = tft.play(r, tftLast);
        alternate.play(r, static_cast<unsigned>(round) & 1u);
        const unsigned pavlovOwn = pavlov.play(r, pavlovResponse);
        pavlovResponse = pavlovResponse != pavlovOwn ? pavlovOwn : pavlovResponse;
        spiteResponse |= spite.play(r, spiteResponse);
        ccd.play(r, position == 2);
        ddc.play(r, position != 2);
        position = position == 2 ? 0 : position + 1;
        fquickDeceive = fquick.play(r, fquickDeceive) & (fquickDeceive ^ 1u);
        const unsigned tf2tOwn = tf2t.play(r, tf2tDeceived > 1 ? 1u : 0u);
        tf2tDeceived = tf2tOwn ? tf2tDeceived + 1 : 0;
    }
    return cooperate.total + deceive.total + tft.total + alternate.total + pavlov.total + spite.total + ccd.total +
           ddc.total + fquick.total + tf2t.total;
}

int baselineRandom(const Moves& g)
{
    Player player{g.opening, 0};
    for (int round = 0; round < kRounds; ++round)
        player.play(g.responses, std::rand() / 2147483648.0 > 0.5 ? 0u : 1u);
    return player.total;
}

// The roster's score with the ten deterministic opponents, and the random one first if asked.
double baselineFitness(const Indi& genome, bool withRandom)
{
    const Moves moves = readGenome(genome);
    const int randomTotal = withRandom ? baselineRandom(moves) : 0;
    return (randomTotal + baselineDeterministic(moves)) / (withRandom ? 11.0 : 10.0);
}

void enableAll(PrisonerDilemaFitness& roster, bool withRandom)
{
    roster.stratEnabled.assign(11, true);
    roster.stratEnabled[0] = withRandom;
}

// Both ways of scoring must agree, the random opponent included when they start
// from the same rand() state.
bool sameScores(PrisonerDilemaFitness& roster, bool withRandom)
{
    for (Indi genome : genomes()) {
        std::srand(7);
        const double designed = roster.compute_fitness(genome);
        std::srand(7);
        if (baselineFitness(genome, withRandom) != designed)
            return false;
    }
    return true;
}

void setCounters(benchmark::State& state)
{
    state.counters["genomes/s"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                     benchmark::Counter::kIsRate);
}

// A genome never scored before: the reuse is emptied before each one.
void BM_FreshGenome(benchmark::State& state)
{
    const bool withRandom = state.range(0) != 0;
    PrisonerDilemaFitness roster;
    enableAll(roster, withRandom);
    if (!sameScores(roster, withRandom)) {
        state.SkipWithError("compute_fitness and the baseline disagree");
        return;
    }
    std::vector<Indi> pool = genomes();
    std::size_t next = 0;
    for (auto _ : state) {
        roster.forgetScores();
        benchmark::DoNotOptimize(roster.compute_fitness(pool[next]));
        next = (next + 1) % pool.size();
    }
    setCounters(state);
    state.counters["memo bytes"] = static_cast<double>(roster.memoBytes());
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

void BM_Baseline(benchmark::State& state)
{
    const bool withRandom = state.range(0) != 0;
    const std::vector<Indi>& pool = genomes();
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(baselineFitness(pool[next], withRandom));
        next = (next + 1) % pool.size();
    }
    setCounters(state);
}

// Prints the results as usual, then each of compute_fitness's times over the baseline's
// time for the same opponents.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.error_message.empty() && run.iterations > 0)
                cpuTimes[run.benchmark_name()] = run.GetAdjustedCPUTime();
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\nRatio to the baseline (CPU time per genome, same opponents):\n");
        for (const char* opponents : {"random:0", "random:1"})
            for (const char* name : {"BM_FreshGenome", "BM_ScoredAgain"}) {
                const std::string designed = std::string(name) + "/" + opponents;
                const std::string baseline = std::string("BM_Baseline/") + opponents;
                if (cpuTimes.count(designed) && cpuTimes.count(baseline))
                    std::printf("  %-24s %s: %.3f\n", designed.c_str(),
                                std::string(opponents) == "random:0" ? "ten deterministic opponents" : "all eleven",
                                cpuTimes[designed] / cpuTimes[baseline]);
            }
    }

private:
    std::map<std::string, double> cpuTimes;
};

} // namespace

BENCHMARK(BM_FreshGenome)->ArgName("random")->Arg(0)->Arg(1);
BENCHMARK(BM_ScoredAgain)->ArgName("random")->Arg(0)->Arg(1);
BENCHMARK(BM_Baseline)->ArgName("random")->Arg(0)->Arg(1);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
