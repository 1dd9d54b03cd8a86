// The match engine: plays one iterated Prisoner's Dilemma match between two players.
#ifndef PRISONER_COMPETE_H
#define PRISONER_COMPETE_H

#include <limits>
#include <string>

#include "game/game_random.h"
#include "game/move.h"
#include "game/payoffs.h"
#include "game/rules.h"
#include "game/strategy.h"

// The two players' totals over a match.
struct result
{
    double first_player;
    double second_player;
};

// What happened in one match: the players' names, their moves as letters, one a round (C or D,
// as played: random moves as drawn, noise applied), and their totals.
struct MatchRecord
{
    std::string first, second;
    std::string firstMoves, secondMoves;
    result totals;
};

class Compete
{
public:
    // Matches of _TRIALS rounds under the standard game's payoffs, without noise; a printed
    // record shows the first _PTRIALS rounds.
    Compete(int _trials, int _ptrials);

    // Plays a match.
    result operator()(Strategy& pl1, Strategy& pl2) { return play(pl1, pl2); }

    // The same match, with the moves of its first KEPT rounds (of every round by default).
    MatchRecord record(Strategy& pl1, Strategy& pl2, int kept = std::numeric_limits<int>::max());

    // The same match for players whose static types are known to the caller, so that
    // calls on a final class are direct rather than virtual.
    template <class Player1, class Player2>
    result play(Player1& pl1, Player2& pl2)
    {
        return playRounds(pl1, pl2, [](Move, Move) {});
    }

    // Whether the records of its matches are to be shown: the tournament shows its round robin
    // only once the engine has shown records before (tournament.h). The engine itself prints nothing.
    void printOn();
    void printOff();
    bool printing() const { return print; }
    void setTrials(int _trials, int _ptrials);
    // The leading rounds that a record shows: ptrials, within the rounds played.
    int shownRounds() const;

    // Plays under RULES from the next match on: its rounds (the trials), the continuation, the
    // payoffs and the noise.
    void setRules(const GameRules& rules);
    const GameRules& rules() const { return game; }

    // The generator of its chance events (a random move asked for, the noise, the length of a
    // match): its own, or one it is told to share (the roster's, the random opponent's).
    void drawFrom(GameRandom& source) { shared = &source; }
    GameRandom& generator() { return shared ? *shared : own; }

private:
    // The rounds of a match; ON_ROUND(move1, move2) sees each round's moves once settled.
    template <class Player1, class Player2, class OnRound>
    result playRounds(Player1& pl1, Player2& pl2, OnRound&& onRound);

    // What each player is told after a round, [own][other] (payoffs.h).
    int rewards[2][2];
    int trials;
    int ptrials;
    bool print;
    GameRules game; // its rounds are `trials`
    MatchChance chance;
    GameRandom own;
    GameRandom* shared = nullptr;
};

template <class Player1, class Player2, class OnRound>
result Compete::playRounds(Player1& pl1, Player2& pl2, OnRound&& onRound)
{
    pl1.reset();
    pl2.reset();
    const int length = chance.length(generator());
    const bool noisy = chance.noisy();
    int gap1 = noisy ? chance.flipGap(generator()) : 0;
    int gap2 = noisy ? chance.flipGap(generator()) : 0;
    PackedOutcomes outcomes = 0;
    for (int i = 0; i < length; ++i) {
        // Both choose before either learns anything about this round.
        int res1 = pl1();
        int res2 = pl2();
        if (res1 != cooperate && res1 != defect)
            res1 = moveOfDraw(generator().next());
        if (res2 != cooperate && res2 != defect)
            res2 = moveOfDraw(generator().next());
        if (noisy) {
            res1 = chance.asPlayed(res1, gap1, generator());
            res2 = chance.asPlayed(res2, gap2, generator());
        }
        onRound(res1, res2);
        pl1.reward(rewards[res1][res2]);
        pl2.reward(rewards[res2][res1]);
        outcomes += outcomeUnit(res1, res2);
    }
    return result{totalOf(outcomes, length, game.payoffs), totalOf(otherSide(outcomes), length, game.payoffs)};
}

#endif
