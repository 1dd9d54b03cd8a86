// A fitness for the evolution layer's tests: the number of ones, scoring both populations as
// the program's roster does.
#ifndef PRISONER_TEST_COUNT_ONES_H
#define PRISONER_TEST_COUNT_ONES_H

#include <eo>
#include <ga.h>

#include "test_eo_support.h"

struct CountOnes : eoPopEvalFunc<Indi>
{
    void operator()(eoPop<Indi>& parents, eoPop<Indi>& offspring) override
    {
        for (eoPop<Indi>* pop : {&parents, &offspring})
            for (Indi& indi : *pop) {
                double ones = 0;
                for (bool bit : indi)
                    ones += bit;
                indi.fitness(ones);
            }
    }
};

#endif
