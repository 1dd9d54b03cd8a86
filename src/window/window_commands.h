// The window's command flags and the Tcl commands that raise them. The buttons of the window
// script call "c_stop" ... "c_set"; each callback only raises or lowers its flag, and the code
// that called Tcl_DoOneEvent carries the request out afterwards, on the same thread.
#ifndef PRISONER_WINDOW_COMMANDS_H
#define PRISONER_WINDOW_COMMANDS_H

#include <tcl.h>

// Command flags: requests raised by the Tcl commands, handled by the generation step.
extern bool bstop, bexit, bnext, bprint, bconfig, bcompete, bbestindi, bselect, bset;

// The Tcl commands' callbacks ("c_stop" ... "c_set").
int stop(ClientData, Tcl_Interp*, int, const char**);
int cont(ClientData, Tcl_Interp*, int, const char**);
int exit(ClientData, Tcl_Interp*, int, const char**);
int next(ClientData, Tcl_Interp*, int, const char**);
int print(ClientData, Tcl_Interp*, int, const char**);
int config(ClientData, Tcl_Interp*, int, const char**);
int compete(ClientData, Tcl_Interp*, int, const char**);
int bestindi(ClientData, Tcl_Interp*, int, const char**);
int selectStrat(ClientData, Tcl_Interp*, int, const char**);
int setStrat(ClientData, Tcl_Interp*, int, const char**);

// Registers the ten commands on INTERP.
void registerCommands(Tcl_Interp* interp);

// Ends the run as the exit command does (a closed main window, a signal).
inline void endRun()
{
    bstop = false;
    bexit = true;
}

#endif
