/*
 * Builds a genome's state machine with one state per history entry. The state's move is the
 * genome's bit there (1 means defect), and its four successors come from GenomeShape::next,
 * indexed by 2 * own + other.
 */
#include "game/state_machine.h"

#include "game/history.h"

StateMachine StateMachine::ofGenome(const eoBit<double>& genome)
{
    const GenomeShape shape = GenomeShape::of(genome);
    StateMachine machine;
    machine.start = static_cast<int>(shape.openingOf(genome));
    for (unsigned h = 0; h < shape.entries(); ++h) {
        machine.moves.push_back(genome[h] ? defect : cooperate);
        std::array<int, 4> after{};
        for (Move own : {cooperate, defect})
            for (Move other : {cooperate, defect})
                after[static_cast<std::size_t>(2 * own + other)] = static_cast<int>(shape.next(h, own, other));
        machine.next.push_back(after);
    }
    return machine;
}
