// Islands, migration, restarts and the threads that run the islands, on small populations
// worked out by hand, and the run of islands against runs of one population.
#include <atomic>
#include <stdexcept>
#include <string>
#include <vector>

#include <eo>
#include <ga.h>
#include <gtest/gtest.h>

#include "count_ones.h"
#include "test_eo_support.h"
#include "evolution/evolution.h"

namespace
{
// Three islands of three, each genome named by its island (first two bits) and place.
const eoPop<Indi> threeIslands = population({{"0000", 1}, {"0001", 5}, {"0010", 3},   // island 0
                                             {"0100", 4}, {"0101", 2}, {"0110", 6},   // island 1
                                             {"1000", 7}, {"1001", 0}, {"1010", 8}}); // island 2

struct MigrationCase
{
    const char* name;
    std::size_t count;
    std::vector<std::string> after;
};

void PrintTo(const MigrationCase& c, std::ostream* os) { *os << c.name; }

class Migration : public testing::TestWithParam<MigrationCase>
{
};

TEST_P(Migration, EachIslandsBestReplaceTheNextIslandsWorstInARing)
{
    eoPop<Indi> pop = threeIslands;
    Islands<Indi>::migrate(pop, 3, GetParam().count);
    EXPECT_EQ(namesOf(pop), GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(
    Islands, Migration,
    testing::Values(
        MigrationCase{"none", 0, namesOf(threeIslands)},
        // 0001 (5) takes the place of 0101 (2), 0110 (6) of 1001 (0), 1010 (8) of 0000 (1).
        MigrationCase{"one", 1, {"1010", "0001", "0010", "0100", "0001", "0110", "1000", "0110", "1010"}},
        // The k-th best of one island to the place of the k-th worst of the next.
        MigrationCase{"two", 2, {"1010", "0001", "1000", "0010", "0001", "0110", "0100", "0110", "1010"}},
        // A whole island moves on, each genome to the place of the one of the same rank.
        MigrationCase{"the_whole_island", 3, {"1010", "1001", "1000", "0010", "0001", "0000", "0100", "0110", "0101"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Islands, EqualFitnessKeepsThePopulationsOrder)
{
    // Of equals the earlier is the better one sent and the worse one replaced.
    eoPop<Indi> pop = population({{"00", 2}, {"01", 2}, {"10", 2}, {"11", 2}});
    Islands<Indi>::migrate(pop, 2, 1);
    EXPECT_EQ(namesOf(pop), (std::vector<std::string>{"10", "01", "00", "11"}));
}

struct RunResult
{
    eoPop<Indi> last;
    std::string log;
    std::vector<unsigned> restarts;
};

// GENERATIONS generations of ISLANDS islands of 8 genomes of 24 bits with SCHEME on THREADS
// threads, each island scored by a counter of ones of its own.
RunResult islandRun(EvolutionScheme scheme, unsigned islands, uint32_t seed, unsigned threads, int generations = 15)
{
    scheme.islands.count = islands;
    std::vector<CountOnes> counters(islands);
    std::vector<eoPopEvalFunc<Indi>*> evals;
    for (CountOnes& counter : counters)
        evals.push_back(&counter);
    double cross = 0.6, mutation = 1.0;
    Recorder stop(generations);
    const std::string log = tempPath("islands_" + std::to_string(threads) + ".log");
    RunResult run;
    {
        Evolution<Indi> evolution(evals, seed, cross, mutation, 0.05, log, stop, scheme, threads);
        eoPop<Indi> pop = evolution.randomPopulation(8, 24);
        evolution.scoreFirst(pop);
        evolution.firstPopulation(pop);
        evolution(pop);
        run.last = pop;
        run.restarts = evolution.restarts();
    }
    run.log = readFile(log);
    std::remove(log.c_str());
    return run;
}

EvolutionScheme variedScheme()
{
    EvolutionScheme scheme;
    scheme.selection = {SelectionScheme::Kind::tournament, 2};
    scheme.elitism = {ElitismScheme::Kind::keepBest, 2};
    scheme.sharing = {3, 1};
    return scheme;
}

// Islands that exchange nothing are runs of one population each, island k's seeded with
// islandSeed(seed, k).
TEST(Islands, WithoutMigrantsEachIslandIsARunOfItsOwn)
{
    EvolutionScheme scheme = variedScheme();
    scheme.islands.migrants = 0;
    const RunResult islands = islandRun(scheme, 3, 17, 2);
    ASSERT_EQ(islands.last.size(), 24u);
    for (unsigned k = 0; k < 3; ++k) {
        const RunResult alone = islandRun(scheme, 1, islandSeed(17, k), 1);
        eoPop<Indi> part;
        part.assign(islands.last.begin() + 8 * k, islands.last.begin() + 8 * (k + 1));
        EXPECT_EQ(printed(part), printed(alone.last)) << "island " << k;
    }
    EXPECT_EQ(islandSeed(17, 0), 17u);
    EXPECT_NE(islandSeed(17, 1), islandSeed(18, 0));
    EXPECT_NE(islandSeed(17, 1), islandSeed(17, 2));
}

TEST(Islands, TheRunIsTheSameForAnyNumberOfThreads)
{
    EvolutionScheme scheme = variedScheme();
    scheme.islands.every = 3;
    scheme.islands.migrants = 2;
    scheme.restartAfter = 4;
    const RunResult one = islandRun(scheme, 4, 5, 1, 30);
    EXPECT_FALSE(one.restarts.empty());
    for (unsigned threads : {2u, 3u, 4u, 8u}) {
        const RunResult many = islandRun(scheme, 4, 5, threads, 30);
        EXPECT_EQ(printed(many.last), printed(one.last)) << threads << " threads";
        EXPECT_EQ(many.log, one.log) << threads << " threads";
        EXPECT_EQ(many.restarts, one.restarts) << threads << " threads";
    }
    // Migration makes a difference.
    scheme.islands.migrants = 0;
    EXPECT_NE(printed(islandRun(scheme, 4, 5, 2, 30).last), printed(one.last));
}

// The islands' replacement: each island's own, then the migration in every EVERY-th generation.
TEST(Islands, MigrantsMoveInEveryEveryThGeneration)
{
    std::vector<CountOnes> counters(2);
    double cross = 0, mutation = 0;
    EvolutionScheme scheme;
    scheme.islands = {2, 2, 1};
    std::vector<std::unique_ptr<Island<Indi>>> islands;
    BestSoFar<Indi> bestSoFar;
    for (unsigned k = 0; k < 2; ++k)
        islands.push_back(std::make_unique<Island<Indi>>(counters[k], k, cross, mutation, 0, scheme, bestSoFar));
    WorkerThreads threads(2);
    Islands<Indi> model(islands, scheme.islands, threads);
    const eoPop<Indi> bred = population({{"00", 1}, {"01", 3}, {"10", 2}, {"11", 0}});
    eoPop<Indi> parents = population({{"00", 0}, {"00", 0}, {"00", 0}, {"00", 0}}), offspring = bred;
    model.replace()(parents, offspring); // generation 1: the offspring alone
    EXPECT_EQ(namesOf(parents), namesOf(bred));
    offspring = bred;
    model.replace()(parents, offspring); // generation 2: 01 to the second island, 10 to the first
    EXPECT_EQ(namesOf(parents), (std::vector<std::string>{"10", "01", "10", "01"}));
}

// A fitness that the test sets, so that the best genome seen improves when the test says so.
eoPop<Indi> seenWith(double fitness) { return population({{"0", fitness}}); }

TEST(Restart, DrawsThePopulationAgainAfterGenerationsWithoutANewBest)
{
    // After 2: generations 1 and 2 bring nothing new, so 3 is drawn again; 4 brings a new best,
    // 5 and 6 nothing, so 7; then 8 and 9 nothing, so 10.
    CountOnes eval;
    BestSoFar<Indi> bestSoFar;
    bestSoFar.firstPopulation(seenWith(1));
    eoGenerationalReplacement<Indi> generational;
    KeepBestParents<Indi> elitism(generational, 2);
    eoRng gen(3), twin(3);
    RestartReplacement<Indi> restart(elitism, 2, bestSoFar, eval, gen);
    const std::vector<double> seen{1, 1, 1, 2, 2, 2, 2, 2, 2, 2};
    const eoPop<Indi> bred = population({{"0000", 0}, {"0001", 1}, {"0011", 2}});
    for (unsigned g = 1; g <= seen.size(); ++g) {
        eoPop<Indi> parents = population({{"1111", 4}, {"1110", 3}, {"1100", 2}}), offspring = bred;
        restart(parents, offspring);
        const bool drawn = g == 3 || g == 7 || g == 10;
        if (drawn) {
            // A new population of the parents' size and length, scored; no parent comes back.
            eoPop<Indi> fresh = randomPopulation<Indi>(3, 4, twin);
            eval(fresh, fresh);
            EXPECT_EQ(printed(parents), printed(fresh)) << "generation " << g;
        } else {
            EXPECT_EQ(namesOf(parents), (std::vector<std::string>{"1111", "1110", "0011"})) << "generation " << g;
        }
        bestSoFar(seenWith(seen[g - 1]));
    }
    EXPECT_EQ(restart.generations(), (std::vector<unsigned>{3, 7, 10}));
}

TEST(WorkerThreads, EachTaskOnceAndTheLowestFailureThrown)
{
    for (unsigned threadCount : {1u, 2u, 4u}) {
        WorkerThreads threads(threadCount);
        EXPECT_EQ(threads.size(), threadCount);
        for (std::size_t count : {0u, 1u, 5u, 100u}) {
            std::vector<std::atomic<int>> calls(count);
            for (int round = 0; round < 50; ++round)
                threads.forEach(count, [&calls](std::size_t i) { ++calls[i]; });
            for (std::size_t i = 0; i < count; ++i)
                EXPECT_EQ(calls[i], 50) << threadCount << " threads, task " << i << " of " << count;
        }
        try {
            threads.forEach(10, [](std::size_t i) {
                if (i == 3 || i == 7)
                    throw std::runtime_error("task " + std::to_string(i));
            });
            ADD_FAILURE() << "no failure thrown";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "task 3");
        }
    }
}

} // namespace
