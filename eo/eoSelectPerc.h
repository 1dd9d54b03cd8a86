// eoSelectPerc: a number of independent selections proportional to the source's size.
#ifndef EO_SELECT_PERC_H
#define EO_SELECT_PERC_H

#include <cmath>
#include <stdexcept>
#include "eoFunctor.h"

template <class EOT>
class eoSelectPerc : public eoSelect<EOT>
{
public:
    explicit eoSelectPerc(eoSelectOne<EOT>& select, float rate = 1.0f) : select(select), rate(rate)
    {
        // The negated test also refuses NaN, since NaN fails every comparison. Infinity is refused
        // separately.
        if (!(rate >= 0.0f) || !std::isfinite(rate))
            throw std::invalid_argument("eoSelectPerc: the rate must be a finite number not below 0");
    }

    void operator()(const eoPop<EOT>& source, eoPop<EOT>& dest) override
    {
        // For example, a rate of 0.5 on 7 individuals gives floor(3.5) = 3 selections. A rate of 0
        // gives none, and a rate above 1 gives more than the source holds.
        std::size_t n = static_cast<std::size_t>(std::floor(rate * static_cast<float>(source.size())));
        // The selector is set up once per call, before any draw, so its tables match this source.
        // The setup runs even when no selection follows.
        select.setup(source);
        // Any earlier contents of dest are overwritten or dropped.
        dest.resize(n);
        for (std::size_t i = 0; i < n; ++i)
            dest[i] = select(source);
    }

    std::string className() const override { return "eoSelectPerc"; }

private:
    eoSelectOne<EOT>& select;
    float rate;
};

#endif
