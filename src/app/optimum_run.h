// prisoner --optimum: the best genome against the run's opponents, searched exactly
// (game/optimum.h), its progress on a terminal, ended early by its time limit or a signal.
#ifndef PRISONER_OPTIMUM_RUN_H
#define PRISONER_OPTIMUM_RUN_H

#include "app/options.h"
#include "game/fitness.h"

// Searches the best genome against ROSTER's enabled entries under OPTIONS' game, for at most
// OPTIONS.optimumSeconds, and prints it: as a population line with its fitness as the roster
// scores it, its rule table, and whether the search proved that no genome scores more or the
// bound it could not close; the entries that no match reaches. An opponent that plays at random
// is refused. Returns the exit status.
int runOptimum(const RunOptions& options, PrisonerDilemaFitness& roster);

#endif
