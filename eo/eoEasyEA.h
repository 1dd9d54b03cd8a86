// eoEasyEA: the generation loop.
#ifndef EO_EASY_EA_H
#define EO_EASY_EA_H

#include <stdexcept>
#include <string>
#include "eoFunctor.h"

// Evolves a population in place. It scores the population once, with an empty parent population.
// Then, each generation, it breeds offspring, scores parents and offspring together, and lets the
// replacement form the next population. The continuator is asked only after a generation, so at
// least one generation runs. It holds references, so the four operators must outlive it.
template <class EOT>
class eoEasyEA : public eoFunctorBase
{
public:
    eoEasyEA(eoContinue<EOT>& continuator, eoPopEvalFunc<EOT>& eval, eoBreed<EOT>& breed,
             eoReplacement<EOT>& replace)
        : continuator(continuator), eval(eval), breed(breed), replace(replace)
    {
    }

    void operator()(eoPop<EOT>& pop)
    {
        eoPop<EOT> empty;
        eval(empty, pop);
        eoPop<EOT> offspring;
        do {
            // Failures of a generation's steps are marked as coming from here; the first scoring
            // and the continuator report their own.
            try {
                std::size_t size = pop.size();
                offspring.clear();
                breed(pop, offspring);
                eval(pop, offspring);
                replace(pop, offspring);
                // The replacement must keep the size: for example, 50 before and 49 after throws,
                // and the catch below rethrows it with " in eoEasyEA" appended.
                if (pop.size() < size)
                    throw std::runtime_error("Population shrinking!");
                if (pop.size() > size)
                    throw std::runtime_error("Population growing!");
            } catch (const std::exception& e) {
                throw std::runtime_error(std::string(e.what()) + " in eoEasyEA");
            }
        } while (continuator(pop));
    }

    virtual std::string className() const { return "eoEasyEA"; }

private:
    eoContinue<EOT>& continuator;
    eoPopEvalFunc<EOT>& eval;
    eoBreed<EOT>& breed;
    eoReplacement<EOT>& replace;
};

#endif
