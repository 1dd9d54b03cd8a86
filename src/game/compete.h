// The match engine: plays one iterated Prisoner's Dilemma match between two players.
#ifndef PRISONER_COMPETE_H
#define PRISONER_COMPETE_H

#include <string>

#include "game/game_random.h"
#include "game/move.h"
#include "game/payoffs.h"
#include "game/strategy.h"

// The rounds of every match the program plays, and the leading rounds a printed record shows.
constexpr int matchRounds = 100;
constexpr int recordRounds = 30;

struct result
{
    int first_player;
    int second_player;
};

// What happened in one match: the players' names, their moves as letters, one a round (C or D,
// random moves as drawn), and their totals.
struct MatchRecord
{
    std::string first, second;
    std::string firstMoves, secondMoves;
    result totals;
};

class Compete
{
public:
    Compete(int _trials, int _ptrials);

    // Plays a match; with printing on, its record is written to standard output (report.h).
    result operator()(Strategy& pl1, Strategy& pl2);

    // The same match, with every round's moves kept.
    MatchRecord record(Strategy& pl1, Strategy& pl2);

    // The same match for players whose static types are known to the caller, so that
    // calls on a final class are direct rather than virtual.
    template <class Player1, class Player2>
    result play(Player1& pl1, Player2& pl2)
    {
        return playRounds(pl1, pl2, [](Move, Move) {});
    }

    void printOn();
    void printOff();
    bool printing() const { return print; }
    void setTrials(int _trials, int _ptrials);
    int rounds() const { return trials; }
    // The leading rounds that a record shows: ptrials, within the rounds played.
    int shownRounds() const;

    // The generator of the random moves it draws for a player that asks for one: its own, or
    // one it is told to share (the roster's, the random opponent's).
    void drawFrom(GameRandom& source) { shared = &source; }
    GameRandom& generator() { return shared ? *shared : own; }

private:
    // The rounds of a match; ON_ROUND(move1, move2) sees each round's moves once settled.
    template <class Player1, class Player2, class OnRound>
    result playRounds(Player1& pl1, Player2& pl2, OnRound&& onRound);

    int rewards[2][2];
    int trials;
    int ptrials;
    bool print;
    GameRandom own;
    GameRandom* shared = nullptr;
};

template <class Player1, class Player2, class OnRound>
result Compete::playRounds(Player1& pl1, Player2& pl2, OnRound&& onRound)
{
    pl1.reset();
    pl2.reset();
    int total1 = 0;
    int total2 = 0;
    for (int i = 0; i < trials; ++i) {
        // Both choose before either learns anything about this round.
        int res1 = pl1();
        int res2 = pl2();
        if (res1 != cooperate && res1 != defect)
            res1 = moveOfDraw(generator().next());
        if (res2 != cooperate && res2 != defect)
            res2 = moveOfDraw(generator().next());
        onRound(res1, res2);
        const int reward1 = packedPayoff(res1, res2);
        const int reward2 = packedPayoff(res2, res1);
        pl1.reward(reward1);
        pl2.reward(reward2);
        total1 += reward1;
        total2 += reward2;
    }
    return result{total1, total2};
}

#endif
