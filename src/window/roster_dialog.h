// The opponents dialog, the toplevel .selekce that the program builds: a line saying what to
// do, one check button per roster entry (bound to the global variable "v" + name), "Nastav"
// (the default button, Return) to apply the choice and, during the run, "Storno" to close it
// unapplied. Escape and the close box cancel: during the run as Storno, at start-up by starting
// with the opponents it opened with. It opens on the screen, clear of the main window's message
// line. It also keeps the window's list of active opponents (the global variable
// "activeOpponents") in step with the roster.
#ifndef PRISONER_ROSTER_DIALOG_H
#define PRISONER_ROSTER_DIALOG_H

#include <tcl.h>

#include "game/fitness.h"
#include "window/window_commands.h"

class RosterDialog
{
public:
    // Registers "c_dialog_closed"; a run ended through CONTROL ends the start-up wait.
    RosterDialog(Tcl_Interp* interp, PrisonerDilemaFitness& roster, RunControl& control);

    // Opens the dialog: FIRST at start-up (Nastav only, modal: nothing else in the window can
    // be pressed), else during the run (Storno and Nastav). An open dialog is raised instead.
    void select(bool first);

    // Applies the ticks to the roster and closes the dialog; an empty choice is refused and
    // the dialog stays open, unless the population plays itself. Returns whether the choice was
    // applied.
    bool set();

    // Whether no ticked opponent is a choice: the genomes then play their own population alone.
    void allowNoOpponent(bool allowed) { noneAllowed = allowed; }

    // The start-up dialog: waits for events until the user has applied a choice (true), or
    // until the run was ended meanwhile (false): main window closed, exit command, signal.
    bool runAtStart();
    // Nastav of the start-up dialog: applies the choice, which ends the wait.
    void applyAtStart();

    // Shows the roster's enabled opponents in the window.
    void showActive();

    // Whether the start-up dialog was closed by its close box rather than Nastav.
    bool closedWithoutChoice() const { return closed; }

private:
    // "c_dialog_closed": the start-up dialog's close box or Escape.
    void closedAtStart();
    // Puts the check buttons in columns side by side when one column would be taller than the
    // screen.
    void boxesInColumns();

    Tcl_Interp* interp;
    PrisonerDilemaFitness& roster;
    RunControl& control;
    bool starting = false, chosen = false, closed = false, noneAllowed = false;
};

#endif
