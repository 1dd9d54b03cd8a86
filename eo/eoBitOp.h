// Variation operators of bit strings.
#ifndef EO_BIT_OP_H
#define EO_BIT_OP_H

#include <algorithm>
#include "eoFunctor.h"
#include "eoRNG.h"

// One-point crossover: the bits before a random cut are exchanged.
template <class EOT>
class eo1PtBitXover : public eoQuadOp<EOT>
{
public:
    // Draws from GEN (EO's global generator unless another is given).
    explicit eo1PtBitXover(eoRng& gen = eo::rng) : gen(gen) {}

    bool operator()(EOT& a, EOT& b) override
    {
        uint32_t cut = gen.random(static_cast<uint32_t>(std::min(a.size(), b.size())));
        // Exchanging equal bits changes nothing, so only the differing ones are written.
        bool changed = false;
        for (uint32_t i = 0; i < cut; ++i) {
            const bool x = a[i];
            const bool y = b[i];
            if (x != y) {
                a[i] = y;
                b[i] = x;
                changed = true;
            }
        }
        return changed;
    }

    std::string className() const override { return "eo1PtBitXover"; }

private:
    eoRng& gen;
};

// Flips each bit with the given probability (divided by the length when normalized).
template <class EOT>
class eoBitMutation : public eoMonOp<EOT>
{
public:
    // Draws from GEN (EO's global generator unless another is given).
    explicit eoBitMutation(double rate, bool normalize = false, eoRng& gen = eo::rng)
        : rate(rate), normalize(normalize), gen(gen)
    {
    }

    // One draw per bit, whatever the outcome.
    bool operator()(EOT& chrom) override
    {
        double p = normalize ? rate / chrom.size() : rate;
        // rng.flip(q) holds when rand() / 2^32 < q; the same test on the integer draw, with the
        // threshold q * 2^32 computed once (both sides exact in double).
        const double threshold = static_cast<double>(static_cast<float>(p)) * 4294967296.0;
        bool changed = false;
        for (std::size_t i = 0; i < chrom.size(); ++i)
            if (static_cast<double>(gen.rand()) < threshold) {
                chrom[i] = !chrom[i];
                changed = true;
            }
        return changed;
    }

    std::string className() const override { return "eoBitMutation"; }

private:
    double rate;
    bool normalize;
    eoRng& gen;
};

#endif
