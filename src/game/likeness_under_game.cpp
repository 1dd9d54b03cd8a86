#include "game/likeness_under_game.h"

#include <algorithm>
#include <cmath>

#include "game/expected_score.h"
#include "game/kinds.h"
#include "game/state_machine.h"

namespace {

// A roster opponent as the chain sees it: a deterministic one's tables, or the random one's coin.
struct ChainPlayer
{
    const StateMachine* machine; // null for the random opponent
    int states() const { return machine ? static_cast<int>(machine->moves.size()) : 1; }
    int start() const { return machine ? machine->start : 0; }
    double meansToCooperate(int state) const
    {
        return machine ? (machine->moveIn(state) == cooperate ? 1.0 : 0.0) : RandomOpponent::cooperation;
    }
    int after(int state, Move own, Move other) const { return machine ? machine->after(state, own, other) : 0; }
};

// The expected rounds of GENOME's match against OPPONENT in which KIND, driven by the played
// rounds, means GENOME's move, and the expected rounds of the match. The chain's state is the
// genome's, the opponent's and the kind's, the distribution over it carried from round to round.
void addAgreement(const StateMachine& genome, const ChainPlayer& opponent, const StateMachine& kind,
                  const GameRules& rules, double& agreed, double& rounds)
{
    const int others = opponent.states(), kinds = static_cast<int>(kind.moves.size());
    const std::size_t size = genome.moves.size() * static_cast<std::size_t>(others * kinds);
    const auto index = [others, kinds](int g, int o, int k) {
        return (static_cast<std::size_t>(g) * static_cast<std::size_t>(others) + static_cast<std::size_t>(o)) *
                   static_cast<std::size_t>(kinds) +
               static_cast<std::size_t>(k);
    };
    std::vector<double> now(size, 0.0), next(size, 0.0);
    std::vector<std::size_t> held{index(genome.start, opponent.start(), kind.start)}, nextHeld;
    now[held.front()] = 1.0;
    const double e = rules.noise;
    double reached = 1.0;
    for (int round = 0; round < rules.rounds && reached > 0; ++round) {
        rounds += reached;
        for (std::size_t at : held) {
            const double p = now[at];
            now[at] = 0.0;
            const int k = static_cast<int>(at % static_cast<std::size_t>(kinds));
            const int o = static_cast<int>(at / static_cast<std::size_t>(kinds) % static_cast<std::size_t>(others));
            const int g = static_cast<int>(at / static_cast<std::size_t>(kinds * others));
            const Move meant = genome.moveIn(g);
            if (kind.moveIn(k) == meant)
                agreed += reached * p;
            const double ownCooperates = meant == cooperate ? 1 - e : e;
            const double otherMeans = opponent.meansToCooperate(o);
            const double otherCooperates = otherMeans * (1 - e) + (1 - otherMeans) * e;
            for (Move own : {cooperate, defect})
                for (Move other : {cooperate, defect}) {
                    const double chance = p * (own == cooperate ? ownCooperates : 1 - ownCooperates) *
                                          (other == cooperate ? otherCooperates : 1 - otherCooperates);
                    if (chance <= 0)
                        continue;
                    const std::size_t to =
                        index(genome.after(g, own, other), opponent.after(o, other, own), kind.after(k, own, other));
                    if (next[to] == 0.0)
                        nextHeld.push_back(to);
                    next[to] += chance;
                }
        }
        std::swap(now, next);
        std::swap(held, nextHeld);
        nextHeld.clear();
        reached *= rules.goesOn();
    }
}

} // namespace

std::vector<double> likenessUnderGame(const eoBit<double>& genome, const PrisonerDilemaFitness& roster)
{
    const StateMachine player = StateMachine::ofGenome(genome);
    std::vector<StateMachine> machines;
    machines.reserve(roster.entries().size());
    std::vector<ChainPlayer> opponents;
    for (const RosterEntry& entry : roster.entries()) {
        if (entry.genome)
            machines.push_back(StateMachine::ofGenome(*entry.genome));
        else if (entry.fixed->machine)
            machines.push_back(entry.fixed->machine());
        else {
            opponents.push_back({nullptr});
            continue;
        }
        opponents.push_back({&machines.back()});
    }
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
