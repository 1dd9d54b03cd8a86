#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "game_support.h"
#include "game/my_strategy.h"
#include "game/strategy.h"

namespace {

int rewardFor(int own, int other)
{
    static const int table[2][2] = {{3, 0}, {5, 1}};
    return table[own][other];
}

// Resets the player and plays it against a scripted sequence of the other's moves
// ("C"/"D"); returns the player's moves as letters.
std::string movesAgainst(Strategy& player, const std::string& other)
{
    player.reset();
    std::string moves;
    for (char letter : other) {
        const int move = player();
        if (move != 0 && move != 1)
            return moves + '?';
        moves += move == 0 ? 'C' : 'D';
        player.reward(rewardFor(move, letter == 'D' ? 1 : 0));
    }
    return moves;
}

const std::vector<std::string> deterministic = {"AlwaysCooperate", "AlwaysDeceive", "CopyPartner",
                                                "Alternate",       "Pavlov",        "Spite",
                                                "CCD",             "DDC",           "FQuick",
                                                "TF2T"};

struct MovesCase
{
    const char* strategy;
    const char* other;
    const char* expected;
};

const MovesCase movesCases[] = {
    {"AlwaysCooperate", "CDCDD", "CCCCC"},
    {"AlwaysDeceive", "CDCDC", "DDDDD"},
    {"CopyPartner", "CDDCCD", "CCDDCC"},
    {"CopyPartner", "DDDD", "CDDD"},
    {"Alternate", "DDDDDD", "CDCDCD"},
    {"Alternate", "CCCCC", "CDCDC"},
    {"Pavlov", "DDDD", "CDDD"},
    {"Pavlov", "CDCDCD", "CCDCDC"},  // cooperates after earning 5
    {"Pavlov", "CDDCCD", "CCDDCC"},  // the moves of CopyPartner
    {"Spite", "CDCDCD", "CCDDDD"},
    {"Spite", "CCCDCCC", "CCCCDDD"},
    {"Spite", "CCCC", "CCCC"},
    {"CCD", "CCCCCCC", "CCDCCDC"},
    {"CCD", "DDDDDDD", "CCDCCDC"},
    {"DDC", "DDDDDDD", "DDCDDCD"},
    {"DDC", "CCCCCCC", "DDCDDCD"},
    {"FQuick", "DDDDD", "CDCDC"},
    {"FQuick", "CDCCDD", "CCDCCD"},
    {"FQuick", "CCCC", "CCCC"},
    {"TF2T", "DDDDD", "CCDDD"},
    {"TF2T", "DDCDDD", "CCDCCD"},
    {"TF2T", "DCDCDC", "CCCCCC"},
};

TEST(FixedStrategy, MovesAgainstScriptedOpponents)
{
    for (const MovesCase& c : movesCases) {
        auto player = game::makeStrategy(c.strategy);
        EXPECT_EQ(movesAgainst(*player, c.other), c.expected) << c.strategy << " against " << c.other;
    }
}

TEST(FixedStrategy, NewAndResetPlayersStartAlike)
{
    const std::string script = "DCDDCCDDDCDCCD";
    for (const std::string& name : deterministic) {
        auto fresh = game::makeStrategy(name);
        std::string firstMove(1, (*fresh)() == 0 ? 'C' : 'D');
        auto used = game::makeStrategy(name);
        const std::string once = movesAgainst(*used, script);
        // Reset in the middle of a match, after a part of the script.
        (*used)();
        used->reward(0);
        EXPECT_EQ(movesAgainst(*used, script), once) << name;
        EXPECT_EQ(once.substr(0, 1), firstMove) << name;
    }
}

TEST(FixedStrategy, CycleStartsAgainAfterResetInTheMiddle)
{
    CCD ccd;
    DDC ddc;
    std::string moves;
    for (int i = 0; i < 2; ++i) {
        moves += ccd() ? 'D' : 'C';
        moves += ddc() ? 'D' : 'C';
    }
    ccd.reset();
    ddc.reset();
    moves += ccd() ? 'D' : 'C';
    moves += ddc() ? 'D' : 'C';
    EXPECT_EQ(moves, "CDCDCD");
}

TEST(FixedStrategy, ObliviousPlayersIgnoreEveryReward)
{
    const int oddRewards[] = {3, 0, 5, 1, 2, -1, 7, 100};
    for (const char* name : {"AlwaysCooperate", "AlwaysDeceive", "Alternate", "CCD", "DDC"}) {
        auto plain = game::makeStrategy(name);
        auto told = game::makeStrategy(name);
        for (int reward : oddRewards) {
            EXPECT_EQ((*told)(), (*plain)()) << name;
            told->reward(reward);
        }
    }
}

TEST(FixedStrategy, RewardsOutsideTheTable)
{
    // CopyPartner defects after anything but 3 or 5; TF2T counts only 0 and 1.
    CopyPartner tft;
    tft.reward(7);
    EXPECT_EQ(tft(), 1);
    tft.reward(5);
    EXPECT_EQ(tft(), 0);

    TF2T tf2t;
    tf2t.reward(0);
    tf2t.reward(1);
    EXPECT_EQ(tf2t(), 1);
    tf2t.reward(-4);
    EXPECT_EQ(tf2t(), 0);

    // Pavlov and Spite change only on their own triggers.
    Pavlov pavlov;
    pavlov.reward(2);
    EXPECT_EQ(pavlov(), 0);
    pavlov.reward(0);
    pavlov.reward(9);
    EXPECT_EQ(pavlov(), 1);
    Spite spite;
    spite.reward(2);
    spite.reward(1);
    EXPECT_EQ(spite(), 0);
}

TEST(FixedStrategy, Names)
{
    const std::pair<const char*, const char*> names[] = {
        {"AlwaysCooperate", "AlwaysCooperate"}, {"AlwaysDeceive", "AlwaysDeceive"},
        {"CopyPartner", "TFT_(CopyPartner)"},   {"Alternate", "Alternate"},
        {"Pavlov", "Pavlov"},                   {"Spite", "Spite"},
        {"CCD", "CCD"},                         {"DDC", "DDC"},
        {"FQuick", "FQuick"},                   {"TF2T", "TF2T"},
    };
    for (const auto& [cls, name] : names)
        EXPECT_EQ(game::makeStrategy(cls)->getName(), name);
    EXPECT_EQ(RandomStrategy().getName(), "RandomStrategy");
}

// r / 2^31 > 0.5 exactly when r > 2^30: a quotient of one half defects.
int predictedDraw(GameRandom& random)
{
    return random.next() > 1073741824 ? 0 : 1;
}

TEST(RandomStrategy, OneDrawPerMoveFromItsGenerator)
{
    GameRandom reference(20240601);
    std::vector<int> expected;
    for (int i = 0; i < 64; ++i)
        expected.push_back(predictedDraw(reference));

    GameRandom source(20240601);
    RandomStrategy player;
    player.drawFrom(source);
    std::vector<int> moves;
    for (int i = 0; i < 64; ++i) {
        moves.push_back(player());
        player.reward(i % 2 == 0 ? 0 : 7);  // ignored
    }
    EXPECT_EQ(moves, expected);
    EXPECT_NE(std::count(moves.begin(), moves.end(), 0), 0);
    EXPECT_NE(std::count(moves.begin(), moves.end(), 1), 0);
}

TEST(RandomStrategy, PlayersSharingAGeneratorTakeTurnsOnItsSequence)
{
    GameRandom reference(11);
    std::vector<int> expected;
    for (int i = 0; i < 8; ++i)
        expected.push_back(predictedDraw(reference));
    GameRandom shared(11);
    RandomStrategy player, other;
    player.drawFrom(shared);
    other.drawFrom(shared);
    std::vector<int> moves;
    for (int i = 0; i < 4; ++i) {
        moves.push_back(player());
        moves.push_back(other());
    }
    EXPECT_EQ(moves, expected);
}

TEST(RandomStrategy, ByItselfDrawsTheDefaultSequence)
{
    GameRandom reference;
    RandomStrategy player;
    for (int i = 0; i < 64; ++i)
        ASSERT_EQ(player(), predictedDraw(reference)) << "move " << i;
}

} // namespace
