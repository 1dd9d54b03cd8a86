/*
 * Exercises IndiStrategy, the player driven by a genome whose bits 0 to 63 give the move for each
 * value of a six-bit history register and whose bits 64 to 69 hold the register's opening. The
 * helpers build such genomes with chosen response bits and openings, and registerAfter reads the
 * register back by probing all 64 one-bit genomes. The tests cover the accepted genome lengths,
 * how each move is chosen, how rewards shift a round into the register, reset, an unknown reward,
 * and the printed rule table.
 */
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/compete.h"
#include "game/genome_player.h"
#include "game/report.h"
#include "game/strategies.h"

namespace {

// A genome with the given response bits set and the given six-bit opening.
eoBit<double> genome(const std::vector<int>& ones, unsigned opening)
{
    // Bits 0 to 63 stay false unless named in ones; bit 64 takes the opening's highest bit, so
    // opening 32 sets only bit 64 and opening 1 only bit 69.
    eoBit<double> g(70);
    for (int h : ones)
        g[h] = true;
    for (int i = 0; i < 6; ++i)
        g[64 + i] = ((opening >> (5 - i)) & 1u) != 0;
    return g;
}

// Every odd register is one whose lowest bit, the other player's last move, is a defection: 32
// entries in all.
std::vector<int> oddBits()
{
    std::vector<int> odd;
    for (int h = 1; h < 64; h += 2)
        odd.push_back(h);
    return odd;
}

// The history register after the opening and the given rewards, read back through the
// next move: only the genome whose single response bit is h defects from register h.
int registerAfter(unsigned opening, const std::vector<int>& rewards, bool moveFirst = true)
{
    // -1 means no genome defected and -2 that more than one did; neither can equal an expected
    // register, which lies in 0..63.
    int found = -1;
    for (int h = 0; h < 64; ++h) {
        const eoBit<double> g = genome({h}, opening);
        IndiStrategy player(g);
        // With moveFirst the opening is loaded by asking for a move; without it, the first reward
        // has to load it.
        if (moveFirst)
            player();
        for (int reward : rewards)
            player.reward(reward);
        // Asking for a move does not shift the register, so this reads the state the rewards left.
        if (player() == 1) {
            if (found != -1)
                return -2;
            found = h;
        }
    }
    return found;
}

// Returns the runtime_error's message from building a player on a genome of that many bits, or an
// empty string if construction succeeds.
std::string errorOf(int bits)
{
    try {
        const eoBit<double> g(bits);
        IndiStrategy player(g);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "";
}

TEST(IndiStrategy, GenomeMustHaveAMemorysLength)
{
    // The accepted lengths are 4^N + 2N for memory N from 1 to 4 (64 + 6 = 70 at memory 3); near
    // misses such as 69, 71 and 263 must fail.
    for (int bits : {0, 5, 64, 69, 71, 263})
        EXPECT_EQ(errorOf(bits), "Individual's bitmap is not 6, 20, 70 or 264 bits long.") << bits;
    for (int bits : {6, 20, 70, 264})
        EXPECT_EQ(errorOf(bits), "") << bits;
}

TEST(IndiStrategy, Name)
{
    const eoBit<double> g(70);
    IndiStrategy player(g);
    EXPECT_EQ(player.getName(), "EvolvedStrategy");
}

TEST(IndiStrategy, UniformGenomesNeverChangeTheirMove)
{
    // Every response bit agrees, so no register or opening can change the move, and each pairing
    // must give 100 moves of one letter.
    const eoBit<double> zeros(70, false);
    const eoBit<double> ones(70, true);
    IndiStrategy cooperator(zeros);
    IndiStrategy defector(ones);
    Compete compete(100, 100);
    Alternate alternate;
    Spite spite;
    TF2T tf2t;
    CCD ccd;
    for (Strategy* other : std::initializer_list<Strategy*>{&alternate, &spite, &tf2t, &ccd}) {
        EXPECT_EQ(compete.record(cooperator, *other).firstMoves, std::string(100, 'C')) << other->getName();
        EXPECT_EQ(compete.record(defector, *other).firstMoves, std::string(100, 'D')) << other->getName();
    }
}

TEST(IndiStrategy, OddResponsesWithQuietOpeningPlayTitForTat)
{
    // Opening 0 is three rounds of mutual cooperation, so the first move is C; after that the move
    // copies the other's last move, as tit for tat does.
    const eoBit<double> g = genome(oddBits(), 0);
    IndiStrategy evolved(g);
    CopyPartner tft;
    Compete compete(100, 100);
    for (const FixedStrategyRow& row : fixedStrategies()) {
        // Random strategies are skipped because two separate matches against them need not draw
        // the same moves.
        if (!row.deterministic)
            continue;
        const std::unique_ptr<Strategy> other = row.create();
        const MatchRecord asGenome = compete.record(evolved, *other);
        const MatchRecord asTitForTat = compete.record(tft, *other);
        EXPECT_EQ(asGenome.firstMoves, asTitForTat.firstMoves) << row.name;
        EXPECT_EQ(asGenome.secondMoves, asTitForTat.secondMoves) << row.name;
        EXPECT_EQ(asGenome.totals.first_player, asTitForTat.totals.first_player) << row.name;
        EXPECT_EQ(asGenome.totals.second_player, asTitForTat.totals.second_player) << row.name;
    }
}

TEST(IndiStrategy, OpeningIsTheRegisterBeforeTheFirstRound)
{
    EXPECT_EQ(registerAfter(0, {}), 0);
    EXPECT_EQ(registerAfter(22, {}), 22);
    EXPECT_EQ(registerAfter(63, {}), 63);
    // Bit 64 is the most significant.
    EXPECT_EQ(registerAfter(32, {}), 32);
    EXPECT_EQ(registerAfter(1, {}), 1);
    // From 63, a round of mutual cooperation gives 60.
    EXPECT_EQ(registerAfter(63, {3}), 60);
}

TEST(IndiStrategy, RegisterTransitions)
{
    struct Case
    {
        unsigned opening;
        std::vector<int> rewards;
        int expected;
    };
    // A reward names one round and, after a shift left by two masked to six bits, adds 0 for 3
    // (both C), 1 for 0 (the other defected), 2 for 5 (this player defected) or 3 for 1 (both
    // defected). For example 22 then 1, 0: 22 -> 27, then 108 & 63 = 44, plus 1 = 45.
    const Case cases[] = {
        {22, {3}, 24},          {22, {0}, 25},          {22, {5}, 26},       {22, {1}, 27},
        {22, {1, 0}, 45},       {0, {1, 1, 1}, 63},     {63, {3, 3, 3}, 0},  {0, {5, 0, 1}, 39},
        {45, {3, 3, 5, 0}, 9},
    };
    for (const Case& c : cases)
        EXPECT_EQ(registerAfter(c.opening, c.rewards), c.expected) << c.opening << " " << c.rewards.size();
}

TEST(IndiStrategy, FirstMoveIsResponseToTheOpening)
{
    // Only register 63 defects and the opening is 63, so the first move is D before any reward.
    const eoBit<double> g = genome({63}, 63);
    IndiStrategy player(g);
    EXPECT_EQ(player(), 1);
    player.reward(5);  // register 62
    EXPECT_EQ(player(), 0);
}

TEST(IndiStrategy, AskingTwiceGivesTheSameMoveAndLoadsTheOpeningOnce)
{
    // Registers 22 and 24 both defect. If a later ask reloaded the opening, the last move would
    // come from 22 -> 24 again and be D, so the final C shows the register went 22, 24, 32.
    const eoBit<double> g = genome({22, 24}, 22);
    IndiStrategy player(g);
    EXPECT_EQ(player(), 1);
    EXPECT_EQ(player(), 1);
    player.reward(3);
    EXPECT_EQ(player(), 1);
    EXPECT_EQ(player(), 1);
    player.reward(3);  // register 32
    EXPECT_EQ(player(), 0);
}

TEST(IndiStrategy, UnknownRewardThrowsAfterTheShift)
{
    // 2 and 4 fall between valid rewards, -1 and 100 lie outside them, and 6 sits just above the
    // largest.
    for (int reward : {2, -1, 4, 6, 100}) {
        const eoBit<double> g = genome({24}, 22);
        IndiStrategy player(g);
        player();
        // The register still shifts by two before the reward is rejected, so 22 becomes 24 as if
        // both had cooperated; the check below reads that.
        try {
            player.reward(reward);
            ADD_FAILURE() << reward << " accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "Unknown reward.");
        }
        EXPECT_EQ(player(), 1) << reward;  // register 24
    }
}

TEST(IndiStrategy, ResetReturnsToTheOpeningMidMatch)
{
    const eoBit<double> g = genome({22}, 22);
    IndiStrategy player(g);
    EXPECT_EQ(player(), 1);
    player.reward(1);
    EXPECT_EQ(player(), 0);
    // reset puts the opening back, so register 27 returns to 22 and the move is D again.
    player.reset();
    EXPECT_EQ(player(), 1);
}

TEST(IndiStrategy, RewardBeforeTheFirstMoveFollowsTheOpening)
{
    // The round is recorded on top of the opening, so the register stays within 6 bits.
    EXPECT_EQ(registerAfter(22, {5}, false), 26);
    // 63 shifted gives 60, and a round of mutual defection adds 3, so 63 repeats.
    EXPECT_EQ(registerAfter(63, {1}, false), 63);
    EXPECT_EQ(registerAfter(63, {1, 1, 0}, false), 61);
    EXPECT_EQ(registerAfter(0, {3}, false), 0);

    const eoBit<double> g = genome({27}, 22);
    IndiStrategy player(g);
    player();
    player.reward(3);
    // After reset, the next reward loads the opening again instead of building on register 24.
    player.reset();
    player.reward(1);  // again from the opening: 22 -> 27
    EXPECT_EQ(player(), 1);
}

TEST(IndiStrategy, ReadsTheGenomeInPlace)
{
    eoBit<double> g = genome({}, 0);
    IndiStrategy player(g);
    EXPECT_EQ(player(), 0);
    // The test expects the player to see this change made after it was built.
    g[0] = true;
    EXPECT_EQ(player(), 1);
}

std::string table(const std::vector<std::string>& rows)
{
    // The header is five spaces followed by each own-move label padded to five columns; the loop
    // adds one row per other-move label.
    std::string text = "     CCC  CCD  CDC  CDD  DCC  DCD  DDC  DDD  \n";
    for (const std::string& row : rows)
        text += row + "\n";
    return text;
}

// The genome's rule table as the reports write it (report.h).
std::string ruleTable(const eoBit<double>& g)
{
    std::ostringstream out;
    writeRuleTable(out, g);
    return out.str();
}

TEST(IndiStrategy, RuleTable)
{
    const std::string zeros = "0    0    0    0    0    0    0    0    ";
    const std::string ones = "1    1    1    1    1    1    1    1    ";
    {
        const eoBit<double> g(70, false);
        EXPECT_EQ(ruleTable(g), table({"CCC  " + zeros, "CCD  " + zeros, "CDC  " + zeros, "CDD  " + zeros,
                                     "DCC  " + zeros, "DCD  " + zeros, "DDC  " + zeros, "DDD  " + zeros}));
    }
    {
        // Rows name the other's three moves, so under tit for tat every row whose last letter is D
        // is all ones.
        const eoBit<double> g = genome(oddBits(), 0);
        EXPECT_EQ(ruleTable(g), table({"CCC  " + zeros, "CCD  " + ones, "CDC  " + zeros, "CDD  " + ones,
                                     "DCC  " + zeros, "DCD  " + ones, "DDC  " + zeros, "DDD  " + ones}));
    }
    {
        // Own moves oldest first: o1 o2 o3 = D C D is 32 + 2; the other's x1 x2 x3 = C D D is 4 + 1.
        const eoBit<double> g = genome({39}, 63);
        EXPECT_EQ(ruleTable(g), table({"CCC  " + zeros, "CCD  " + zeros, "CDC  " + zeros,
                                     "CDD  0    0    0    0    0    1    0    0    ", "DCC  " + zeros,
                                     "DCD  " + zeros, "DDC  " + zeros, "DDD  " + zeros}));
    }
}

} // namespace
