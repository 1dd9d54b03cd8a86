// Fitness sharing (eoHammingDistance, eoSharing, eoSharingSelect, eoSelectFromWorth) and the
// operators' own generators, on small populations worked out by hand.
//
// After reseed(42) the first uniform draws are .5445 .9659 .8955 .5894 .7896 .6954 .3359 .3652
// .9864 .9027 .1994 .3833, so random(4) gives 2 3 3 2 3 2 1 1 3 3 0 1; after reseed(7), random(4)
// gives 2 1 0 1 3 1 2 2 0 0 2 3.
#include <cmath>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "test_eo_support.h"

namespace
{
eoPop<Indi> popOf(const std::vector<std::pair<std::string, double>>& genomes)
{
    eoPop<Indi> pop;
    for (const auto& genome : genomes)
        pop.push_back(makeIndi(genome.first, genome.second));
    return pop;
}

// Distances: 0000-0001 1, 0000-0011 2, 0000-1111 4, 0001-0011 1, 0001-1111 3, 0011-1111 2.
const eoPop<Indi> four = popOf({{"0000", 5}, {"0001", 5}, {"0011", 1}, {"1111", 3}});
} // namespace

TEST(EoHammingDistance, CountsThePositionsThatDiffer)
{
    eoHammingDistance<Indi> distance;
    EXPECT_EQ(distance(makeIndi("0000", 0), makeIndi("0000", 0)), 0.0);
    EXPECT_EQ(distance(makeIndi("0110", 0), makeIndi("1011", 0)), 3.0);
    EXPECT_EQ(distance(makeIndi("", 0), makeIndi("", 0)), 0.0);
    EXPECT_THROW(distance(makeIndi("01", 0), makeIndi("011", 0)), std::runtime_error);
}

