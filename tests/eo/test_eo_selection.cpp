// Tournament and ranking selection, and the weak elitist replacement.
//
// The picks below are worked out by hand from the draws. After reseed(42) the first rand() / 2^32
// are
//   .5445 .9659 .8955 .5894 .7896 .6954 .3359 .3652 .9864 .9027 .1994 .3833
//   .7232 .8731 .2412 .6123 .6787 .4679
// so random(6) gives 3 5 5 3 4 4 2 2 5 5 1 2 4 5 1 3 4 2. After reseed(7) they are
//   .6197 .4334 .1113 .2957 .9147 .2824 .6293 .7411 .2247 .1081 .6154 .8355
//   .2101 .2459 .4763 .1438 .6505 .3090
// so random(4) gives 2 1 0 1 3 1 2 2 0 0 2 3.
#include <iostream>
#include <limits>
#include <memory>
#include <sstream>
#include <gtest/gtest.h>
#include "test_eo_support.h"

namespace
{
// Individual i has the bits of i, so that copies can be told apart.
eoPop<Indi> numberedPop(const std::vector<double>& fitness)
{
    eoPop<Indi> pop;
    for (std::size_t i = 0; i < fitness.size(); ++i) {
        std::string bits;
        for (int b = 3; b >= 0; --b)
            bits += (i >> b) & 1 ? '1' : '0';
        pop.push_back(makeIndi(bits, fitness[i]));
    }
    return pop;
}

// Fails unless eo::rng has made exactly COUNT draws since reseed(SEED).
void expectDrawsMade(uint32_t seed, unsigned count)
{
    eoRng reference(seed);
    for (unsigned i = 0; i < count; ++i)
        reference.rand();
    EXPECT_EQ(eo::rng.rand(), reference.rand()) << "eo::rng made a different number of draws";
}

// What the selector writes on standard error while it is built.
template <class Make>
std::string warningsWhile(Make make)
{
    std::ostringstream captured;
    std::streambuf* saved = std::cerr.rdbuf(captured.rdbuf());
    try {
        make();
    } catch (...) {
        std::cerr.rdbuf(saved);
        throw;
    }
    std::cerr.rdbuf(saved);
    return captured.str();
}

const std::vector<double> sixFitness{3, 1, 4, 1, 5, 9};
const std::vector<double> sixEqual{2, 2, 2, 2, 2, 2};

typedef std::unique_ptr<eoSelectOne<Indi>> Selector;
}

