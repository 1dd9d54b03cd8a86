// A genome's match against a roster opponent under a game with chance, worked out exactly: a
// distribution over the joint state of the genome, the opponent and a watcher (a small machine
// that the measure in hand drives with the rounds) carried from round to round under the
// game's noise, instead of matches sampled. The analysis under the game measures with it
// (likeness_under_game.h, behaviour_under_game.h).
#ifndef PRISONER_CHANCE_CHAIN_H
#define PRISONER_CHANCE_CHAIN_H

#include <cstddef>
#include <utility>
#include <vector>

#include "game/expected_score.h"
#include "game/fitness.h"
#include "game/state_machine.h"

// A roster opponent as the chain sees it: a deterministic one's tables, or the random one's coin.
struct ChainPlayer
{
    StateMachine machine;
    bool random = false;

    int states() const { return random ? 1 : static_cast<int>(machine.moves.size()); }
    int start() const { return random ? 0 : machine.start; }
    double meansToCooperate(int state) const
    {
        return random ? RandomOpponent::cooperation : (machine.moveIn(state) == cooperate ? 1.0 : 0.0);
    }
    int after(int state, Move own, Move other) const { return random ? 0 : machine.after(state, own, other); }
};

// Every entry of ROSTER, enabled or not, in roster order.
std::vector<ChainPlayer> chainOpponents(const PrisonerDilemaFitness& roster);

// How long the chain runs and how it moves: ROUNDS rounds, each after the first reached with
// chance GOESON times the one before it, each player's move turned with chance NOISE.
struct ChainGame
{
    int rounds;
    double goesOn;
    double noise;
};

// The match of PLAYER against OPPONENT under GAME, with a watcher of WATCHERS states that starts
// in WATCHSTART. Before each round, VISIT(round, weight, player's state, watcher's state) sees
// every joint state held, WEIGHT its chance times the chance that the match lasts to that round
// (rounds counted from 0). After it the watcher moves to STEP(watcher's state, the player's meant
// move, its played move, the other's played move); a negative state lets that chance go, for a
// measure that has seen all it needs of those matches. The players are told the moves as played.
template <class Visit, class Step>
void carryChain(const StateMachine& player, const ChainPlayer& opponent, int watchers, int watchStart,
                const ChainGame& game, Visit&& visit, Step&& step)
{
    const std::size_t others = static_cast<std::size_t>(opponent.states()), kinds = static_cast<std::size_t>(watchers);
    const auto index = [others, kinds](int g, int o, int w) {
        return (static_cast<std::size_t>(g) * others + static_cast<std::size_t>(o)) * kinds + static_cast<std::size_t>(w);
    };
    std::vector<double> now(player.moves.size() * others * kinds, 0.0), next(now.size(), 0.0);
    std::vector<std::size_t> held{index(player.start, opponent.start(), watchStart)}, nextHeld;
    now[held.front()] = 1.0;
    const double e = game.noise;
    double reached = 1.0;
    for (int round = 0; round < game.rounds && reached > 0 && !held.empty(); ++round) {
        for (std::size_t at : held) {
            const double p = now[at];
            now[at] = 0.0;
            const int w = static_cast<int>(at % kinds);
            const int o = static_cast<int>(at / kinds % others);
            const int g = static_cast<int>(at / (kinds * others));
            visit(round, reached * p, g, w);
            const Move meant = player.moveIn(g);
            const double ownCooperates = meant == cooperate ? 1 - e : e;
            const double otherMeans = opponent.meansToCooperate(o);
            const double otherCooperates = otherMeans * (1 - e) + (1 - otherMeans) * e;
            for (Move own : {cooperate, defect})
                for (Move other : {cooperate, defect}) {
                    const double chance = p * (own == cooperate ? ownCooperates : 1 - ownCooperates) *
                                          (other == cooperate ? otherCooperates : 1 - otherCooperates);
                    const int watched = chance > 0 ? step(w, meant, own, other) : -1;
                    if (watched < 0)
                        continue;
                    const std::size_t to = index(player.after(g, own, other), opponent.after(o, other, own), watched);
                    if (next[to] == 0.0)
                        nextHeld.push_back(to);
                    next[to] += chance;
                }
        }
        std::swap(now, next);
        std::swap(held, nextHeld);
        nextHeld.clear();
        reached *= game.goesOn;
    }
}

#endif
