#include "game/fast_scoring.h"

#include "game/history.h"
#include "game/my_strategy.h"
#include "game/payoffs.h"
#include "game/strategy.h"

namespace {

inline int responseTo(const PackedGenome& genome, unsigned record)
{
    return static_cast<int>((genome.responses >> record) & 1u);
}

} // namespace

PackedGenome packGenome(const eoBit<double>& genome)
{
    PackedGenome packed{0, 0};
    // Unrolled, the loop over a vector<bool>'s first word folds into one load of the word.
#pragma GCC unroll 64
    for (unsigned i = 0; i < 64; ++i)
        packed.responses |= static_cast<std::uint64_t>(genome[i] ? 1 : 0) << i;
    packed.opening = history::openingOf(genome);
    return packed;
}

template <class S>
int deterministicMatchTotal(const PackedGenome& genome)
{
    // The joint states entered so far: bit h of visited[s] for history h and state s.
    std::uint64_t visited[S::stateCount] = {};
    // The round that began in each joint state entered so far.
    std::uint8_t firstRound[S::stateCount][64];
    // totals[r]: the player's total over the rounds before round r.
    int totals[matchRounds];
    unsigned record = genome.opening;
    int state = S::startState;
    int total = 0;
    for (int round = 0; round < matchRounds; ++round) {
        const std::uint64_t bit = std::uint64_t(1) << record;
        if (visited[state] & bit) {
            // Rounds start to round - 1 come back for the rest of the match.
            const int start = firstRound[state][record];
            const int length = round - start;
            const int left = matchRounds - round;
            return total + left / length * (total - totals[start]) + totals[start + left % length] - totals[start];
        }
        visited[state] |= bit;
        firstRound[state][record] = static_cast<std::uint8_t>(round);
        totals[round] = total;
        const int own = responseTo(genome, record);
        const int other = S::moveIn(state);
        total += packedPayoff(own, other);
        record = history::next(record, own, other);
        state = S::stateAfter(state, own);
    }
    return total;
}

template int deterministicMatchTotal<AlwaysCooperate>(const PackedGenome&);
template int deterministicMatchTotal<AlwaysDeceive>(const PackedGenome&);
template int deterministicMatchTotal<CopyPartner>(const PackedGenome&);
template int deterministicMatchTotal<Alternate>(const PackedGenome&);
template int deterministicMatchTotal<Pavlov>(const PackedGenome&);
template int deterministicMatchTotal<Spite>(const PackedGenome&);
template int deterministicMatchTotal<CCD>(const PackedGenome&);
template int deterministicMatchTotal<DDC>(const PackedGenome&);
template int deterministicMatchTotal<FQuick>(const PackedGenome&);
template int deterministicMatchTotal<TF2T>(const PackedGenome&);

int randomMatchTotal(const PackedGenome& genome, GameRandom& random)
{
    int draws[matchRounds];
    random.fill(draws, matchRounds);
    unsigned record = genome.opening;
    int total = 0;
    for (int round = 0; round < matchRounds; ++round) {
        const int own = responseTo(genome, record);
        const int other = moveOfDraw(draws[round]);
        total += packedPayoff(own, other);
        record = history::next(record, own, other);
    }
    return total;
}
