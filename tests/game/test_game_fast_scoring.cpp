// The roster's fast scoring against its reference, the match engine playing IndiStrategy
// and the fixed players' objects round by round: equal totals, equal scores, and the
// same random draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "game/compete.h"
#include "game/fast_scoring.h"
#include "game/fitness.h"
#include "game_support.h"
#include "game/genome_player.h"
#include "game/my_strategy.h"

namespace {

using game::randomGenome;
using game::rulesWith;

// Genomes that exercise the edges as well as the bulk: uniform ones with every opening,
// then random ones.
std::vector<Indi> testGenomes(unsigned seed, int randomCount)
{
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
    return genomes;
}

std::string bitsOf(const Indi& genome)
{
    std::string bits;
    for (bool bit : genome)
        bits += bit ? '1' : '0';
    return bits;
}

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

// The reference score: the engine plays the roster's own objects, in roster order.
double engineFitness(PrisonerDilemaFitness& roster, const Indi& genome)
{
    double fitness = 0.0;
    int n = 0;
    for (std::size_t i = 0; i < roster.targetStrategies.size(); ++i)
        if (roster.stratEnabled[i]) {
            fitness += engineTotal(genome, *roster.targetStrategies[i], &roster.gameRandom());
            ++n;
        }
    return n == 0 ? 0.0 : fitness / n;
}

int rewardFor(int own, int other)
{
    static const int table[2][2] = {{3, 0}, {5, 1}};
    return table[own][other];
}

// The moves a player means to play against a scripted sequence of the other's moves, its own
// moves turned where FLIPS says (as noise turns them), as a string of 0 and 1: once by the
// object, once by the class's state functions.
std::string movesOfObject(Strategy& player, const std::vector<int>& other, const std::vector<int>& flips)
{
    player.reset();
    std::string moves;
    for (std::size_t i = 0; i < other.size(); ++i) {
        const int meant = player();
        moves += static_cast<char>('0' + meant);
        player.reward(rewardFor(meant ^ flips[i], other[i]));
    }
    return moves;
}

template <class S>
std::string movesByState(const std::vector<int>& other, const std::vector<int>& flips)
{
    std::string moves;
    int state = S::startState;
    for (std::size_t i = 0; i < other.size(); ++i) {
        if (state < 0 || state >= S::stateCount)
            return moves + "(state out of range)";
        moves += static_cast<char>('0' + S::moveIn(state));
        state = S::stateAfter(state, S::moveIn(state) ^ flips[i], other[i]);
    }
    return moves;
}

template <class S>
double fastTotal(const PackedGenome& genome)
{
    GameRandom unused;
    return fastMatch(genome, FixedOpponent<S>{}, MatchChance{}, unused).total(Payoffs{});
}

template <class S>
MatchOutcome fastChancyMatch(const PackedGenome& genome, const GameRules& rules, GameRandom& random)
{
    return fastMatch(genome, FixedOpponent<S>{}, MatchChance(rules), random);
}

struct DeterministicCase
{
    const char* className;
    std::string (*byState)(const std::vector<int>&, const std::vector<int>&);
    double (*fastTotal)(const PackedGenome&);
    MatchOutcome (*fastChancy)(const PackedGenome&, const GameRules&, GameRandom&);
};

void PrintTo(const DeterministicCase& c, std::ostream* os) { *os << c.className; }

#define DETERMINISTIC_CASE(S) DeterministicCase{#S, movesByState<S>, fastTotal<S>, fastChancyMatch<S>}
const DeterministicCase deterministicCases[] = {
    DETERMINISTIC_CASE(AlwaysCooperate), DETERMINISTIC_CASE(AlwaysDeceive), DETERMINISTIC_CASE(CopyPartner),
    DETERMINISTIC_CASE(Alternate),       DETERMINISTIC_CASE(Pavlov),        DETERMINISTIC_CASE(Spite),
    DETERMINISTIC_CASE(CCD),             DETERMINISTIC_CASE(DDC),           DETERMINISTIC_CASE(FQuick),
    DETERMINISTIC_CASE(TF2T)};
#undef DETERMINISTIC_CASE

class DeterministicOpponent : public testing::TestWithParam<DeterministicCase>
{
};

TEST_P(DeterministicOpponent, StateFunctionsPlayAsTheObject)
{
    auto player = game::makeStrategy(GetParam().className);
    ASSERT_NE(player, nullptr);
    std::mt19937 gen(11);
    for (int script = 0; script < 500; ++script) {
        // Runs of either move as well as mixtures, so that counters reach their limits.
        std::vector<int> other(120), flips(120, 0);
        const unsigned bias = script % 5;
        for (int& move : other)
            move = bias == 0 ? 0 : bias == 1 ? 1 : static_cast<int>(gen() % bias == 0);
        // Half the scripts turn some of the player's own moves, as noise does.
        if (script % 2)
            for (int& flip : flips)
                flip = static_cast<int>(gen() % 7 == 0);
        ASSERT_EQ(GetParam().byState(other, flips), movesOfObject(*player, other, flips)) << "script " << script;
    }
}

TEST_P(DeterministicOpponent, FastTotalEqualsTheEngineTotal)
{
    auto opponent = game::makeStrategy(GetParam().className);
    for (const Indi& genome : testGenomes(2024, 5000))
        ASSERT_EQ(GetParam().fastTotal(packGenome(genome)), engineTotal(genome, *opponent)) << bitsOf(genome);
}

// Games with chance in them, and other lengths and payoffs: the fast match draws what the
// engine draws and counts what it counts, so its total is the engine's to the last bit.
struct GameCase
{
    const char* name;
    GameRules rules;
};

void PrintTo(const GameCase& c, std::ostream* os) { *os << c.name; }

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
    GameRandom fastDraws, engineDraws;
    for (const DeterministicCase& c : deterministicCases) {
        auto opponent = game::makeStrategy(c.className);
        for (const Indi& genome : testGenomes(5, 150)) {
            fastDraws.reseed(17);
            engineDraws.reseed(17);
            const double fast = c.fastChancy(packGenome(genome), rules, fastDraws).total(rules.payoffs);
            ASSERT_EQ(fast, engineTotal(genome, *opponent, &engineDraws, rules)) << c.className << " " << bitsOf(genome);
            ASSERT_EQ(fastDraws, engineDraws) << c.className << " " << bitsOf(genome);
        }
    }
    RandomStrategy random;
    random.drawFrom(engineDraws);
    for (const Indi& genome : testGenomes(7, 300)) {
        fastDraws.reseed(31);
        engineDraws.reseed(31);
        ASSERT_EQ(randomMatch(packGenome(genome), MatchChance(rules), fastDraws).total(rules.payoffs),
                  engineTotal(genome, random, &engineDraws, rules))
            << "RandomStrategy " << bitsOf(genome);
        ASSERT_EQ(fastDraws, engineDraws) << "RandomStrategy " << bitsOf(genome);
    }
}

