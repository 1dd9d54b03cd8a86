// eoCheckPoint: the per-generation work of the loop and its continuation test.
#ifndef EO_CHECK_POINT_H
#define EO_CHECK_POINT_H

#include <vector>
#include "eoFunctor.h"
#include "eoMonitor.h"

// The loop's continuation test, run once per generation. Each call feeds the population to the
// statistics, then runs the updaters and the monitors in that order, then asks the continuators.
// The run goes on only while every continuator says true. It keeps pointers only, so each object
// added must outlive it.
template <class EOT>
class eoCheckPoint : public eoContinue<EOT>
{
public:
    explicit eoCheckPoint(eoContinue<EOT>& cont) { continuators.push_back(&cont); }

    void add(eoContinue<EOT>& cont) { continuators.push_back(&cont); }
    void add(eoStatBase<EOT>& stat) { stats.push_back(&stat); }
    void add(eoUpdater& updater) { updaters.push_back(&updater); }
    void add(eoMonitor& monitor) { monitors.push_back(&monitor); }

    // Statistics, updaters, monitors, then every continuator is asked, even after one said false.
    bool operator()(const eoPop<EOT>& pop) override
    {
        for (eoStatBase<EOT>* stat : stats)
            (*stat)(pop);
        for (eoUpdater* updater : updaters)
            (*updater)();
        for (eoMonitor* monitor : monitors)
            (*monitor)();
        bool goOn = true;
        // The call sits to the left of the &&, so once goOn turns false the && cannot
        // short-circuit away the later continuators' calls.
        for (eoContinue<EOT>* cont : continuators)
            goOn = (*cont)(pop) && goOn;
        return goOn;
    }

    std::string className() const override { return "eoCheckPoint"; }

private:
    std::vector<eoContinue<EOT>*> continuators;
    std::vector<eoStatBase<EOT>*> stats;
    std::vector<eoUpdater*> updaters;
    std::vector<eoMonitor*> monitors;
};

#endif
