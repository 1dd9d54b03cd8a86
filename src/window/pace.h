// The run's pace: a speed (the global variable "speed": generations per second, or anything
// that is not a positive number for as fast as possible) and "Run N generations" (the command
// "c_run" with N in the global variable "runCount"). While a paced run waits for its next
// generation the window handles events, so a click is never kept waiting, and Stop or Exit
// ends the wait at once.
#ifndef PRISONER_PACE_H
#define PRISONER_PACE_H

#include <tcl.h>

#include <chrono>
#include <string>

#include "window/window_commands.h"

class Pace
{
public:
    // Registers "c_run"; the run goes and pauses through COMMANDS' flags.
    Pace(Tcl_Interp* interp, CommandFlags& commands);

    // Counts a generation of a "Run N generations"; after the Nth the run pauses.
    // GENERATION: the number the window shows for it.
    void generationDone(int generation);

    // Lets the time of one generation pass at the chosen speed, handling events meanwhile.
    void waitForTurn();

    // The run was paused: a "Run N generations" under way ends.
    void cancel() { remaining = 0; }

private:
    // The generations per second chosen, or 0 for as fast as possible.
    double speed() const;
    void run();

    Tcl_Interp* interp;
    CommandFlags& commands;
    long remaining = 0, asked = 0;
    std::chrono::steady_clock::time_point lastTurn;
};

#endif
