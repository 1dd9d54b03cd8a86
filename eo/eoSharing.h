// eoSharing: fitness sharing. Individuals that are alike share their fitness, so that a crowd of
// near copies is worth less to a selection than the same fitness alone in its niche.
#ifndef EO_SHARING_H
#define EO_SHARING_H

#include <bitset>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>
#include "eoDistance.h"
#include "eoPerf2Worth.h"

template <class EOT>
class eoSharing : public eoPerf2Worth<EOT, double>
{
public:
    // Two individuals at a distance d of at most NICHE_SIZE (sigma) are alike by
    // 1 - (d / sigma)^alpha, further apart not at all. EO's sharing is alpha = 1; a larger
    // alpha keeps near neighbours alike longer, a smaller one lets the likeness fall sooner.
    eoSharing(double nicheSize, eoDistance<EOT>& dist, double alpha = 1.0)
        : nicheSize(nicheSize), alpha(alpha), dist(dist)
    {
        if (!(nicheSize > 0.0) || !std::isfinite(nicheSize))
            throw std::invalid_argument("eoSharing: the niche size must be a positive number");
        if (!(alpha > 0.0) || !std::isfinite(alpha))
            throw std::invalid_argument("eoSharing: the exponent must be a positive number");
    }

    // An individual's niche count is the sum of its likeness to every individual of POP, itself
    // (likeness 1) included; its worth is its fitness divided by its niche count. The fitness
    // itself stays as it was.
    void operator()(const eoPop<EOT>& pop) override
    {
        if (pop.size() == 1)
            throw std::runtime_error("sharing with population of size 1");
        std::vector<double> niche(pop.size(), 1.0);
        forEachPair(pop, [&](std::size_t i, std::size_t j, double d) {
            if (d <= nicheSize) {
                const double likeness = 1.0 - (alpha == 1.0 ? d / nicheSize : std::pow(d / nicheSize, alpha));
                niche[i] += likeness;
                niche[j] += likeness;
            }
        });
        this->worths.resize(pop.size());
        for (std::size_t i = 0; i < pop.size(); ++i)
            this->worths[i] = pop[i].fitness() / niche[i];
    }

    std::string className() const override { return "eoSharing"; }

private:
    // Calls F(i, j, distance) for every pair i < j of POP, i first, then j. Bit strings under
    // the Hamming distance are compared 64 bits at a time: the same distances, found faster.
    template <class F>
    void forEachPair(const eoPop<EOT>& pop, F f)
    {
        if constexpr (std::is_same<typename EOT::value_type, bool>::value) {
            if (dynamic_cast<eoHammingDistance<EOT>*>(&dist) && sameLengths(pop)) {
                const std::size_t words = (pop.front().size() + 63) / 64;
                std::vector<std::uint64_t> packed(pop.size() * words, 0);
                for (std::size_t i = 0; i < pop.size(); ++i)
                    for (std::size_t b = 0; b < pop[i].size(); ++b)
                        packed[i * words + b / 64] |= std::uint64_t(pop[i][b]) << (b % 64);
                for (std::size_t i = 0; i < pop.size(); ++i)
                    for (std::size_t j = i + 1; j < pop.size(); ++j) {
                        std::size_t differ = 0;
                        for (std::size_t w = 0; w < words; ++w)
                            differ += std::bitset<64>(packed[i * words + w] ^ packed[j * words + w]).count();
                        f(i, j, static_cast<double>(differ));
                    }
                return;
            }
        }
        for (std::size_t i = 0; i < pop.size(); ++i)
            for (std::size_t j = i + 1; j < pop.size(); ++j)
                f(i, j, dist(pop[i], pop[j]));
    }

    // Strings of unequal lengths are left to the distance, which refuses them.
    static bool sameLengths(const eoPop<EOT>& pop)
    {
        for (const EOT& indi : pop)
            if (indi.size() != pop.front().size())
                return false;
        return !pop.empty();
    }

    double nicheSize;
    double alpha;
    eoDistance<EOT>& dist;
};

#endif
