// The templates of fast_scoring.h.
#ifndef PRISONER_FAST_SCORING_IMPL_H
#define PRISONER_FAST_SCORING_IMPL_H

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace fast_scoring_detail {

// The rounds that a stretch tracks to find its cycle: with more joint states than these, a
// stretch that has not come back to one by then (rare) plays its other rounds one by one.
constexpr int mostTrackedRounds = 4096;

// Plays ROUNDS rounds of a genome of memory MEMORY from the joint state (H, STATE) with every
// move as meant, and, when KEEP_END, leaves the joint state after them in H and STATE. Once a
// joint state comes back, the rounds from its first visit repeat for the rest of the stretch.
template <int memory, class Opponent, bool keepEnd>
[[gnu::always_inline]] inline PackedOutcomes stretch(const PackedGenome& genome, const Opponent& opponent, unsigned& h,
                                                     int& state, int rounds)
{
    constexpr GenomeShape shape{memory};
    constexpr int entries = static_cast<int>(shape.entries());
    constexpr int jointStates = Opponent::stateCount * entries;
    constexpr int tracked = std::min(jointStates, mostTrackedRounds);
    static_assert(jointStates <= 65536, "a joint state fits 16 bits");
    // Few joint states have a table of the round that began in each; with many, the round is
    // looked up among the rounds' joint states.
    constexpr bool indexed = jointStates <= 8192;
    // The joint states entered so far (state * entries + h), and for each round the outcomes
    // before it and (when needed) its joint state.
    std::uint64_t visited[(jointStates + 63) / 64];
    std::memset(visited, 0, sizeof visited);
    std::uint16_t firstRound[indexed ? jointStates : 1];
    std::uint16_t states[keepEnd || !indexed ? tracked : 1];
    PackedOutcomes before[tracked];

    PackedOutcomes outcomes = 0;
    auto play = [&] {
        const Move own = responseOf<memory>(genome, h);
        const Move other = opponent.moveIn(state);
        outcomes += outcomeUnit(own, other);
        h = shape.next(h, own, other);
        state = opponent.stateAfter(state, other, own);
    };
    int round = 0;
    for (; round < rounds; ++round) {
        const unsigned joint = static_cast<unsigned>(state * entries) + h;
        const std::uint64_t bit = std::uint64_t{1} << (joint % 64);
        if (visited[joint / 64] & bit) {
            // Rounds start to round - 1 come back for the rest of the stretch.
            int start;
            if constexpr (indexed)
                start = firstRound[joint];
            else
                start = static_cast<int>(std::find(states, states + round, joint) - states);
            const int length = round - start;
            const int left = rounds - round;
            const int end = start + left % length;
            if constexpr (keepEnd) {
                h = states[end] % static_cast<unsigned>(entries);
                state = states[end] / entries;
            }
            return outcomes + static_cast<PackedOutcomes>(left / length) * (outcomes - before[start]) + before[end] -
                   before[start];
        }
        // Every joint state fits when there are few: one has come back by round jointStates.
        if constexpr (tracked < jointStates)
            if (round == tracked)
                break;
        visited[joint / 64] |= bit;
        if constexpr (indexed)
            firstRound[joint] = static_cast<std::uint16_t>(round);
        if constexpr (keepEnd || !indexed)
            states[round] = static_cast<std::uint16_t>(joint);
        before[round] = outcomes;
        play();
    }
    for (; round < rounds; ++round)
        play();
    return outcomes;
}

template <int memory, class Opponent>
MatchOutcome fastMatch(const PackedGenome& genome, const Opponent& opponent, const MatchChance& chance,
                       GameRandom& random)
{
    constexpr GenomeShape shape{memory};
    unsigned h = genome.opening;
    int state = opponent.start();
    const int length = chance.length(random);
    if (!chance.noisy())
        return {stretch<memory, Opponent, false>(genome, opponent, h, state, length), length};

    // The rounds that each player plays as meant before its next move comes out wrong.
    int ownGap = chance.flipGap(random), otherGap = chance.flipGap(random);
    PackedOutcomes outcomes = 0;
    for (int round = 0; round < length;) {
        const int calm = std::min({ownGap, otherGap, length - round});
        outcomes += stretch<memory, Opponent, true>(genome, opponent, h, state, calm);
        round += calm;
        ownGap -= calm;
        otherGap -= calm;
        if (round == length)
            break;
        // A round in which at least one move comes out wrong, its redraws in the engine's order.
        const Move own = chance.asPlayed(responseOf<memory>(genome, h), ownGap, random);
        const Move other = chance.asPlayed(opponent.moveIn(state), otherGap, random);
        outcomes += outcomeUnit(own, other);
        h = shape.next(h, own, other);
        state = opponent.stateAfter(state, other, own);
        ++round;
    }
    return {outcomes, length};
}

} // namespace fast_scoring_detail

template <class Opponent>
MatchOutcome fastMatch(const PackedGenome& genome, const Opponent& opponent, const MatchChance& chance,
                       GameRandom& random)
{
    return withMemory(genome.shape.memory, [&](auto memory) {
        return fast_scoring_detail::fastMatch<decltype(memory)::value>(genome, opponent, chance, random);
    });
}

#endif
