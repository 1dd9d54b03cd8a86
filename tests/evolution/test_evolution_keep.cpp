// What a run keeps: the N best parents in place of the N worst offspring (KeepBestParents),
// and the best genome seen (BestSoFar), on small populations checked by hand.
#include <string>
#include <vector>

#include <eo>
#include <ga.h>
#include <gtest/gtest.h>

#include "test_eo_support.h"
#include "evolution/best_so_far.h"
#include "evolution/keep_best_parents.h"

namespace
{
// One elitism case: count is how many parents are kept. Parents and offspring are (bits, fitness)
// pairs, and next is the expected population after replacement.
struct KeepCase
{
    const char* name;
    unsigned count;
    std::vector<std::pair<std::string, double>> parents, offspring;
    std::vector<std::string> next; // the new population's genomes, in order
};

void PrintTo(const KeepCase& c, std::ostream* os) { *os << c.name; }

class KeepBestParentsCases : public testing::TestWithParam<KeepCase>
{
};

TEST_P(KeepBestParentsCases, TheBestParentsTakeThePlacesOfTheWorstOffspring)
{
    eoPop<Indi> parents = population(GetParam().parents), offspring = population(GetParam().offspring);
    eoGenerationalReplacement<Indi> generational;
    // The keeper wraps generational replacement and leaves the new population in parents.
    KeepBestParents<Indi> keep(generational, GetParam().count);
    keep(parents, offspring);
    EXPECT_EQ(namesOf(parents), GetParam().next);
    // Every survivor, whether a kept parent or an offspring, must still carry a fitness.
    for (const Indi& indi : parents)
        EXPECT_FALSE(indi.invalid());
}

// Parents' bits start with 1, offspring's with 0. Ranked by fitness alone, equal fitness in population
// order: of equal parents the earlier is the better, of equal offspring the earlier is the worse.
const KeepCase keepCases[] = {
    {"none_kept", 0, {{"100", 9}, {"101", 1}}, {{"000", 2}, {"001", 3}}, {"000", "001"}},
    {"one_kept_over_a_better_generation", 1, {{"100", 5}, {"101", 7}}, {{"000", 8}, {"001", 9}},
     {"101", "001"}},
    {"two_kept_in_rank_order", 2, {{"100", 3}, {"101", 8}, {"110", 6}, {"111", 1}},
     {{"000", 4}, {"001", 2}, {"010", 9}, {"011", 0}}, {"000", "110", "010", "101"}},
    {"equal_parents_earlier_first", 1, {{"100", 6}, {"101", 6}, {"110", 2}}, {{"000", 1}, {"001", 5}, {"010", 7}},
     {"100", "001", "010"}},
    {"equal_offspring_earlier_replaced_first", 2, {{"100", 9}, {"101", 8}, {"110", 2}},
     {{"000", 4}, {"001", 1}, {"010", 1}}, {"000", "100", "101"}},
    {"equal_offspring_the_earlier_alone", 1, {{"100", 9}, {"101", 8}}, {{"000", 1}, {"001", 1}}, {"100", "001"}},
    {"the_whole_population", 3, {{"100", 1}, {"101", 3}, {"110", 2}}, {{"000", 9}, {"001", 8}, {"010", 7}},
     {"100", "110", "101"}},
    {"more_than_the_population", 5, {{"100", 1}, {"101", 3}}, {{"000", 9}, {"001", 8}}, {"100", "101"}},
};

// Worked case two_kept_in_rank_order: the best parents are 101 (8) then 110 (6), and the worst
// offspring are 011 (0) then 001 (2). So 101 lands at index 3 and 110 at index 1, giving 000, 110,
// 010, 101. With more_than_the_population, a count of 5 over two parents replaces the whole
// population.
INSTANTIATE_TEST_SUITE_P(Elitism, KeepBestParentsCases, testing::ValuesIn(keepCases),
                         [](const auto& info) { return std::string(info.param.name); });

// generations[0] is the first population, and firstSeen is the index of the population where the
// best genome first appeared.
struct SeenCase
{
    const char* name;
    // The first population, then one population per generation.
    std::vector<std::vector<std::pair<std::string, double>>> generations;
    std::string best;
    double fitness;
    unsigned firstSeen;
};

void PrintTo(const SeenCase& c, std::ostream* os) { *os << c.name; }

class BestSoFarCases : public testing::TestWithParam<SeenCase>
{
};

TEST_P(BestSoFarCases, KeepsTheFirstOfTheHighestFitnessAndItsGeneration)
{
    BestSoFar<Indi> bestSoFar;
    EXPECT_TRUE(bestSoFar.empty());
    const auto& generations = GetParam().generations;
    // firstPopulation starts the record at generation 0. Each later call counts one more
    // generation, so it must come first.
    bestSoFar.firstPopulation(population(generations[0]));
    for (std::size_t g = 1; g < generations.size(); ++g)
        bestSoFar(population(generations[g]));
    ASSERT_FALSE(bestSoFar.empty());
    EXPECT_EQ(bitsOf(bestSoFar.genome()), GetParam().best);
    EXPECT_EQ(bestSoFar.genome().fitness(), GetParam().fitness);
    EXPECT_EQ(bestSoFar.firstSeen(), GetParam().firstSeen);
}

// Only a strictly higher fitness replaces the best. In an_equal_fitness_later_is_not_taken, the 6
// of generation 2 does not displace the 6 of generation 1, and 8.9 after 9 changes nothing.
const SeenCase seenCases[] = {
    {"first_population_only", {{{"00", 1}, {"01", 4}, {"10", 2}}}, "01", 4, 0},
    {"the_first_population_stays_best", {{{"00", 5}}, {{"01", 4}}, {{"10", 3}}}, "00", 5, 0},
    {"a_later_generation_is_better", {{{"00", 1}}, {{"01", 2}}, {{"10", 7}}, {{"11", 3}}}, "10", 7, 2},
    {"an_equal_fitness_later_is_not_taken", {{{"00", 1}}, {{"01", 6}}, {{"10", 6}}, {{"11", 5}}}, "01", 6, 1},
    {"the_first_of_equal_maxima_in_a_population", {{{"00", 1}}, {{"01", 3}, {"10", 8}, {"11", 8}}}, "10", 8, 1},
    {"worse_again_after_the_best", {{{"00", 2}}, {{"01", 9}}, {{"10", 1}}, {{"11", 1}}, {{"00", 8.9}}}, "01", 9, 1},
};

INSTANTIATE_TEST_SUITE_P(BestSoFar, BestSoFarCases, testing::ValuesIn(seenCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BestSoFar, WithoutAnyPopulationThereIsNoGenome)
{
    BestSoFar<Indi> bestSoFar;
    EXPECT_TRUE(bestSoFar.empty());
    // Asking an empty record for its genome throws std::logic_error.
    EXPECT_THROW(bestSoFar.genome(), std::logic_error);
}

} // namespace
