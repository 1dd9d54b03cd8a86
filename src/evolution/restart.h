// Restarts: when a run has gone a number of generations without a new best genome seen, the
// population is drawn again at random, as the first one was, and scored. The new population
// takes the parents' place whole, elitism and all: nothing of the old one re-enters, since what
// held it is the trap it is to leave. The best genome seen stays in the run's reports.
#ifndef PRISONER_RESTART_H
#define PRISONER_RESTART_H

#include <algorithm>
#include <vector>

#include <eo>

#include "evolution/best_so_far.h"
#include "evolution/random_population.h"

// The replacement of a run with restarts: REPLACE in every generation but those of a restart.
// Generation g (the first bred is 1) is a restart when the AFTER generations before it brought
// no new best genome seen since the last restart (or the first population, generation 0).
template <class EOT>
class RestartReplacement : public eoReplacement<EOT>
{
public:
    RestartReplacement(eoReplacement<EOT>& replace, unsigned after, const BestSoFar<EOT>& bestSoFar,
                       eoPopEvalFunc<EOT>& eval, eoRng& gen)
        : replace(replace), after(after), bestSoFar(bestSoFar), eval(eval), gen(gen)
    {
    }

    void operator()(eoPop<EOT>& parents, eoPop<EOT>& offspring) override
    {
        ++generation;
        if (parents.empty() || generation - 1 - std::max(bestSoFar.firstSeen(), lastRestart) < after) {
            replace(parents, offspring);
            return;
        }
        eoPop<EOT> fresh = randomPopulation<EOT>(static_cast<unsigned>(parents.size()),
                                                 static_cast<unsigned>(parents.front().size()), gen);
        eoPop<EOT> none;
        eval(none, fresh);
        parents.swap(fresh);
        lastRestart = generation;
        restarts.push_back(generation);
    }

    // The generations whose population was drawn again, in order.
    const std::vector<unsigned>& generations() const { return restarts; }

    std::string className() const override { return "RestartReplacement"; }

private:
    eoReplacement<EOT>& replace;
    unsigned after;
    const BestSoFar<EOT>& bestSoFar;
    eoPopEvalFunc<EOT>& eval;
    eoRng& gen;
    unsigned generation = 0;
    unsigned lastRestart = 0;
    std::vector<unsigned> restarts;
};

#endif
