// Evaluators for benchmarks that replay a run's scoring. RecordingEval scores as the roster
// does and keeps a copy of every pair of populations it was given, and the fitness values
// it gave them; ReplayedEval gives a run those values again, in the same order, at the
// cost of reading them.
#ifndef BENCH_RECORDING_EVAL_H
#define BENCH_RECORDING_EVAL_H

#include <utility>
#include <vector>

#include "game/fitness.h"

class RecordingEval : public eoPopEvalFunc<Indi>
{
public:
    explicit RecordingEval(PrisonerDilemaFitness& roster) : roster(roster) {}
    void operator()(eoPop<Indi>& parents, eoPop<Indi>& offspring) override
    {
        calls.push_back({parents, offspring});
        roster(parents, offspring);
        for (const eoPop<Indi>* pop : {&parents, &offspring})
            for (const Indi& genome : *pop)
                fitnesses.push_back(genome.fitness());
    }
    std::vector<std::pair<eoPop<Indi>, eoPop<Indi>>> calls;
    std::vector<double> fitnesses;

private:
    PrisonerDilemaFitness& roster;
};

class ReplayedEval : public eoPopEvalFunc<Indi>
{
public:
    explicit ReplayedEval(const std::vector<double>& fitnesses) : fitnesses(fitnesses) {}
    void operator()(eoPop<Indi>& parents, eoPop<Indi>& offspring) override
    {
        for (eoPop<Indi>* pop : {&parents, &offspring})
            for (Indi& genome : *pop)
                genome.fitness(fitnesses.at(next++));
    }

private:
    const std::vector<double>& fitnesses;
    std::size_t next = 0;
};

#endif
