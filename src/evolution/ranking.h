// The places of a population's best or worst genomes, by fitness alone.
#ifndef PRISONER_RANKING_H
#define PRISONER_RANKING_H

#include <algorithm>
#include <cstddef>
#include <numeric>
#include <vector>

// The positions (from 0 at FIRST) of the first COUNT genomes of [FIRST, LAST) ranked by
// fitness, best first or worst first. A stable ranking: equal fitness keeps the population's
// order, so of equals the earlier one is the better and also the worse.
template <class Iterator>
std::vector<std::size_t> ranked(Iterator first, Iterator last, std::size_t count, bool bestFirst)
{
    std::vector<std::size_t> order(static_cast<std::size_t>(last - first));
    std::iota(order.begin(), order.end(), std::size_t(0));
    std::stable_sort(order.begin(), order.end(), [first, bestFirst](std::size_t a, std::size_t b) {
        return bestFirst ? first[b] < first[a] : first[a] < first[b];
    });
    order.resize(std::min(count, order.size()));
    return order;
}

#endif
