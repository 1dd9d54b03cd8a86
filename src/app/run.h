// A run from its first population to its final report, shared by every mode, and the modes
// that need no window: a batch run and the explanation of a genome.
#ifndef PRISONER_RUN_H
#define PRISONER_RUN_H

#include <functional>

#include <eo>
#include <ga.h>

#include "app/options.h"
#include "evolution/evolution.h"
#include "game/fitness.h"

// Asked once with the first population, scored and printed, before any generation: false
// ends the run there (a window shows it as generation 0 and waits for the user).
using FirstLook = std::function<bool(const eoPop<Indi>&)>;

// Creates the first population, scores and prints it, runs generations until the run's
// continuation ends them (none when GENERATIONS is false, or when FIRST_LOOK answers false),
// and prints the final report: the final population and the best genome's rule table, then the
// best genome seen during the run with its rule table. Returns the exit status so far: 0, or 1
// when the log could not be written. POP holds the final population afterwards.
int evolveAndReport(Evolution<Indi>& evolution, PrisonerDilemaFitness& roster, const RunOptions& options,
                    eoPop<Indi>& pop, bool generations = true, const FirstLook& firstLook = {});

// A run without a window: OPTIONS.maxGen generations, ended early by a signal, then the final
// report, the game's settings where they differ from the standard game's, the tournament and
// the best genome's analysis, and the analysis of the best genome seen when that is another
// genome. Returns the exit status.
int runBatch(ProgramOptions& options, PrisonerDilemaFitness& roster);

// The exit status of a run that ended with STATUS, or the signal's if one ended it.
int exitStatus(int status);

#endif
