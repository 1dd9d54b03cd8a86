#include "game/likeness_under_game.h"

#include <algorithm>
#include <cmath>

#include "game/chance_chain.h"
#include "game/kinds.h"

namespace {

// The expected rounds of GENOME's match against OPPONENT in which KIND, driven by the played
// rounds, means GENOME's move, and the expected rounds of the match.
void addAgreement(const StateMachine& genome, const ChainPlayer& opponent, const StateMachine& kind,
                  const GameRules& rules, double& agreed, double& rounds)
{
    double reached = 1.0;
    for (int round = 0; round < rules.rounds && reached > 0; ++round, reached *= rules.goesOn())
        rounds += reached;
    carryChain(
        genome, opponent, static_cast<int>(kind.moves.size()), kind.start, {rules.rounds, rules.goesOn(), rules.noise},
        [&](int, double weight, int g, int k) {
            if (kind.moveIn(k) == genome.moveIn(g))
                agreed += weight;
        },
        [&kind](int k, Move, Move own, Move other) { return kind.after(k, own, other); });
}

} // namespace

std::vector<double> likenessUnderGame(const eoBit<double>& genome, const PrisonerDilemaFitness& roster)
{
    const StateMachine player = StateMachine::ofGenome(genome);
    const std::vector<ChainPlayer> opponents = chainOpponents(roster);
    const GameRules& rules = roster.scoring().rules;
    std::vector<double> shares;
    for (const NamedKind& kind : namedKinds()) {
        double agreed = 0, rounds = 0;
        for (const ChainPlayer& opponent : opponents)
            addAgreement(player, opponent, kind.machine, rules, agreed, rounds);
        shares.push_back(rounds > 0 ? agreed / rounds : 0.0);
    }
    return shares;
}

int ExpectedLikeness::percent() const
{
    // A share that is whole up to the sums' rounding is 100%.
    return static_cast<int>(std::floor(share * 100 + 1e-9));
}

std::vector<ExpectedLikeness> nearestUnderGame(const eoBit<double>& genome, const PrisonerDilemaFitness& roster)
{
    std::vector<ExpectedLikeness> all;
    const std::vector<double> shares = likenessUnderGame(genome, roster);
    for (std::size_t i = 0; i < shares.size(); ++i)
        all.push_back({namedKinds()[i].name, shares[i]});
    // Sorted through an index, as the noise-free likeness is (analysis.cpp).
    std::vector<std::size_t> order(all.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&all](std::size_t a, std::size_t b) {
        return all[a].percent() != all[b].percent() ? all[a].percent() > all[b].percent() : a < b;
    });
    std::vector<ExpectedLikeness> nearest;
    for (std::size_t i : order)
        nearest.push_back(all[i]);
    return nearest;
}
