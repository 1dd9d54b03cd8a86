// The functor interfaces through which the generation loop calls its parts.
#ifndef EO_FUNCTOR_H
#define EO_FUNCTOR_H

#include "eoObject.h"
#include "eoPop.h"

class eoFunctorBase
{
public:
    virtual ~eoFunctorBase() = default;
};

template <class EOT>
class eoContinue : public eoFunctorBase
{
public:
    virtual bool operator()(const eoPop<EOT>& pop) = 0;
    virtual std::string className() const { return "eoContinue"; }
};

template <class EOT>
class eoPopEvalFunc : public eoFunctorBase
{
public:
    virtual void operator()(eoPop<EOT>& parents, eoPop<EOT>& offspring) = 0;
    virtual std::string className() const { return "eoPopEvalFunc"; }
};

#endif
