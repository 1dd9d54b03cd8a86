/*
 * Tests of Compete, which runs matches. They check the totals of every deterministic pair in both
 * seats, the printed record of a match with its shown rounds clamped, and the calls each player
 * gets in each round. They also check how move values other than 0 and 1 are settled by draws from
 * a GameRandom. Scripted is a player that plays a fixed list of values and records its resets, how
 * often it is asked, and the rewards it is told. make builds fixed players from short names, and
 * textOf prints a MatchRecord through report.h so that whole strings can be compared.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "game/compete.h"
#include "game/report.h"
#include "game/strategies.h"
#include "game_support.h"

namespace {

using game::predictedDraw;

// Plays a fixed list of move values (repeating the last) and records what it is told.
class Scripted : public Strategy
{
public:
    explicit Scripted(std::vector<int> _moves) : moves(std::move(_moves)) {}
    void reset() override
    {
        // Counting resets lets a test see that each match resets each player once, even a match of
        // no rounds; setting next back to 0 restarts the script.
        ++resets;
        next = 0;
    }
    int operator()() override
    {
        ++asked;
        // Past the end of the list, the last value repeats, so a one-value script plays that value
        // in every round.
        const int move = moves[next < moves.size() ? next : moves.size() - 1];
        ++next;
        return move;
    }
    void reward(int _reward) override { rewards.push_back(_reward); }
    std::string getName() override { return "Scripted"; }

    std::vector<int> moves;
    std::size_t next = 0;
    int resets = 0;
    int asked = 0;
    std::vector<int> rewards;
};

// The table below names the players by these abbreviations.
std::unique_ptr<Strategy> make(const std::string& abbreviation)
{
    // names.at throws for an abbreviation that is not in the map, so a wrong name in the pair
    // table stops the test instead of building some other player.
    static const std::map<std::string, std::string> names = {
        {"AC", "AlwaysCooperate"}, {"AD", "AlwaysDeceive"}, {"TFT", "TFT_(CopyPartner)"}, {"ALT", "Alternate"},
        {"PAV", "Pavlov"},         {"SPI", "Spite"},        {"CCD", "CCD"},               {"DDC", "DDC"},
        {"FQ", "FQuick"},          {"T2", "TF2T"}};
    return game::fixedPlayer(names.at(abbreviation));
}

// The match's record as the reports write it (report.h).
std::string textOf(const MatchRecord& match, const Compete& compete)
{
    std::ostringstream out;
    writeMatchRecord(out, match, compete.shownRounds());
    return out.str();
}

struct PairCase
{
    const char* first;
    const char* second;
    int firstTotal;
    int secondTotal;
};

// Totals over 100 rounds for every pair of deterministic strategies, worked out from
// the rules: periodic play is counted per cycle (CCD and DDC have period 3, Alternate
// 2, so their pairs 6), and Pavlov plays the moves of tit for tat.
const PairCase pairCases[] = {
    {"AC", "AC", 300, 300},   {"AC", "AD", 0, 500},     {"AC", "TFT", 300, 300},
    {"AC", "ALT", 150, 400},  {"AC", "PAV", 300, 300},  {"AC", "SPI", 300, 300},
    {"AC", "CCD", 201, 366},  {"AC", "DDC", 99, 434},   {"AC", "FQ", 300, 300},
    {"AC", "T2", 300, 300},   {"AD", "AD", 100, 100},   {"AD", "TFT", 104, 99},
    {"AD", "ALT", 300, 50},   {"AD", "PAV", 104, 99},   {"AD", "SPI", 104, 99},
    {"AD", "CCD", 368, 33},   {"AD", "DDC", 232, 67},   {"AD", "FQ", 300, 50},
    {"AD", "T2", 108, 98},    {"TFT", "TFT", 300, 300}, {"TFT", "ALT", 248, 253},
    {"TFT", "PAV", 300, 300}, {"TFT", "SPI", 300, 300}, {"TFT", "CCD", 267, 267},
    {"TFT", "DDC", 198, 203}, {"TFT", "FQ", 300, 300},  {"TFT", "T2", 300, 300},
    {"ALT", "ALT", 200, 200}, {"ALT", "PAV", 253, 248}, {"ALT", "SPI", 57, 297},
    {"ALT", "CCD", 285, 200}, {"ALT", "DDC", 165, 250}, {"ALT", "FQ", 253, 248},
    {"ALT", "T2", 400, 150},  {"PAV", "PAV", 300, 300}, {"PAV", "SPI", 300, 300},
    {"PAV", "CCD", 267, 267}, {"PAV", "DDC", 198, 203}, {"PAV", "FQ", 300, 300},
    {"PAV", "T2", 300, 300},  {"SPI", "SPI", 300, 300}, {"SPI", "CCD", 363, 43},
    {"SPI", "DDC", 231, 71},  {"SPI", "FQ", 300, 300},  {"SPI", "T2", 300, 300},
    {"CCD", "CCD", 234, 234}, {"CCD", "DDC", 165, 335}, {"CCD", "FQ", 267, 267},
    {"CCD", "T2", 366, 201},  {"DDC", "DDC", 166, 166}, {"DDC", "FQ", 302, 132},
    {"DDC", "T2", 335, 165},  {"FQ", "FQ", 300, 300},   {"FQ", "T2", 300, 300},
    {"T2", "T2", 300, 300},
};

// One row worked through: AC against ALT, where Alternate opens with C. The 50 rounds of mutual
// cooperation give each 3, and in the 50 rounds where Alternate defects it gets 5 and AC gets 0,
// so the totals are 150 and 400. Another: AD against T2 gives AD 5 + 5 + 98 = 108 and T2 0 + 0 +
// 98 = 98.
TEST(Compete, TotalsOfEveryDeterministicPairInBothSeats)
{
    Compete compete(100, 30);
    for (const PairCase& c : pairCases) {
        auto a = make(c.first);
        auto b = make(c.second);
        const result ab = compete(*a, *b);
        EXPECT_EQ(ab.first_player, c.firstTotal) << c.first << " vs " << c.second;
        EXPECT_EQ(ab.second_player, c.secondTotal) << c.first << " vs " << c.second;
        // Played again with the same objects, and with the seats swapped.
        const result ba = compete(*b, *a);
        // The second match reuses a and b, so the totals match the table only because Compete
        // resets both players before play; players whose moves depend on earlier rounds would
        // otherwise carry over the first match.
        EXPECT_EQ(ba.first_player, c.secondTotal) << c.second << " vs " << c.first;
        EXPECT_EQ(ba.second_player, c.firstTotal) << c.second << " vs " << c.first;
    }
}

TEST(Compete, RecordsTheMatch)
{
    Compete compete(100, 30);
    CopyPartner tft;
    AlwaysDeceive deceive;
    // TFT cooperates once and then copies AD's defections, scoring 0 + 99 x 1 = 99 against AD's 5
    // + 99 x 1 = 104. All 100 rounds count toward the totals, but only the first 30 are printed.
    EXPECT_EQ(textOf(compete.record(tft, deceive), compete), "TFT_(CopyPartner) vs. AlwaysDeceive\n"
                          "Player1:  C" + std::string(29, 'D') + " => 99\n"
                          "Player2:  " + std::string(30, 'D') + " => 104\n"
                          "\n");
}

TEST(Compete, ShownRoundsAreClampedToThePlayedOnes)
{
    struct Case
    {
        int trials;
        int ptrials;
        int shown;
    };
    // Each case holds the rounds played, the shown rounds asked for, and the rounds printed. A
    // request above 5 falls to 5 and a negative one to 0, while the totals stay 5 x 5 = 25 and 0
    // whatever is shown.
    const Case cases[] = {{5, 8, 5}, {5, 5, 5}, {5, 2, 2}, {5, 0, 0}, {5, -3, 0}};
    for (const Case& c : cases) {
        Compete compete(c.trials, c.ptrials);
        AlwaysDeceive a;
        AlwaysCooperate b;
        EXPECT_EQ(textOf(compete.record(a, b), compete), "AlwaysDeceive vs. AlwaysCooperate\nPlayer1:  " + std::string(c.shown, 'D') +
                                  " => 25\nPlayer2:  " + std::string(c.shown, 'C') + " => 0\n\n")
            << c.ptrials;
    }
}

TEST(Compete, LongRecordsArePrintedWhole)
{
    Compete compete(3000, 2000);
    Alternate a;
    AlwaysCooperate b;
    const MatchRecord match = compete.record(a, b);
    std::string letters;
    for (int i = 0; i < 1000; ++i)
        letters += "CD";
    // Alternate gets 1500 mutual cooperations at 3 and 1500 defections at 5, which makes 12000,
    // and AlwaysCooperate gets 1500 x 3 = 4500. All 2000 shown rounds are printed without being
    // cut.
    EXPECT_EQ(textOf(match, compete), "Alternate vs. AlwaysCooperate\nPlayer1:  " + letters + " => 12000\nPlayer2:  " +
                              std::string(2000, 'C') + " => 4500\n\n");
}

TEST(Compete, ZeroTrialsStillResetsBothPlayers)
{
    Compete compete(0, 0);
    Scripted a({0});
    Scripted b({1});
    const MatchRecord match = compete.record(a, b);
    const result res = match.totals;
    EXPECT_EQ(res.first_player, 0);
    EXPECT_EQ(res.second_player, 0);
    EXPECT_EQ(a.resets, 1);
    EXPECT_EQ(b.resets, 1);
    // With no rounds, neither player is asked for a move or told a reward, and the printed record
    // has empty move strings with totals of 0.
    EXPECT_EQ(a.asked + b.asked, 0);
    EXPECT_TRUE(a.rewards.empty() && b.rewards.empty());
    EXPECT_EQ(textOf(match, compete), "Scripted vs. Scripted\nPlayer1:   => 0\nPlayer2:   => 0\n\n");
}

TEST(Compete, EachRoundAsksOnceAndTellsEachItsOwnReward)
{
    Compete compete(4, 4);
    Scripted a({0, 0, 1, 1});
    Scripted b({0, 1, 0, 1});
    const result res = compete(a, b);
    EXPECT_EQ(a.asked, 4);
    EXPECT_EQ(b.asked, 4);
    // The reward is that of the player's own value against the other's, 0 being cooperate: (C,C)
    // 3, (C,D) 0, (D,C) 5, (D,D) 1. Both players therefore sum to 9.
    EXPECT_EQ(a.rewards, (std::vector<int>{3, 0, 5, 1}));
    EXPECT_EQ(b.rewards, (std::vector<int>{3, 5, 0, 1}));
    EXPECT_EQ(res.first_player, 9);
    EXPECT_EQ(res.second_player, 9);
}

TEST(Compete, OtherMoveValuesAreResolvedByADraw)
{
    GameRandom reference(77);
    // predictedDraw on a separate GameRandom with the same seed gives, in order, the draws that
    // Compete is expected to take.
    const int d1 = predictedDraw(reference);
    const int d2 = predictedDraw(reference);

    GameRandom draws(77);
    Compete compete(3, 3);
    compete.drawFrom(draws);
    // The 2 in round one and the -1 in round two are not moves, so each is replaced by one draw.
    // Round three, 0 against 1, needs no draw and scores 0 and 5.
    Scripted a({2, -1, 0});
    Scripted b({0, 1, 1});
    const MatchRecord match = compete.record(a, b);
    const result res = match.totals;

    const int table[2][2] = {{3, 0}, {5, 1}};
    const std::vector<int> rewardsA = {table[d1][0], table[d2][1], 0};
    const std::vector<int> rewardsB = {table[0][d1], table[1][d2], 5};
    EXPECT_EQ(a.rewards, rewardsA);
    EXPECT_EQ(b.rewards, rewardsB);
    EXPECT_EQ(res.first_player, rewardsA[0] + rewardsA[1] + rewardsA[2]);
    EXPECT_EQ(res.second_player, rewardsB[0] + rewardsB[1] + rewardsB[2]);
    const std::string letters = std::string(1, "CD"[d1]) + "CD"[d2] + "C";
    EXPECT_EQ(textOf(match, compete), "Scripted vs. Scripted\nPlayer1:  " + letters + " => " +
                              std::to_string(static_cast<int>(res.first_player)) + "\nPlayer2:  CDD => " +
                              std::to_string(static_cast<int>(res.second_player)) + "\n\n");
    // Comparing the two generators shows that Compete took exactly the two draws and none for the
    // valid values.
    EXPECT_EQ(draws, reference); // two draws, no more
}

TEST(Compete, FirstPlayersDrawComesFirst)
{
    // A seed whose first two draws differ, so that their order shows.
    unsigned seed = 1;
    int first = 0;
    int second = 0;
    for (;; ++seed) {
        GameRandom reference(seed);
        first = predictedDraw(reference);
        second = predictedDraw(reference);
        if (first != second)
            break;
    }
    GameRandom draws(seed);
    Compete compete(1, 1);
    compete.drawFrom(draws);
    Scripted a({2});
    Scripted b({-1});
    compete(a, b);
    const int table[2][2] = {{3, 0}, {5, 1}};
    // The table is indexed [own][other]. The first player's reward uses the first draw as its own
    // move, which shows that its draw is taken before the second player's.
    EXPECT_EQ(a.rewards, std::vector<int>{table[first][second]});
    EXPECT_EQ(b.rewards, std::vector<int>{table[second][first]});
}

TEST(Compete, TwoRandomPlayersTakeTurnsOnTheSequence)
{
    GameRandom reference(5);
    std::string first;
    std::string second;
    for (int i = 0; i < 10; ++i) {
        first += "CD"[predictedDraw(reference)];
        second += "CD"[predictedDraw(reference)];
    }
    GameRandom shared(5);
    Compete compete(10, 10);
    RandomStrategy a;
    RandomStrategy b;
    // Both players draw from one shared generator, so each round takes the first seat's draw
    // before the second's; the expected strings interleave the reference's draws in the same
    // order.
    a.drawFrom(shared);
    b.drawFrom(shared);
    const MatchRecord match = compete.record(a, b);
    EXPECT_EQ(match.firstMoves, first);
    EXPECT_EQ(match.secondMoves, second);
}

TEST(Compete, SetTrialsChangesOnlyTheLengthOfLaterMatches)
{
    Compete compete(100, 30);
    AlwaysDeceive a;
    AlwaysCooperate b;
    EXPECT_EQ(compete(a, b).first_player, 500);
    // setTrials sets both the rounds played and the rounds shown for later matches. Three rounds
    // of D against C give 15 and 0, and two of those rounds are printed.
    compete.setTrials(3, 2);
    const MatchRecord match = compete.record(a, b);
    EXPECT_EQ(match.totals.first_player, 15);
    EXPECT_EQ(match.totals.second_player, 0);
    EXPECT_EQ(textOf(match, compete), "AlwaysDeceive vs. AlwaysCooperate\nPlayer1:  DD => 15\nPlayer2:  CC => 0\n\n");
}

} // namespace
