/*
 * Turns each roster entry, enabled or not, in roster order, into what the chain plays: a genome's
 * or fixed strategy's machine, otherwise the random coin.
 */
#include "game/chance_chain.h"

std::vector<ChainPlayer> chainOpponents(const PrisonerDilemaFitness& roster)
{
    std::vector<ChainPlayer> opponents;
    for (const RosterEntry& entry : roster.entries()) {
        if (entry.genome)
            opponents.push_back({StateMachine::ofGenome(*entry.genome)});
        else if (entry.fixed->machine)
            opponents.push_back({entry.fixed->machine()});
        else
            opponents.push_back({{}, true});
    }
    return opponents;
}
