// eoDetTournamentSelect: the best of tSize individuals drawn uniformly, with replacement.
#ifndef EO_DET_TOURNAMENT_SELECT_H
#define EO_DET_TOURNAMENT_SELECT_H

#include <cstdint>
#include <stdexcept>
#include "eoFunctor.h"
#include "eoRNG.h"

template <class EOT>
class eoDetTournamentSelect : public eoSelectOne<EOT>
{
public:
    // A tournament of one would be a uniform pick, not a tournament: sizes below 2 are taken as 2.
    // Draws from GEN (EO's global generator unless another is given).
    explicit eoDetTournamentSelect(unsigned tSize = 2, eoRng& gen = eo::rng) : tSize(tSize < 2 ? 2 : tSize), gen(gen)
    {
    }

    // tSize draws; a contestant replaces the winner only when strictly better, so ties keep the
    // one drawn first.
    const EOT& operator()(const eoPop<EOT>& pop) override
    {
        if (pop.empty())
            throw std::runtime_error("eoDetTournamentSelect: empty population");
        const uint32_t size = static_cast<uint32_t>(pop.size());
        const EOT* winner = &pop[gen.random(size)];
        for (unsigned i = 1; i < tSize; ++i) {
            const EOT& contestant = pop[gen.random(size)];
            if (*winner < contestant)
                winner = &contestant;
        }
        return *winner;
    }

    std::string className() const override { return "eoDetTournamentSelect"; }

private:
    unsigned tSize;
    eoRng& gen;
};

#endif
