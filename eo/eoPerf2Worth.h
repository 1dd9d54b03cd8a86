// eoPerf2Worth: turns a population's fitness (its performance) into worths, one per individual in
// population order, for a selection to draw on in the fitness's place.
#ifndef EO_PERF2WORTH_H
#define EO_PERF2WORTH_H

#include <string>
#include <vector>
#include "eoFunctor.h"

template <class EOT, class WorthT = double>
class eoPerf2Worth : public eoFunctorBase
{
public:
    // Computes the worths of POP's individuals.
    virtual void operator()(const eoPop<EOT>& pop) = 0;

    // The worths of the last population given, in its order.
    const std::vector<WorthT>& value() const { return worths; }

    virtual std::string className() const { return "eoPerf2Worth"; }

protected:
    std::vector<WorthT> worths;
};

#endif
