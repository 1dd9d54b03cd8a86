// A population drawn at random: the first one of a run, and each one of a restart.
#ifndef PRISONER_RANDOM_POPULATION_H
#define PRISONER_RANDOM_POPULATION_H

#include <eo>

// SIZE random genomes of LENGTH bits, drawn from GEN genome after genome, bit 0 first.
template <class EOT>
eoPop<EOT> randomPopulation(unsigned size, unsigned length, eoRng& gen = eo::rng)
{
    eoPop<EOT> pop;
    for (unsigned igeno = 0; igeno < size; igeno++) {
        EOT v;
        for (unsigned ivar = 0; ivar < length; ivar++) {
            const bool r = gen.flip(0.5);
            v.push_back(r);
        }
        pop.push_back(v);
    }
    return pop;
}

#endif