TEST(EoSharing, WorthIsTheFitnessOverTheNicheCount)
{
    struct Case
    {
        const char* name;
        double sigma, alpha;
        eoPop<Indi> pop;
        std::vector<double> worths;
    };
    const Case cases[] = {
        // Likeness 1/2 at distance 1, none from 2: niche counts 3/2 2 3/2 1.
        {"sigma 2", 2, 1, four, {10.0 / 3, 2.5, 2.0 / 3, 3}},
        // Likeness 2/3 at 1, 1/3 at 2, none at 3: niche counts 2 7/3 7/3 4/3.
        {"sigma 3", 3, 1, four, {2.5, 15.0 / 7, 3.0 / 7, 9.0 / 4}},
        // Likeness 8/9 at 1, 5/9 at 2: niche counts 22/9 25/9 3 14/9.
        {"sigma 3, alpha 2", 3, 2, four, {45.0 / 22, 45.0 / 25, 1.0 / 3, 27.0 / 14}},
        // Below every distance but 0: copies share fully, others not at all.
        {"copies alone", 0.5, 1, popOf({{"01", 6}, {"01", 6}, {"01", 6}, {"10", 6}}), {2, 2, 2, 6}},
        // Genomes longer than a machine word, compared a word at a time.
        {"long genomes", 70, 1,
         popOf({{std::string(70, '0'), 7}, {std::string(35, '1') + std::string(35, '0'), 7}}), {14.0 / 3, 14.0 / 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eoHammingDistance<Indi> distance;
        eoSharing<Indi> sharing(c.sigma, distance, c.alpha);
        sharing(c.pop);
        ASSERT_EQ(sharing.value().size(), c.worths.size());
        for (std::size_t i = 0; i < c.worths.size(); ++i)
            EXPECT_NEAR(sharing.value()[i], c.worths[i], 1e-12) << "individual " << i;
        for (const Indi& indi : c.pop)
            EXPECT_FALSE(indi.invalid());
    }
}

// Any other distance is asked pair by pair, each pair once.
TEST(EoSharing, TakesAnyDistance)
{
    struct Counting : eoDistance<Indi>
    {
        double operator()(const Indi& a, const Indi& b) override
        {
            ++asked;
            return std::fabs(a.fitness() - b.fitness());
        }
        int asked = 0;
    } byFitness;
    eoSharing<Indi> sharing(2, byFitness);
    sharing(popOf({{"0", 1}, {"0", 2}, {"0", 5}}));
    EXPECT_EQ(byFitness.asked, 3);
    // Niche counts 3/2 3/2 1.
    EXPECT_EQ(sharing.value(), (std::vector<double>{1.0 / 1.5, 2.0 / 1.5, 5.0}));
}

TEST(EoSharing, RefusesAPopulationOfOneAndSizesThatShareNothing)
{
    eoHammingDistance<Indi> distance;
    eoSharing<Indi> sharing(2, distance);
    try {
        sharing(popOf({{"01", 3}}));
        ADD_FAILURE() << "a population of one was shared";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "sharing with population of size 1");
    }
    for (double bad : {0.0, -1.0, std::nan(""), HUGE_VAL}) {
        EXPECT_THROW(eoSharing<Indi>(bad, distance), std::invalid_argument) << bad;
        EXPECT_THROW(eoSharing<Indi>(2, distance, bad), std::invalid_argument) << bad;
    }
}

TEST(EoSharingSelect, RouletteOnTheWorths)
{
    // Worths 10/3 5/2 2/3 3: running sums 3.333 5.833 6.5 9.5; the draw times 9.5.
    // On the fitness 5 5 1 3 (sums 5 10 11 14) the sixth draw, .6954, would take index 1.
    eoHammingDistance<Indi> distance;
    eoSharingSelect<Indi> select(2, distance);
    eo::rng.reseed(42);
    EXPECT_EQ(picksOf(select, four, 8), (std::vector<long>{1, 3, 3, 1, 3, 3, 0, 1}));

    eoProportionalSelect<Indi> onFitness;
    eo::rng.reseed(42);
    EXPECT_EQ(picksOf(onFitness, four, 8), (std::vector<long>{1, 3, 3, 1, 3, 1, 0, 1}));

    eoSharingSelect<Indi> alone(2, distance);
    EXPECT_THROW(alone.setup(popOf({{"01", 3}})), std::runtime_error);
}

TEST(EoSelectFromWorth, ATournamentComparesTheWorths)
{
    // Pairs (2,1) (0,1) (3,1) (2,2) (0,0) (2,3). The third: 1111 (fitness 3, worth 3) against
    // 0001 (fitness 5, worth 5/2).
    eoHammingDistance<Indi> distance;
    eoSharing<Indi> sharing(2, distance);
    eoDetTournamentSelect<EO<double>> onWorths(2);
    eoSelectFromWorth<Indi> select(sharing, onWorths);
    eo::rng.reseed(7);
    EXPECT_EQ(picksOf(select, four, 6), (std::vector<long>{1, 0, 3, 2, 0, 3}));

    eoDetTournamentSelect<Indi> onFitness(2);
    eo::rng.reseed(7);
    EXPECT_EQ(picksOf(onFitness, four, 6), (std::vector<long>{1, 0, 1, 2, 0, 3}));

    EXPECT_THROW(select(popOf({{"0", 1}})), std::runtime_error); // not the population set up
}

// Each operator given a generator draws from it exactly as from eo::rng, and leaves eo::rng alone.
TEST(EoGenerators, EachOperatorDrawsFromTheGeneratorItIsGiven)
{
    struct Case
    {
        const char* name;
        // Runs the operator, drawing from GEN, on a population of its own; returns what it made.
        std::function<std::string(eoRng& gen)> use;
    };
    const eoPop<Indi> pop = popOf({{"0000", 3}, {"0101", 1}, {"1100", 4}, {"1111", 1}, {"0011", 5}});
    auto selected = [&pop](eoSelectOne<Indi>& select) {
        std::string picks;
        for (long i : picksOf(select, pop, 12))
            picks += std::to_string(i);
        return picks;
    };
    double always = 1.0;
    const Case cases[] = {
        {"proportional", [&](eoRng& gen) { eoProportionalSelect<Indi> s(eoPop<Indi>(), gen); return selected(s); }},
        {"tournament", [&](eoRng& gen) { eoDetTournamentSelect<Indi> s(3, gen); return selected(s); }},
        {"stochastic tournament",
         [&](eoRng& gen) { eoStochTournamentSelect<Indi> s(0.7, gen); return selected(s); }},
        {"ranking", [&](eoRng& gen) { eoRankingSelect<Indi> s(1.5, 1.0, gen); return selected(s); }},
        {"sharing", [&](eoRng& gen) {
             eoHammingDistance<Indi> d;
             eoSharingSelect<Indi> s(3, d, 1.0, gen);
             return selected(s);
         }},
        {"crossover", [&](eoRng& gen) {
             eo1PtBitXover<Indi> x(gen);
             Indi a = makeIndi("00000000", 0), b = makeIndi("11111111", 0);
             x(a, b);
             x(b, a);
             return bitsOf(a) + bitsOf(b);
         }},
        {"mutation", [&](eoRng& gen) {
             eoBitMutation<Indi> m(0.3, false, gen);
             Indi a = makeIndi("0000000000000000", 0);
             m(a);
             return bitsOf(a);
         }},
        {"variation", [&](eoRng& gen) {
             eo1PtBitXover<Indi> x(gen);
             eoBitMutation<Indi> m(0.2, false, gen);
             double half = 0.5;
             eoDynSGATransform<Indi> t(x, &half, m, &always, gen);
             eoPop<Indi> offspring = pop;
             t(offspring);
             return printed(offspring);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eo::rng.reseed(5);
        const std::string fromGlobal = c.use(eo::rng);
        const uint32_t globalNext = eo::rng.rand();

        eo::rng.reseed(11);
        eoRng own(5);
        EXPECT_EQ(c.use(own), fromGlobal);
        EXPECT_EQ(own.rand(), globalNext) << "a different number of draws";
        EXPECT_EQ(eo::rng.rand(), eoRng(11).rand()) << "eo::rng was drawn from";
    }
}
