// A deterministic player as a table of states, as the search for the best genome reads it
// (optimum.h): its move in each state and its state after each move of the other player.
#ifndef PRISONER_OPPONENT_MACHINE_H
#define PRISONER_OPPONENT_MACHINE_H

#include <vector>

#include <ga.h>

#include "game/move.h"
#include "game/state_machine.h"

// Only the states that the player reaches from its start are kept, whatever the other plays,
// and states from which it plays alike whatever the other plays are one state.
struct OpponentMachine
{
    std::vector<Move> moves; // moves[s]: its move in state s
    std::vector<int> after;  // after[2 s + m]: its state after a round in state s in which the other played m
    int start = 0;

    int states() const { return static_cast<int>(moves.size()); }
    int next(int state, Move other) const { return after[static_cast<std::size_t>(2 * state + other)]; }
};

// The machine of a player's table of states, reduced: its unreached states left out and its
// equivalent states merged.
OpponentMachine smallestMachine(const StateMachine& table);

// The machine of a genome's player, whose states are its history register (history.h).
OpponentMachine genomeMachine(const eoBit<double>& genome);

#endif
