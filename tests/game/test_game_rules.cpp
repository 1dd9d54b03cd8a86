// The game under other rules: noise, a continuation, other payoffs and lengths, matches against
// the population, and expected scores. The reference results are not the program's own: the
// long-run payoff of tit for tat against itself under noise, closed forms worked out here, and
// the played matches' average over many seeds.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/analysis.h"
#include "game/classic_tables.h"
#include "game/fast_scoring.h"
#include "game/fitness.h"
#include "game/history.h"
#include "game_support.h"

namespace {

using game::allCooperated;
using game::copyOther;

using game::rulesWith;

// A roster with only the entries named, scoring under RULES, by expected scores or not.
void prepare(PrisonerDilemaFitness& roster, const std::vector<std::string>& names, const GameRules& rules,
             bool expected, int selfPlay = 0)
{
    game::enableOnly(roster, names);
    roster.setScoring(Scoring{rules, expected, selfPlay});
}

int alwaysC(unsigned) { return 0; }
int alwaysD(unsigned) { return 1; }

// Tit for tat against tit for tat: under noise both end up in each of the four outcomes a
// quarter of the time, whatever the noise, so a long match pays (R + S + T + P) / 4 = 2.25 a round.
TEST(Noise, TitForTatAgainstItselfAveragesTheMeanPayoff)
{
    const eoBit<double> tft = tableGenome(copyOther, allCooperated);
    for (double noise : {0.01, 0.05, 0.2}) {
        PrisonerDilemaFitness roster;
        prepare(roster, {"TFT_(CopyPartner)"}, rulesWith(10000, 0, noise), true);
        eoBit<double> genome = tft;
        // The first rounds, before the first turned move, pay 3: about 0.75 / (2 noise) more.
        const double transient = 0.75 / (2 * noise);
        EXPECT_NEAR(roster.compute_fitness(genome), 22500 + transient, 0.25 * transient + 1) << "noise " << noise;
    }
}

TEST(Noise, TitForTatAgainstItselfPlayedAgreesWithinItsBand)
{
    // 40 matches of 10,000 rounds at noise 0.05. A round pays 2.25 on average with a standard
    // deviation of 1.92; its rounds are correlated over about 1 / noise = 20 rounds, so a match's
    // average varies by about 1.92 * sqrt(20 / 10000) = 0.086, and the mean of 40 by 0.014:
    // four of those make the band.
    const eoBit<double> tft = tableGenome(copyOther, allCooperated);
    PrisonerDilemaFitness roster;
    prepare(roster, {"TFT_(CopyPartner)"}, rulesWith(10000, 0, 0.05), false);
    double sum = 0;
    for (unsigned seed = 1; seed <= 40; ++seed) {
        roster.gameRandom().reseed(seed);
        eoBit<double> genome = tft;
        sum += roster.compute_fitness(genome) / 10000;
    }
    EXPECT_NEAR(sum / 40, 2.25, 4 * 0.014);
}

// Against players who always cooperate or always defect, each round's moves are independent
// coins, so the expected total is the number of rounds times a closed form.
struct ClosedForm
{
    const char* name;
    int (*rule)(unsigned);
    const char* opponent;
    // The chances that the genome and the opponent defect in a round after the first, with
    // noise e; and in the first round.
    double (*ownDefects)(double e);
    double (*otherDefects)(double e);
    double (*ownDefectsFirst)(double e);
};

void PrintTo(const ClosedForm& c, std::ostream* os) { *os << c.name; }

double expectedRound(double own, double other, const Payoffs& p)
{
    return (1 - own) * (1 - other) * p.reward + (1 - own) * other * p.sucker + own * (1 - other) * p.temptation +
           own * other * p.punishment;
}

const ClosedForm closedForms[] = {
    {"CooperatorAgainstAlwaysCooperate", alwaysC, "AlwaysCooperate", [](double e) { return e; },
     [](double e) { return e; }, [](double e) { return e; }},
    {"DefectorAgainstAlwaysDeceive", alwaysD, "AlwaysDeceive", [](double e) { return 1 - e; },
     [](double e) { return 1 - e; }, [](double e) { return 1 - e; }},
    // It means to copy the other's last move, which came out as a defection with chance e:
    // it defects after that as meant, or after a cooperation by its own turned move.
    {"TitForTatAgainstAlwaysCooperate", copyOther, "AlwaysCooperate", [](double e) { return 2 * e * (1 - e); },
     [](double e) { return e; }, [](double e) { return e; }},
    {"TitForTatAgainstAlwaysDeceive", copyOther, "AlwaysDeceive",
     [](double e) { return (1 - e) * (1 - e) + e * e; }, [](double e) { return 1 - e; },
     [](double e) { return e; }},
};

class ExpectedScore : public testing::TestWithParam<ClosedForm>
{
};

TEST_P(ExpectedScore, TheAnalysisMatchesTheClosedForm)
{
    const ClosedForm& c = GetParam();
    const Payoffs payoffs{4.5, 3, 0.5, -1};
    for (double noise : {0.0, 0.02, 0.3}) {
        PrisonerDilemaFitness roster;
        prepare(roster, {c.opponent}, rulesWith(100, 0, noise, payoffs), true);
        const Analysis facts = analyseGenome(tableGenome(c.rule, allCooperated), roster);
        ASSERT_EQ(facts.matches.size(), 1u);
        const double expected = expectedRound(c.ownDefectsFirst(noise), c.otherDefects(noise), payoffs) +
                                99 * expectedRound(c.ownDefects(noise), c.otherDefects(noise), payoffs);
        EXPECT_NEAR(facts.matches[0].score, expected, 1e-9) << "noise " << noise;
    }
}

INSTANTIATE_TEST_SUITE_P(Game, ExpectedScore, testing::ValuesIn(closedForms),
                         [](const auto& info) { return std::string(info.param.name); });

// The played scores' mean over many seeds lies within four standard errors of the expected
// score, for genomes of several kinds against every opponent, under several games.
struct SampledCase
{
    const char* name;
    GameRules rules;
};

void PrintTo(const SampledCase& c, std::ostream* os) { *os << c.name; }

const SampledCase sampledCases[] = {
    {"Noise", rulesWith(100, 0, 0.05)},
    {"Continuation", rulesWith(100, 0.97, 0)},
    {"NoiseContinuationAndPayoffs", rulesWith(60, 0.98, 0.1, Payoffs{4, 3, 1, 0.5})},
    {"RandomOpponentAlone", rulesWith(40, 0, 0)},
};

class SampledScores : public testing::TestWithParam<SampledCase>
{
};

TEST_P(SampledScores, AgreeWithTheExpectedOnesWithinTheirBand)
{
    const GameRules& rules = GetParam().rules;
    const std::vector<eoBit<double>> genomes = {
        tableGenome(copyOther, allCooperated), tableGenome(alwaysD, allCooperated),
        tableGenome([](unsigned h) { return static_cast<int>((h * 37 + 11) % 5 < 2); }, 21),
        tableGenome([](unsigned h) { return history::ownMove(h, 1) == history::otherMove(h, 1) ? 0 : 1; }, 63)};
    PrisonerDilemaFitness sampled, exact;
    for (const FixedStrategyRow& row : fixedStrategies()) {
        const std::string name = row.name;
        prepare(sampled, {name}, rules, false);
        prepare(exact, {name}, rules, true);
        for (std::size_t g = 0; g < genomes.size(); ++g) {
            eoBit<double> genome = genomes[g];
            const int seeds = 400;
            double sum = 0, squares = 0;
            for (int seed = 1; seed <= seeds; ++seed) {
                sampled.gameRandom().reseed(seed);
                const double score = sampled.compute_fitness(genome);
                sum += score;
                squares += score * score;
            }
            const double mean = sum / seeds;
            const double error = std::sqrt(std::max(0.0, squares / seeds - mean * mean) / seeds);
            EXPECT_NEAR(mean, exact.compute_fitness(genome), 4 * error + 1e-9) << name << ", genome " << g;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Game, SampledScores, testing::ValuesIn(sampledCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Continuation, ExpectedLengthIsTheGeometricSum)
{
    // AlwaysCooperate against a cooperator pays 3 a round, and a match reaches round t + 1 with
    // chance 0.9^t: 3 (1 - 0.9^100) / 0.1.
    PrisonerDilemaFitness roster;
    prepare(roster, {"AlwaysCooperate"}, rulesWith(100, 0.9, 0), true);
    eoBit<double> cooperator = tableGenome(alwaysC, allCooperated);
    EXPECT_NEAR(roster.compute_fitness(cooperator), 3 * (1 - std::pow(0.9, 100)) / 0.1, 1e-9);
}

TEST(Continuation, LengthsAreGeometricUpToTheCap)
{
    GameRandom random(5);
    const MatchChance chance(rulesWith(50, 0.9, 0));
    std::vector<int> count(51, 0);
    const int draws = 200000;
    for (int i = 0; i < draws; ++i)
        ++count[chance.length(random)];
    EXPECT_EQ(count[0], 0);
    // P(length = k) = 0.9^(k - 1) 0.1 below the cap; the cap takes the rest, 0.9^49.
    for (int k : {1, 2, 10, 30})
        EXPECT_NEAR(count[k] / double(draws), std::pow(0.9, k - 1) * 0.1, 0.004) << "length " << k;
    EXPECT_NEAR(count[50] / double(draws), std::pow(0.9, 49), 0.002);
}

TEST(Payoffs, ScoresFollowThePayoffsAndOnlyTheStandardOnesAreStandard)
{
    PrisonerDilemaFitness roster;
    prepare(roster, {"AlwaysCooperate", "AlwaysDeceive"}, rulesWith(10, 0, 0, Payoffs{7, 2.5, 0.25, -3}), false);
    eoBit<double> defector = tableGenome(alwaysD, 63), cooperator = tableGenome(alwaysC, 0);
    EXPECT_DOUBLE_EQ(roster.compute_fitness(defector), (10 * 7 + 10 * 0.25) / 2);
    EXPECT_DOUBLE_EQ(roster.compute_fitness(cooperator), (10 * 2.5 + 10 * -3) / 2);
    EXPECT_TRUE(Payoffs{}.standard());
    EXPECT_TRUE(Payoffs{}.prisonersDilemma());
    EXPECT_FALSE((Payoffs{5, 3, 1, 0.5}).standard());
    EXPECT_FALSE((Payoffs{6, 3, 1, 0}).prisonersDilemma()); // 2R = T + S: taking turns pays as much
    EXPECT_FALSE((Payoffs{1, 2, 3, 4}).prisonersDilemma());
    EXPECT_EQ((Payoffs{4.5, 3, 0.25, -1}).text(), "4.5,3,0.25,-1");
}

// Matches against the population: each pair once when every other member plays, with both
// counting the match; without any roster opponent the fitness is the population's alone.
TEST(SelfPlay, EveryOtherMemberCountsOnce)
{
    PrisonerDilemaFitness roster;
    prepare(roster, {}, GameRules{}, false, Scoring::allOthers);
    eoPop<Indi> pop;
    pop.push_back(tableGenome(alwaysD, 63));
    pop.push_back(tableGenome(alwaysC, 0));
    pop.push_back(tableGenome(copyOther, allCooperated));
    eoPop<Indi> none;
    roster(none, pop);
    // The defector: 500 against the cooperator, 104 against tit for tat.
    EXPECT_DOUBLE_EQ(pop[0].fitness(), (500 + 104) / 2.0);
    // The cooperator: 0 and 300; tit for tat: 99 and 300.
    EXPECT_DOUBLE_EQ(pop[1].fitness(), (0 + 300) / 2.0);
    EXPECT_DOUBLE_EQ(pop[2].fitness(), (99 + 300) / 2.0);
}

TEST(SelfPlay, PartnersAreDrawnWithoutReplacementBesideTheRoster)
{
    PrisonerDilemaFitness roster;
    prepare(roster, {"AlwaysCooperate"}, GameRules{}, false, 2);
    eoPop<Indi> pop;
    for (int i = 0; i < 4; ++i)
        pop.push_back(tableGenome(alwaysD, 63));
    pop.push_back(tableGenome(alwaysC, 0));
    eoPop<Indi> none;
    roster(none, pop);
    // Each defector scores 500 against AlwaysCooperate, then 100 against each defector it
    // draws and 500 against the cooperator: three matches, two of them drawn.
    for (int i = 0; i < 4; ++i) {
        const double f = pop[i].fitness();
        EXPECT_TRUE(f == (500 + 100 + 100) / 3.0 || f == (500 + 100 + 500) / 3.0) << f;
    }
    // The cooperator meets two defectors: 300, then 0 and 0.
    EXPECT_DOUBLE_EQ(pop[4].fitness(), 300 / 3.0);
}

} // namespace
