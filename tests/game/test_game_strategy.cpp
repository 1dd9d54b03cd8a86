/*
 * Checks the fixed strategies by playing them against scripted opponents and comparing their
 * moves, and checks their reset, their rejection of rewards no round pays, their names, and how
 * RandomStrategy draws from a GameRandom. movesAgainst drives every scripted match in the same
 * order each round: first ask for the player's move, then pass it the reward game::rewardFor gives
 * for that move and the scripted reply. The random tests compare moves with predictedDraw on a
 * reference generator built with the same seed, so a move must take exactly one draw.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "game_support.h"
#include "game/strategies.h"

namespace {

using game::predictedDraw;

using game::fixedPlayer;

// Resets the player and plays it against a scripted sequence of the other's moves
// ("C"/"D"); returns the player's moves as letters.
std::string movesAgainst(Strategy& player, const std::string& other)
{
    // The reset lets a player that has already played start the script from its first move.
    player.reset();
    std::string moves;
    for (char letter : other) {
        const int move = player();
        // A move outside 0 and 1 ends the letters with '?', so it cannot be read as D and slip
        // past a case.
        if (move != 0 && move != 1)
            return moves + '?';
        moves += move == 0 ? 'C' : 'D';
        // Only 'D' in the script counts as a defection; any other letter is treated as a
        // cooperation.
        player.reward(game::rewardFor(move, letter == 'D' ? 1 : 0));
    }
    return moves;
}

struct MovesCase
{
    const char* strategy; // its roster name
    const char* other;
    const char* expected;
};

// With TFT against "CDDCCD", it opens with C and then repeats the other's previous move, C D D C
// C, which gives "CCDDCC". With TF2T against "DDCDDD", it defects only after two D in a row:
// rounds 3 and 6.
const MovesCase movesCases[] = {
    {"AlwaysCooperate", "CDCDD", "CCCCC"},
    {"AlwaysDeceive", "CDCDC", "DDDDD"},
    {"TFT_(CopyPartner)", "CDDCCD", "CCDDCC"},
    {"TFT_(CopyPartner)", "DDDD", "CDDD"},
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
        auto player = fixedPlayer(c.strategy);
        EXPECT_EQ(movesAgainst(*player, c.other), c.expected) << c.strategy << " against " << c.other;
    }
}

TEST(FixedStrategy, NewAndResetPlayersStartAlike)
{
    const std::string script = "DCDDCCDDDCDCCD";
    for (const FixedStrategyRow& row : fixedStrategies()) {
        if (!row.deterministic)
            continue;
        auto fresh = row.create();
        // The first move of a player that has never played, compared below with the first letter
        // after a reset.
        std::string firstMove(1, (*fresh)() == 0 ? 'C' : 'D');
        auto used = row.create();
        const std::string once = movesAgainst(*used, script);
        // Reset in the middle of a match, after a part of the script.
        (*used)();
        used->reward(0);
        EXPECT_EQ(movesAgainst(*used, script), once) << row.name;
        EXPECT_EQ(once.substr(0, 1), firstMove) << row.name;
    }
}

TEST(FixedStrategy, CycleStartsAgainAfterResetInTheMiddle)
{
    CCD ccd;
    DDC ddc;
    // Without the reset, the third move would be the cycle's third move: D for CCD and C for DDC.
    for (Strategy* player : std::initializer_list<Strategy*>{&ccd, &ddc}) {
        // Two rounds of the cycle, then a reset: its first move again, not its third.
        std::string moves;
        for (int round = 0; round < 2; ++round) {
            const int move = (*player)();
            moves += move ? 'D' : 'C';
            player->reward(game::rewardFor(move, 0));
        }
        player->reset();
        moves += (*player)() ? 'D' : 'C';
        EXPECT_EQ(moves, player == &ccd ? "CCC" : "DDD");
    }
}

TEST(FixedStrategy, ObliviousPlayersIgnoreWhatTheOtherPlays)
{
    for (const char* name : {"AlwaysCooperate", "AlwaysDeceive", "Alternate", "CCD", "DDC"}) {
        auto plain = fixedPlayer(name);
        auto told = fixedPlayer(name);
        // Told players hear the varying replies and plain players always hear a cooperation; only
        // matching moves show that the replies are ignored.
        for (int other : {0, 1, 1, 0, 1, 0, 0, 1}) {
            const int move = (*told)();
            EXPECT_EQ(move, (*plain)()) << name;
            told->reward(game::rewardFor(move, other));
            plain->reward(game::rewardFor(move, 0));
        }
    }
}

TEST(FixedStrategy, ARewardThatNoRoundGivesIsRefused)
{
    for (const FixedStrategyRow& row : fixedStrategies()) {
        if (!row.deterministic)
            continue;
        auto player = row.create();
        (*player)();
        try {
            // A reward of 2 must raise std::runtime_error with the text "Unknown reward.".
            player->reward(2);
            ADD_FAILURE() << row.name << " took the reward 2";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "Unknown reward.") << row.name;
        }
    }
}

TEST(FixedStrategy, EachIsShownByItsName)
{
    EXPECT_EQ(RandomStrategy().getName(), "RandomStrategy");
    EXPECT_EQ(AlwaysCooperate().getName(), "AlwaysCooperate");
    EXPECT_EQ(AlwaysDeceive().getName(), "AlwaysDeceive");
    EXPECT_EQ(CopyPartner().getName(), "TFT_(CopyPartner)");
    EXPECT_EQ(Alternate().getName(), "Alternate");
    EXPECT_EQ(Pavlov().getName(), "Pavlov");
    EXPECT_EQ(Spite().getName(), "Spite");
    EXPECT_EQ(CCD().getName(), "CCD");
    EXPECT_EQ(DDC().getName(), "DDC");
    EXPECT_EQ(FQuick().getName(), "FQuick");
    EXPECT_EQ(TF2T().getName(), "TF2T");
}

TEST(RandomStrategy, OneDrawPerMoveFromItsGenerator)
{
    // Both generators share a seed, so the player's moves must equal the reference draws one for
    // one.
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
        player.reward(i % 2 == 0 ? 0 : 5);  // not heeded
    }
    EXPECT_EQ(moves, expected);
    // Both moves occur, so a constant sequence cannot pass.
    EXPECT_NE(std::count(moves.begin(), moves.end(), 0), 0);
    EXPECT_NE(std::count(moves.begin(), moves.end(), 1), 0);
}

TEST(RandomStrategy, PlayersSharingAGeneratorTakeTurnsOnItsSequence)
{
    // The reference draws eight in a row: player should get draws 0, 2, 4, 6 and other should get
    // 1, 3, 5, 7.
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
    // Neither takes a seed, so a player with no drawFrom must follow a default-constructed
    // GameRandom's sequence.
    GameRandom reference;
    RandomStrategy player;
    for (int i = 0; i < 64; ++i)
        ASSERT_EQ(player(), predictedDraw(reference)) << "move " << i;
}

} // namespace
