#include "game/opponent_machine.h"

#include <map>
#include <tuple>


OpponentMachine smallestMachine(const StateMachine& table)
{
    // The player's own move is its state's: its next state depends on the other's move alone.
    const std::vector<Move>& moves = table.moves;
    std::vector<int> after;
    for (int state = 0; state < static_cast<int>(moves.size()); ++state)
        for (Move other : {cooperate, defect})
            after.push_back(table.after(state, table.moveIn(state), other));
    const int start = table.start;

    // The reached states, in the order first reached.
    std::vector<int> reached{start};
    std::vector<bool> seen(moves.size(), false);
    seen[start] = true;
    for (std::size_t i = 0; i < reached.size(); ++i)
        for (Move other : {cooperate, defect}) {
            const int next = after[2 * reached[i] + other];
            if (!seen[next]) {
                seen[next] = true;
                reached.push_back(next);
            }
        }

    // Moore's refinement: states told apart by their move, then by the classes of the states
    // they go to, until no class splits.
    std::vector<int> cls(moves.size(), 0);
    for (int s : reached)
        cls[s] = moves[s];
    for (std::size_t classes = 0;;) {
        std::map<std::tuple<int, int, int>, int> numbers;
        std::vector<int> refined(moves.size(), 0);
        for (int s : reached) {
            const auto signature = std::make_tuple(cls[s], cls[after[2 * s]], cls[after[2 * s + 1]]);
            refined[s] = numbers.emplace(signature, static_cast<int>(numbers.size())).first->second;
        }
        cls = refined;
        if (numbers.size() == classes)
            break;
        classes = numbers.size();
    }

    // The classes numbered in the order their first state was reached: the start's is 0.
    OpponentMachine machine;
    std::map<int, int> number;
    for (int s : reached)
        if (number.emplace(cls[s], static_cast<int>(number.size())).second)
            machine.moves.push_back(moves[s]);
    machine.after.resize(2 * machine.moves.size());
    for (int s : reached)
        for (Move other : {cooperate, defect})
            machine.after[2 * number[cls[s]] + other] = number[cls[after[2 * s + other]]];
    return machine;
}

OpponentMachine genomeMachine(const eoBit<double>& genome)
{
    return smallestMachine(StateMachine::ofGenome(genome));
}
