// The search for the best genome: its opponents' machines play as the strategies do, its best
// equals an exhaustive enumeration's on small games, and a search stopped early keeps a bound
// that the best genome does not pass.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "game/classic_tables.h"
#include "game/fitness.h"
#include "game/genome_player.h"
#include "game/genome_text.h"
#include "game/history.h"
#include "game/opponent_machine.h"
#include "game/opponents.h"
#include "game/optimum.h"
#include "game/strategies.h"

namespace {

const std::string bestKnown = "0110101110110111001111011000001111010000011110111011010110110111100001";
const std::string tenDeterministic =
    "AlwaysCooperate,AlwaysDeceive,TFT_(CopyPartner),Alternate,Pavlov,Spite,CCD,DDC,FQuick,TF2T";

// A roster playing LIST under these rules.
std::unique_ptr<PrisonerDilemaFitness> rosterOf(const std::string& list, int rounds, Payoffs payoffs = Payoffs{})
{
    auto roster = std::make_unique<PrisonerDilemaFitness>();
    Scoring scoring;
    scoring.rules.rounds = rounds;
    scoring.rules.payoffs = payoffs;
    roster->setScoring(scoring);
    const std::string refused = chooseOpponents(*roster, list);
    if (!refused.empty())
        throw std::invalid_argument(refused);
    return roster;
}

OptimumResult search(const PrisonerDilemaFitness& roster, GenomeShape shape = GenomeShape{})
{
    return searchOptimum(optimumGame(roster, shape).value(), [](const OptimumProgress&) { return true; });
}

// The moves of a machine and of a player of the same strategy agree over random matches.
void expectPlaysAlike(const OpponentMachine& machine, Strategy& player, int expectedStates)
{
    EXPECT_EQ(machine.states(), expectedStates);
    std::mt19937 gen(5);
    for (int match = 0; match < 50; ++match) {
        player.reset();
        int state = machine.start;
        for (int round = 0; round < 30; ++round) {
            const Move other = static_cast<Move>(gen() & 1u);
            const Move own = player();
            ASSERT_EQ(machine.moves[state], own) << "match " << match << ", round " << round;
            player.reward(rewardOf(own, other));
            state = machine.next(state, other);
        }
    }
}

TEST(OpponentMachine, EachDeterministicStrategyPlaysAsItsMachineWithItsFewestStates)
{
    const std::vector<int> states = {1, 1, 2, 2, 2, 2, 3, 3, 2, 3};
    std::size_t i = 0;
    for (const FixedStrategyRow& row : fixedStrategies()) {
        if (!row.deterministic) {
            EXPECT_EQ(row.machine, nullptr) << row.name;
            continue;
        }
        SCOPED_TRACE(row.name);
        expectPlaysAlike(smallestMachine(row.machine()), *row.create(), states.at(i++));
    }
}

TEST(OpponentMachine, AGenomeMachineKeepsOnlyTheStatesItsPlayerTellsApart)
{
    // The classic tables remember one round, and every one of them tells two states apart.
    for (const NamedTable& table : classicTables()) {
        SCOPED_TRACE(table.name);
        auto player = std::make_unique<NamedGenomePlayer>(table.genome, table.name);
        expectPlaysAlike(genomeMachine(table.genome), *player, 2);
    }
    const Indi genome = readGenome(bestKnown);
    IndiStrategy player(genome);
    const OpponentMachine machine = genomeMachine(genome);
    EXPECT_LT(machine.states(), 64);
    expectPlaysAlike(machine, player, machine.states());
}

// The best fitness over every genome, enumerated: a genome's matches are fixed by the entries
// they reach, so one genome is scored for each way the matches can go. From each opening the
// matches are played with the entries fixed so far, by the roster's own players, and at the
// first entry not yet fixed both moves are tried; every genome scores as the one of these that
// agrees with it where its matches go. Each is scored by the roster.
class Enumeration
{
public:
    Enumeration(PrisonerDilemaFitness& roster, GenomeShape shape) : roster(roster), shape(shape), genome(shape.bits())
    {
        for (std::size_t i = 0; i < roster.entries().size(); ++i)
            if (roster.entries()[i].enabled)
                players.push_back(roster.newPlayerLike(i));
    }

