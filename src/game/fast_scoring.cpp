/*
 * Packs a bit-string genome into 64-bit words of its response table plus an opening history, then
 * plays matches from that packed form. Every entry point first turns the run-time memory into a
 * compile-time constant through withMemory, so the loops know the register's size. genomeMatch
 * switches on the opponent's memory and hands over to fastMatch, which switches on the genome's
 * own. randomMatch plays round by round against coin draws: it draws the length first, then, under
 * noise, the two flip gaps before the first round.
 */
#include "game/fast_scoring.h"

#include <utility>

namespace {

// The table's bits FROM to FROM + COUNT - 1 as a word, bit FROM lowest.
template <unsigned count, unsigned from>
std::uint64_t tableWord(const eoBit<double>& genome)
{
    std::uint64_t word = 0;
    // Unrolled, the loop over a vector<bool>'s word folds into one load of the word.
#pragma GCC unroll 64
    for (unsigned i = 0; i < count; ++i)
        word |= static_cast<std::uint64_t>(genome[from + i] ? 1 : 0) << i;
    return word;
}

// A genome of memory MEMORY packed, its table word after word.
template <int memory, unsigned... word>
PackedGenome packed(const eoBit<double>& genome, std::integer_sequence<unsigned, word...>)
{
    constexpr GenomeShape shape{memory};
    PackedGenome packed;
    packed.shape = shape;
    ((packed.responses[word] = tableWord<shape.entries() < 64 ? shape.entries() : 64, 64 * word>(genome)), ...);
    // The bits after the table hold the opening, first bit most significant: bits 1, 1, 0 give 6.
    for (unsigned i = shape.entries(); i < shape.bits(); ++i)
        packed.opening = 2 * packed.opening + (genome[i] ? 1 : 0);
    return packed;
}

template <int memory>
MatchOutcome randomMatchOf(const PackedGenome& genome, const MatchChance& chance, GameRandom& random)
{
    constexpr GenomeShape shape{memory};
    const int length = chance.length(random);
    unsigned h = genome.opening;
    PackedOutcomes outcomes = 0;
    if (!chance.noisy()) {
        // The match's draws in blocks, one a round.
        int draws[256];
        for (int round = 0; round < length; round += 256) {
            // The last block is short: a match of 600 rounds draws 256, then 256, then 88.
            const int block = std::min(256, length - round);
            random.fill(draws, static_cast<std::size_t>(block));
            for (int i = 0; i < block; ++i) {
                const Move own = responseOf<memory>(genome, h), other = moveOfDraw(draws[i]);
                outcomes += outcomeUnit(own, other);
                // The register takes in both moves, so the next lookup sees this round's outcome.
                h = shape.next(h, own, other);
            }
        }
        return {outcomes, length};
    }
    int ownGap = chance.flipGap(random), otherGap = chance.flipGap(random);
    for (int round = 0; round < length; ++round) {
        // The coin first, then the mistakes, as the engine draws them.
        const Move meant = moveOfDraw(random.next());
        const Move own = chance.asPlayed(responseOf<memory>(genome, h), ownGap, random);
        const Move other = chance.asPlayed(meant, otherGap, random);
        outcomes += outcomeUnit(own, other);
        h = shape.next(h, own, other);
    }
    return {outcomes, length};
}

} // namespace

PackedGenome packGenome(const eoBit<double>& genome)
{
    const std::optional<GenomeShape> shape = GenomeShape::ofBits(genome.size());
    if (!shape)
        GenomeShape::of(genome); // refuses it
    return withMemory(shape->memory, [&](auto memory) {
        constexpr int m = decltype(memory)::value;
        // One word per 64 entries, rounded up: a table of 16 entries needs 1 word, one of 256
        // entries needs 4.
        return packed<m>(genome, std::make_integer_sequence<unsigned, (GenomeShape{m}.entries() + 63) / 64>{});
    });
}

MatchOutcome genomeMatch(const PackedGenome& genome, const PackedGenome& other, const MatchChance& chance,
                         GameRandom& random)
{
    // The opponent's memory becomes a constant here and the genome's inside fastMatch, so each
    // pairing of memories is compiled separately.
    return withMemory(other.shape.memory, [&](auto memory) {
        return fastMatch(genome, GenomeOpponent<decltype(memory)::value>{other}, chance, random);
    });
}

MatchOutcome randomMatch(const PackedGenome& genome, const MatchChance& chance, GameRandom& random)
{
    return withMemory(genome.shape.memory,
                      [&](auto memory) { return randomMatchOf<decltype(memory)::value>(genome, chance, random); });
}
