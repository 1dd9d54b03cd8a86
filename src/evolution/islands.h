// The islands of a run: the run's population holds its islands side by side, island k at
// positions [k * size, (k + 1) * size). Each generation every island breeds, is scored and
// replaces on its own part, as a population alone would, all islands at the same time on the
// run's threads; then, every EVERY generations, each island sends copies of its COUNT best to
// the next island in a ring (the last to the first), where they take the places of its COUNT
// worst. Each island draws only from its own generator and is scored by its own evaluator, so
// the run is the same whatever the number of threads.
#ifndef PRISONER_ISLANDS_H
#define PRISONER_ISLANDS_H

#include <cstddef>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <vector>

#include <eo>

#include "evolution/island.h"
#include "evolution/ranking.h"
#include "evolution/scheme.h"
#include "evolution/worker_threads.h"

template <class EOT>
class Islands
{
public:
    Islands(std::vector<std::unique_ptr<Island<EOT>>>& islands, const IslandScheme& scheme, WorkerThreads& threads)
        : islands(islands), scheme(scheme), threads(threads), parts(islands.size()), breedStep(*this),
          evalStep(*this), replaceStep(*this)
    {
    }

    Islands(const Islands&) = delete;
    Islands& operator=(const Islands&) = delete;

    // eoEasyEA's three steps of a generation, over the islands.
    eoBreed<EOT>& breed() { return breedStep; }
    eoPopEvalFunc<EOT>& eval() { return evalStep; }
    eoReplacement<EOT>& replace() { return replaceStep; }

    // Scores each island of the first population POP as the run of one population scores it (as
    // both its parents and its offspring), then orders it best first.
    void scoreFirst(eoPop<EOT>& pop)
    {
        const std::size_t size = islandSize(pop);
        threads.forEach(islands.size(), [&](std::size_t k) {
            eoPop<EOT>& island = parts[k].parents;
            take(pop, k, size, island);
            islands[k]->evaluator()(island, island);
            island.sort();
            putBack(island, k, pop);
        });
    }

    // Copies of each island's COUNT best take the places of the next island's COUNT worst; the
    // k-th best of one takes the place of the k-th worst of the next, and the rest of each
    // island keeps its order.
    static void migrate(eoPop<EOT>& pop, std::size_t islandCount, std::size_t count)
    {
        const std::size_t size = pop.size() / islandCount;
        std::vector<std::vector<EOT>> migrants(islandCount);
        for (std::size_t k = 0; k < islandCount; ++k) {
            const auto island = pop.begin() + static_cast<std::ptrdiff_t>(k * size);
            for (std::size_t i : ranked(island, island + static_cast<std::ptrdiff_t>(size), count, true))
                migrants[k].push_back(island[static_cast<std::ptrdiff_t>(i)]);
        }
        for (std::size_t k = 0; k < islandCount; ++k) {
            const std::size_t to = (k + 1) % islandCount;
            const auto island = pop.begin() + static_cast<std::ptrdiff_t>(to * size);
            const std::vector<std::size_t> worst = ranked(island, island + static_cast<std::ptrdiff_t>(size), count, false);
            for (std::size_t m = 0; m < worst.size(); ++m)
                island[static_cast<std::ptrdiff_t>(worst[m])] = migrants[k][m];
        }
    }

private:
    // Room for an island's part of the run's parents and offspring while it works on them.
    struct Part
    {
        eoPop<EOT> parents, offspring;
    };

    struct Breed : eoBreed<EOT>
    {
        explicit Breed(Islands& all) : all(all) {}
        void operator()(const eoPop<EOT>& parents, eoPop<EOT>& offspring) override { all.breedAll(parents, offspring); }
        Islands& all;
    };
    struct Eval : eoPopEvalFunc<EOT>
    {
        explicit Eval(Islands& all) : all(all) {}
        void operator()(eoPop<EOT>& parents, eoPop<EOT>& offspring) override { all.evalAll(parents, offspring); }
        Islands& all;
    };
    struct Replace : eoReplacement<EOT>
    {
        explicit Replace(Islands& all) : all(all) {}
        void operator()(eoPop<EOT>& parents, eoPop<EOT>& offspring) override { all.replaceAll(parents, offspring); }
        Islands& all;
    };

    std::size_t islandSize(const eoPop<EOT>& pop) const
    {
        if (pop.size() % islands.size() != 0)
            throw std::logic_error("Islands: a population that is not a whole number of islands");
        return pop.size() / islands.size();
    }

    // Island K's part of POP moved into PART, and back.
    static void take(eoPop<EOT>& pop, std::size_t k, std::size_t size, eoPop<EOT>& part)
    {
        const auto first = pop.begin() + static_cast<std::ptrdiff_t>(k * size);
        part.assign(std::make_move_iterator(first), std::make_move_iterator(first + static_cast<std::ptrdiff_t>(size)));
    }
    static void putBack(eoPop<EOT>& part, std::size_t k, eoPop<EOT>& pop)
    {
        std::move(part.begin(), part.end(), pop.begin() + static_cast<std::ptrdiff_t>(k * part.size()));
    }
    static void sizeKept(const eoPop<EOT>& part, std::size_t size)
    {
        if (part.size() < size)
            throw std::runtime_error("Population shrinking!");
        if (part.size() > size)
            throw std::runtime_error("Population growing!");
    }

    void breedAll(const eoPop<EOT>& parents, eoPop<EOT>& offspring)
    {
        const std::size_t size = islandSize(parents);
        offspring.resize(parents.size());
        threads.forEach(islands.size(), [&](std::size_t k) {
            Part& part = parts[k];
            const auto first = parents.begin() + static_cast<std::ptrdiff_t>(k * size);
            part.parents.assign(first, first + static_cast<std::ptrdiff_t>(size));
            part.offspring.clear();
            islands[k]->breeder()(part.parents, part.offspring);
            sizeKept(part.offspring, size);
            putBack(part.offspring, k, offspring);
        });
    }

    // The first population is scored with no parents.
    void evalAll(eoPop<EOT>& parents, eoPop<EOT>& offspring)
    {
        const std::size_t parentSize = islandSize(parents), size = islandSize(offspring);
        threads.forEach(islands.size(), [&](std::size_t k) {
            Part& part = parts[k];
            take(parents, k, parentSize, part.parents);
            take(offspring, k, size, part.offspring);
            islands[k]->evaluator()(part.parents, part.offspring);
            putBack(part.parents, k, parents);
            putBack(part.offspring, k, offspring);
        });
    }

    void replaceAll(eoPop<EOT>& parents, eoPop<EOT>& offspring)
    {
        const std::size_t size = islandSize(parents);
        threads.forEach(islands.size(), [&](std::size_t k) {
            Part& part = parts[k];
            take(parents, k, size, part.parents);
            take(offspring, k, size, part.offspring);
            islands[k]->replacement()(part.parents, part.offspring);
            sizeKept(part.parents, size);
            putBack(part.parents, k, parents);
        });
        ++generation;
        if (generation % scheme.every == 0)
            migrate(parents, islands.size(), scheme.migrants);
    }

    std::vector<std::unique_ptr<Island<EOT>>>& islands;
    IslandScheme scheme;
    WorkerThreads& threads;
    std::vector<Part> parts;
    unsigned generation = 0;
    Breed breedStep;
    Eval evalStep;
    Replace replaceStep;
};

#endif
