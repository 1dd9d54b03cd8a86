// What every part of the control window shares: the interpreter's start, evaluation of
// scripts with their errors reported, the message line.
#ifndef PRISONER_WINDOW_TOOLKIT_H
#define PRISONER_WINDOW_TOOLKIT_H

#include <tcl.h>
#include <tk.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstddef>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "window/window_commands.h"

// Thrown when the window cannot be used (no display, a window script without what the
// program needs): the reason has been printed already, and no run should start.
class WindowUnusable : public std::runtime_error
{
public:
    WindowUnusable() : std::runtime_error("window unusable") {}
};

// Where the window script was looked for, in order, and the first of those places that exists
// ("" when none does).
struct WindowScript
{
    std::vector<std::string> places;
    std::string path;
};

// The window script: gui/gui.txt in the working directory when it exists, else the copy
// installed with the program (share/prisoner/gui/gui.txt, found from the program's own
// directory, so that an installation moved elsewhere still finds it), else the copy beside the
// program in its build tree.
WindowScript findWindowScript();

// Creates the interpreter with Tk; a signal then ends the run through CONTROL as Exit does.
// Throws WindowUnusable when Tk cannot start.
Tcl_Interp* openWindow(RunControl& control);

// Runs the window script, once the commands that it calls are bound, and checks that it built
// what the program relies on. Throws WindowUnusable when the script left something out; a
// script error alone is reported and start-up goes on.
void runWindowScript(Tcl_Interp* interp);

// Evaluates the pieces, joined, as one script.
template <class... Pieces>
int evalScript(Tcl_Interp* interp, const Pieces&... pieces)
{
    return Tcl_VarEval(interp, static_cast<const char*>(pieces)..., nullptr);
}

// Runs the command of WORDS (new objects, holding no reference yet), each word as it is:
// nothing in them is substituted.
int evalWords(Tcl_Interp* interp, const std::vector<Tcl_Obj*>& words);

// Prints the interpreter's result, the text of the error just met, ended by a newline.
void printTclError(Tcl_Interp* interp);

// Evaluates the pieces as one script; a failure is printed and the caller goes on.
template <class... Pieces>
bool evalReported(Tcl_Interp* interp, const Pieces&... pieces)
{
    if (evalScript(interp, pieces...) == TCL_OK)
        return true;
    printTclError(interp);
    return false;
}

// The text of a global Tcl variable, or "" when the script has removed it.
inline const char* getVar(Tcl_Interp* interp, const char* name)
{
    const char* value = Tcl_GetVar(interp, name, TCL_GLOBAL_ONLY);
    return value ? value : "";
}

// VALUE as "%lf" writes it (six decimals) into TEXT of SIZE characters, cut as snprintf would
// cut it; faster than snprintf, for what is written at every generation.
inline void sixDecimals(double value, char* text, std::size_t size)
{
    char full[400];
    const std::to_chars_result end = std::to_chars(full, full + sizeof full, value, std::chars_format::fixed, 6);
    const std::size_t length = std::min<std::size_t>(static_cast<std::size_t>(end.ptr - full), size - 1);
    std::memcpy(text, full, length);
    text[length] = '\0';
}

// A step of 1, 2 or 5 times a power of ten that cuts SPAN into about COUNT pieces: the step
// between an axis's labels.
inline double niceStep(double span, int count)
{
    const double rough = std::max(span / count, 1e-9);
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    for (double factor : {1.0, 2.0, 5.0})
        if (factor * power >= rough)
            return factor * power;
    return 10 * power;
}

// An axis label: whole numbers whole, others as %g writes them.
inline std::string axisNumber(double value)
{
    char text[40];
    const bool whole = std::fabs(value) < 1e15 && value == std::round(value);
    snprintf(text, sizeof text, whole ? "%.0f" : "%g", value == 0 ? 0.0 : value); // never "-0"
    return text;
}

// Shows the toplevel DIALOG (withdrawn, or not yet on the screen) wholly on the screen: over
// the main window and clear of its message line when OVER_MAIN, else in the screen's middle.
void placeDialog(Tcl_Interp* interp, const char* dialog, bool overMain);

// The widget's width or height (DIMENSION "width" or "height") on the screen, or the size it
// asks for while it has never been shown; 0 when there is no such widget.
int widgetSize(Tcl_Interp* interp, const std::string& path, const char* dimension);

// Whether a widget of that path exists.
bool widgetExists(Tcl_Interp* interp, const std::string& path);

// Shows TEXT on the window's message line (the global variable "message").
void showMessage(Tcl_Interp* interp, const std::string& text);

// Tcl list quoting of one word.
std::string tclQuote(const std::string& word);

// A window whose main window is gone can no longer raise a command.
inline bool mainWindowGone()
{
    return Tk_GetNumMainWindows() == 0;
}

#endif
