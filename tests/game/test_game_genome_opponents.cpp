// Opponents beyond the fixed players: the classic tables and genomes named in --opponents join
// the roster, are scored by the fast scoring as the engine plays them, and read back from the
// list that names them.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "game/classic_tables.h"
#include "game/compete.h"
#include "game/fitness.h"
#include "game/genome_player.h"
#include "game/genome_text.h"
#include "game/opponents.h"
#include "game_support.h"

namespace {

using game::engineFitness;
using game::randomGenome;

// The entries' names in roster order.
std::vector<std::string> namesOf(const PrisonerDilemaFitness& roster)
{
    std::vector<std::string> names;
    for (const RosterEntry& entry : roster.entries())
        names.push_back(entry.name);
    return names;
}

const std::string tftBits = "0101010101010101010101010101010101010101010101010101010101010101000000";

TEST(GenomeOpponents, JoinTheRosterAfterTheFixedPlayersUnderTheirNames)
{
    PrisonerDilemaFitness roster;
    ASSERT_EQ(chooseOpponents(roster, "GrimTrigger,Spite,genome:" + tftBits), "");
    const std::vector<RosterEntry>& entries = roster.entries();
    ASSERT_EQ(entries.size(), fixedStrategies().size() + 2);
    EXPECT_EQ(entries[11].name, "GrimTrigger");
    EXPECT_EQ(entries[12].name, "genome:" + tftBits);
    EXPECT_EQ(entries[11].player->getName(), "GrimTrigger");
    EXPECT_EQ(entries[11].fixed, nullptr);
    ASSERT_NE(entries[12].genome, nullptr);
    EXPECT_EQ(genomeText(*entries[12].genome), tftBits);
    EXPECT_EQ(roster.enabledCount(), 3);
    EXPECT_EQ(opponentList(roster), "Spite,GrimTrigger,genome:" + tftBits);
    // The list read back gives the same roster.
    PrisonerDilemaFitness again;
    ASSERT_EQ(chooseOpponents(again, opponentList(roster)), "");
    EXPECT_EQ(namesOf(again), namesOf(roster));
    EXPECT_EQ(again.enabledFlags(), roster.enabledFlags());
}

TEST(GenomeOpponents, AreRefusedWhenNoGenomeWithTheRosterUnchanged)
{
    PrisonerDilemaFitness roster;
    const std::string end = "; valid names: RandomStrategy, AlwaysCooperate, AlwaysDeceive, TFT_(CopyPartner), "
                            "Alternate, Pavlov, Spite, CCD, DDC, FQuick, TF2T, WinStayLoseShift, GrimTrigger, "
                            "SuspiciousTitForTat, or genome:BITS (70 characters 0 or 1)";
    struct Case
    {
        std::string list, message;
    } cases[] = {
        {"Spite,genome:0101", "Invalid value \"Spite,genome:0101\" for parameter --opponents: \"genome:0101\" is no "
                              "genome: expected 70 characters 0 or 1, got 4 characters (a genome of another memory has 6, 20 or 264 characters)"},
        {"genome:" + tftBits.substr(0, 69) + "2",
         "Invalid value \"genome:" + tftBits.substr(0, 69) + "2\" for parameter --opponents: \"genome:" +
             tftBits.substr(0, 69) + "2\" is no genome: expected 70 characters 0 or 1, got '2' at character 70"},
        {"GrimTrigger,GrimTrigger",
         "Invalid value \"GrimTrigger,GrimTrigger\" for parameter --opponents: \"GrimTrigger\" named twice" + end},
        {"Grim", "Invalid value \"Grim\" for parameter --opponents: unknown name \"Grim\"" + end},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(chooseOpponents(roster, c.list), c.message) << c.list;
        EXPECT_EQ(roster.entries().size(), fixedStrategies().size()) << c.list;
        EXPECT_EQ(roster.enabledCount(), 11) << c.list;
    }
}

// Under the standard game and games with chance, a roster with genome opponents scores as the
// engine plays each entry's own player, from the same generator state.
TEST(GenomeOpponents, AreScoredAsTheEnginePlaysThem)
{
    std::mt19937 gen(21);
    std::vector<GameRules> games(3);
    games[1].noise = 0.03;
    games[2].continuation = 0.95;
    for (const GameRules& rules : games) {
        PrisonerDilemaFitness roster, reference;
        const std::string list = "RandomStrategy,Pavlov,WinStayLoseShift,SuspiciousTitForTat,genome:" + tftBits;
        ASSERT_EQ(chooseOpponents(roster, list), "");
        ASSERT_EQ(chooseOpponents(reference, list), "");
        roster.setScoring(Scoring{rules, false, 0});
        reference.setScoring(Scoring{rules, false, 0});
        for (int i = 0; i < 40; ++i) {
            Indi genome = randomGenome(gen);
            roster.gameRandom().reseed(i + 1);
            reference.gameRandom().reseed(i + 1);
            for (int again = 0; again < 2; ++again) // the second time from the reused scores
                ASSERT_EQ(roster.compute_fitness(genome), engineFitness(reference, genome)) << i;
            ASSERT_EQ(roster.gameRandom(), reference.gameRandom()) << i;
        }
    }
}

TEST(GenomeOpponents, ExpectedScoresAgainstATableMatchTheirPlayWithoutChance)
{
    PrisonerDilemaFitness expected, played;
    ASSERT_EQ(chooseOpponents(expected, "GrimTrigger,genome:" + tftBits), "");
    ASSERT_EQ(chooseOpponents(played, "GrimTrigger,genome:" + tftBits), "");
    expected.setScoring(Scoring{GameRules{}, true, 0});
    std::mt19937 gen(4);
    for (int i = 0; i < 50; ++i) {
        Indi genome = randomGenome(gen);
        EXPECT_EQ(expected.compute_fitness(genome), played.compute_fitness(genome)) << i;
    }
}

// Under noise the chain carries the genome opponent's register, 64 states at memory 3 and
// 256 at memory 4: tit for tat written as a table is expected to score as the roster's.
TEST(GenomeOpponents, ExpectedScoresUnderNoiseAgainstATableOfEachMemory)
{
    PrisonerDilemaFitness roster;
    game::enableOnly(roster, {"TFT_(CopyPartner)"});
    const GameRules rules = game::rulesWith(100, 0, 0.01);
    roster.setScoring(Scoring{rules, true, 0});
    std::mt19937 gen(6);
    for (int memory : {1, 3, 4}) {
        PrisonerDilemaFitness tables;
        ASSERT_EQ(chooseOpponents(tables, "genome:" + genomeText(titForTatTable(GenomeShape{memory}))), "");
        tables.setScoring(Scoring{rules, true, 0});
        for (int genomeMemory : {3, 4})
            for (int i = 0; i < 5; ++i) {
                Indi genome = randomGenome(gen, GenomeShape{genomeMemory});
                const double exact = roster.compute_fitness(genome);
                EXPECT_NEAR(tables.compute_fitness(genome), exact, 1e-9 * exact) << memory << " " << genomeMemory << " " << i;
            }
    }
}

} // namespace
