// The summed scores of recently scored genomes, so that a genome scored again (every
// parent in every generation, and the offspring that are unchanged copies) costs a
// look-up instead of its matches.
#ifndef PRISONER_SCORE_MEMO_H
#define PRISONER_SCORE_MEMO_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "game/fast_scoring.h"
#include "game/move_counts.h"

// A fixed table of slots, allocated once: its memory does not grow with the run. A genome
// has one slot, chosen by a hash of its bits; storing a genome replaces whatever the
// slot held, so an entry lives until a genome with the same slot comes along.
class ScoreMemo
{
public:
    static constexpr std::size_t slotCount = std::size_t(1) << 14;

    ScoreMemo();

    // Whether a total was stored for the genome since the last clear(); if so, TOTAL is it and
    // MOVES the moves counted with it.
    bool find(const PackedGenome& genome, double& total, MoveCounts& moves) const;
    bool find(const PackedGenome& genome, double& total) const
    {
        MoveCounts moves;
        return find(genome, total, moves);
    }
    void store(const PackedGenome& genome, double total, const MoveCounts& moves = {});
    // Forgets every total, in constant time.
    void clear();

    std::size_t bytes() const { return slotCount * (sizeof(Slot) + sizeof(UpperWords)); }

private:
    // A slot holds the first word of a genome's table, all of it below memory 4; the table's
    // other words of memory 4 are kept apart, so that the slots of smaller genomes stay small.
    struct Slot
    {
        std::uint64_t firstWord;
        double total;
        MoveCounts moves;
        std::uint32_t era; // the clear() count when stored; a slot of an older era is empty
        std::uint8_t opening;
        std::uint8_t memory;
    };
    using UpperWords = std::array<std::uint64_t, 3>;

    static std::size_t slotOf(const PackedGenome& genome);

    std::vector<Slot> slots;
    // Written with a genome of memory 4 in the same slot, and read only then: untouched (and never
    // brought into memory) at the other memories.
    std::unique_ptr<UpperWords[]> upperWords;
    std::uint32_t era;
};

#endif
