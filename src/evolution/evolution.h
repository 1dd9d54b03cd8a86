// The generational algorithm, assembled in one place for every mode: one population, or
// islands, each bred by the scheme's selection (proportional by default, on the shared fitness
// under sharing), one-point crossover and bit-flip mutation at the run's current rates, and
// generational replacement with the scheme's elitism (none by default; where fitness comes from
// the population itself, the new population is then scored again as a whole) and restarts; and a
// checkpoint that computes the statistics of the whole population (every island), keeps the
// best genome seen, writes one log line per generation and then asks the continuation (the
// control window, or a generation limit).
#ifndef PRISONER_EVOLUTION_H
#define PRISONER_EVOLUTION_H

#include <algorithm>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <eo>
#include <ga.h>

#include "evolution/best_so_far.h"
#include "evolution/island.h"
#include "evolution/islands.h"
#include "evolution/random_population.h"
#include "evolution/scheme.h"
#include "evolution/worker_threads.h"

// The statistics log could not be written: the run ends, but its result is still reported.
class LogWriteError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The log file, with its failures told apart from every other error of a generation.
class StatisticsLog : public eoMonitor
{
public:
    explicit StatisticsLog(const std::string& name) : file(name, " ", false, false) {}

    eoMonitor& operator()() override
    {
        try {
            file();
        } catch (const std::runtime_error& e) {
            throw LogWriteError(e.what());
        }
        return *this;
    }
    void add(const eoParam& param) override { file.add(param); }

private:
    eoFileMonitor file;
};

template <class EOT>
class Evolution
{
public:
    // EVALS scores the islands, one evaluator each (scheme.islands.count of them), the first
    // also the run of one population; island k draws from a generator seeded with
    // islandSeed(SEED, k). The islands run on THREADS threads at most (one per island). Creates
    // or empties the log at once, so that a log that cannot be written is reported before
    // anything else happens. The rates are read anew at every generation. With
    // FITNESS_FROM_POPULATION (a genome's fitness depends on the members it plays), a new
    // population that elitism made is scored again as a whole (RescoringReplacement).
    Evolution(const std::vector<eoPopEvalFunc<EOT>*>& evals, uint32_t seed, double& crossRate, double& mutRate,
              double pMutPerBit, const std::string& logName, eoContinue<EOT>& continuation,
              const EvolutionScheme& scheme = EvolutionScheme(), unsigned threads = 1,
              bool fitnessFromPopulation = false)
        : islands(makeIslands(evals, seed, crossRate, mutRate, pMutPerBit, scheme, fitnessFromPopulation)),
          threads(std::max(1u, std::min<unsigned>(threads, static_cast<unsigned>(islands.size())))),
          model(islands.size() > 1 ? std::make_unique<Islands<EOT>>(islands, scheme.islands, this->threads) : nullptr),
          checkpoint(continuation), generationCounter(0, "Gen."), increment(generationCounter.value()),
          bestStat("Best "), SecondStat("Average & Stdev"), fileMonitor(logName),
          gga(checkpoint, model ? model->eval() : islands[0]->evaluator(),
              model ? model->breed() : islands[0]->breeder(), model ? model->replace() : islands[0]->replacement())
    {
        checkpoint.add(increment);
        checkpoint.add(bestStat);
        checkpoint.add(SecondStat);
        checkpoint.add(bestEver);
        checkpoint.add(fileMonitor);
        fileMonitor.add(generationCounter);
        fileMonitor.add(bestStat);
        fileMonitor.add(SecondStat);
    }

    Evolution(const Evolution&) = delete;
    Evolution& operator=(const Evolution&) = delete;

    // A further continuation test, asked after the first one every generation.
    void add(eoContinue<EOT>& continuation) { checkpoint.add(continuation); }
    // A further statistic, computed every generation before the log line is written.
    void add(eoStatBase<EOT>& stat) { checkpoint.add(stat); }

    std::size_t islandCount() const { return islands.size(); }

    // The first population: POP_SIZE random genomes of LENGTH bits for each island, drawn from
    // the island's generator, the islands side by side.
    eoPop<EOT> randomPopulation(unsigned popSize, unsigned length)
    {
        eoPop<EOT> pop;
        for (const std::unique_ptr<Island<EOT>>& island : islands) {
            eoPop<EOT> part = island->randomPopulation(popSize, length);
            pop.insert(pop.end(), part.begin(), part.end());
        }
        return pop;
    }

    // Scores the first population, each island by its evaluator as both its parents and its
    // offspring, and orders each island best first.
    void scoreFirst(eoPop<EOT>& pop)
    {
        if (model) {
            model->scoreFirst(pop);
            return;
        }
        islands[0]->evaluator()(pop, pop);
        pop.sort();
    }

    // Shows the scored first population to the best genome seen, as generation 0; then
    // each generation shows itself through the checkpoint.
    void firstPopulation(const eoPop<EOT>& pop) { bestEver.firstPopulation(pop); }

    // Runs generations until a continuation test answers false.
    void operator()(eoPop<EOT>& pop) { gga(pop); }

    // The best genome seen so far and the generation that first had it.
    const BestSoFar<EOT>& bestSoFar() const { return bestEver; }

    // The generations in which the population was drawn again (every island at once).
    std::vector<unsigned> restarts() const { return islands[0]->restarts(); }

private:
    std::vector<std::unique_ptr<Island<EOT>>> makeIslands(const std::vector<eoPopEvalFunc<EOT>*>& evals, uint32_t seed,
                                                          double& crossRate, double& mutRate, double pMutPerBit,
                                                          const EvolutionScheme& scheme, bool fitnessFromPopulation)
    {
        if (evals.empty() || evals.size() != scheme.islands.count)
            throw std::invalid_argument("Evolution: one evaluator per island");
        std::vector<std::unique_ptr<Island<EOT>>> made;
        for (std::size_t k = 0; k < evals.size(); ++k)
            made.push_back(std::make_unique<Island<EOT>>(*evals[k], islandSeed(seed, static_cast<unsigned>(k)),
                                                         crossRate, mutRate, pMutPerBit, scheme, bestEver,
                                                         fitnessFromPopulation));
        return made;
    }

    BestSoFar<EOT> bestEver;
    std::vector<std::unique_ptr<Island<EOT>>> islands;
    WorkerThreads threads;
    std::unique_ptr<Islands<EOT>> model;
    eoCheckPoint<EOT> checkpoint;
    eoValueParam<uint32_t> generationCounter;
    eoIncrementor<unsigned int> increment;
    eoBestFitnessStat<EOT> bestStat;
    eoSecondMomentStats<EOT> SecondStat;
    StatisticsLog fileMonitor;
    eoEasyEA<EOT> gga;
};

#endif
