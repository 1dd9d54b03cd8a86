// The roster's fast scoring against its reference, the match engine playing IndiStrategy
// and the fixed players' objects round by round: equal totals, equal scores, and the
// same random draws.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "game/compete.h"
#include "game/fast_scoring.h"
#include "game/fitness.h"
#include "game/genome_player.h"
#include "game/genome_text.h"
#include "game/strategies.h"
#include "game_support.h"

namespace {

using game::enableOnly;
using game::engineFitness;
using game::randomGenome;
using game::rulesWith;

// Genomes that exercise the edges as well as the bulk: uniform ones with every opening,
// then random ones, of every memory.
std::vector<Indi> testGenomes(unsigned seed, int randomCount)
{
    // Built in three parts: 128 uniform genomes (two bit values times 64 openings), randomCount
    // random ones of the default shape, then randomCount/10+1 of each of memories 1, 2 and 4;
    // testGenomes(2024, 5000) gives 128+5000+3*501 = 6631.
    std::vector<Indi> genomes;
    for (bool bit : {false, true})
        for (unsigned opening = 0; opening < 64; ++opening) {
            Indi genome(70, bit);
            for (unsigned i = 0; i < 6; ++i)
                genome[69 - i] = ((opening >> i) & 1u) != 0;
            genomes.push_back(genome);
        }
    std::mt19937 gen(seed);
    for (int i = 0; i < randomCount; ++i)
        genomes.push_back(randomGenome(gen));
    // And a tenth as many of each other memory.
    for (int memory : {1, 2, 4})
        for (int i = 0; i < randomCount / 10 + 1; ++i)
            genomes.push_back(randomGenome(gen, GenomeShape{memory}));
    return genomes;
}

// Plays one engine match of genome against opponent and returns the genome's total; a generator is
// attached only when one is given, and the rules default to GameRules{}.
double engineTotal(const Indi& genome, Strategy& opponent, GameRandom* random = nullptr,
                   const GameRules& rules = GameRules{})
{
    Compete compete(100, 30);
    compete.setRules(rules);
    if (random)
        compete.drawFrom(*random);
    IndiStrategy player(genome);
    return compete(player, opponent).first_player;
}

// The deterministic fixed strategies' rows of the table, by their index there.
std::vector<std::size_t> deterministicRows()
{
    std::vector<std::size_t> rows;
    for (std::size_t i = 0; i < fixedStrategies().size(); ++i)
        if (fixedStrategies()[i].deterministic)
            rows.push_back(i);
    return rows;
}

// A test's name for a strategy: its name's letters and digits.
std::string testName(const std::string& name)
{
    // isalnum gets an unsigned char because a negative char is undefined for it; TFT_(CopyPartner)
    // becomes TFTCopyPartner.
    std::string letters;
    for (char c : name)
        if (std::isalnum(static_cast<unsigned char>(c)))
            letters += c;
    return letters;
}

class DeterministicOpponent : public testing::TestWithParam<std::size_t>
{
};

TEST_P(DeterministicOpponent, FastTotalEqualsTheEngineTotal)
{
    const FixedStrategyRow& row = fixedStrategies()[GetParam()];
    auto opponent = row.create();
    GameRandom unused;
    // ASSERT_EQ on doubles is exact, so the fast total must equal the engine's to the last bit;
    // the loop stops at the first mismatch and prints that genome as text.
    for (const Indi& genome : testGenomes(2024, 5000))
        ASSERT_EQ(row.match(packGenome(genome), MatchChance{}, unused).total(Payoffs{}), engineTotal(genome, *opponent))
            << genomeText(genome);
}

// Games with chance in them, and other lengths and payoffs: the fast match draws what the
// engine draws and counts what it counts, so its total is the engine's to the last bit.
struct GameCase
{
    const char* name;
    GameRules rules;
};

void PrintTo(const GameCase& c, std::ostream* os) { *os << c.name; }

// DecimalPayoffs uses fractional and negative payoffs, so totals are checked beyond the standard
// scores.
const GameCase gameCases[] = {
    {"Noise1Percent", rulesWith(100, 0, 0.01)},
    {"Noise20Percent", rulesWith(100, 0, 0.2)},
    {"NoiseOneHalf", rulesWith(100, 0, 0.5)},
    {"Continuation", rulesWith(100, 0.9, 0)},
    {"ContinuationAndNoise", rulesWith(300, 0.99, 0.05)},
    {"LongMatches", rulesWith(1000, 0, 0)},
    {"OneRound", rulesWith(1, 0, 0.1)},
    {"DecimalPayoffs", rulesWith(37, 0, 0.03, Payoffs{4.5, 3.25, 0.75, -0.5})},
};

class GameRulesOfAMatch : public testing::TestWithParam<GameCase>
{
};

TEST_P(GameRulesOfAMatch, FastMatchesPlayAsTheEngine)
{
    const GameRules& rules = GetParam().rules;
    // One generator per side, reseeded alike before each genome; comparing their states afterwards
    // shows the fast match consumes exactly the draws the engine does, not only that the totals
    // agree.
    GameRandom fastDraws, engineDraws;
    for (std::size_t i : deterministicRows()) {
        const FixedStrategyRow& row = fixedStrategies()[i];
        auto opponent = row.create();
        for (const Indi& genome : testGenomes(5, 150)) {
            fastDraws.reseed(17);
            engineDraws.reseed(17);
            const double fast = row.match(packGenome(genome), MatchChance(rules), fastDraws).total(rules.payoffs);
            ASSERT_EQ(fast, engineTotal(genome, *opponent, &engineDraws, rules)) << row.name << " " << genomeText(genome);
            ASSERT_EQ(fastDraws, engineDraws) << row.name << " " << genomeText(genome);
        }
    }
    // RandomStrategy is bound once to engineDraws, so in the engine the opponent and the game's
    // chance share one generator; randomMatch has only fastDraws for both, and equal states
    // afterwards show the draws interleave the same way.
    RandomStrategy random;
    random.drawFrom(engineDraws);
    for (const Indi& genome : testGenomes(7, 300)) {
        fastDraws.reseed(31);
        // Reseeding resets the generator random was bound to, so both sides start each genome from
        // seed 31.
        engineDraws.reseed(31);
        ASSERT_EQ(randomMatch(packGenome(genome), MatchChance(rules), fastDraws).total(rules.payoffs),
                  engineTotal(genome, random, &engineDraws, rules))
            << "RandomStrategy " << genomeText(genome);
        ASSERT_EQ(fastDraws, engineDraws) << "RandomStrategy " << genomeText(genome);
    }
}

TEST_P(GameRulesOfAMatch, GenomeAgainstGenomePlaysAsTheEngine)
{
    const GameRules& rules = GetParam().rules;
    const std::vector<Indi> genomes = testGenomes(9, 60);
    GameRandom fastDraws, engineDraws;
    // Strides of 7 and 5 sample the pairs: testGenomes(9, 60) holds 128+60+3*7 = 209 genomes,
    // giving 30 first and 42 second indexes, 1260 matches.
    for (std::size_t a = 0; a < genomes.size(); a += 7)
        for (std::size_t b = 0; b < genomes.size(); b += 5) {
            // One seed per pair: b stays under 1000 so no two pairs share a seed, and the +1 keeps
            // every seed above zero.
            fastDraws.reseed(a * 1000 + b + 1);
            engineDraws.reseed(a * 1000 + b + 1);
            const MatchOutcome fast = genomeMatch(packGenome(genomes[a]), packGenome(genomes[b]), MatchChance(rules), fastDraws);
            Compete compete(100, 30);
            compete.setRules(rules);
            compete.drawFrom(engineDraws);
            IndiStrategy first(genomes[a]), second(genomes[b]);
            const result engine = compete(first, second);
            ASSERT_EQ(fast.total(rules.payoffs), engine.first_player) << a << " " << b;
            // The second player's total comes from the same record read from the other side, so
            // one fast match checks both engine totals.
            ASSERT_EQ(totalOf(otherSide(fast.outcomes), fast.rounds, rules.payoffs), engine.second_player) << a << " " << b;
            ASSERT_EQ(fastDraws, engineDraws) << a << " " << b;
        }
}

INSTANTIATE_TEST_SUITE_P(FastScoring, GameRulesOfAMatch, testing::ValuesIn(gameCases),
                         [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(FastScoring, DeterministicOpponent, testing::ValuesIn(deterministicRows()),
                         [](const auto& info) { return testName(fixedStrategies()[info.param].name); });

// Under the standard rules only the opponent draws, so the engine gets no generator of its own;
// the opponent's binding to engineDraws keeps both sides on seed 31.
TEST(FastScoring, RandomMatchDrawsAsTheEngine)
{
    GameRandom fastDraws, engineDraws;
    RandomStrategy opponent;
    opponent.drawFrom(engineDraws);
    for (const Indi& genome : testGenomes(7, 300)) {
        fastDraws.reseed(31);
        engineDraws.reseed(31);
        ASSERT_EQ(randomMatch(packGenome(genome), MatchChance{}, fastDraws).total(Payoffs{}), engineTotal(genome, opponent));
        ASSERT_EQ(fastDraws, engineDraws);
    }
}

// Bits 0 to 63 go into responses[0] bit for bit; bits 64 to 69 go into the opening reversed,
// genome[64] to bit 5 and genome[69] to bit 0, giving 0b100001.
TEST(FastScoring, PackedGenomeKeepsResponsesAndOpening)
{
    Indi genome(70, false);
    genome[0] = genome[5] = genome[63] = true;
    genome[64] = genome[69] = true; // the opening's first bit is its highest
    const PackedGenome packed = packGenome(genome);
    EXPECT_EQ(packed.responses[0], (1ull << 0) | (1ull << 5) | (1ull << 63));
    EXPECT_EQ(packed.opening, 0b100001u);
}

struct PopulationCase
{
    const char* name;
    std::vector<std::string> opponents;
};

void PrintTo(const PopulationCase& c, std::ostream* os) { *os << c.name; }

// The eleven fixed players in roster order with RandomStrategy first, so begin()+1 below drops
// only the random one.
const std::vector<std::string> allEleven = {
    "RandomStrategy", "AlwaysCooperate", "AlwaysDeceive", "TFT_(CopyPartner)", "Alternate", "Pavlov",
    "Spite",          "CCD",             "DDC",           "FQuick",            "TF2T"};

const PopulationCase populationCases[] = {
    {"AllEleven", allEleven},
    {"DeterministicOnly", std::vector<std::string>(allEleven.begin() + 1, allEleven.end())},
    {"RandomAlone", {"RandomStrategy"}},
    {"RandomWithSome", {"RandomStrategy", "Pavlov", "CCD", "TF2T"}},
    {"NoneEnabled", {}},
};

class PopulationScores : public testing::TestWithParam<PopulationCase>
{
};

// Several generations of a small run: parents, then offspring that are partly copies of
// parents (scored again from the reuse) and partly new genomes.
TEST_P(PopulationScores, EqualTheEngineFromTheSameRandomState)
{
    // roster scores whole populations through its fast path and stored scores; reference is read
    // only through engineFitness, one genome at a time.
    PrisonerDilemaFitness roster, reference;
    enableOnly(roster, GetParam().opponents);
    enableOnly(reference, GetParam().opponents);
    std::mt19937 gen(99);
    eoPop<Indi> parents;
    for (int i = 0; i < 30; ++i)
        parents.push_back(randomGenome(gen));
    for (unsigned generation = 0; generation < 4; ++generation) {
        eoPop<Indi> offspring;
        for (std::size_t i = 0; i < parents.size(); ++i)
            offspring.push_back(i % 3 == 0 ? randomGenome(gen) : parents[gen() % parents.size()]);
        // Seeds generation+1, never zero, and the same for both rosters so their random draws can
        // line up.
        roster.gameRandom().reseed(generation + 1);
        roster(parents, offspring);

        reference.gameRandom().reseed(generation + 1);
        // The reference walks parents then offspring, the roster's order, so its generator is
        // consumed in step.
        for (const eoPop<Indi>* pop : {&parents, &offspring})
            for (const Indi& genome : *pop)
                ASSERT_EQ(genome.fitness(), engineFitness(reference, genome)) << "generation " << generation;
        // Equal generator states show the roster drew exactly as many numbers, even for scores it
        // reused.
        ASSERT_EQ(roster.gameRandom(), reference.gameRandom()) << "generation " << generation;
        parents = offspring;
    }
}

INSTANTIATE_TEST_SUITE_P(FastScoring, PopulationScores, testing::ValuesIn(populationCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ScoreReuse, FollowsTheFlagsAsTheWindowRewritesThem)
{
    PrisonerDilemaFitness roster, reference;
    std::mt19937 gen(5);
    std::vector<Indi> genomes;
    for (int i = 0; i < 8; ++i)
        genomes.push_back(randomGenome(gen));
    for (int change = 0; change < 60; ++change) {
        // Deterministic opponents only, so that each genome is scored again from the reuse.
        for (std::size_t i = 1; i < 11; ++i) {
            // Indexes 1 to 10 cover every deterministic fixed player; each is switched on or off
            // by one bit of gen.
            const bool on = (gen() & 1u) != 0;
            roster.setEnabled(i, on);
            reference.setEnabled(i, on);
        }
        // Index 0 is RandomStrategy, kept off so that scoring the same genome twice must give the
        // same number.
        roster.setEnabled(0, false);
        reference.setEnabled(0, false);
        for (int again = 0; again < 2; ++again)
            for (Indi& genome : genomes)
                ASSERT_EQ(roster.compute_fitness(genome), engineFitness(reference, genome)) << "change " << change;
    }
}

TEST(ScoreReuse, AStoredScoreIsNotUsedForOtherOpponents)
{
    PrisonerDilemaFitness roster;
    enableOnly(roster, {"AlwaysCooperate", "AlwaysDeceive"});
    Indi defector(70, true);
    // 300 is the mean of 500 from AlwaysCooperate and 100 from AlwaysDeceive.
    EXPECT_EQ(roster.compute_fitness(defector), 300.0);
    roster.setEnabled(1, false);
    EXPECT_EQ(roster.compute_fitness(defector), 100.0);
    roster.setEnabled(1, true);
    // Back on the first set of opponents, the score must be 300 again, not the 100 stored for the
    // smaller set.
    EXPECT_EQ(roster.compute_fitness(defector), 300.0);
}

} // namespace
