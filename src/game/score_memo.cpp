#include "game/score_memo.h"

ScoreMemo::ScoreMemo() : slots(slotCount, Slot{0, 0.0, {}, 0, 0}), era(1) {}

std::size_t ScoreMemo::slotOf(const PackedGenome& genome)
{
    // Multiplicative hashing: the top bits of the product depend on every bit of the key.
    const std::uint64_t key = genome.responses ^ (static_cast<std::uint64_t>(genome.opening) * 0xc2b2ae3d27d4eb4fu);
    return static_cast<std::size_t>((key * 0x9e3779b97f4a7c15u) >> 40) & (slotCount - 1);
}

bool ScoreMemo::find(const PackedGenome& genome, double& total, MoveCounts& moves) const
{
    const Slot& slot = slots[slotOf(genome)];
    if (slot.era != era || slot.responses != genome.responses || slot.opening != genome.opening)
        return false;
    total = slot.total;
    moves = slot.moves;
    return true;
}

void ScoreMemo::store(const PackedGenome& genome, double total, const MoveCounts& moves)
{
    slots[slotOf(genome)] = Slot{genome.responses, total, moves, era, static_cast<std::uint8_t>(genome.opening)};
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
