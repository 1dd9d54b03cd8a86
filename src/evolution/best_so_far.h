// The best genome a run has seen, whatever its replacement later lost: a hall of fame of one,
// kept by the checkpoint as a statistic of every generation, the first population included.
#ifndef PRISONER_BEST_SO_FAR_H
#define PRISONER_BEST_SO_FAR_H

#include <algorithm>
#include <optional>
#include <stdexcept>

#include <eo>

template <class EOT>
class BestSoFar : public eoStatBase<EOT>
{
public:
    // The first population, generation 0: called before the generations start.
    void firstPopulation(const eoPop<EOT>& pop)
    {
        generation = 0;
        consider(pop);
    }

    // Each generation's new population, through the checkpoint: generation 1, 2, ..., the
    // numbers of the log.
    void operator()(const eoPop<EOT>& pop) override
    {
        ++generation;
        consider(pop);
    }

    bool empty() const { return !best.has_value(); }

    // The genome with its fitness as it was scored when first seen.
    const EOT& genome() const
    {
        if (!best)
            throw std::logic_error("BestSoFar: no population seen yet");
        return *best;
    }

    // Whether GENOME has the best seen genome's bits (the best seen is still the best now).
    bool holds(const EOT& genome) const
    {
        return best && std::equal(best->begin(), best->end(), genome.begin(), genome.end());
    }

    // The generation in which the genome was first seen.
    unsigned firstSeen() const { return seenIn; }

    std::string className() const override { return "BestSoFar"; }

private:
    // Only a strictly better fitness takes the place: of equals, the one seen first stays,
    // and within a population the first of equal maxima counts.
    void consider(const eoPop<EOT>& pop)
    {
        if (pop.empty())
            return;
        const EOT& candidate = *pop.best_element();
        if (!best || *best < candidate) {
            best = candidate;
            seenIn = generation;
        }
    }

    std::optional<EOT> best;
    unsigned generation = 0;
    unsigned seenIn = 0;
};

#endif
