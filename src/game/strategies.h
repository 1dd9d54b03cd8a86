// The fixed strategies of the roster, each defined here once, and their table in roster order.
//
// A new deterministic strategy is a class below, its behaviour stated above it and its play
// stated as state functions (see FixedStrategy in strategy.h), and a row of the table in
// strategies.cpp.
#ifndef PRISONER_STRATEGIES_H
#define PRISONER_STRATEGIES_H

#include <memory>
#include <string>
#include <vector>

#include "game/game_random.h"
#include "game/move_counts.h"
#include "game/rules.h"
#include "game/state_machine.h"
#include "game/strategy.h"

// Cooperates or defects at random, half and half: one draw a move (moveOfDraw), from a generator
// of its own, or from the one it is told to share (the roster's, which its match engine and
// fast scoring draw from too, so that all of a run's random moves come from one sequence).
class RandomStrategy final : public Strategy
{
public:
    static constexpr const char* name = "RandomStrategy";

    int operator()() override { return moveOfDraw(generator().next()); }
    std::string getName() override { return name; }

    void drawFrom(GameRandom& source) { shared = &source; }
    GameRandom& generator() { return shared ? *shared : own; }

private:
    GameRandom own;
    GameRandom* shared = nullptr;
};

// Always cooperates.
class AlwaysCooperate final : public FixedStrategy<AlwaysCooperate>
{
public:
    static constexpr const char* name = "AlwaysCooperate";
    static constexpr int stateCount = 1;
    static constexpr int startState = 0;
    static constexpr Move moveIn(int) { return cooperate; }
    static constexpr int stateAfter(int, Move, Move) { return 0; }
};

// Always defects.
class AlwaysDeceive final : public FixedStrategy<AlwaysDeceive>
{
public:
    static constexpr const char* name = "AlwaysDeceive";
    static constexpr int stateCount = 1;
    static constexpr int startState = 0;
    static constexpr Move moveIn(int) { return defect; }
    static constexpr int stateAfter(int, Move, Move) { return 0; }
};

// Tit for tat: opens with cooperate, then plays the other's previous move. The state is that move.
class CopyPartner final : public FixedStrategy<CopyPartner>
{
public:
    static constexpr const char* name = "TFT_(CopyPartner)";
    static constexpr int stateCount = 2;
    static constexpr int startState = cooperate;
    static constexpr Move moveIn(int state) { return state; }
    static constexpr int stateAfter(int, Move, Move other) { return other; }
};

// Cooperate, defect, cooperate, ... from the start of each match. The state is the move of the
// round before, defect before the first.
class Alternate final : public FixedStrategy<Alternate>
{
public:
    static constexpr const char* name = "Alternate";
    static constexpr int stateCount = 2;
    static constexpr int startState = defect;
    static constexpr Move moveIn(int state) { return 1 - state; }
    static constexpr int stateAfter(int state, Move, Move) { return 1 - state; }
};

// Win-stay, lose-shift: opens with cooperate; after a round in which both played alike (rewards
// 3 and 1) it repeats its move, after one in which they differed (0 and 5) it shifts. The state
// is its next move, which after a round it played as meant is the other's move: under the
// rewards 3/0/5/1 it plays exactly like CopyPartner.
class Pavlov final : public FixedStrategy<Pavlov>
{
public:
    static constexpr const char* name = "Pavlov";
    static constexpr int stateCount = 2;
    static constexpr int startState = cooperate;
    static constexpr Move moveIn(int state) { return state; }
    static constexpr int stateAfter(int state, Move own, Move other) { return own != other ? other : state; }
};

// Cooperates until the other defects against its cooperation, then defects to the end of the
// match. The state is its move.
class Spite final : public FixedStrategy<Spite>
{
public:
    static constexpr const char* name = "Spite";
    static constexpr int stateCount = 2;
    static constexpr int startState = cooperate;
    static constexpr Move moveIn(int state) { return state; }
    static constexpr int stateAfter(int state, Move own, Move other)
    {
        return (own == cooperate && other == defect) ? defect : state;
    }
};

// Cooperate, cooperate, defect, in a fixed cycle. The state is the position in the cycle.
class CCD final : public FixedStrategy<CCD>
{
public:
    static constexpr const char* name = "CCD";
    static constexpr int stateCount = 3;
    static constexpr int startState = 0;
    static constexpr Move moveIn(int state) { return state == 2 ? defect : cooperate; }
    static constexpr int stateAfter(int state, Move, Move) { return state == 2 ? 0 : state + 1; }
};

// Defect, defect, cooperate, in a fixed cycle. The state is the position in the cycle.
class DDC final : public FixedStrategy<DDC>
{
public:
    static constexpr const char* name = "DDC";
    static constexpr int stateCount = 3;
    static constexpr int startState = 0;
    static constexpr Move moveIn(int state) { return state == 2 ? cooperate : defect; }
    static constexpr int stateAfter(int state, Move, Move) { return state == 2 ? 0 : state + 1; }
};

// Defects only in the round right after it was exploited (it cooperated, the other defected).
// The state is its move.
class FQuick final : public FixedStrategy<FQuick>
{
public:
    static constexpr const char* name = "FQuick";
    static constexpr int stateCount = 2;
    static constexpr int startState = cooperate;
    static constexpr Move moveIn(int state) { return state; }
    static constexpr int stateAfter(int, Move own, Move other)
    {
        return (own == cooperate && other == defect) ? defect : cooperate;
    }
};

// Tit for two tats: defects while the other has defected in two or more consecutive rounds.
// The state is the count of those rounds, up to 2: from 2 on, the count no longer changes the move.
class TF2T final : public FixedStrategy<TF2T>
{
public:
    static constexpr const char* name = "TF2T";
    static constexpr int stateCount = 3;
    static constexpr int startState = 0;
    static constexpr Move moveIn(int state) { return state == 2 ? defect : cooperate; }
    static constexpr int stateAfter(int state, Move, Move other) { return other == defect ? (state == 2 ? 2 : state + 1) : 0; }
};

struct PackedGenome;
struct MatchOutcome;

// A row of the table: a fixed strategy as the roster creates, shows and scores it.
struct FixedStrategyRow
{
    const char* name;
    std::unique_ptr<Strategy> (*create)();
    // Whether a genome's match against it is a pure function of the genome in a game without
    // chance events.
    bool deterministic;
    // The genome's match against it by the fast scoring (fast_scoring.h), its chance events drawn
    // from the generator as the match engine draws them; and its exact expected total
    // (expected_score.h).
    MatchOutcome (*match)(const PackedGenome& genome, const MatchChance& chance, GameRandom& random);
    ExpectedTotals (*expected)(const PackedGenome& genome, const GameRules& rules);
    // A deterministic strategy's play as tables (state_machine.h); the search for the best
    // table reads it reduced (opponent_machine.h); null for the random one.
    StateMachine (*machine)();
};

// The fixed strategies in roster order: the roster's first entries.
const std::vector<FixedStrategyRow>& fixedStrategies();

// Their names in roster order, separated by commas: every one an opponent.
std::string fixedPlayerList();

#endif