TEST(EoSelection, PicksFromTheDraws)
{
    struct Case
    {
        const char* name;
        Selector (*make)();
        std::vector<double> fitness;
        uint32_t seed;
        std::vector<long> picks;
        unsigned draws;
    };
    const Case cases[] = {
        // Pairs (3,5) (5,3) (4,4) (2,2) (5,5) (1,2): the fitter of each.
        {"deterministic, size 2", [] { return Selector(new eoDetTournamentSelect<Indi>(2)); },
         sixFitness, 42, {5, 5, 4, 2, 5, 2}, 12},
        {"deterministic, default size", [] { return Selector(new eoDetTournamentSelect<Indi>()); },
         sixFitness, 42, {5, 5, 4, 2, 5, 2}, 12},
        {"deterministic, size 1 taken as 2", [] { return Selector(new eoDetTournamentSelect<Indi>(1)); },
         sixFitness, 42, {5, 5, 4, 2, 5, 2}, 12},
        {"deterministic, size 0 taken as 2", [] { return Selector(new eoDetTournamentSelect<Indi>(0)); },
         sixFitness, 42, {5, 5, 4, 2, 5, 2}, 12},
        // Triples (3,5,5) (3,4,4) (2,2,5) (5,1,2) (4,5,1) (3,4,2).
        {"deterministic, size 3", [] { return Selector(new eoDetTournamentSelect<Indi>(3)); },
         sixFitness, 42, {5, 4, 5, 5, 5, 4}, 18},
        // Equal fitness: the first one drawn of each pair.
        {"deterministic, ties keep the first drawn", [] { return Selector(new eoDetTournamentSelect<Indi>(2)); },
         sixEqual, 42, {3, 5, 4, 2, 5, 1}, 12},
        // Pairs (2,1) (0,1) (3,1) (2,2).
        {"deterministic, seed 7", [] { return Selector(new eoDetTournamentSelect<Indi>(2)); },
         {10, 20, 30, 40}, 7, {2, 1, 3, 2}, 8},
        // Contestants (3,5) (3,4) (2,2) (5,1) (4,5) (3,4); the flips .8955 .6954 .9864 .3833 .2412 .4679.
        {"stochastic, rate 1: always the better", [] { return Selector(new eoStochTournamentSelect<Indi>()); },
         sixFitness, 42, {5, 4, 2, 5, 5, 4}, 18},
        {"stochastic, rate 0.7", [] { return Selector(new eoStochTournamentSelect<Indi>(0.7)); },
         sixFitness, 42, {3, 4, 2, 5, 5, 4}, 18},
        {"stochastic, rate 0.5", [] { return Selector(new eoStochTournamentSelect<Indi>(0.5)); },
         sixFitness, 42, {3, 3, 2, 5, 5, 4}, 18},
        // Taken as 0.55: the flip .3833 gives the better (with 0.3 it would give index 1).
        {"stochastic, rate 0.3 taken as 0.55", [] { return Selector(new eoStochTournamentSelect<Indi>(0.3)); },
         sixFitness, 42, {3, 3, 2, 5, 5, 4}, 18},
        // Equal fitness: the better is the first drawn, the worse the second.
        {"stochastic, ties", [] { return Selector(new eoStochTournamentSelect<Indi>(0.7)); },
         sixEqual, 42, {5, 3, 2, 5, 4, 3}, 18},
        // Worths in population order 2/6 4/6 3/6 1/6, running sums 1/3 1 3/2 5/3; r = u * 5/3.
        {"ranking, pressure 2", [] { return Selector(new eoRankingSelect<Indi>()); },
         {2, 7, 5, 1}, 42, {1, 3, 2, 1, 2, 2, 1, 1}, 8},
        // Worths 7/24 11/24 9/24 5/24, running sums .2917 .75 1.125 1.3333; r = u * 4/3.
        {"ranking, pressure 1.5", [] { return Selector(new eoRankingSelect<Indi>(1.5)); },
         {2, 7, 5, 1}, 42, {1, 3, 3, 2, 2, 2, 1, 1}, 8},
        // Every worth 1/4: the rank no longer matters.
        {"ranking, pressure 1", [] { return Selector(new eoRankingSelect<Indi>(1.0, 1.0)); },
         {2, 7, 5, 1}, 42, {2, 3, 3, 2, 3, 2, 1, 1}, 8},
        // Equal fitness ranked in population order: worths 4/6 3/6 2/6 1/6.
        {"ranking, ties", [] { return Selector(new eoRankingSelect<Indi>()); },
         {5, 5, 5, 1}, 42, {1, 3, 2, 1, 2, 1, 0, 0}, 8},
        // Worths 2/3 1/3 1, running sums 2/3 1 2; r = u * 2.
        {"ranking, seed 7", [] { return Selector(new eoRankingSelect<Indi>()); },
         {0.5, -3, 2.5}, 7, {2, 1, 0, 0, 2, 0, 2, 2, 0}, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const eoPop<Indi> pop = numberedPop(c.fitness);
        Selector select;
        warningsWhile([&] { select = c.make(); }); // the clamped rate's warning is checked below
        eo::rng.reseed(c.seed);
        EXPECT_EQ(picksOf(*select, pop, c.picks.size()), c.picks);
        expectDrawsMade(c.seed, c.draws);

        // The same through eoSelectPerc, as copies; every case makes a whole number of
        // selections per individual.
        eo::rng.reseed(c.seed);
        eoPop<Indi> chosen;
        eoSelectPerc<Indi>(*select, static_cast<float>(c.picks.size() / pop.size()))(pop, chosen);
        std::vector<std::string> expected, got;
        for (long i : c.picks)
            expected.push_back(bitsOf(pop[i]));
        for (const Indi& indi : chosen)
            got.push_back(bitsOf(indi));
        EXPECT_EQ(got, expected);
        expectDrawsMade(c.seed, c.draws);
    }
}

TEST(EoSelection, EmptyPopulationsAreRefused)
{
    const eoPop<Indi> empty;
    eoDetTournamentSelect<Indi> det;
    eoStochTournamentSelect<Indi> stoch;
    eoRankingSelect<Indi> ranking;
    ranking.setup(empty);
    for (eoSelectOne<Indi>* select : std::vector<eoSelectOne<Indi>*>{&det, &stoch, &ranking}) {
        SCOPED_TRACE(select->className());
        EXPECT_THROW((*select)(empty), std::runtime_error);
        eoPop<Indi> chosen;
        eoSelectPerc<Indi>(*select, 1.0f)(empty, chosen);
        EXPECT_TRUE(chosen.empty());
    }
}

TEST(EoStochTournamentSelect, RatesOutsideOneHalfToOneAreTakenWithAWarning)
{
    struct Case
    {
        double rate;
        std::string warning;
    };
    const Case cases[] = {
        {0.5, ""},
        {1.0, ""},
        {0.75, ""},
        {0.3, "Warning: eoStochTournamentSelect: tournament rate 0.3 is below 0.5; 0.55 is used instead\n"},
        {0.0, "Warning: eoStochTournamentSelect: tournament rate 0 is below 0.5; 0.55 is used instead\n"},
        {-2, "Warning: eoStochTournamentSelect: tournament rate -2 is below 0.5; 0.55 is used instead\n"},
        {-std::numeric_limits<double>::infinity(),
         "Warning: eoStochTournamentSelect: tournament rate -inf is below 0.5; 0.55 is used instead\n"},
        {1.5, "Warning: eoStochTournamentSelect: tournament rate 1.5 is above 1; 1 is used instead\n"},
        {std::numeric_limits<double>::infinity(),
         "Warning: eoStochTournamentSelect: tournament rate inf is above 1; 1 is used instead\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(warningsWhile([&c] { eoStochTournamentSelect<Indi> select(c.rate); }), c.warning) << c.rate;

    // Above 1 the better always wins, as with 1.
    warningsWhile([] {
        eoStochTournamentSelect<Indi> select(1.5);
        const eoPop<Indi> pop = numberedPop(sixFitness);
        eo::rng.reseed(42);
        EXPECT_EQ(picksOf(select, pop, 6), (std::vector<long>{5, 4, 2, 5, 5, 4}));
    });

    try {
        eoStochTournamentSelect<Indi> select(std::numeric_limits<double>::quiet_NaN());
        ADD_FAILURE() << "a rate that is not a number was accepted";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "eoStochTournamentSelect: the tournament rate is not a number");
    }
}

TEST(EoRankingSelect, AParameterOutsideItsRangeIsRefused)
{
    struct Case
    {
        double pressure, exponent;
        std::string refusal;
    };
    const Case cases[] = {
        {0.5, 1, "eoRankingSelect: the selective pressure must be from 1 to 2, not 0.5"},
        {2.5, 1, "eoRankingSelect: the selective pressure must be from 1 to 2, not 2.5"},
        {std::numeric_limits<double>::quiet_NaN(), 1,
         "eoRankingSelect: the selective pressure must be from 1 to 2, not nan"},
        {2, 2, "eoRankingSelect: only the exponent 1 (linear ranking) is provided, not 2"},
        {1.5, 0.5, "eoRankingSelect: only the exponent 1 (linear ranking) is provided, not 0.5"},
    };
    for (const Case& c : cases) {
        try {
            eoRankingSelect<Indi> select(c.pressure, c.exponent);
            ADD_FAILURE() << "accepted: " << c.refusal;
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(e.what(), c.refusal);
        }
    }
}

TEST(EoRankingSelect, APopulationOfOneCannotBeRanked)
{
    const eoPop<Indi> one = numberedPop({3});
    eoRankingSelect<Indi> select;
    try {
        select.setup(one);
        ADD_FAILURE() << "a population of one was ranked";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "eoRankingSelect: a population of one cannot be ranked");
    }
    eoPop<Indi> chosen;
    EXPECT_THROW(eoSelectPerc<Indi>(select, 1.0f)(one, chosen), std::runtime_error);
    // Set up for another population, it refuses to select from this one.
    select.setup(numberedPop({1, 2}));
    EXPECT_THROW(select(one), std::runtime_error);
}

TEST(EoRankingSelect, TheRouletteRunsInFloat)
{
    // Worths 2/6 4/6 3/6 1/6. The 39th draw after reseed(58806), times the total 5/3, is
    // 0.9999999819: exactly, below the first two worths' sum 1, so index 1. As a float it is 1.0,
    // and 1.0f - 1/3 rounds to 0.6666667, which stays above 0 after taking off 2/3: index 2.
    const eoPop<Indi> pop = numberedPop({2, 7, 5, 1});
    eoRankingSelect<Indi> select;
    select.setup(pop);
    eo::rng.reseed(58806);
    for (int i = 0; i < 38; ++i)
        eo::rng.rand();
    EXPECT_EQ(&select(pop) - &pop[0], 2);
    expectDrawsMade(58806, 39);
}

TEST(EoRankingSelect, ADrawOfZeroPicksWithASecondDraw)
{
    // After reseed(1372737) the 3642nd rand() is 0; the next, 548934310, is .1278 of 2^32, and
    // random(8) of it is 1, where the roulette would have taken index 0.
    const eoPop<Indi> pop = numberedPop({3, 1, 4, 1, 5, 9, 2, 6});
    eoRankingSelect<Indi> select;
    select.setup(pop);
    eo::rng.reseed(1372737);
    for (int i = 0; i < 3641; ++i)
        eo::rng.rand();
    EXPECT_EQ(&select(pop) - &pop[0], 1);
    expectDrawsMade(1372737, 3643);
}

TEST(EoWeakElitistReplacement, TheOldBestReplacesTheNewWorstOnlyWhenTheBestFell)
{
    struct Case
    {
        const char* name;
        std::vector<double> offspring;
        std::vector<std::string> result; // bits and fitness after the replacement
    };
    // Parents 5 9 2 (bits 0000 0001 0010); offspring bits 1000 1001 1010.
    const Case cases[] = {
        {"best fell: the worst gives way", {1, 3, 8}, {"0001 9", "1001 3", "1010 8"}},
        {"best fell: the first of equal worsts gives way", {3, 1, 1}, {"1000 3", "0001 9", "1010 1"}},
        {"best kept", {9, 3, 1}, {"1000 9", "1001 3", "1010 1"}},
        {"best improved", {4, 10, 0}, {"1000 4", "1001 10", "1010 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eoPop<Indi> parents = numberedPop({5, 9, 2});
        eoPop<Indi> offspring = numberedPop(c.offspring);
        for (Indi& indi : offspring)
            indi[0] = true;
        eoGenerationalReplacement<Indi> generational;
        eoWeakElitistReplacement<Indi> replace(generational);
        eo::rng.reseed(5);
        replace(parents, offspring);
        expectDrawsMade(5, 0);
        std::vector<std::string> result;
        for (const Indi& indi : parents)
            result.push_back(bitsOf(indi) + " " + printed(indi.fitness()));
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(replace.className(), "eoWeakElitistReplacement");
    }

    // With no parents there is no best to keep.
    eoPop<Indi> parents, offspring = numberedPop({1, 2});
    eoGenerationalReplacement<Indi> generational;
    eoWeakElitistReplacement<Indi> replace(generational);
    replace(parents, offspring);
    EXPECT_EQ(parents.size(), 2u);
}
