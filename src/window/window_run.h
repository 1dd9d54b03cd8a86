// A run under the control window.
#ifndef PRISONER_WINDOW_RUN_H
#define PRISONER_WINDOW_RUN_H

#include "app/options.h"
#include "game/fitness.h"

// Opens the window, lets the user choose the opponents, and runs generations at the user's
// pace until the user ends the run; then the final report. Returns the exit status.
int runWindow(ProgramOptions& options, PrisonerDilemaFitness& roster);

#endif
