// What a round pays, and what a player is told after it.
#ifndef PRISONER_PAYOFFS_H
#define PRISONER_PAYOFFS_H

#include "game/move.h"

// A player's payoff for a round, indexed [own move][other's move]: both cooperate 3, cooperate
// against defect 0, defect against cooperate 5, both defect 1.
constexpr int payoffTable[2][2] = {{3, 0}, {5, 1}};

constexpr int payoff(Move own, Move other) { return payoffTable[own][other]; }

// The table packed into one word, a byte per (own, other) entry, for the loops that play many
// rounds: a look-up is then a shift in a register rather than a load from memory on the chain
// from one round to the next.
constexpr unsigned packedPayoffs = static_cast<unsigned>(payoffTable[0][0]) | static_cast<unsigned>(payoffTable[0][1]) << 8 |
                                   static_cast<unsigned>(payoffTable[1][0]) << 16 |
                                   static_cast<unsigned>(payoffTable[1][1]) << 24;
inline int packedPayoff(Move own, Move other)
{
    return static_cast<int>((packedPayoffs >> (16 * own + 8 * other)) & 0xffu);
}

// After each round a player is told its own reward, and it reads both moves from it: 3 both
// cooperated, 0 it cooperated and the other defected, 5 the reverse, 1 both defected.
constexpr int rewardOf(Move own, Move other) { return payoffTable[own][other]; }

// The moves that a reward tells; false for a value that no round gives.
constexpr bool movesOfReward(int reward, Move& own, Move& other)
{
    for (Move o : {cooperate, defect})
        for (Move x : {cooperate, defect})
            if (rewardOf(o, x) == reward) {
                own = o;
                other = x;
                return true;
            }
    return false;
}

#endif
