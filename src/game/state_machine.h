// A deterministic player's play as tables: its move in each state and its state after each
// round. Many players can then be played side by side from the same rounds without objects,
// as the census classifies genomes (kinds.h).
#ifndef PRISONER_STATE_MACHINE_H
#define PRISONER_STATE_MACHINE_H

#include <array>
#include <vector>

#include <ga.h>

#include "game/move.h"

struct StateMachine
{
    int start = 0;
    std::vector<Move> moves;              // the move it plays in each state
    std::vector<std::array<int, 4>> next; // its state after a round, by 2 * its own move + the other's

    Move moveIn(int state) const { return moves[static_cast<std::size_t>(state)]; }
    int after(int state, Move own, Move other) const
    {
        return next[static_cast<std::size_t>(state)][static_cast<std::size_t>(2 * own + other)];
    }

    // The fixed strategy S from its state functions (strategy.h).
    template <class S>
    static StateMachine of()
    {
        StateMachine machine;
        machine.start = S::startState;
        for (int state = 0; state < S::stateCount; ++state) {
            machine.moves.push_back(S::moveIn(state));
            machine.next.push_back({S::stateAfter(state, cooperate, cooperate), S::stateAfter(state, cooperate, defect),
                                    S::stateAfter(state, defect, cooperate), S::stateAfter(state, defect, defect)});
        }
        return machine;
    }

    // A genome's player: its states are its history register (history.h).
    static StateMachine ofGenome(const eoBit<double>& genome);
};

#endif
