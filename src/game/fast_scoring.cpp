#include "game/fast_scoring.h"

PackedGenome packGenome(const eoBit<double>& genome)
{
    history::requireGenomeBits(genome);
    PackedGenome packed{0, 0};
    // Unrolled, the loop over a vector<bool>'s first word folds into one load of the word.
#pragma GCC unroll 64
    for (unsigned i = 0; i < 64; ++i)
        packed.responses |= static_cast<std::uint64_t>(genome[i] ? 1 : 0) << i;
    packed.opening = history::openingOf(genome);
    return packed;
}

MatchOutcome randomMatch(const PackedGenome& genome, const MatchChance& chance, GameRandom& random)
{
    const int length = chance.length(random);
    unsigned h = genome.opening;
    PackedOutcomes outcomes = 0;
    if (!chance.noisy()) {
        // The match's draws in blocks, one a round.
        int draws[256];
        for (int round = 0; round < length; round += 256) {
            const int block = std::min(256, length - round);
            random.fill(draws, static_cast<std::size_t>(block));
            for (int i = 0; i < block; ++i) {
                const Move own = genome.moveAfter(h), other = moveOfDraw(draws[i]);
                outcomes += outcomeUnit(own, other);
                h = history::next(h, own, other);
            }
        }
        return {outcomes, length};
    }
    int ownGap = chance.flipGap(random), otherGap = chance.flipGap(random);
    for (int round = 0; round < length; ++round) {
        // The coin first, then the mistakes, as the engine draws them.
        const Move meant = moveOfDraw(random.next());
        const Move own = chance.asPlayed(genome.moveAfter(h), ownGap, random);
        const Move other = chance.asPlayed(meant, otherGap, random);
        outcomes += outcomeUnit(own, other);
        h = history::next(h, own, other);
    }
    return {outcomes, length};
}
