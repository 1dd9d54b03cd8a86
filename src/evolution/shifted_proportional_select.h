// Roulette-wheel selection over fitness + a shift: a parent is drawn with a chance proportional
// to its fitness raised by SHIFT, so that a game whose fitness can be negative still gives
// every genome a chance of 0 or more. With a shift of 0 it draws as eoProportionalSelect does.
#ifndef PRISONER_SHIFTED_PROPORTIONAL_SELECT_H
#define PRISONER_SHIFTED_PROPORTIONAL_SELECT_H

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include <eo>

template <class EOT>
class ShiftedProportionalSelect : public eoSelectOne<EOT>
{
public:
    // Draws from GEN (EO's global generator unless another is given).
    explicit ShiftedProportionalSelect(double shift, eoRng& gen = eo::rng) : shift(shift), gen(gen) {}

    void setup(const eoPop<EOT>& pop) override
    {
        cumulative.clear();
        double sum = 0.0;
        for (const EOT& indi : pop) {
            // A fitness below the bound that the shift was computed for would take a slice
            // from the genomes before it.
            sum += std::max(0.0, indi.fitness() + shift);
            cumulative.push_back(sum);
        }
    }

    // One uniform draw per selection; without a positive finite total, a uniform pick.
    const EOT& operator()(const eoPop<EOT>& pop) override
    {
        if (pop.empty() || cumulative.size() != pop.size())
            throw std::runtime_error("ShiftedProportionalSelect: setup was not called for this population");
        const double u = gen.uniform();
        const double total = cumulative.back();
        if (!(total > 0.0 && std::isfinite(total)))
            return pop[static_cast<std::size_t>(std::floor(u * pop.size()))];
        return pop[std::upper_bound(cumulative.begin(), cumulative.end(), u * total) - cumulative.begin()];
    }

    std::string className() const override { return "ShiftedProportionalSelect"; }

private:
    double shift;
    eoRng& gen;
    std::vector<double> cumulative;
};

#endif
