// eoProportionalSelect: roulette-wheel selection over the running sums of fitness.
#ifndef EO_PROPORTIONAL_SELECT_H
#define EO_PROPORTIONAL_SELECT_H

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>
#include "eoFunctor.h"
#include "eoRNG.h"

template <class EOT>
class eoProportionalSelect : public eoSelectOne<EOT>
{
public:
    // Draws from GEN (EO's global generator unless another is given).
    explicit eoProportionalSelect(const eoPop<EOT>& pop = eoPop<EOT>(), eoRng& gen = eo::rng) : gen(gen)
    {
        if (!pop.empty())
            setup(pop);
    }

    void setup(const eoPop<EOT>& pop) override
    {
        cumulative.clear();
        double sum = 0.0;
        for (const EOT& indi : pop) {
            sum += indi.fitness();
            cumulative.push_back(sum);
        }
    }

    // One uniform draw per selection. Without a positive finite total the wheel has no slices,
    // so the same draw picks uniformly instead.
    const EOT& operator()(const eoPop<EOT>& pop) override
    {
        if (pop.empty())
            throw std::runtime_error("eoProportionalSelect: empty population");
        if (cumulative.size() != pop.size())
            throw std::runtime_error("eoProportionalSelect: setup was not called for this population");
        double u = gen.uniform();
        double total = cumulative.back();
        std::size_t index;
        if (total > 0.0 && std::isfinite(total))
            index = std::upper_bound(cumulative.begin(), cumulative.end(), u * total) - cumulative.begin();
        else
            index = static_cast<std::size_t>(std::floor(u * pop.size()));
        return pop[index];
    }

    std::string className() const override { return "eoProportionalSelect"; }

private:
    eoRng& gen;
    std::vector<double> cumulative;
};

#endif
