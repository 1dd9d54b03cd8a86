// The rules of a match: how long it lasts, what it pays, and how often a move comes out wrong.
#ifndef PRISONER_RULES_H
#define PRISONER_RULES_H

#include <string>

#include "game/game_random.h"
#include "game/move.h"
#include "game/payoffs.h"

// The rounds of a match in the standard game, and the leading rounds a printed record shows.
constexpr int matchRounds = 100;
constexpr int recordRounds = 30;
// The most rounds a match can have.
constexpr int maxRounds = 1000000;
static_assert(maxRounds <= maxCountedRounds, "a match's outcomes must fit their counters");

struct GameRules
{
    // The rounds of a match; with a continuation, the most it can have.
    int rounds = matchRounds;
    // 0: every match lasts `rounds`. Else, after each round the match goes on with this
    // probability (from 0 to below 1), up to `rounds`.
    double continuation = 0;
    Payoffs payoffs;
    // The probability that a player's move comes out as the other move (from 0 to 0.5), each
    // player's each round on its own. The players are told what was played.
    double noise = 0;

    bool standard() const { return rounds == matchRounds && continuation == 0 && payoffs.standard() && noise == 0; }
    // Whether a match between two deterministic players can differ from one time to the next.
    bool chancy() const { return continuation > 0 || noise > 0; }
    // The chance that a match goes on after a round, short of its last.
    double goesOn() const { return continuation > 0 ? continuation : 1.0; }
    // A match's length in words: "100 rounds", or with a continuation "up to 100 rounds".
    std::string lengthText() const;
    // What differs from the standard game, in words ("noise 0.01, payoffs T=4 R=3 P=1 S=0");
    // "" for the standard game.
    std::string differences() const;
};

// The chance events of matches under a game's rules, each one draw from the game's generator.
// The engine and the fast scoring draw them alike, so both play the same matches.
class MatchChance
{
public:
    explicit MatchChance(const GameRules& rules = GameRules{});

    // The length of a match: the rules' rounds, or with a continuation W, one round and then
    // each further round with probability W, up to the rounds. One draw when there is a
    // continuation: the length is 1 + floor(log(u) / log(W)), u uniform in (0, 1].
    int length(GameRandom& random) const { return perLogContinuation == 0 ? (rounds > 0 ? rounds : 0) : drawLength(random); }

    // Whether moves can come out wrong.
    bool noisy() const { return noise > 0; }

    // With noise E, the rounds that a player plays as it means before its next move comes
    // out wrong: floor(log(u) / log(1 - E)), u uniform in (0, 1] (the failures before the
    // first success of a coin that comes up with probability E). One draw. A gap as long as
    // the rules' rounds or longer means no turned move in the rest of the match, whatever its
    // length, so it is cut there: most draws then need no logarithm.
    int flipGap(GameRandom& random) const;

    // MEANT as it comes out under noise: turned when its player's GAP to its next mistake has
    // run out (a new gap is then drawn), else as meant, with the gap one round shorter.
    Move asPlayed(Move meant, int& gap, GameRandom& random) const
    {
        if (gap > 0) {
            --gap;
            return meant;
        }
        gap = flipGap(random);
        return meant ^ 1;
    }

private:
    int drawLength(GameRandom& random) const;

    int rounds;
    double noise;
    double perLogContinuation, allRoundsChance; // 1 / log(W); W^(rounds - 1), the chance of a whole match
    double perLogKeep, keepAllChance;           // 1 / log(1 - E); (1 - E)^rounds
};

#endif
