// Statistics of a population, each held as a parameter so that monitors can print it.
#ifndef EO_STAT_H
#define EO_STAT_H

#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>
#include "eoFunctor.h"
#include "eoParam.h"

// Each statistic is also a parameter: operator() computes the statistic on a population and stores
// it through value(), where monitors read it.
template <class EOT, class T>
class eoStat : public eoValueParam<T>, public eoStatBase<EOT>
{
public:
    eoStat(T value, std::string name) : eoValueParam<T>(std::move(value), std::move(name)) {}

    std::string className() const override { return "eoStat"; }
};

template <class EOT>
class eoBestFitnessStat : public eoStat<EOT, typename EOT::Fitness>
{
public:
    typedef typename EOT::Fitness Fitness;

    // The value is a default-constructed Fitness until the first population is measured.
    explicit eoBestFitnessStat(std::string name = "Best ") : eoStat<EOT, Fitness>(Fitness(), std::move(name)) {}

    void operator()(const eoPop<EOT>& pop) override
    {
        // An empty population is refused because best_element would return end().
        if (pop.empty())
            throw std::runtime_error("eoBestFitnessStat: empty population");
        // The best is the greatest individual under EOT's operator<.
        this->value() = pop.best_element()->fitness();
    }

    std::string className() const override { return "eoBestFitnessStat"; }
};

// Mean and standard deviation (divisor n - 1) of the fitness values.
template <class EOT>
class eoSecondMomentStats : public eoStat<EOT, std::pair<double, double>>
{
public:
    explicit eoSecondMomentStats(std::string name = "Average & Stdev")
        : eoStat<EOT, std::pair<double, double>>(std::make_pair(0.0, 0.0), std::move(name))
    {
    }

    void operator()(const eoPop<EOT>& pop) override
    {
        if (pop.empty())
            throw std::runtime_error("eoSecondMomentStats: empty population");
        double sum = 0.0;
        double sumOfSquares = 0.0;
        for (const EOT& indi : pop) {
            double f = indi.fitness();
            sum += f;
            sumOfSquares += f * f;
        }
        // Worked example with fitnesses 1, 2 and 3: sum = 6 and sumOfSquares = 14, so n = 3 and
        // mean = 2. The variance is (14 - 3*2*2) / 2 = 1, so the stdev is 1.
        double n = static_cast<double>(pop.size());
        double mean = sum / n;
        // One individual has no spread; the sum-of-squares form can leave a small negative residue.
        double variance = pop.size() > 1 ? (sumOfSquares - n * mean * mean) / (n - 1.0) : 0.0;
        // A variance of zero or a negative residue both give a stdev of 0.
        this->value() = std::make_pair(mean, variance > 0.0 ? std::sqrt(variance) : 0.0);
    }

    std::string className() const override { return "eoSecondMomentStats"; }
};

#endif
