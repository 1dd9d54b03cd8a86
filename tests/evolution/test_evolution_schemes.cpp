// The run's scheme through the program's assembly (Evolution): each selection and elitism is
// the EO component it names, drawing exactly as that component assembled by hand; elitism
// keeps the best fitness from falling; the best genome seen is the log's first best.
#include <algorithm>
#include <functional>
#include <memory>
#include <sstream>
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
// The crossover, mutation and per-bit rates that both the program's run and the hand-built run are
// given, so that the two runs differ only in how they are assembled.
struct Rates
{
    // cross and mutation are the chances that eoDynSGATransform applies crossover to a pair and
    // mutation to a genome; perBit is eoBitMutation's rate for each bit.
    double cross = 0.6, mutation = 0.4, perBit = 0.01;
};

// The first population of a run of SEED: 16 genomes of 24 bits, scored; drawn from EO's
// generator, or from the run's own.
eoPop<Indi> firstPopulation(uint32_t seed, CountOnes& eval)
{
    // Reseeding EO's global generator right before the draw makes the hand run's first population
    // a function of SEED alone; the scheme test needs it to equal the population the program's run
    // draws for the same seed.
    eo::rng.reseed(seed);
    eoPop<Indi> pop = randomPopulation<Indi>(16, 24);
    // Scores every genome before the first generation, because the selectors read fitness from
    // their first draw.
    eval(pop, pop);
    return pop;
}
// Draws from the generator that the Evolution object holds rather than from eo::rng.
eoPop<Indi> firstPopulation(Evolution<Indi>& evolution, CountOnes& eval)
{
    eoPop<Indi> pop = evolution.randomPopulation(16, 24);
    eval(pop, pop);
    return pop;
}

// GENERATIONS generations of the program's assembly with SCHEME; the final population.
eoPop<Indi> programRun(const EvolutionScheme& scheme, uint32_t seed, int generations, Rates rates = Rates())
{
    CountOnes eval;
    // Stops the run after GENERATIONS generations; the hand run uses the same kind of continuator
    // with the same count, so both end on the same generation.
    Recorder stop(generations);
    // The run writes a log; it is removed after the run because only the final population is
    // compared.
    const std::string log = tempPath("schemes.log");
    Evolution<Indi> evolution({&eval}, seed, rates.cross, rates.mutation, rates.perBit, log, stop, scheme);
    eoPop<Indi> pop = firstPopulation(evolution, eval);
    evolution(pop);
    std::remove(log.c_str());
    return pop;
}

// The same run assembled by hand from EO's components, SELECT_ONE and the replacement that
// WRAP makes around the generational one.
eoPop<Indi> handRun(eoSelectOne<Indi>& selectOne,
                    std::function<std::unique_ptr<eoReplacement<Indi>>(eoReplacement<Indi>&)> wrap, uint32_t seed,
                    int generations)
{
    Rates rates;
    CountOnes eval;
    Recorder stop(generations);
    // A rate of 1.0 selects as many parents as the population holds, each one drawn through
    // SELECT_ONE.
    eoSelectPerc<Indi> select(selectOne, 1.0f);
    eoGenerationalReplacement<Indi> generational;
    // A null WRAP leaves plain generational replacement. The wrapper holds a reference to
    // generational, which is declared first and so outlives it.
    std::unique_ptr<eoReplacement<Indi>> wrapped = wrap ? wrap(generational) : nullptr;
    eo1PtBitXover<Indi> xover;
    eoBitMutation<Indi> mutation(rates.perBit, false);
    // Takes the rates by pointer, so they must stay alive until the algorithm returns; they are
    // locals of this function.
    eoDynSGATransform<Indi> transform(xover, &rates.cross, mutation, &rates.mutation);
    eoSelectTransform<Indi> breed(select, transform);
    eoCheckPoint<Indi> checkpoint(stop);
    // Replacement uses the wrapper when the case supplies one, otherwise the bare generational
    // replacement.
    eoEasyEA<Indi> algorithm(checkpoint, eval, breed, wrapped ? *wrapped : generational);
    // Drawn only after every component is built, just before the run starts.
    eoPop<Indi> pop = firstPopulation(seed, eval);
    algorithm(pop);
    return pop;
}

// One scheme as the program names it, together with the EO selector and replacement wrapper that
// should draw exactly like it; a null replacement means plain generational replacement.
struct SchemeCase
{
    const char* name;
    EvolutionScheme scheme;
    std::function<std::unique_ptr<eoSelectOne<Indi>>()> selector;
    std::function<std::unique_ptr<eoReplacement<Indi>>(eoReplacement<Indi>&)> replacement;
};

// Lets gtest show a failing case by its name instead of its bytes.
void PrintTo(const SchemeCase& c, std::ostream* os) { *os << c.name; }

using Kind = SelectionScheme::Kind;
using Keep = ElitismScheme::Kind;

