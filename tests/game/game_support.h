// Helpers shared by the tests of the game units.
#ifndef GAME_SUPPORT_H
#define GAME_SUPPORT_H

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <ga.h>

#include "game/compete.h"
#include "game/fitness.h"
#include "game/game_random.h"
#include "game/genome_player.h"
#include "game/history.h"
#include "game/payoffs.h"
#include "game/rules.h"
#include "game/strategies.h"

namespace game {

// Tit for tat's rule as a state function, and the history of six cooperating rounds.
inline int copyOther(unsigned h) { return history::otherMove(h, 1); }
const unsigned allCooperated = 0;

// The reward a player is told after a round in which it played OWN and the other OTHER.
inline int rewardFor(int own, int other)
{
    static const int table[2][2] = {{3, 0}, {5, 1}};
    return table[own][other];
}

// The move of the generator's next draw r: cooperate when r / 2^31 > 0.5, that is when r > 2^30,
// so that a quotient of one half defects.
inline int predictedDraw(GameRandom& random)
{
    return random.next() > 1073741824 ? 0 : 1;
}

// A new player of the fixed strategy of that roster name.
inline std::unique_ptr<Strategy> fixedPlayer(const std::string& name)
{
    return PrisonerDilemaFitness::createStrategy(name);
}

// A genome of SHAPE's memory drawn from GEN.
inline Indi randomGenome(std::mt19937& gen, GenomeShape shape = GenomeShape{})
{
    Indi genome(shape.bits());
    for (std::size_t i = 0; i < genome.size(); ++i)
        genome[i] = (gen() & 1u) != 0;
    return genome;
}

// The standard game's rules but for these.
inline GameRules rulesWith(int rounds, double continuation, double noise, Payoffs payoffs = Payoffs{})
{
    GameRules rules;
    rules.rounds = rounds;
    rules.continuation = continuation;
    rules.noise = noise;
    rules.payoffs = payoffs;
    return rules;
}

// Enables exactly the entries of these names.
inline void enableOnly(PrisonerDilemaFitness& roster, const std::vector<std::string>& names)
{
    std::vector<bool> enabled;
    for (const RosterEntry& entry : roster.entries())
        enabled.push_back(std::find(names.begin(), names.end(), entry.name) != names.end());
    roster.setEnabled(enabled);
}

// The reference score of the roster's scoring: the match engine plays the genome's player against
// each enabled entry's own player, in roster order, under the roster's rules, drawing from the
// roster's generator.
inline double engineFitness(PrisonerDilemaFitness& roster, const Indi& genome)
{
    Compete compete(matchRounds, recordRounds);
    compete.setRules(roster.scoring().rules);
    compete.drawFrom(roster.gameRandom());
    IndiStrategy player(genome);
    double total = 0;
    int n = 0;
    for (const RosterEntry& entry : roster.entries())
        if (entry.enabled) {
            total += compete(player, *entry.player).first_player;
            ++n;
        }
    return n == 0 ? 0 : total / n;
}

} // namespace game

#endif
