// A run without a window: a generation limit, ended early and cleanly by a signal.
#ifndef PRISONER_BATCH_H
#define PRISONER_BATCH_H

#include <eo>

#include "app/options.h"
#include "game/fitness.h"

// Answers false after the given number of generations.
class GenerationLimit : public eoContinue<Indi>
{
public:
    explicit GenerationLimit(unsigned generations) : left(generations) {}
    bool operator()(const eoPop<Indi>&) override { return --left > 0; }

private:
    unsigned left;
};

// Answers false once SIGINT, SIGTERM or SIGHUP has arrived, so the generation under way is
// the last one and the run still ends with its reports.
class StopOnSignal : public eoContinue<Indi>
{
public:
    bool operator()(const eoPop<Indi>&) override;
};

// OPTIONS.maxGen generations, ended early by a signal, with their progress on a terminal; then
// the final report, the game's settings where they differ from the standard game's, the
// tournament and the best genome's analysis, and the analysis of the best genome seen when that
// is another genome. Returns the exit status.
int runBatch(ProgramOptions& options, PrisonerDilemaFitness& roster);

#endif