EvolutionScheme schemeOf(SelectionScheme selection, ElitismScheme elitism = {})
{
    EvolutionScheme scheme;
    scheme.selection = selection;
    scheme.elitism = elitism;
    return scheme;
}

// The last case keeps the best 0 parents, and it is expected to draw exactly like plain
// proportional selection with no wrapper at all.
const SchemeCase schemeCases[] = {
    {"proportional", {}, [] { return std::make_unique<eoProportionalSelect<Indi>>(); }, nullptr},
    {"tournament_3", schemeOf({Kind::tournament, 3}), [] { return std::make_unique<eoDetTournamentSelect<Indi>>(3); },
     nullptr},
    {"stochTournament_0_7", schemeOf({Kind::stochTournament, 0.7}),
     [] { return std::make_unique<eoStochTournamentSelect<Indi>>(0.7); }, nullptr},
    {"ranking_1_5", schemeOf({Kind::ranking, 1.5}), [] { return std::make_unique<eoRankingSelect<Indi>>(1.5); },
     nullptr},
    {"tournament_2_keeping_3", schemeOf({Kind::tournament, 2}, {Keep::keepBest, 3}),
     [] { return std::make_unique<eoDetTournamentSelect<Indi>>(2); },
     [](eoReplacement<Indi>& inner) { return std::make_unique<KeepBestParents<Indi>>(inner, 3); }},
    {"ranking_2_weak", schemeOf({Kind::ranking, 2}, {Keep::weak, 0}),
     [] { return std::make_unique<eoRankingSelect<Indi>>(2.0); },
     [](eoReplacement<Indi>& inner) { return std::make_unique<eoWeakElitistReplacement<Indi>>(inner); }},
    {"proportional_keeping_none", schemeOf({}, {Keep::keepBest, 0}),
     [] { return std::make_unique<eoProportionalSelect<Indi>>(); }, nullptr},
};

// Fixture for the cases in schemeCases, one test instance per case.
class Schemes : public testing::TestWithParam<SchemeCase>
{
};

// For three seeds, 12 generations of the program's run must print the same final population as the
// run built by hand.
TEST_P(Schemes, DrawAsTheEoComponentsTheyName)
{
    for (uint32_t seed : {1u, 7u, 42u}) {
        // A fresh selector for each seed, so no state set up in one run carries into the next.
        std::unique_ptr<eoSelectOne<Indi>> selectOne = GetParam().selector();
        const eoPop<Indi> expected = handRun(*selectOne, GetParam().replacement, seed, 12);
        const eoPop<Indi> actual = programRun(GetParam().scheme, seed, 12);
        EXPECT_EQ(printed(actual), printed(expected)) << "seed " << seed;
    }
}

