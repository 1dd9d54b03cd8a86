// The generational algorithm, assembled in one place for every mode: the scheme's selection
// (proportional by default), one-point crossover and bit-flip mutation at the run's current
// rates, generational replacement with the scheme's elitism (none by default; where fitness
// comes from the population itself, the new population is then scored again as a whole), and a
// checkpoint that computes the statistics, keeps the best genome seen, writes one log line per
// generation and then asks the continuation (the control window, or a generation limit).
#ifndef PRISONER_EVOLUTION_H
#define PRISONER_EVOLUTION_H

#include <memory>
#include <stdexcept>
#include <string>

#include <eo>
#include <ga.h>

#include "evolution/best_so_far.h"
#include "evolution/keep_best_parents.h"
#include "evolution/rescoring_replacement.h"
#include "evolution/scheme.h"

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

// A first population of SIZE random genomes of LENGTH bits, drawn genome after genome, bit 0 first.
template <class EOT>
eoPop<EOT> randomPopulation(unsigned size, unsigned length)
{
    eoPop<EOT> pop;
    for (unsigned igeno = 0; igeno < size; igeno++) {
        EOT v;
        for (unsigned ivar = 0; ivar < length; ivar++) {
            const bool r = eo::rng.flip(0.5);
            v.push_back(r);
        }
        pop.push_back(v);
    }
    return pop;
}

template <class EOT>
class Evolution
{
public:
    // Creates or empties the log at once, so that a log that cannot be written is reported
    // before anything else happens. The rates are read anew at every generation. With
    // FITNESS_FROM_POPULATION (a genome's fitness depends on the members it plays), a new
    // population that elitism made is scored again as a whole (RescoringReplacement).
    Evolution(eoPopEvalFunc<EOT>& eval, double& crossRate, double& mutRate, double pMutPerBit,
              const std::string& logName, eoContinue<EOT>& continuation,
              const EvolutionScheme& scheme = EvolutionScheme(), bool fitnessFromPopulation = false)
        : selectOne(makeSelectOne<EOT>(scheme.selection)), select(*selectOne, 1.0f),
          elitism(makeElitism(scheme.elitism)),
          rescoring(elitism && fitnessFromPopulation ? std::make_unique<RescoringReplacement<EOT>>(*elitism, eval)
                                                     : nullptr),
          replace(rescoring ? *rescoring : elitism ? *elitism : generational), mutation(pMutPerBit, false),
          transform(xover, &crossRate, mutation, &mutRate), selectTransform(select, transform),
          checkpoint(continuation), generationCounter(0, "Gen."), increment(generationCounter.value()),
          bestStat("Best "), SecondStat("Average & Stdev"), fileMonitor(logName),
          gga(checkpoint, eval, selectTransform, replace)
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

    // Shows the scored first population to the best genome seen, as generation 0; then
    // each generation shows itself through the checkpoint.
    void firstPopulation(const eoPop<EOT>& pop) { bestEver.firstPopulation(pop); }

    // Runs generations until a continuation test answers false.
    void operator()(eoPop<EOT>& pop) { gga(pop); }

    // The best genome seen so far and the generation that first had it.
    const BestSoFar<EOT>& bestSoFar() const { return bestEver; }

private:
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

    std::unique_ptr<eoSelectOne<EOT>> selectOne;
    eoSelectPerc<EOT> select;
    eoGenerationalReplacement<EOT> generational;
    std::unique_ptr<eoReplacement<EOT>> elitism;
    std::unique_ptr<eoReplacement<EOT>> rescoring;
    eoReplacement<EOT>& replace;
    eo1PtBitXover<EOT> xover;
    eoBitMutation<EOT> mutation;
    eoDynSGATransform<EOT> transform;
    eoSelectTransform<EOT> selectTransform;
    eoCheckPoint<EOT> checkpoint;
    eoValueParam<uint32_t> generationCounter;
    eoIncrementor<unsigned int> increment;
    eoBestFitnessStat<EOT> bestStat;
    eoSecondMomentStats<EOT> SecondStat;
    BestSoFar<EOT> bestEver;
    StatisticsLog fileMonitor;
    eoEasyEA<EOT> gga;
};

#endif
