// The results of a genome's matches against one deterministic opponent, kept for the genomes to
// come. Such a match reads only the table entries that its rounds visit, and which entry comes
// next depends only on the moves read so far: a genome with the same opening and the same moves
// at the entries a stored match read, in the order it read them, plays that very match, whatever
// its other entries. The results are found by following those entries down a tree.
#ifndef PRISONER_MATCH_TREE_H
#define PRISONER_MATCH_TREE_H

#include <array>
#include <vector>

#include "game/fast_scoring.h"

class MatchTree
{
public:
    using Counts = std::array<int, 16>;

    // The counts stored for a match that GENOME plays, or null.
    const Counts* find(const PackedGenome& genome) const;
    // Stores COUNTS for GENOME's match, which read ENTRIES in this order, and returns them. Past
    // a fixed number of matches the tree starts anew: its memory does not grow with the run.
    const Counts& store(const PackedGenome& genome, const std::vector<unsigned>& entries, const Counts& counts);

private:
    // A node asks for the genome's move at ENTRY; a leaf (ENTRY -1) holds its counts at NEXT[0].
    struct Node
    {
        int entry;
        std::array<int, 2> next;
    };

    int memory = 0;         // of the genomes stored
    std::vector<int> roots; // by the genome's opening; -1: none
    std::vector<Node> nodes;
    std::vector<Counts> leaves;
};

#endif
