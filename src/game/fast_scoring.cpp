#include "game/fast_scoring.h"

#include "game/my_strategy.h"
#include "game/strategy.h"

namespace {

// The genome player's reward for (own, other), a byte each, as the engine packs its table.
constexpr unsigned payoffs = 3u | 0u << 8 | 5u << 16 | 1u << 24;

inline int rewardOf(int own, int other)
{
    return static_cast<int>((payoffs >> (16 * own + 8 * other)) & 0xffu);
}

// The genome player's history after a round: two bits a round (own, other), the most
// recent lowest, three rounds kept, as IndiStrategy records it.
inline unsigned nextRecord(unsigned record, int own, int other)
{
    return (record * 4 + static_cast<unsigned>(2 * own + other)) % 64;
}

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
    for (unsigned i = 64; i < 70; ++i)
        packed.opening = 2 * packed.opening + (genome[i] ? 1 : 0);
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
        total += rewardOf(own, other);
        record = nextRecord(record, own, other);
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
        total += rewardOf(own, other);
        record = nextRecord(record, own, other);
    }
    return total;
}
