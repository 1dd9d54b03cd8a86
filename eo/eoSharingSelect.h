// eoSharingSelect: roulette-wheel selection on the shared fitness (eoSharing), drawn exactly as
// eoProportionalSelect draws on fitness.
#ifndef EO_SHARING_SELECT_H
#define EO_SHARING_SELECT_H

#include <string>
#include "eoProportionalSelect.h"
#include "eoRNG.h"
#include "eoSelectFromWorth.h"
#include "eoSharing.h"

template <class EOT>
class eoSharingSelect : public eoSelectOne<EOT>
{
public:
    // SIGMA and ALPHA as eoSharing takes them; the draws come from GEN (EO's global generator
    // unless another is given). A population of one is refused when the selection is set up.
    eoSharingSelect(double sigma, eoDistance<EOT>& dist, double alpha = 1.0, eoRng& gen = eo::rng)
        : sharing(sigma, dist, alpha), roulette(eoPop<EO<double>>(), gen), select(sharing, roulette)
    {
    }

    void setup(const eoPop<EOT>& pop) override { select.setup(pop); }
    const EOT& operator()(const eoPop<EOT>& pop) override { return select(pop); }

    std::string className() const override { return "eoSharingSelect"; }

private:
    eoSharing<EOT> sharing;
    eoProportionalSelect<EO<double>> roulette;
    eoSelectFromWorth<EOT, double> select;
};

#endif
