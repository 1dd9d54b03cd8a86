/*
 * Keeps one summed score per hash slot, matched on the genome's opening, its memory and its table
 * words. Tables above 64 entries keep their further words in upperWords at the same slot. clear()
 * only advances the era, so slots from earlier eras read as empty without being touched.
 */
#include "game/score_memo.h"

#include <algorithm>

namespace {

bool hasUpperWords(const PackedGenome& genome) { return genome.shape.entries() > 64; }

} // namespace

ScoreMemo::ScoreMemo()
    : slots(slotCount, Slot{0, 0.0, {}, 0, 0, 0}), upperWords(new UpperWords[slotCount]), era(1)
{
}

std::size_t ScoreMemo::slotOf(const PackedGenome& genome) { return hashSlot(genome, slotCount); }

bool ScoreMemo::find(const PackedGenome& genome, double& total, MoveCounts& moves) const
{
    const std::size_t at = slotOf(genome);
    const Slot& slot = slots[at];
    // A slot from another era, or one holding a different genome with the same hash, reads as a
    // miss.
    if (slot.era != era || slot.firstWord != genome.responses[0] || slot.opening != genome.opening ||
        slot.memory != genome.shape.memory)
        return false;
    if (hasUpperWords(genome) && !std::equal(upperWords[at].begin(), upperWords[at].end(), genome.responses.begin() + 1))
        return false;
    total = slot.total;
    moves = slot.moves;
    return true;
}

void ScoreMemo::store(const PackedGenome& genome, double total, const MoveCounts& moves)
{
    const std::size_t at = slotOf(genome);
    slots[at] = Slot{genome.responses[0], total, moves, era, static_cast<std::uint8_t>(genome.opening),
                     static_cast<std::uint8_t>(genome.shape.memory)};
    if (hasUpperWords(genome))
        std::copy(genome.responses.begin() + 1, genome.responses.end(), upperWords[at].begin());
}

void ScoreMemo::clear()
{
    ++era;
    // After 2^32 clears the count comes round to eras still in the table.
    if (era == 0) {
        for (Slot& slot : slots)
            slot.era = 0;
        era = 1;
    }
}
