// eoDynSGATransform: crossover of neighbours, then mutation, at rates read anew at every call.
#ifndef EO_SGA_TRANSFORM_H
#define EO_SGA_TRANSFORM_H

#include <stdexcept>
#include "eoFunctor.h"
#include "eoRNG.h"

template <class EOT>
class eoDynSGATransform : public eoTransform<EOT>
{
public:
    // The rates are held by address: whoever owns them may change them between generations. The
    // flips are drawn from GEN (EO's global generator unless another is given).
    eoDynSGATransform(eoQuadOp<EOT>& cross, double* pCross, eoMonOp<EOT>& mutate, double* pMut,
                      eoRng& gen = eo::rng)
        : cross(cross), crossRate(pCross), mutate(mutate), mutationRate(pMut), gen(gen)
    {
        if (!pCross || !pMut)
            throw std::invalid_argument("eoDynSGATransform: null rate");
    }

    void operator()(eoPop<EOT>& pop) override
    {
        for (std::size_t i = 0; i < pop.size() / 2; ++i)
            if (gen.flip(static_cast<float>(*crossRate)) && cross(pop[2 * i], pop[2 * i + 1])) {
                pop[2 * i].invalidate();
                pop[2 * i + 1].invalidate();
            }
        for (EOT& indi : pop)
            if (gen.flip(static_cast<float>(*mutationRate)) && mutate(indi))
                indi.invalidate();
    }

    std::string className() const override { return "eoDynSGATransform"; }

private:
    eoQuadOp<EOT>& cross;
    const double* crossRate;
    eoMonOp<EOT>& mutate;
    const double* mutationRate;
    eoRng& gen;
};

#endif