    double best()
    {
        for (unsigned opening = 0; opening < (1u << (2 * shape.memory)); ++opening) {
            shape.setOpening(genome, opening);
            fixed.assign(shape.entries(), false);
            fromHere();
        }
        return bestFitness;
    }

    long genomes = 0;

private:
    void fromHere()
    {
        const int rounds = roster.scoring().rules.rounds;
        for (const auto& player : players) {
            player->reset();
            unsigned h = shape.openingOf(genome);
            for (int round = 0; round < rounds; ++round) {
                if (!fixed[h]) {
                    fixed[h] = true;
                    for (bool move : {false, true}) {
                        genome[h] = move;
                        fromHere();
                    }
                    genome[h] = false;
                    fixed[h] = false;
                    return;
                }
                const Move own = genome[h] ? defect : cooperate, other = (*player)();
                player->reward(rewardOf(other, own));
                h = shape.next(h, own, other);
            }
        }
        ++genomes;
        bestFitness = std::max(bestFitness, roster.compute_fitness(genome));
    }

    PrisonerDilemaFitness& roster;
    const GenomeShape shape;
    std::vector<std::unique_ptr<Strategy>> players;
    Indi genome;
    std::vector<bool> fixed;
    double bestFitness = -std::numeric_limits<double>::infinity();
};

struct SmallGame
{
    const char* name;
    std::string opponents;
    int rounds;
    Payoffs payoffs;
    int memory = GenomeShape::defaultMemory;
};

class BestOfSmallGames : public ::testing::TestWithParam<SmallGame>
{
};

TEST_P(BestOfSmallGames, EqualsTheEnumerationsBest)
{
    const SmallGame& game = GetParam();
    auto roster = rosterOf(game.opponents, game.rounds, game.payoffs);
    const GenomeShape shape{game.memory};
    Enumeration enumeration(*roster, shape);
    const double best = enumeration.best();
    ASSERT_LT(enumeration.genomes, 2000000) << "too large a game to enumerate";

    const OptimumResult result = search(*roster, shape);
    EXPECT_TRUE(result.proven);
    Indi genome = result.genome;
    EXPECT_EQ(genome.size(), shape.bits());
    EXPECT_EQ(roster->compute_fitness(genome), best);
    EXPECT_NEAR(result.fitness, best, 1e-9);
    EXPECT_EQ(result.bound, result.fitness);
    // The entries that no match reaches are 0, and any move there scores the same.
    for (unsigned h : result.unreached) {
        EXPECT_FALSE(genome[h]);
        genome[h] = true;
        EXPECT_EQ(roster->compute_fitness(genome), best) << shape.entryName(h);
        genome[h] = false;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Optimum, BestOfSmallGames,
    ::testing::Values(
        SmallGame{"TF2T_8_rounds", "TF2T", 8, Payoffs{}},
        SmallGame{"AlwaysCooperate_12_rounds_cycling", "AlwaysCooperate", 12, Payoffs{}},
        SmallGame{"TFT_10_rounds_payoffs_4_3_1_0", "TFT_(CopyPartner)", 10, Payoffs{4, 3, 1, 0}},
        SmallGame{"AlwaysDeceive_Spite_5_rounds", "AlwaysDeceive,Spite", 5, Payoffs{}},
        SmallGame{"CCD_DDC_6_rounds_payoffs_4_3_1_0", "CCD,DDC", 6, Payoffs{4, 3, 1, 0}},
        SmallGame{"Pavlov_Alternate_5_rounds_decimal_payoffs", "Pavlov,Alternate", 5, Payoffs{5, 3, 1, 0.5}},
        SmallGame{"FQuick_TF2T_5_rounds_negative_payoffs", "FQuick,TF2T", 5, Payoffs{3, 2, 0, -1}},
        SmallGame{"Spite_CCD_5_rounds_no_dilemma", "Spite,CCD", 5, Payoffs{1, 2, 3, 4}},
        SmallGame{"Alternate_TFT_5_rounds_many_decimals", "Alternate,TFT_(CopyPartner)", 5,
                  Payoffs{5, 3.1415926535, 1, 0.0000001}},
        SmallGame{"GrimTrigger_SuspiciousTitForTat_5_rounds", "GrimTrigger,SuspiciousTitForTat", 5, Payoffs{}},
        SmallGame{"WinStayLoseShift_best_known_genome_5_rounds", "WinStayLoseShift,genome:" + bestKnown, 5,
                  Payoffs{}},
        SmallGame{"TF2T_AlwaysCooperate_12_rounds_memory_1", "TF2T,AlwaysCooperate", 12, Payoffs{}, 1},
        SmallGame{"Spite_CCD_DDC_8_rounds_memory_2", "Spite,CCD,DDC", 8, Payoffs{}, 2},
        SmallGame{"Pavlov_memory_1_genome_7_rounds_memory_2", "Pavlov,genome:011100", 7, Payoffs{4, 3, 1, 0}, 2},
        SmallGame{"TF2T_Alternate_5_rounds_memory_4", "TF2T,Alternate", 5, Payoffs{}, 4}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Optimum, NoGenomeScoresMoreThanTheBestKnownAgainstTheTenDeterministicOpponents)
{
    auto roster = rosterOf(tenDeterministic, matchRounds);
    const OptimumResult result = search(*roster);
    EXPECT_TRUE(result.proven);
    Indi genome = result.genome;
    Indi known = readGenome(bestKnown);
    EXPECT_EQ(roster->compute_fitness(genome), roster->compute_fitness(known));
    EXPECT_DOUBLE_EQ(result.fitness, 288.8);
}

TEST(Optimum, AStoppedSearchKeepsTheBestFoundAndABoundAboveEveryGenome)
{
    auto roster = rosterOf(tenDeterministic, matchRounds);
    int steps = 0;
    std::vector<OptimumProgress> seen;
    const OptimumResult result = searchOptimum(optimumGame(*roster).value(), [&](const OptimumProgress& progress) {
        seen.push_back(progress);
        return ++steps < 40;
    });
    EXPECT_FALSE(result.proven);
    Indi genome = result.genome;
    EXPECT_NEAR(roster->compute_fitness(genome), result.fitness, 1e-9);
    EXPECT_GT(result.bound, result.fitness);
    // 288.8 is reached, so no bound may be below it.
    EXPECT_GE(result.bound, 288.8);
    // The progress: the best never falls, the bound never rises, and the best stays below the bound.
    for (std::size_t i = 1; i < seen.size(); ++i) {
        if (seen[i - 1].found) {
            EXPECT_GE(seen[i].best, seen[i - 1].best);
        }
        EXPECT_LE(seen[i].bound, seen[i - 1].bound);
        EXPECT_LE(seen[i].best, seen[i].bound);
    }
    EXPECT_EQ(seen.back().bound, result.bound);
}

TEST(Optimum, NoGameWithChanceOrARandomOpponent)
{
    EXPECT_FALSE(optimumGame(*rosterOf("RandomStrategy,TF2T", 10)));
    auto roster = rosterOf("TF2T", 10);
    Scoring noisy;
    noisy.rules.noise = 0.01;
    roster->setScoring(noisy);
    EXPECT_FALSE(optimumGame(*roster));
    ASSERT_TRUE(optimumGame(*rosterOf("TF2T,GrimTrigger", 10)));
    EXPECT_EQ(optimumGame(*rosterOf("TF2T,GrimTrigger", 10))->opponents.size(), 2u);
}

} // namespace
