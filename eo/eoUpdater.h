// eoIncrementor: the per-generation counter.
#ifndef EO_UPDATER_H
#define EO_UPDATER_H

#include "eoFunctor.h"

template <class T>
class eoIncrementor : public eoUpdater
{
public:
    // The counter is held by reference and must outlive the incrementor.
    explicit eoIncrementor(T& counter, T step = 1) : counter(counter), step(step) {}

    // Each call adds step; with a step of 2 from 0, the counter reads 2, then 4, and so on.
    void operator()() override { counter += step; }

    std::string className() const override { return "eoIncrementor"; }

private:
    T& counter;
    T step;
};

#endif
