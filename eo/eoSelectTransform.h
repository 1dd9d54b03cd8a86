// eoSelectTransform: breeding as selection followed by variation.
#ifndef EO_SELECT_TRANSFORM_H
#define EO_SELECT_TRANSFORM_H

#include "eoFunctor.h"

template <class EOT>
class eoSelectTransform : public eoBreed<EOT>
{
public:
    eoSelectTransform(eoSelect<EOT>& select, eoTransform<EOT>& transform) : select(select), transform(transform) {}

    void operator()(const eoPop<EOT>& parents, eoPop<EOT>& offspring) override
    {
        // Selection fills offspring first; the transform then varies those copies in place, so the
        // const parents are never changed.
        select(parents, offspring);
        transform(offspring);
    }

    std::string className() const override { return "eoSelectTransform"; }

private:
    eoSelect<EOT>& select;
    eoTransform<EOT>& transform;
};

#endif
