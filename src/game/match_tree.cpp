#include "game/match_tree.h"

namespace {

// Few enough that the trees of a roster's opponents stay in the processor's caches: a larger
// tree finds a few more matches but is slower to walk (the census's benchmark, bench_census).
constexpr std::size_t mostMatches = 512;

} // namespace

const MatchTree::Counts* MatchTree::find(const PackedGenome& genome) const
{
    if (genome.shape.memory != memory)
        return nullptr;
    int node = roots[genome.opening];
    while (node >= 0) {
        const Node& at = nodes[static_cast<std::size_t>(node)];
        if (at.entry < 0)
            return &leaves[static_cast<std::size_t>(at.next[0])];
        node = at.next[genome.moveAfter(static_cast<unsigned>(at.entry))];
    }
    return nullptr;
}

const MatchTree::Counts& MatchTree::store(const PackedGenome& genome, const std::vector<unsigned>& entries, const Counts& counts)
{
    if (genome.shape.memory != memory || leaves.size() == mostMatches) {
        memory = genome.shape.memory;
        roots.assign(genome.shape.entries(), -1);
        nodes.clear();
        leaves.clear();
    }
    // The path goes on from the next of PARENT (a root when -1) for the move SIDE; it is followed
    // as far as the tree holds it, then written.
    int parent = -1;
    Move side = cooperate;
    const auto link = [&]() -> int& {
        return parent < 0 ? roots[genome.opening] : nodes[static_cast<std::size_t>(parent)].next[side];
    };
    for (unsigned entry : entries) {
        if (link() < 0) {
            nodes.push_back({static_cast<int>(entry), {-1, -1}});
            link() = static_cast<int>(nodes.size()) - 1;
        }
        parent = link();
        side = genome.moveAfter(entry);
    }
    if (link() < 0) {
        nodes.push_back({-1, {static_cast<int>(leaves.size()), -1}});
        link() = static_cast<int>(nodes.size()) - 1;
        leaves.push_back(counts);
    }
    return leaves[static_cast<std::size_t>(nodes[static_cast<std::size_t>(link())].next[0])];
}
