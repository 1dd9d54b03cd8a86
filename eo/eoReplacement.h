// Replacements: how the parents and the offspring make the next parents.
#ifndef EO_REPLACEMENT_H
#define EO_REPLACEMENT_H

#include <algorithm>
#include "eoFunctor.h"

// The offspring become the parents.
template <class EOT>
class eoGenerationalReplacement : public eoReplacement<EOT>
{
public:
    void operator()(eoPop<EOT>& parents, eoPop<EOT>& offspring) override { parents.swap(offspring); }

    std::string className() const override { return "eoGenerationalReplacement"; }
};

// Runs another replacement and keeps the best fitness from falling: when the new parents' best is
// worse than the old parents' best, a copy of the old best takes the place of the new worst.
template <class EOT>
class eoWeakElitistReplacement : public eoReplacement<EOT>
{
public:
    explicit eoWeakElitistReplacement(eoReplacement<EOT>& replace) : replace(replace) {}

    void operator()(eoPop<EOT>& parents, eoPop<EOT>& offspring) override
    {
        if (parents.empty()) {
            replace(parents, offspring);
            return;
        }
        const EOT oldBest = *parents.best_element();
        replace(parents, offspring);
        if (parents.empty())
            return;
        if (*parents.best_element() < oldBest)
            *std::min_element(parents.begin(), parents.end()) = oldBest;
    }

    std::string className() const override { return "eoWeakElitistReplacement"; }

private:
    eoReplacement<EOT>& replace;
};

#endif
