// EO<F>: an individual's fitness with its validity flag.
#ifndef EO_EO_H
#define EO_EO_H

#include <stdexcept>
#include "eoObject.h"
#include "eoParam.h"

// Holds an individual's fitness of type F with a flag saying whether it is valid. A new individual
// starts invalid and stays so until a value is set. Reading an invalid fitness throws, and so do
// comparisons and anything else that reads it.
template <class F>
class EO : public eoObject, public eoPrintable
{
public:
    typedef F Fitness;

    EO() : repFitness(), invalidFitness(true) {}

    const Fitness& fitness() const
    {
        if (invalid())
            throw std::runtime_error("invalid fitness");
        return repFitness;
    }
    void fitness(const Fitness& f)
    {
        repFitness = f;
        invalidFitness = false;
    }
    bool invalid() const { return invalidFitness; }
    void invalidate() { invalidFitness = true; }

    // Both comparisons call fitness(), so comparing with an individual not yet scored throws
    // std::runtime_error instead of using a stale value.
    bool operator<(const EO& other) const { return fitness() < other.fitness(); }
    bool operator>(const EO& other) const { return other.fitness() < fitness(); }

    std::string className() const override { return "EO"; }
    void printOn(std::ostream& os) const override
    {
        if (invalid())
            os << "INVALID ";
        else {
            eoParamText::write(os, repFitness);
            os << ' ';
        }
    }

private:
    Fitness repFitness;
    bool invalidFitness;
};

#endif
