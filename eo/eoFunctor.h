// The functor interfaces through which the generation loop calls its parts.
#ifndef EO_FUNCTOR_H
#define EO_FUNCTOR_H

#include <string>
#include "eoPop.h"

class eoFunctorBase
{
public:
    virtual ~eoFunctorBase() = default;
};

// Continuation test: false ends the run.
template <class EOT>
class eoContinue : public eoFunctorBase
{
public:
    virtual bool operator()(const eoPop<EOT>& pop) = 0;
    virtual std::string className() const { return "eoContinue"; }
};

// Scores the parents and the offspring.
template <class EOT>
class eoPopEvalFunc : public eoFunctorBase
{
public:
    virtual void operator()(eoPop<EOT>& parents, eoPop<EOT>& offspring) = 0;
    virtual std::string className() const { return "eoPopEvalFunc"; }
};

// Fills the offspring from the parents.
template <class EOT>
class eoBreed : public eoFunctorBase
{
public:
    virtual void operator()(const eoPop<EOT>& parents, eoPop<EOT>& offspring) = 0;
    virtual std::string className() const { return "eoBreed"; }
};

// Builds the next parents from the parents and the offspring.
template <class EOT>
class eoReplacement : public eoFunctorBase
{
public:
    virtual void operator()(eoPop<EOT>& parents, eoPop<EOT>& offspring) = 0;
    virtual std::string className() const { return "eoReplacement"; }
};

// Chooses a whole population from a source.
template <class EOT>
class eoSelect : public eoFunctorBase
{
public:
    virtual void operator()(const eoPop<EOT>& source, eoPop<EOT>& dest) = 0;
    virtual std::string className() const { return "eoSelect"; }
};

// Chooses one individual; setup() prepares for a run of choices from the same population.
template <class EOT>
class eoSelectOne : public eoFunctorBase
{
public:
    virtual const EOT& operator()(const eoPop<EOT>& pop) = 0;
    virtual void setup(const eoPop<EOT>&) {}
    virtual std::string className() const { return "eoSelectOne"; }
};

// Varies a population in place.
template <class EOT>
class eoTransform : public eoFunctorBase
{
public:
    virtual void operator()(eoPop<EOT>& pop) = 0;
    virtual std::string className() const { return "eoTransform"; }
};

// Two-parent variation; true when the individuals changed.
template <class EOT>
class eoQuadOp : public eoFunctorBase
{
public:
    virtual bool operator()(EOT& a, EOT& b) = 0;
    virtual std::string className() const { return "eoQuadOp"; }
};

// One-parent variation; true when the individual changed.
template <class EOT>
class eoMonOp : public eoFunctorBase
{
public:
    virtual bool operator()(EOT& indi) = 0;
    virtual std::string className() const { return "eoMonOp"; }
};

// Computes a statistic of a population.
template <class EOT>
class eoStatBase : public eoFunctorBase
{
public:
    virtual void operator()(const eoPop<EOT>& pop) = 0;
    virtual std::string className() const { return "eoStatBase"; }
};

// Acts once per generation, without looking at the population.
class eoUpdater : public eoFunctorBase
{
public:
    virtual void operator()() = 0;
    virtual std::string className() const { return "eoUpdater"; }
};

#endif
