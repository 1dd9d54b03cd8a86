// The opponents dialog, the toplevel .selekce that the program builds: one check button per
// roster entry (bound to the global variable "v" + name), "Nastav" to apply the choice and,
// during the run, "Storno" to close it unapplied. It also keeps the window's list of active
// opponents (the global variable "activeOpponents") in step with the roster.
#ifndef PRISONER_ROSTER_DIALOG_H
#define PRISONER_ROSTER_DIALOG_H

#include <tcl.h>

#include "game/fitness.h"
#include "window/window_commands.h"

class RosterDialog
{
public:
    RosterDialog(Tcl_Interp* interp, PrisonerDilemaFitness& roster, CommandFlags& commands);

    // Opens the dialog: FIRST at start-up (Nastav only, modal: nothing else in the window can
    // be pressed), else during the run (Storno and Nastav). An open dialog is raised instead.
    void select(bool first);

    // Applies the ticks to the roster and closes the dialog; an empty choice is refused and
    // the dialog stays open. Returns whether the choice was applied.
    bool set();

    // The start-up dialog: waits for events until the user has applied a choice (true), or
    // until the run was ended meanwhile (false): main window closed, exit command, signal.
    bool runAtStart();

    // Shows the roster's enabled opponents in the window.
    void showActive();

private:
    Tcl_Interp* interp;
    PrisonerDilemaFitness& roster;
    CommandFlags& commands;
};

#endif
