// The other five fixed players of the roster. As in strategy.h, the per-round members
// are inline so that a caller that knows the class plays them without virtual calls,
// and each states its play as a function of a small state (stateCount, startState,
// moveIn, stateAfter: see strategy.h).
#ifndef PRISONER_MY_STRATEGY_H
#define PRISONER_MY_STRATEGY_H

#include "game/strategy.h"

// Cooperates until the other defects against its cooperation, then defects to the end of the match.
class Spite final : public Strategy
{
public:
    Spite() { reset(); }
    void reset() override { response = 0; }
    int operator()() override { return response; }
    void reward(int _reward) override
    {
        if (response == 0 && _reward == 0)
            response = 1;
    }
    std::string getName() override;

    // The state is `response`.
    static constexpr int stateCount = 2;
    static constexpr int startState = 0;
    static constexpr int moveIn(int state) { return state; }
    static constexpr int stateAfter(int state, int own, int other)
    {
        return (state == 0 && own == 0 && other == 1) ? 1 : state;
    }

private:
    int response;
};

// Cooperate, cooperate, defect, in a fixed cycle.
class CCD final : public Strategy
{
public:
    CCD() { reset(); }
    void reset() override { counter = 0; }
    int operator()() override
    {
        counter %= 3;
        const int move = (counter == 2) ? 1 : 0;
        ++counter;
        return move;
    }
    std::string getName() override;

    // The state is the position in the cycle, `counter` mod 3.
    static constexpr int stateCount = 3;
    static constexpr int startState = 0;
    static constexpr int moveIn(int state) { return state == 2 ? 1 : 0; }
    static constexpr int stateAfter(int state, int, int) { return state == 2 ? 0 : state + 1; }

private:
    int counter;
};

// Defect, defect, cooperate, in a fixed cycle.
class DDC final : public Strategy
{
public:
    DDC() { reset(); }
    void reset() override { counter = 0; }
    int operator()() override
    {
        counter %= 3;
        const int move = (counter == 2) ? 0 : 1;
        ++counter;
        return move;
    }
    std::string getName() override;

    // The state is the position in the cycle, `counter` mod 3.
    static constexpr int stateCount = 3;
    static constexpr int startState = 0;
    static constexpr int moveIn(int state) { return state == 2 ? 0 : 1; }
    static constexpr int stateAfter(int state, int, int) { return state == 2 ? 0 : state + 1; }

private:
    int counter;
};

// Defects only in the round right after it was exploited (reward 0).
class FQuick final : public Strategy
{
public:
    FQuick() { reset(); }
    void reset() override { deceive = false; }
    int operator()() override { return deceive ? 1 : 0; }
    void reward(int _reward) override { deceive = (_reward == 0); }
    std::string getName() override;

    // The state is `deceive`.
    static constexpr int stateCount = 2;
    static constexpr int startState = 0;
    static constexpr int moveIn(int state) { return state; }
    static constexpr int stateAfter(int, int own, int other) { return (own == 0 && other == 1) ? 1 : 0; }

private:
    bool deceive;
};

// Tit for two tats: defects while the other has defected in two or more consecutive rounds.
class TF2T final : public Strategy
{
public:
    TF2T() { reset(); }
    void reset() override { deceived = 0; }
    int operator()() override { return deceived > 1 ? 1 : 0; }
    void reward(int _reward) override
    {
        if (_reward == 0 || _reward == 1)
            ++deceived;
        else
            deceived = 0;
    }
    std::string getName() override;

    // The state is `deceived` capped at 2: from 2 on, the count no longer changes the move.
    static constexpr int stateCount = 3;
    static constexpr int startState = 0;
    static constexpr int moveIn(int state) { return state == 2 ? 1 : 0; }
    static constexpr int stateAfter(int state, int, int other) { return other == 1 ? (state == 2 ? 2 : state + 1) : 0; }

private:
    int deceived;
};

#endif
