/*
 * Turns a genome's memory, known only at run time, into a compile-time constant, then computes the
 * exact expected totals against the random opponent or against another genome.
 */
#include "game/expected_score.h"

ExpectedTotals expectedAgainstRandom(const PackedGenome& genome, const GameRules& rules)
{
    return withMemory(genome.shape.memory, [&](auto memory) {
        return expected_detail::expectedTotals<decltype(memory)::value>(genome, RandomOpponent{}, rules);
    });
}

ExpectedTotals expectedAgainstGenome(const PackedGenome& genome, const PackedGenome& other, const GameRules& rules)
{
    // The other genome's memory becomes a constant here and expectedAgainst fixes this genome's,
    // so each pair of memories is compiled separately.
    return withMemory(other.shape.memory, [&](auto memory) {
        return expectedAgainst(genome, GenomeOpponent<decltype(memory)::value>{other}, rules);
    });
}
