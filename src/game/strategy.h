// The player interface of the iterated Prisoner's Dilemma, and the one adapter that makes a
// player of a deterministic fixed strategy from its state functions (strategies.h).
#ifndef PRISONER_STRATEGY_H
#define PRISONER_STRATEGY_H

#include <stdexcept>
#include <string>

#include "game/move.h"
#include "game/payoffs.h"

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

// The player of the deterministic strategy S, which states its play once, as a function of a
// small state:
//   name                          the name it is shown and chosen by
//   stateCount                    its states are 0 to stateCount - 1
//   startState                    its state at the start of a match
//   moveIn(state)                 the move it plays in that state
//   stateAfter(state, own, other) its state after a round in which it played `own` (its move, or
//                                 the other one when noise turned it) and the other played `other`
// The match engine plays this player; the roster's fast scoring (fast_scoring.h) and expected
// scores (expected_score.h) read the same functions without an object. Each strategy derives
// from it: class S final : public FixedStrategy<S>.
template <class S>
class FixedStrategy : public Strategy
{
public:
    FixedStrategy() : state(S::startState) {}
    void reset() override { state = S::startState; }
    int operator()() override { return S::moveIn(state); }
    // A reward that no round gives is refused, as the genome's player refuses it.
    void reward(int _reward) override
    {
        Move own, other;
        if (!movesOfReward(_reward, own, other))
            throw std::runtime_error("Unknown reward.");
        state = S::stateAfter(state, own, other);
    }
    std::string getName() override { return S::name; }

private:
    int state;
};

#endif
