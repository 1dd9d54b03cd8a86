// A replacement after which the new population is scored again, as a whole. Where a genome's
// fitness comes from its matches against its own population (self-play), elitism would
// otherwise show each genome with a score taken in another population: the parents it brings
// back were scored among the old parents, and the offspring among every offspring, those it
// then replaced included. Scored once the new population stands, every genome's fitness is
// its score among the members it is shown with, and selection reads that score.
#ifndef PRISONER_RESCORING_REPLACEMENT_H
#define PRISONER_RESCORING_REPLACEMENT_H

#include <eo>

template <class EOT>
class RescoringReplacement : public eoReplacement<EOT>
{
public:
    RescoringReplacement(eoReplacement<EOT>& replace, eoPopEvalFunc<EOT>& eval) : replace(replace), eval(eval) {}

    void operator()(eoPop<EOT>& parents, eoPop<EOT>& offspring) override
    {
        replace(parents, offspring);
        eoPop<EOT> none;
        eval(none, parents);
    }

    std::string className() const override { return "RescoringReplacement"; }

private:
    eoReplacement<EOT>& replace;
    eoPopEvalFunc<EOT>& eval;
};

#endif
