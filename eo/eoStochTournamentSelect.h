// eoStochTournamentSelect: of two individuals drawn uniformly, the better with probability tRate,
// else the worse.
#ifndef EO_STOCH_TOURNAMENT_SELECT_H
#define EO_STOCH_TOURNAMENT_SELECT_H

#include <cmath>
#include <cstdint>
#include <iostream>
#include <stdexcept>
#include "eoFunctor.h"
#include "eoRNG.h"

template <class EOT>
class eoStochTournamentSelect : public eoSelectOne<EOT>
{
public:
    // Below 0.5 the worse would win more often than the better; such a rate is taken as 0.55,
    // and one above 1 as 1, each with a warning. A rate that is not a number has no such reading.
    // Draws from GEN (EO's global generator unless another is given).
    explicit eoStochTournamentSelect(double tRate = 1.0, eoRng& gen = eo::rng) : tRate(tRate), gen(gen)
    {
        if (std::isnan(tRate))
            throw std::invalid_argument("eoStochTournamentSelect: the tournament rate is not a number");
        if (tRate < 0.5) {
            std::cerr << "Warning: eoStochTournamentSelect: tournament rate " << tRate
                      << " is below 0.5; 0.55 is used instead" << std::endl;
            this->tRate = 0.55;
        } else if (tRate > 1.0) {
            std::cerr << "Warning: eoStochTournamentSelect: tournament rate " << tRate
                      << " is above 1; 1 is used instead" << std::endl;
            this->tRate = 1.0;
        }
    }

    // Three draws: the two contestants, then the flip. When neither is better, the first counts
    // as the better and the second as the worse.
    const EOT& operator()(const eoPop<EOT>& pop) override
    {
        if (pop.empty())
            throw std::runtime_error("eoStochTournamentSelect: empty population");
        const uint32_t size = static_cast<uint32_t>(pop.size());
        const EOT& first = pop[gen.random(size)];
        const EOT& second = pop[gen.random(size)];
        const bool firstIsWorse = first < second;
        if (gen.flip(static_cast<float>(tRate)))
            return firstIsWorse ? second : first;
        return firstIsWorse ? first : second;
    }

    std::string className() const override { return "eoStochTournamentSelect"; }

private:
    double tRate;
    eoRng& gen;
};

#endif
