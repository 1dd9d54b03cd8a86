// A genome's exact expected total over a match, over everything that chance decides in it:
// the noise, the length of a match with a continuation, and the random opponent's coin.
//
// The match is a Markov chain on its joint state: the genome's history register and the
// opponent's state. The distribution over the joint states is carried from round to round,
// and each round adds its expected payoff, weighed by the chance that the match lasts that long.
#ifndef PRISONER_EXPECTED_SCORE_H
#define PRISONER_EXPECTED_SCORE_H

#include <bitset>
#include <vector>

#include "game/fast_scoring.h"
#include "game/move_counts.h"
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


namespace expected_detail {

// The sum of the COUNT values as a tree of halves (value k with value k + COUNT / 2, and so on),
// whose additions the processor makes side by side.
template <int count>
double treeSum(const double* values)
{
    if constexpr (count == 1)
        return values[0];
    else {
        double halves[count / 2];
        for (int k = 0; k < count / 2; ++k)
            halves[k] = values[k] + values[k + count / 2];
        return treeSum<count / 2>(halves);
    }
}

template <int memory, class Opponent>
ExpectedTotals expectedTotals(const PackedGenome& genome, const Opponent& opponent, const GameRules& rules)
{
    constexpr GenomeShape shape{memory};
    constexpr int n = static_cast<int>(shape.entries());
    // Histories k, k + n / 4, k + 2n / 4 and k + 3n / 4 differ only in the round that the next
    // history forgets: they are folded into one.
    constexpr int folded = n / 4;
    constexpr int states = Opponent::stateCount;
    const double e = rules.noise;
    // Whether the genome means to cooperate after history h: it then cooperates with chance
    // 1 - e, else with chance e.
    double meansToCooperate[n];
    for (int h = 0; h < n; ++h)
        meansToCooperate[h] = responseOf<memory>(genome, static_cast<unsigned>(h)) == cooperate ? 1.0 : 0.0;
    // For each opponent state: the chance that it plays each move, where each outcome leads
    // it, and what each outcome pays both players.
    double otherChance[states][2];
    int stateAfter[states][4];
    for (int state = 0; state < states; ++state) {
        const double otherMeansToCooperate = opponent.cooperateChance(state);
        otherChance[state][cooperate] = otherMeansToCooperate * (1 - e) + (1 - otherMeansToCooperate) * e;
        otherChance[state][defect] = 1 - otherChance[state][cooperate];
        for (Move own : {cooperate, defect})
            for (Move other : {cooperate, defect})
                stateAfter[state][2 * own + other] = opponent.stateAfter(state, other, own);
    }

    // The distributions over the joint states, [opponent state * n + history], of this round and
    // of the next (one after the other), and the opponent states that each holds at all (an opponent that does not look at
    // the genome's moves is in one state a round).
    std::vector<double> distributions(2 * states * n, 0.0);
    int current = 0;
    distributions[opponent.start() * n + static_cast<int>(genome.opening)] = 1.0;
    std::bitset<states> held, nextHeld;
    held.set(opponent.start());
    ExpectedTotals totals;
    double reached = 1.0; // the chance that the match lasts to this round
    for (int round = 0; round < rules.rounds && reached > 0; ++round) {
        const double* now = distributions.data() + current * states * n;
        double* next = distributions.data() + (1 - current) * states * n;
        for (int state = 0; state < states; ++state)
            if (nextHeld.test(state))
                std::fill(next + state * n, next + (state + 1) * n, 0.0);
        nextHeld.reset();
        double own = 0.0, theirs = 0.0, ownCooperates = 0.0, otherCooperates = 0.0, both = 0.0;
        for (int state = 0; state < states; ++state) {
            if (!held.test(state))
                continue;
            // The chance of each history, and of each history in which the genome means to
            // cooperate, folded by the history that it leads to.
            const double* p = now + state * n;
            double all[folded], meant[folded];
            for (int k = 0; k < folded; ++k) {
                all[k] = p[k];
                meant[k] = p[k] * meansToCooperate[k];
                for (int j = 1; j < 4; ++j) {
                    all[k] += p[k + j * folded];
                    meant[k] += p[k + j * folded] * meansToCooperate[k + j * folded];
                }
            }
            // The chance of each outcome (2 mine + other) of a round from each folded history:
            // the genome plays MINE with chance e, and 1 - 2e more when it means to.
            double toOutcome[4][folded];
            for (int k = 0; k < folded; ++k) {
                const double cooperates = e * all[k] + (1 - 2 * e) * meant[k];
                const double defects = all[k] - cooperates;
                toOutcome[0][k] = cooperates * otherChance[state][cooperate];
                toOutcome[1][k] = cooperates * otherChance[state][defect];
                toOutcome[2][k] = defects * otherChance[state][cooperate];
                toOutcome[3][k] = defects * otherChance[state][defect];
            }
            for (Move mine : {cooperate, defect})
                for (Move other : {cooperate, defect}) {
                    const double sum = treeSum<folded>(toOutcome[2 * mine + other]);
                    own += sum * rules.payoffs(mine, other);
                    theirs += sum * rules.payoffs(other, mine);
                    ownCooperates += mine == cooperate ? sum : 0.0;
                    otherCooperates += other == cooperate ? sum : 0.0;
                    both += mine == cooperate && other == cooperate ? sum : 0.0;
                }
            // History 4k + outcome follows folded history k, in the opponent state that the
            // outcome leads to: one state for every outcome when the opponent does not look at
            // the moves, and the four outcomes of a k are then neighbours.
            const int* after = stateAfter[state];
            for (int outcome = 0; outcome < 4; ++outcome)
                nextHeld.set(after[outcome]);
            if (after[0] == after[1] && after[0] == after[2] && after[0] == after[3]) {
                double* to = next + after[0] * n;
                for (int k = 0; k < folded; ++k)
                    for (int outcome = 0; outcome < 4; ++outcome)
                        to[4 * k + outcome] += toOutcome[outcome][k];
            } else
                for (int outcome = 0; outcome < 4; ++outcome) {
                    double* to = next + after[outcome] * n;
                    for (int k = 0; k < folded; ++k)
                        to[4 * k + outcome] += toOutcome[outcome][k];
                }
        }
        totals.own += reached * own;
        totals.other += reached * theirs;
        totals.moves += {reached, reached * ownCooperates, reached * both};
        totals.otherCooperated += reached * otherCooperates;
        reached *= rules.goesOn();
        current = 1 - current;
        std::swap(held, nextHeld);
    }
    return totals;
}

// Against a deterministic player without noise only the length of the match is left to chance:
// the match's one path, each round weighed by the chance that the match lasts that long.
template <int memory, class Opponent>
ExpectedTotals expectedTotalsWithoutNoise(const PackedGenome& genome, const Opponent& opponent, const GameRules& rules)
{
    constexpr GenomeShape shape{memory};
    unsigned h = genome.opening;
    int state = opponent.start();
    ExpectedTotals totals;
    double reached = 1.0;
    for (int round = 0; round < rules.rounds && reached > 0; ++round) {
        const Move own = responseOf<memory>(genome, h), other = opponent.moveIn(state);
        totals.own += reached * rules.payoffs(own, other);
        totals.other += reached * rules.payoffs(other, own);
        totals.moves += {reached, own == cooperate ? reached : 0.0, own == cooperate && other == cooperate ? reached : 0.0};
        totals.otherCooperated += other == cooperate ? reached : 0.0;
        h = shape.next(h, own, other);
        state = opponent.stateAfter(state, other, own);
        reached *= rules.goesOn();
    }
    return totals;
}

} // namespace expected_detail

// The expected totals against a deterministic opponent (fast_scoring.h), by the shorter way
// when there is no noise.
template <class Opponent>
ExpectedTotals expectedAgainst(const PackedGenome& genome, const Opponent& opponent, const GameRules& rules)
{
    return withMemory(genome.shape.memory, [&](auto memory) {
        constexpr int m = decltype(memory)::value;
        if (rules.noise <= 0)
            return expected_detail::expectedTotalsWithoutNoise<m>(genome, opponent, rules);
        return expected_detail::expectedTotals<m>(genome, ChainOpponent<Opponent>{opponent}, rules);
    });
}

// The expected totals against the random opponent.
ExpectedTotals expectedAgainstRandom(const PackedGenome& genome, const GameRules& rules);

// The expected totals against the genome OTHER, of any memory.
ExpectedTotals expectedAgainstGenome(const PackedGenome& genome, const PackedGenome& other, const GameRules& rules);

#endif
