// eoMonitor: writes the values of the parameters added to it, once per generation.
#ifndef EO_MONITOR_H
#define EO_MONITOR_H

#include <string>
#include <vector>
#include "eoFunctor.h"
#include "eoParam.h"

class eoMonitor : public eoFunctorBase
{
public:
    virtual eoMonitor& operator()() = 0;

    // Kept by reference: the monitor shows the value at each call.
    virtual void add(const eoParam& param) { params.push_back(&param); }

    virtual std::string className() const { return "eoMonitor"; }

protected:
    std::vector<const eoParam*> params;
};

#endif
