// The templates of fast_scoring.h.
#ifndef PRISONER_FAST_SCORING_IMPL_H
#define PRISONER_FAST_SCORING_IMPL_H

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace fast_scoring_detail {

// Plays ROUNDS rounds from the joint state (H, STATE) with every move as meant, and, when
// KEEP_END, leaves the joint state after them in H and STATE. Once a joint state comes back,
// the rounds from its first visit repeat for the rest of the stretch.
template <class Opponent, bool keepEnd>
[[gnu::always_inline]] inline PackedOutcomes stretch(const PackedGenome& genome, const Opponent& opponent, unsigned& h, int& state,
                                                     int rounds)
{
    constexpr int jointStates = Opponent::stateCount * static_cast<int>(history::entries);
    // The joint states entered so far (bit h of visited[state]) and the round that began in
    // each, and, for each round, the outcomes before it and (when the end is kept) its joint state.
    std::uint64_t visited[Opponent::stateCount];
    std::memset(visited, 0, sizeof visited);
    std::uint16_t firstRound[Opponent::stateCount][history::entries];
    std::uint16_t states[keepEnd ? jointStates + 1 : 1];
    PackedOutcomes before[jointStates + 1];

    PackedOutcomes outcomes = 0;
    for (int round = 0; round < rounds; ++round) {
        const std::uint64_t bit = std::uint64_t{1} << h;
        if (visited[state] & bit) {
            // Rounds start to round - 1 come back for the rest of the stretch.
            const int start = firstRound[state][h];
            const int length = round - start;
            const int left = rounds - round;
            const int end = start + left % length;
            if constexpr (keepEnd) {
                h = states[end] % history::entries;
                state = states[end] / static_cast<int>(history::entries);
            }
            return outcomes + static_cast<PackedOutcomes>(left / length) * (outcomes - before[start]) + before[end] -
                   before[start];
        }
        visited[state] |= bit;
        firstRound[state][h] = static_cast<std::uint16_t>(round);
        if constexpr (keepEnd)
            states[round] = static_cast<std::uint16_t>(state * static_cast<int>(history::entries) + static_cast<int>(h));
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
MatchOutcome fastMatch(const PackedGenome& genome, const Opponent& opponent, const MatchChance& chance,
                       GameRandom& random)
{
    unsigned h = genome.opening;
    int state = opponent.start();
    const int length = chance.length(random);
    if (!chance.noisy())
        return {fast_scoring_detail::stretch<Opponent, false>(genome, opponent, h, state, length), length};

    // The rounds that each player plays as meant before its next move comes out wrong.
    int ownGap = chance.flipGap(random), otherGap = chance.flipGap(random);
    PackedOutcomes outcomes = 0;
    for (int round = 0; round < length;) {
        const int calm = std::min({ownGap, otherGap, length - round});
        outcomes += fast_scoring_detail::stretch<Opponent, true>(genome, opponent, h, state, calm);
        round += calm;
        ownGap -= calm;
        otherGap -= calm;
        if (round == length)
            break;
        // A round in which at least one move comes out wrong, its redraws in the engine's order.
        const Move own = chance.asPlayed(genome.moveAfter(h), ownGap, random);
        const Move other = chance.asPlayed(opponent.moveIn(state), otherGap, random);
        outcomes += outcomeUnit(own, other);
        h = history::next(h, own, other);
        state = opponent.stateAfter(state, other, own);
        ++round;
    }
    return {outcomes, length};
}

#endif
