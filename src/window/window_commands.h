// The window's Tcl commands and the run's state that they set. Each command of the window
// script ("c_stop" ... "c_set", "c_run", ...) is bound to the member function that carries it
// out; it runs inside Tcl_DoOneEvent, between two generations, on the program's one thread.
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

// Whether the run goes, waits, or ends: what Stop, Continue, Next generation and Exit set, and
// what the step between generations obeys.
struct RunControl
{
    bool paused = true;    // the step waits at its generation
    bool stepOnce = false; // Next generation, while paused: one more generation, then wait again
    bool ended = false;    // Exit, a closed main window or a signal: the run ends

    void pause() { paused = true; }
    void go() { paused = false; }
    void end()
    {
        paused = false;
        ended = true;
    }
    // Whether the step waits for the person.
    bool waiting() const { return paused && !stepOnce && !ended; }
};

#endif
