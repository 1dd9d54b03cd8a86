// An evaluator for benchmarks that replay a run's scoring: it scores as the roster does and
// keeps a copy of every pair of populations it was given.
#ifndef BENCH_RECORDING_EVAL_H
#define BENCH_RECORDING_EVAL_H

#include <utility>
#include <vector>

#include "fitness.h"

class RecordingEval : public eoPopEvalFunc<Indi>
{
public:
    explicit RecordingEval(PrisonerDilemaFitness& roster) : roster(roster) {}
    void operator()(eoPop<Indi>& parents, eoPop<Indi>& offspring) override
    {
        calls.push_back({parents, offspring});
        roster(parents, offspring);
    }
    std::vector<std::pair<eoPop<Indi>, eoPop<Indi>>> calls;

private:
    PrisonerDilemaFitness& roster;
};

#endif