TEST_P(GameRulesOfAMatch, GenomeAgainstGenomePlaysAsTheEngine)
{
    const GameRules& rules = GetParam().rules;
    const std::vector<Indi> genomes = testGenomes(9, 60);
    GameRandom fastDraws, engineDraws;
    for (std::size_t a = 0; a < genomes.size(); a += 7)
        for (std::size_t b = 0; b < genomes.size(); b += 5) {
            fastDraws.reseed(a * 1000 + b + 1);
            engineDraws.reseed(a * 1000 + b + 1);
            const MatchOutcome fast = fastMatch(packGenome(genomes[a]), GenomeOpponent{packGenome(genomes[b])},
                                                MatchChance(rules), fastDraws);
            Compete compete(100, 30);
            compete.setRules(rules);
            compete.drawFrom(engineDraws);
            IndiStrategy first(genomes[a]), second(genomes[b]);
            const result engine = compete(first, second);
            ASSERT_EQ(fast.total(rules.payoffs), engine.first_player) << a << " " << b;
            ASSERT_EQ(totalOf(otherSide(fast.outcomes), fast.rounds, rules.payoffs), engine.second_player) << a << " " << b;
            ASSERT_EQ(fastDraws, engineDraws) << a << " " << b;
        }
}

INSTANTIATE_TEST_SUITE_P(FastScoring, GameRulesOfAMatch, testing::ValuesIn(gameCases),
                         [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(FastScoring, DeterministicOpponent, testing::ValuesIn(deterministicCases),
                         [](const auto& info) { return std::string(info.param.className); });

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

TEST(FastScoring, PackedGenomeKeepsResponsesAndOpening)
{
    Indi genome(70, false);
    genome[0] = genome[5] = genome[63] = true;
    genome[64] = genome[69] = true; // the opening's first bit is its highest
    const PackedGenome packed = packGenome(genome);
    EXPECT_EQ(packed.responses, (1ull << 0) | (1ull << 5) | (1ull << 63));
    EXPECT_EQ(packed.opening, 0b100001u);
}

// Enables exactly the named opponents.
void enableOnly(PrisonerDilemaFitness& roster, const std::vector<std::string>& names)
{
    for (std::size_t i = 0; i < roster.stratNames.size(); ++i)
        roster.setEnabled(i, std::find(names.begin(), names.end(), roster.stratNames[i]) != names.end());
}

struct PopulationCase
{
    const char* name;
    std::vector<std::string> opponents;
};

void PrintTo(const PopulationCase& c, std::ostream* os) { *os << c.name; }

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
        roster.gameRandom().reseed(generation + 1);
        roster(parents, offspring);

        reference.gameRandom().reseed(generation + 1);
        for (const eoPop<Indi>* pop : {&parents, &offspring})
            for (const Indi& genome : *pop)
                ASSERT_EQ(genome.fitness(), engineFitness(reference, genome)) << "generation " << generation;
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
            const bool on = (gen() & 1u) != 0;
            roster.setEnabled(i, on);
            reference.setEnabled(i, on);
        }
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
    EXPECT_EQ(roster.compute_fitness(defector), 300.0);
    roster.setEnabled(1, false);
    EXPECT_EQ(roster.compute_fitness(defector), 100.0);
    roster.setEnabled(1, true);
    EXPECT_EQ(roster.compute_fitness(defector), 300.0);
}

// A player that asks the engine for a random move every round.
class Undecided final : public Strategy
{
public:
    int operator()() override { return 2; }
    std::string getName() override { return "Undecided"; }
};

TEST(ScoreReuse, PlayerOfAnotherClassIsPlayedByTheEngineInRosterOrder)
{
    PrisonerDilemaFitness roster;
    std::mt19937 gen(8);
    Indi genome = randomGenome(gen);
    roster.compute_fitness(genome); // stores the sum over all ten deterministic players
    // Entry 3 (tit for tat) now holds a player whose moves the engine draws from the roster's
    // generator, after the random opponent's draws of entry 0; entry 5 a player of another
    // roster class.
    roster.replaceStrategy(3, std::make_unique<Undecided>());
    roster.replaceStrategy(5, std::make_unique<AlwaysDeceive>());

    roster.gameRandom().reseed(3);
    const double after = roster.compute_fitness(genome);
    const GameRandom next = roster.gameRandom();
    roster.gameRandom().reseed(3);
    EXPECT_EQ(after, engineFitness(roster, genome));
    EXPECT_EQ(next, roster.gameRandom());
}

} // namespace
