// eoRankingSelect: a roulette on worths that depend on the rank of the fitness, not its size.
#ifndef EO_RANKING_SELECT_H
#define EO_RANKING_SELECT_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <sstream>
#include <stdexcept>
#include <vector>
#include "eoFunctor.h"
#include "eoRNG.h"

template <class EOT>
class eoRankingSelect : public eoSelectOne<EOT>
{
public:
    // pressure sets how much the better ranks are worth over the worse: 1 makes every rank worth
    // the same, 2 gives the steepest slope; beyond 2 the lowest ranks' worths can be negative, and
    // below 1 the worse ranks would be worth more. Only linear ranking (exponent 1) is provided.
    // Draws from GEN (EO's global generator unless another is given).
    explicit eoRankingSelect(double pressure = 2.0, double exponent = 1.0, eoRng& gen = eo::rng)
        : pressure(pressure), gen(gen)
    {
        if (!(pressure >= 1.0 && pressure <= 2.0)) {
            std::ostringstream os;
            os << "eoRankingSelect: the selective pressure must be from 1 to 2, not " << pressure;
            throw std::invalid_argument(os.str());
        }
        if (exponent != 1.0) {
            std::ostringstream os;
            os << "eoRankingSelect: only the exponent 1 (linear ranking) is provided, not " << exponent;
            throw std::invalid_argument(os.str());
        }
    }

    // Rank i (0 = best) is worth alpha * (P - i) + beta. Equal fitness is ranked in population
    // order, the earlier one first. An empty population leaves nothing to select from.
    void setup(const eoPop<EOT>& pop) override
    {
        worths.clear();
        total = 0.0;
        if (pop.empty())
            return;
        if (pop.size() == 1)
            throw std::runtime_error("eoRankingSelect: a population of one cannot be ranked");
        std::vector<std::size_t> byRank(pop.size());
        std::iota(byRank.begin(), byRank.end(), std::size_t(0));
        std::stable_sort(byRank.begin(), byRank.end(),
                         [&pop](std::size_t a, std::size_t b) { return pop[b] < pop[a]; });
        const double P = static_cast<double>(pop.size());
        const double alpha = (2.0 * pressure - 2.0) / (P * (P - 1.0));
        const double beta = (2.0 - pressure) / P;
        worths.resize(pop.size());
        for (std::size_t rank = 0; rank < byRank.size(); ++rank)
            worths[byRank[rank]] = alpha * (P - static_cast<double>(rank)) + beta;
        for (double w : worths)
            total += w;
    }

    // One draw, r, in float; worths are taken off r in population order until it is no longer
    // positive, each subtraction rounded to float, and the last one taken is the pick. A draw of 0
    // would pick nothing, so a second draw then picks uniformly. Rounding can leave r positive
    // past the last worth; the last one is then the pick.
    const EOT& operator()(const eoPop<EOT>& pop) override
    {
        if (pop.empty())
            throw std::runtime_error("eoRankingSelect: empty population");
        if (worths.size() != pop.size())
            throw std::runtime_error("eoRankingSelect: setup was not called for this population");
        float r = static_cast<float>(gen.uniform(total));
        if (r == 0.0f)
            return pop[gen.random(static_cast<uint32_t>(pop.size()))];
        std::size_t pick = 0;
        for (;;) {
            r = static_cast<float>(r - worths[pick]);
            if (!(r > 0.0f) || pick + 1 == worths.size())
                break;
            ++pick;
        }
        return pop[pick];
    }

    std::string className() const override { return "eoRankingSelect"; }

private:
    double pressure;
    eoRng& gen;
    std::vector<double> worths; // in population order
    double total = 0.0;
};

#endif
