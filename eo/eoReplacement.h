// eoGenerationalReplacement: the offspring become the parents.
#ifndef EO_REPLACEMENT_H
#define EO_REPLACEMENT_H

#include "eoFunctor.h"

template <class EOT>
class eoGenerationalReplacement : public eoReplacement<EOT>
{
public:
    void operator()(eoPop<EOT>& parents, eoPop<EOT>& offspring) override { parents.swap(offspring); }

    std::string className() const override { return "eoGenerationalReplacement"; }
};

#endif
