// A genome's exact expected total over a match, over everything that chance decides in it:
// the noise, the length of a match with a continuation, and the random opponent's coin.
//
// The match is a Markov chain on its joint state: the genome's history register and the
// opponent's state. The distribution over the joint states is carried from round to round,
// and each round adds its expected payoff, weighed by the chance that the match lasts that long.
#ifndef PRISONER_EXPECTED_SCORE_H
#define PRISONER_EXPECTED_SCORE_H

#include <array>
#include <cstring>

#include "game/fast_scoring.h"
#include "game/rules.h"

// The random opponent as the chain sees it: one state, cooperating with the chance that a
// draw r from 0 to 2^31 - 1 gives r / 2^31 > 0.5: (2^30 - 1) / 2^31.
struct RandomOpponent
{
    static constexpr int stateCount = 1;
    static constexpr double cooperation = (1073741824.0 - 1.0) / 2147483648.0;
    int start() const { return 0; }
    double cooperateChance(int) const { return cooperation; }
    int stateAfter(int, Move, Move) const { return 0; }
};

// A deterministic opponent (fast_scoring.h) as the chain sees it.
template <class Opponent>
struct ChainOpponent
{
    static constexpr int stateCount = Opponent::stateCount;
    Opponent opponent;
    int start() const { return opponent.start(); }
    double cooperateChance(int state) const { return opponent.moveIn(state) == cooperate ? 1.0 : 0.0; }
    int stateAfter(int state, Move own, Move other) const { return opponent.stateAfter(state, own, other); }
};

// The expected totals of both players: the genome's first.
struct ExpectedTotals
{
    double own, other;
};

template <class Opponent>
ExpectedTotals expectedTotals(const PackedGenome& genome, const Opponent& opponent, const GameRules& rules)
{
    constexpr int states = Opponent::stateCount * static_cast<int>(history::entries);
    std::array<double, states> now, next;
    now.fill(0.0);
    now[opponent.start() * history::entries + genome.opening] = 1.0;
    const double e = rules.noise;
    ExpectedTotals totals{0.0, 0.0};
    double reached = 1.0; // the chance that the match lasts to this round
    for (int round = 0; round < rules.rounds && reached > 0; ++round) {
        next.fill(0.0);
        double own = 0.0, theirs = 0.0;
        for (int joint = 0; joint < states; ++joint) {
            const double p = now[joint];
            if (p == 0.0)
                continue;
            const int state = joint / static_cast<int>(history::entries);
            const unsigned h = static_cast<unsigned>(joint) % history::entries;
            const Move meant = genome.moveAfter(h);
            const double otherMeansToCooperate = opponent.cooperateChance(state);
            const double otherCooperates = otherMeansToCooperate * (1 - e) + (1 - otherMeansToCooperate) * e;
            for (Move meantOrNot : {cooperate, defect}) {
                const double pOwn = meantOrNot == meant ? 1 - e : e;
                for (Move other : {cooperate, defect}) {
                    const double q = p * pOwn * (other == cooperate ? otherCooperates : 1 - otherCooperates);
                    if (q == 0.0)
                        continue;
                    own += q * rules.payoffs(meantOrNot, other);
                    theirs += q * rules.payoffs(other, meantOrNot);
                    next[opponent.stateAfter(state, other, meantOrNot) * history::entries +
                         history::next(h, meantOrNot, other)] += q;
                }
            }
        }
        totals.own += reached * own;
        totals.other += reached * theirs;
        reached *= rules.continuation > 0 ? rules.continuation : 1.0;
        now.swap(next);
    }
    return totals;
}

// Against a deterministic player without noise only the length of the match is left to chance:
// the match's one path, each round weighed by the chance that the match lasts that long.
template <class Opponent>
ExpectedTotals expectedTotalsWithoutNoise(const PackedGenome& genome, const Opponent& opponent, const GameRules& rules)
{
    unsigned h = genome.opening;
    int state = opponent.start();
    ExpectedTotals totals{0.0, 0.0};
    double reached = 1.0;
    for (int round = 0; round < rules.rounds && reached > 0; ++round) {
        const Move own = genome.moveAfter(h), other = opponent.moveIn(state);
        totals.own += reached * rules.payoffs(own, other);
        totals.other += reached * rules.payoffs(other, own);
        h = history::next(h, own, other);
        state = opponent.stateAfter(state, other, own);
        reached *= rules.continuation > 0 ? rules.continuation : 1.0;
    }
    return totals;
}

// The expected totals against a deterministic opponent, by the shorter way when there is no noise.
template <class Opponent>
ExpectedTotals expectedAgainst(const PackedGenome& genome, const Opponent& opponent, const GameRules& rules)
{
    if (rules.noise <= 0)
        return expectedTotalsWithoutNoise(genome, opponent, rules);
    return expectedTotals(genome, ChainOpponent<Opponent>{opponent}, rules);
}

#endif
