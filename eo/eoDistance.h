// eoDistance: how far apart two individuals are; eoHammingDistance for strings such as bit strings.
#ifndef EO_DISTANCE_H
#define EO_DISTANCE_H

#include <cstddef>
#include <stdexcept>
#include <string>
#include "eoFunctor.h"

template <class EOT>
class eoDistance : public eoFunctorBase
{
public:
    virtual double operator()(const EOT& a, const EOT& b) = 0;
    virtual std::string className() const { return "eoDistance"; }
};

// The number of positions at which two strings of the same length differ.
template <class EOT>
class eoHammingDistance : public eoDistance<EOT>
{
public:
    double operator()(const EOT& a, const EOT& b) override
    {
        if (a.size() != b.size())
            throw std::runtime_error("eoHammingDistance: the two individuals differ in length");
        std::size_t differ = 0;
        for (std::size_t i = 0; i < a.size(); ++i)
            differ += a[i] != b[i];
        return static_cast<double>(differ);
    }

    std::string className() const override { return "eoHammingDistance"; }
};

#endif
