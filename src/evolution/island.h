// One population's algorithm: the scheme's selection (on the shared fitness under sharing),
// one-point crossover and bit-flip mutation at the run's current rates, generational
// replacement with the scheme's elitism (the new population scored again as a whole where
// fitness comes from the population itself) and restarts. It draws from a generator of its own
// and is scored by an evaluator of its own, so that islands can run at the same time.
#ifndef PRISONER_ISLAND_H
#define PRISONER_ISLAND_H

#include <cstdint>
#include <memory>
#include <vector>

#include <eo>
#include <ga.h>

#include "evolution/best_so_far.h"
#include "evolution/keep_best_parents.h"
#include "evolution/rescoring_replacement.h"
#include "evolution/restart.h"
#include "evolution/scheme.h"

// The seed of island ISLAND's generator in a run of SEED: the run's seed for island 0, so that
// a run of one island is the run without islands; for the others a mix of both (the
// SplitMix64 finaliser), so that no island of one seed's run repeats an island of another's.
inline uint32_t islandSeed(uint32_t seed, unsigned island)
{
    if (island == 0)
        return seed;
    uint64_t z = (uint64_t(seed) << 32 | island) + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<uint32_t>((z ^ (z >> 31)) >> 32);
}

template <class EOT>
class Island
{
public:
    // Draws from a generator seeded with SEED; the rates are read anew at every generation.
    Island(eoPopEvalFunc<EOT>& eval, uint32_t seed, double& crossRate, double& mutRate, double pMutPerBit,
           const EvolutionScheme& scheme, const BestSoFar<EOT>& bestSoFar, bool fitnessFromPopulation = false)
        : gen(seed), eval(eval), selectOne(makeSelection<EOT>(scheme, distance, gen)), select(*selectOne, 1.0f),
          elitism(makeElitism(scheme.elitism)),
          rescoring(elitism && fitnessFromPopulation ? std::make_unique<RescoringReplacement<EOT>>(*elitism, eval)
                                                     : nullptr),
          restart(scheme.restartAfter > 0 ? std::make_unique<RestartReplacement<EOT>>(kept(), scheme.restartAfter,
                                                                                       bestSoFar, eval, gen)
                                          : nullptr),
          replace(restart ? *restart : kept()), xover(gen),
          mutation(pMutPerBit, false, gen), transform(xover, &crossRate, mutation, &mutRate, gen),
          breed(select, transform)
    {
    }

    Island(const Island&) = delete;
    Island& operator=(const Island&) = delete;

    // SIZE random genomes of LENGTH bits from the island's generator.
    eoPop<EOT> randomPopulation(unsigned size, unsigned length) { return ::randomPopulation<EOT>(size, length, gen); }

    // The island's steps of a generation, for the generation loop.
    eoBreed<EOT>& breeder() { return breed; }
    eoPopEvalFunc<EOT>& evaluator() { return eval; }
    eoReplacement<EOT>& replacement() { return replace; }

    // The generations in which the population was drawn again.
    std::vector<unsigned> restarts() const { return restart ? restart->generations() : std::vector<unsigned>(); }

private:
    // The replacement of a generation that draws nothing again.
    eoReplacement<EOT>& kept() { return rescoring ? *rescoring : elitism ? *elitism : generational; }

    // The elitism's replacement around the generational one, or none.
    std::unique_ptr<eoReplacement<EOT>> makeElitism(const ElitismScheme& scheme)
    {
        switch (scheme.kind) {
        case ElitismScheme::Kind::keepBest:
            if (scheme.count > 0)
                return std::make_unique<KeepBestParents<EOT>>(generational, scheme.count);
            break;
        case ElitismScheme::Kind::weak:
            return std::make_unique<eoWeakElitistReplacement<EOT>>(generational);
        case ElitismScheme::Kind::none:
            break;
        }
        return nullptr;
    }

    eoRng gen;
    eoPopEvalFunc<EOT>& eval;
    eoHammingDistance<EOT> distance;
    std::unique_ptr<eoSelectOne<EOT>> selectOne;
    eoSelectPerc<EOT> select;
    eoGenerationalReplacement<EOT> generational;
    std::unique_ptr<eoReplacement<EOT>> elitism;
    std::unique_ptr<eoReplacement<EOT>> rescoring;
    std::unique_ptr<RestartReplacement<EOT>> restart;
    eoReplacement<EOT>& replace;
    eo1PtBitXover<EOT> xover;
    eoBitMutation<EOT> mutation;
    eoDynSGATransform<EOT> transform;
    eoSelectTransform<EOT> breed;
};

#endif
