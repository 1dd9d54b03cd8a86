// Genomes of every memory: memory 1's 64 genomes scored whole, tit for tat and win-stay
// lose-shift alike at every memory, and a genome of memory 1 playing as its equivalent written at
// memory 3 against every opponent, in every game.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/classic_tables.h"
#include "game/fitness.h"
#include "game/genome_text.h"
#include "game/opponents.h"
#include "game_support.h"

namespace {

using game::rulesWith;

const std::vector<std::string> deterministicTen = {"AlwaysCooperate", "AlwaysDeceive", "TFT_(CopyPartner)",
                                                  "Alternate",       "Pavlov",        "Spite",
                                                  "CCD",             "DDC",           "FQuick",
                                                  "TF2T"};

std::string listOf(const std::vector<std::string>& names)
{
    std::string list;
    for (const std::string& name : names)
        list += (list.empty() ? "" : ",") + name;
    return list;
}

// The memory-1 genome NUMBER (0 to 63): bit i of the text is bit i of the number.
Indi memoryOneGenome(unsigned number)
{
    Indi genome(6);
    for (unsigned i = 0; i < 6; ++i)
        genome[i] = ((number >> i) & 1u) != 0;
    return genome;
}

// The memory-3 genome that plays as the memory-1 GENOME: every entry answers its last round,
// and the opening's last round is the memory-1 opening.
Indi writtenAtMemory3(const Indi& genome)
{
    const GenomeShape one{1}, three{3};
    Indi wide(three.bits(), false);
    for (unsigned h = 0; h < three.entries(); ++h)
        wide[h] = genome[h % one.entries()];
    three.setOpening(wide, one.openingOf(genome));
    return wide;
}

// The best of the 64 memory-1 genomes under ROSTER's scoring, and its score.
std::pair<std::string, double> bestOfMemoryOne(PrisonerDilemaFitness& roster)
{
    std::pair<std::string, double> best{"", -1};
    for (unsigned number = 0; number < 64; ++number) {
        Indi genome = memoryOneGenome(number);
        const double score = roster.compute_fitness(genome);
        if (score > best.second)
            best = {genomeText(genome), score};
    }
    return best;
}

TEST(MemoryOne, TheBestOfAll64Genomes)
{
    PrisonerDilemaFitness plain;
    ASSERT_EQ(chooseOpponents(plain, listOf(deterministicTen), false, GenomeShape{1}), "");
    // Grim trigger: cooperates after a round of C C, else defects.
    const auto best = bestOfMemoryOne(plain);
    EXPECT_EQ(best.first, "011100");
    EXPECT_EQ(best.second, 279);

    PrisonerDilemaFitness noisy;
    ASSERT_EQ(chooseOpponents(noisy, listOf(deterministicTen), false, GenomeShape{1}), "");
    noisy.setScoring(Scoring{rulesWith(100, 0, 0.05), true, 0});
    // Cooperates only after a round in which it defected and the other cooperated.
    const auto bestUnderNoise = bestOfMemoryOne(noisy);
    EXPECT_EQ(bestUnderNoise.first, "110100");
    EXPECT_NEAR(bestUnderNoise.second, 239.924, 0.001);
}

TEST(MemoryOne, TitForTatIsItsTable)
{
    EXPECT_EQ(genomeText(titForTatTable(GenomeShape{1})), "010100");
}

// Tit for tat and win-stay lose-shift written at each memory play alike: under noise their
// expected scores are memory 3's, and tit for tat's long match against itself (the roster's tit
// for tat plays as it does) pays 2.25 a round.
TEST(EveryMemory, ClassicTablesScoreAsAtMemory3)
{
    auto expectedScore = [](const eoBit<double>& table, const std::string& opponent, int rounds) {
        PrisonerDilemaFitness roster;
        EXPECT_EQ(chooseOpponents(roster, opponent, false, GenomeShape::of(table)), "");
        roster.setScoring(Scoring{rulesWith(rounds, 0, 0.01), true, 0});
        Indi genome = table;
        return roster.compute_fitness(genome);
    };
    auto titForTat = [&](GenomeShape shape) { return expectedScore(titForTatTable(shape), "TFT_(CopyPartner)", 10000); };
    auto winStay = [&](GenomeShape shape) {
        const eoBit<double>& table = classicTable("Win-stay lose-shift", shape);
        return expectedScore(table, "genome:" + genomeText(table), 1000);
    };
    const GenomeShape three{3};
    // The first rounds, before the first turned move, pay 3: about 0.75 / (2 noise) more.
    EXPECT_NEAR(titForTat(GenomeShape{1}) / 10000, 2.25, 1.25 * 0.75 / 0.02 / 10000);
    for (int memory : {1, 2, 4}) {
        const GenomeShape shape{memory};
        EXPECT_NEAR(titForTat(shape), titForTat(three), 1e-6) << memory;
        EXPECT_NEAR(winStay(shape), winStay(three), 1e-6) << memory;
    }
}

// Games with chance and without, scored by sampled and by expected scores.
struct ScoredGame
{
    const char* name;
    GameRules rules;
    bool expected;
};

void PrintTo(const ScoredGame& c, std::ostream* os) { *os << c.name; }

const ScoredGame games[] = {
    {"Standard", GameRules{}, false},
    {"Noise", rulesWith(100, 0, 0.05), false},
    {"NoiseExpected", rulesWith(100, 0, 0.05), true},
    {"Continuation", rulesWith(200, 0.95, 0), false},
    {"ContinuationAndNoiseExpected", rulesWith(200, 0.95, 0.02), true},
    {"OtherPayoffs", rulesWith(37, 0, 0.03, Payoffs{4.5, 3.25, 0.75, -0.5}), false},
};

class MemoryOneAtMemory3 : public testing::TestWithParam<ScoredGame>
{
};

TEST_P(MemoryOneAtMemory3, ScoresTheSameAgainstEveryOpponent)
{
    const ScoredGame& game = GetParam();
    // Every fixed player, the classic tables, and genomes of each memory.
    std::vector<std::string> opponents = {"RandomStrategy"};
    for (const std::string& name : deterministicTen)
        opponents.push_back(name);
    for (const NamedTable& table : classicTables())
        opponents.push_back(table.opponentName);
    for (const char* bits : {"011100", "10110100111001010110", "0110101110110111001111011000001111010000011110111011010110110111100001"})
        opponents.push_back(std::string("genome:") + bits);
    for (const std::string& opponent : opponents) {
        PrisonerDilemaFitness narrow, wide;
        ASSERT_EQ(chooseOpponents(narrow, opponent, false, GenomeShape{1}), "");
        ASSERT_EQ(chooseOpponents(wide, opponent, false, GenomeShape{3}), "");
        narrow.setScoring(Scoring{game.rules, game.expected, 0});
        wide.setScoring(Scoring{game.rules, game.expected, 0});
        for (unsigned number = 0; number < 64; ++number) {
            Indi genome = memoryOneGenome(number), equivalent = writtenAtMemory3(genome);
            narrow.gameRandom().reseed(number + 1);
            wide.gameRandom().reseed(number + 1);
            const double score = narrow.compute_fitness(genome), wideScore = wide.compute_fitness(equivalent);
            // Expected scores sum the same chances in another order.
            if (game.expected)
                ASSERT_NEAR(score, wideScore, 1e-9 * std::abs(wideScore) + 1e-9) << opponent << ", " << genomeText(genome);
            else
                ASSERT_EQ(score, wideScore) << opponent << ", " << genomeText(genome);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Games, MemoryOneAtMemory3, testing::ValuesIn(games),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
