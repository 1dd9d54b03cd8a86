// The window's command flags and the Tcl commands that raise them. The buttons of the window
// script call "c_stop" ... "c_set"; each callback only raises or lowers its flag, and the code
// that called Tcl_DoOneEvent carries the request out afterwards, on the same thread.
#ifndef PRISONER_WINDOW_COMMANDS_H
#define PRISONER_WINDOW_COMMANDS_H

#include <tcl.h>

// Registers the member function METHOD of OBJECT as the Tcl command NAME. The command takes any
// number of arguments, ignores them and leaves an empty result.
template <class T, void (T::*method)()>
void bindCommand(Tcl_Interp* interp, const char* name, T* object)
{
    Tcl_CreateCommand(
        interp, name,
        [](ClientData target, Tcl_Interp*, int, const char**) {
            (static_cast<T*>(target)->*method)();
            return TCL_OK;
        },
        object, nullptr);
}

// Requests raised by the window's commands, carried out by the step between generations.
struct CommandFlags
{
    bool bstop = false;     // the run is paused: the step waits for commands
    bool bexit = false;     // the user asked to end the run
    bool bnext = false;     // one more generation while paused
    bool bprint = false;    // print the population
    bool bconfig = false;   // read the rates from the window
    bool bcompete = false;  // play the best genome against the roster
    bool bbestindi = false; // print the best genome's rule table
    bool bselect = false;   // open the roster dialog
    bool bset = false;      // apply the roster dialog's choice

    // The callbacks of "c_stop" ... "c_set".
    void stop() { bstop = true; }
    void cont() { bstop = false; }
    void exit()
    {
        bstop = false;
        bexit = true;
    }
    void next() { bnext = true; }
    void print() { bprint = true; }
    void config() { bconfig = true; }
    void compete() { bcompete = true; }
    void bestindi() { bbestindi = true; }
    void selectStrat() { bselect = true; }
    void setStrat() { bset = true; }

    // Ends the run as the exit command does (a closed main window, a signal).
    void endRun() { exit(); }

    // Registers the ten commands on INTERP.
    void registerCommands(Tcl_Interp* interp);
};

#endif
