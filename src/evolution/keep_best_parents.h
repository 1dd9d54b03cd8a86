// Elitism of N: after another replacement has made the next generation, the N best parents
// of the generation just bred take the places of the N worst genomes of the new one. It
// draws no random number, so a run with it differs from one without only by these copies.
#ifndef PRISONER_KEEP_BEST_PARENTS_H
#define PRISONER_KEEP_BEST_PARENTS_H

#include <algorithm>
#include <cstddef>
#include <vector>

#include <eo>

#include "evolution/ranking.h"

template <class EOT>
class KeepBestParents : public eoReplacement<EOT>
{
public:
    KeepBestParents(eoReplacement<EOT>& replace, unsigned count) : replace(replace), count(count) {}

    // The parents are ranked best first and the new generation worst first, each by fitness
    // alone; equal fitness keeps the population's order, so of equals the earlier one is the
    // better parent and also the worse genome of the new generation. The k-th best parent then
    // takes the place of the k-th worst new genome, which is how the copies stay where the
    // worst were and the rest of the population keeps its order.
    void operator()(eoPop<EOT>& parents, eoPop<EOT>& offspring) override
    {
        const std::size_t kept = std::min<std::size_t>(count, parents.size());
        std::vector<EOT> elite;
        elite.reserve(kept);
        for (std::size_t index : ranked(parents.begin(), parents.end(), kept, true))
            elite.push_back(parents[index]);
        replace(parents, offspring);
        const std::vector<std::size_t> worst = ranked(parents.begin(), parents.end(), kept, false);
        for (std::size_t k = 0; k < worst.size(); ++k)
            parents[worst[k]] = elite[k];
    }

    std::string className() const override { return "KeepBestParents"; }

private:
    eoReplacement<EOT>& replace;
    unsigned count;
};

#endif
