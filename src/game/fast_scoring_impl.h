// The templates of fast_scoring.h.
#ifndef PRISONER_FAST_SCORING_IMPL_H
#define PRISONER_FAST_SCORING_IMPL_H

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace fast_scoring_detail {

// Plays ROUNDS rounds from the joint state (H, STATE) with every move as meant, and leaves the
// joint state after them in H and STATE. Once a joint state comes back, the rounds from its
// first visit repeat for the rest of the stretch.
template <class Opponent>
PackedOutcomes stretch(const PackedGenome& genome, const Opponent& opponent, unsigned& h, int& state, int rounds)
{
    constexpr int jointStates = Opponent::stateCount * static_cast<int>(history::entries);
    // The round that began in each joint state entered so far, and, for each round, its joint
    // state and the outcomes before it.
    std::uint64_t visited[(jointStates + 63) / 64];
    std::memset(visited, 0, sizeof visited);
    std::uint16_t firstRound[jointStates];
    std::uint16_t states[jointStates + 1];
    PackedOutcomes before[jointStates + 1];

    PackedOutcomes outcomes = 0;
    for (int round = 0; round < rounds; ++round) {
        const int joint = state * static_cast<int>(history::entries) + static_cast<int>(h);
        if ((visited[joint / 64] >> (joint % 64)) & 1u) {
            // Rounds start to round - 1 come back for the rest of the stretch.
            const int start = firstRound[joint];
            const int length = round - start;
            const int left = rounds - round;
            const int end = start + left % length;
            h = states[end] % history::entries;
            state = states[end] / static_cast<int>(history::entries);
            return outcomes + static_cast<PackedOutcomes>(left / length) * (outcomes - before[start]) + before[end] -
                   before[start];
        }
        visited[joint / 64] |= std::uint64_t{1} << (joint % 64);
        firstRound[joint] = static_cast<std::uint16_t>(round);
        states[round] = static_cast<std::uint16_t>(joint);
        before[round] = outcomes;
        const Move own = genome.moveAfter(h);
        const Move other = opponent.moveIn(state);
        outcomes += outcomeUnit(own, other);
        h = history::next(h, own, other);
        state = opponent.stateAfter(state, other, own);
    }
    return outcomes;
}

} // namespace fast_scoring_detail

template <class Opponent>
MatchOutcome fastMatch(const PackedGenome& genome, const Opponent& opponent, const GameRules& rules,
                       GameRandom& random)
{
    unsigned h = genome.opening;
    int state = opponent.start();
    const int length = drawMatchLength(rules, random);
    if (rules.noise <= 0)
        return {fast_scoring_detail::stretch(genome, opponent, h, state, length), length};

    // The rounds that each player plays as meant before its next move comes out wrong.
    int ownGap = drawFlipGap(rules.noise, random), otherGap = drawFlipGap(rules.noise, random);
    PackedOutcomes outcomes = 0;
    for (int round = 0; round < length;) {
        const int calm = std::min({ownGap, otherGap, length - round});
        outcomes += fast_scoring_detail::stretch(genome, opponent, h, state, calm);
        round += calm;
        ownGap -= calm;
        otherGap -= calm;
        if (round == length)
            break;
        // A round in which at least one move comes out wrong, its redraws in the engine's order.
        Move own = genome.moveAfter(h), other = opponent.moveIn(state);
        if (ownGap == 0) {
            own ^= 1;
            ownGap = drawFlipGap(rules.noise, random);
        } else
            --ownGap;
        if (otherGap == 0) {
            other ^= 1;
            otherGap = drawFlipGap(rules.noise, random);
        } else
            --otherGap;
        outcomes += outcomeUnit(own, other);
        h = history::next(h, own, other);
        state = opponent.stateAfter(state, other, own);
        ++round;
    }
    return {outcomes, length};
}

#endif