// Each instance is named by its case name, so failures name the scheme.
INSTANTIATE_TEST_SUITE_P(Evolution, Schemes, testing::ValuesIn(schemeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A shifted wheel draws as EO's wheel over the shifted fitness values, draw for draw, and never
// draws a genome whose shifted fitness is 0.
TEST(Evolution, AShiftedWheelDrawsAsTheWheelOfTheShiftedFitness)
{
    // Builds 4-bit genomes with the given fitness values set directly; only the fitness values
    // matter to the wheel.
    auto population = [](std::initializer_list<double> fitness) {
        eoPop<Indi> pop;
        for (double f : fitness) {
            pop.push_back(Indi(4));
            pop.back().fitness(f);
        }
        return pop;
    };
    const eoPop<Indi> negative = population({-10, -4, 0, 7, -10});
    // Each value is the one above plus 10: -10 becomes 0, -4 becomes 6 and 7 becomes 17.
    const eoPop<Indi> shifted = population({0, 6, 10, 17, 0});
    // The wheel is given the shift 10 and set up on the negative fitness values; the plain wheel
    // is set up on the values already shifted.
    ShiftedProportionalSelect<Indi> wheel(10);
    eoProportionalSelect<Indi> plain;
    wheel.setup(negative);
    plain.setup(shifted);
    // The generator is reseeded before each sequence, so both wheels use the same random numbers.
    for (uint32_t seed : {3u, 99u}) {
        std::vector<std::ptrdiff_t> drawn, expected;
        eo::rng.reseed(seed);
        for (int i = 0; i < 200; ++i)
            drawn.push_back(&wheel(negative) - &negative[0]);
        eo::rng.reseed(seed);
        for (int i = 0; i < 200; ++i)
            expected.push_back(&plain(shifted) - &shifted[0]);
        EXPECT_EQ(drawn, expected) << "seed " << seed;
        // Genomes 0 and 4 have fitness -10, which shifts to 0, so a correct wheel never picks
        // them.
        EXPECT_EQ(std::count(drawn.begin(), drawn.end(), 0) + std::count(drawn.begin(), drawn.end(), 4), 0);
    }
}

// Every scheme without elitism, run from seed 5, must reach a final population different from
// every other's; this shows each selection takes effect.
TEST(Evolution, EachSelectionGivesARunOfItsOwn)
{
    std::vector<std::string> finals;
    for (const SchemeCase& c : schemeCases)
        if (c.scheme.elitism.kind == Keep::none)
            finals.push_back(printed(programRun(c.scheme, 5, 12)));
    std::sort(finals.begin(), finals.end());
    // After sorting, std::unique returns end() only when no two printed populations are equal.
    EXPECT_EQ(std::unique(finals.begin(), finals.end()), finals.end());
}

// The best fitness of each generation of a run with heavy mutation, which often loses its best.
std::vector<double> bestPerGeneration(const EvolutionScheme& scheme, uint32_t seed)
{
    // Every genome is mutated, and with 0.2 per bit about 4.8 of its 24 bits flip, so the best
    // genome is often lost without elitism.
    Rates rates{0.6, 1.0, 0.2};
    CountOnes eval;
    Recorder record(40);
    const std::string log = tempPath("elitism.log");
    Evolution<Indi> evolution({&eval}, seed, rates.cross, rates.mutation, rates.perBit, log, record, scheme);
    eoPop<Indi> pop = firstPopulation(evolution, eval);
    // The first population's best is entry 0, followed by one entry for each generation the
    // Recorder saw.
    std::vector<double> bests{pop.best_element()->fitness()};
    evolution(pop);
    std::remove(log.c_str());
    for (const eoPop<Indi>& generation : record.seen)
        bests.push_back(generation.best_element()->fitness());
    return bests;
}

// True as soon as some generation's best fitness is below the generation before it.
bool everFalls(const std::vector<double>& bests)
{
    for (std::size_t g = 1; g < bests.size(); ++g)
        if (bests[g] < bests[g - 1])
            return true;
    return false;
}

TEST(Evolution, ElitismKeepsTheBestFitnessFromFallingWhereTheRunWithoutItFalls)
{
    for (uint32_t seed : {2u, 3u}) {
        // The run without elitism must fall for these seeds; otherwise the elitism checks below
        // would prove nothing.
        EXPECT_TRUE(everFalls(bestPerGeneration({}, seed))) << "seed " << seed;
        // Keeping one or four of the best parents, and weak elitism, must each hold the best
        // fitness steady or rising on the same seeds.
        for (ElitismScheme elitism : {ElitismScheme{Keep::keepBest, 1}, ElitismScheme{Keep::keepBest, 4},
                                      ElitismScheme{Keep::weak, 0}})
            EXPECT_FALSE(everFalls(bestPerGeneration(schemeOf({Kind::tournament, 2}, elitism), seed))) << "seed " << seed;
    }
}

TEST(Evolution, TheBestGenomeSeenIsTheFirstBestOfTheRunAtTheLogsGeneration)
{
    CountOnes eval;
    Rates rates{0.6, 1.0, 0.2};
    Recorder record(30);
    const std::string log = tempPath("best.log");
    // Uses the default scheme, seed 4 and the heavy mutation rates, so the best genome appears
    // partway through the run and is then lost.
    Evolution<Indi> evolution({&eval}, 4, rates.cross, rates.mutation, rates.perBit, log, record);
    eoPop<Indi> pop = firstPopulation(evolution, eval);
    // A copy of the first population, taken before the run changes pop.
    const eoPop<Indi> first = pop;
    evolution.firstPopulation(pop);
    evolution(pop);

    std::vector<eoPop<Indi>> generations{first};
    generations.insert(generations.end(), record.seen.begin(), record.seen.end());
    // Index 0 is the first population. Only a strictly better best moves the index, so on a tie
    // the earliest generation wins, matching "first best".
    std::size_t bestGeneration = 0;
    for (std::size_t g = 1; g < generations.size(); ++g)
        if (*generations[bestGeneration].best_element() < *generations[g].best_element())
            bestGeneration = g;
    const Indi& expected = *generations[bestGeneration].best_element();
    // The last generation must have lost the best genome; otherwise the final population alone
    // would already show it and the check below would be trivial.
    ASSERT_LT(pop.best_element()->fitness(), expected.fitness()) << "the run's last generation lost its best";

    const BestSoFar<Indi>& bestSoFar = evolution.bestSoFar();
    EXPECT_EQ(bestSoFar.firstSeen(), bestGeneration);
    EXPECT_EQ(printed(bestSoFar.genome()), printed(expected));
    // The log's line of that generation shows that fitness as its best.
    ASSERT_GT(bestGeneration, 0u) << "a run whose best came after its first population";
    std::istringstream logText(readFile(log));
    std::string line;
    // Reads bestGeneration lines, leaving the last one read in line; the log's k-th line is
    // expected to carry generation k.
    for (std::size_t g = 0; g < bestGeneration; ++g)
        std::getline(logText, line);
    std::istringstream fields(line);
    std::size_t generation = 0;
    double best = 0;
    // Each log line starts with the generation number and then that generation's best fitness.
    fields >> generation >> best;
    EXPECT_EQ(generation, bestGeneration);
    EXPECT_EQ(best, expected.fitness());
    std::remove(log.c_str());
}

} // namespace
