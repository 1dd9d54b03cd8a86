// eoSelectFromWorth: a selection that draws on worths (eoPerf2Worth) in the fitness's place. EO
// derives its roulette and tournaments on worths from this class; here one class runs any
// selector on the worths: it is given the worths as the fitness of stand-ins, one per
// individual in population order, and the individual of the stand-in it picks is the pick.
#ifndef EO_SELECT_FROM_WORTH_H
#define EO_SELECT_FROM_WORTH_H

#include <stdexcept>
#include <string>
#include "EO.h"
#include "eoFunctor.h"
#include "eoPerf2Worth.h"

template <class EOT, class WorthT = double>
class eoSelectFromWorth : public eoSelectOne<EOT>
{
public:
    eoSelectFromWorth(eoPerf2Worth<EOT, WorthT>& perf2Worth, eoSelectOne<EO<WorthT>>& select)
        : perf2Worth(perf2Worth), select(select)
    {
    }

    // Computes the worths of POP, then sets the selector up on them.
    void setup(const eoPop<EOT>& pop) override
    {
        perf2Worth(pop);
        const std::vector<WorthT>& worths = perf2Worth.value();
        standIns.resize(worths.size());
        for (std::size_t i = 0; i < worths.size(); ++i)
            standIns[i].fitness(worths[i]);
        select.setup(standIns);
    }

    const EOT& operator()(const eoPop<EOT>& pop) override
    {
        if (standIns.size() != pop.size())
            throw std::runtime_error("eoSelectFromWorth: setup was not called for this population");
        const EO<WorthT>& pick = select(standIns);
        return pop[static_cast<std::size_t>(&pick - standIns.data())];
    }

    std::string className() const override { return "eoSelectFromWorth"; }

private:
    eoPerf2Worth<EOT, WorthT>& perf2Worth;
    eoSelectOne<EO<WorthT>>& select;
    eoPop<EO<WorthT>> standIns;
};

#endif
