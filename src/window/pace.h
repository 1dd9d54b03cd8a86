// The run's pace: a speed (the global variable "speed": generations per second, or "as fast as
// possible") and "Run N generations" (the command "c_run" with N in the global variable
// "runCount"). While a paced run waits for its next generation the window handles events, so
// a click is never kept waiting, and Stop or Exit ends the wait at once.
#ifndef PRISONER_PACE_H
#define PRISONER_PACE_H

#include <tcl.h>

#include <chrono>
#include <string>

#include "window/window_commands.h"

class Pace
{
public:
    // Registers "c_run" and "c_speed", and follows what is written into "speed"; the run goes
    // and pauses through CONTROL.
    Pace(Tcl_Interp* interp, RunControl& control);
    ~Pace();
    Pace(const Pace&) = delete;
    Pace& operator=(const Pace&) = delete;

    // Counts a generation of a "Run N generations"; after the Nth the run pauses. Returns
    // whether this generation ended one. GENERATION: the number the window shows for it.
    bool generationDone(int generation);

    // Lets the time of one generation pass at the chosen speed, handling events meanwhile.
    void waitForTurn();

    // The run was paused: a "Run N generations" under way ends.
    void cancel() { remaining = 0; }
    // Whether a "Run N generations" is under way.
    bool counting() const { return remaining > 0; }

    // Reads a speed: "as fast as possible" is 0; a number above 0 is generations per second.
    // False for anything else, the text not wholly read.
    static bool readSpeed(const std::string& text, double& perSecond);

private:
    void run();
    // "c_speed": the box is left or Return pressed; a text that is refused goes back to the
    // speed in force.
    void speedChosen();
    static char* speedWritten(ClientData pace, Tcl_Interp*, const char*, const char*, int);
    // Takes the text of "speed" as the new speed, or says why not; returns whether it was
    // taken. The message line tells a new speed, or with ALWAYS the speed taken in any case.
    bool takeSpeed(bool always);
    std::string speedText() const;

    Tcl_Interp* interp;
    RunControl& control;
    long remaining = 0, asked = 0;
    double perSecond = 0; // 0: as fast as possible
    bool writing = false; // the program itself writes "speed"
    std::chrono::steady_clock::time_point lastTurn;
};

#endif
