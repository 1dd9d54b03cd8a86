// The player interface of the iterated Prisoner's Dilemma and the first six fixed players.
#ifndef PRISONER_STRATEGY_H
#define PRISONER_STRATEGY_H

#include <string>

#include "game/game_random.h"

// A move is an int: 0 cooperates, 1 defects (deceives). The match engine resolves any
// other value into a random move. After each round a player is told only its own
// reward: 3 (both cooperated), 0 (it cooperated, the other defected), 5 (it defected,
// the other cooperated) or 1 (both defected).
class Strategy
{
public:
    virtual ~Strategy() = default;
    virtual void reset() {}
    virtual int operator()() = 0;
    virtual void reward(int) {}
    virtual std::string getName() = 0;
};

// The fixed players' per-round members are defined here, inline, so that a caller
// that knows a player's class (the roster's scoring) plays it without virtual calls.
//
// Each deterministic player also states its play as a function of a small state, for
// the roster's fast scoring, which plays without objects (fast_scoring.h):
//   stateCount                    its states are 0 to stateCount - 1
//   startState                    its state after reset()
//   moveIn(state)                 the move it means to play in that state
//   stateAfter(state, own, other) its state after a round in which it played `own` (its
//                                 meant move, or the other one when noise turned it) and the
//                                 other player played `other`: what its reward tells it
// They must play exactly as the members above; the roster tests check that they do.

// Cooperates or defects at random, half and half: one draw a move (moveOfDraw), from a generator
// of its own, or from the one it is told to share (the roster's, which its match engine and
// fast scoring draw from too, so that all of a run's random moves come from one sequence).
class RandomStrategy final : public Strategy
{
public:
    int operator()() override { return moveOfDraw(generator().next()); }
    std::string getName() override;

    void drawFrom(GameRandom& source) { shared = &source; }
    GameRandom& generator() { return shared ? *shared : own; }

private:
    GameRandom own;
    GameRandom* shared = nullptr;
};

class AlwaysCooperate final : public Strategy
{
public:
    int operator()() override { return 0; }
    std::string getName() override;

    static constexpr int stateCount = 1;
    static constexpr int startState = 0;
    static constexpr int moveIn(int) { return 0; }
    static constexpr int stateAfter(int, int, int) { return 0; }
};

class AlwaysDeceive final : public Strategy
{
public:
    int operator()() override { return 1; }
    std::string getName() override;

    static constexpr int stateCount = 1;
    static constexpr int startState = 0;
    static constexpr int moveIn(int) { return 1; }
    static constexpr int stateAfter(int, int, int) { return 0; }
};

// Tit for tat: opens with cooperate, then plays the other's previous move.
class CopyPartner final : public Strategy
{
public:
    CopyPartner() { reset(); }
    void reset() override { last = 0; }
    int operator()() override { return last; }
    void reward(int _reward) override { last = (_reward == 3 || _reward == 5) ? 0 : 1; }
    std::string getName() override;

    // The state is `last`: the other's move.
    static constexpr int stateCount = 2;
    static constexpr int startState = 0;
    static constexpr int moveIn(int state) { return state; }
    static constexpr int stateAfter(int, int, int other) { return other; }

private:
    int last;
};

// Cooperate, defect, cooperate, ... from the start of each match.
class Alternate final : public Strategy
{
public:
    Alternate() { reset(); }
    void reset() override { last = 1; }
    int operator()() override
    {
        last = (last == 0) ? 1 : 0;
        return last;
    }
    std::string getName() override;

    // The state is `last`, the move of the round before.
    static constexpr int stateCount = 2;
    static constexpr int startState = 1;
    static constexpr int moveIn(int state) { return 1 - state; }
    static constexpr int stateAfter(int state, int, int) { return 1 - state; }

private:
    int last;
};

// Win-stay, lose-shift; under the payoffs 3/0/5/1 it plays exactly like CopyPartner.
class Pavlov final : public Strategy
{
public:
    Pavlov() { reset(); }
    void reset() override { response = 0; }
    int operator()() override { return response; }
    void reward(int _reward) override
    {
        if (_reward == 0)
            response = 1;
        else if (_reward == 5)
            response = 0;
    }
    std::string getName() override;

    // The state is `response`. It shifts after 0 (it cooperated, the other defected) and
    // after 5 (the reverse), and stays after 3 and 1, when both played alike: when it played
    // its response, it becomes the other's move.
    static constexpr int stateCount = 2;
    static constexpr int startState = 0;
    static constexpr int moveIn(int state) { return state; }
    static constexpr int stateAfter(int state, int own, int other) { return own != other ? other : state; }

private:
    int response;
};

#endif
