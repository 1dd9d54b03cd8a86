#include "window/window_toolkit.h"

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/interrupt.h"
#include "app/program_files.h"
#include "window/window_commands.h"

namespace {

bool isFile(const std::string& path)
{
    return access(path.c_str(), R_OK) == 0;
}

// DIR/RELATIVE, each "../" that RELATIVE starts with taken off DIR, as a person would write it.
std::string pathFrom(std::string dir, std::string relative)
{
    while (relative.rfind("../", 0) == 0 && dir.find('/') != std::string::npos) {
        dir.erase(dir.rfind('/'));
        relative.erase(0, 3);
    }
    return dir + "/" + relative;
}

// What the program reads from the window script (the canvas and the graph's variables):
// the names that are missing, separated by commas.
std::string missingParts(Tcl_Interp* interp)
{
    std::string missing;
    auto note = [&missing](const std::string& name) { missing += (missing.empty() ? "" : ", ") + name; };
    if (!widgetExists(interp, ".graph.c"))
        note("the canvas .graph.c");
    for (const char* name : {"x", "y", "xp", "yp", "h"})
        if (!Tcl_GetVar(interp, name, TCL_GLOBAL_ONLY))
            note(std::string("the variable ") + name);
    return missing;
}

// A window destroyed from outside the program (by a window manager, or a tool such as xdotool)
// is gone on the display before Tk hears of it; meanwhile Tk's requests for it fail. Such a
// failure is expected and harmless: Tk then destroys its own window, and a run whose main
// window is gone ends as with Exit. Without this, Xlib's default handler ends the process.
int windowGoneOutside(ClientData, XErrorEvent* error)
{
    // Requests for the window or what drew on it: the core protocol's errors for a resource
    // that is gone (a graphics context created for a window already gone is itself unknown
    // when freed), and those of the extensions (first error 128 on), such as the rendering of
    // text into a window that is gone. Others go on to Xlib's handler.
    const int code = error->error_code;
    return code == BadWindow || code == BadDrawable || code == BadPixmap || code == BadGC || code >= 128 ? 0 : 1;
}

// A signal (SIGINT, SIGTERM, SIGHUP) ends the run as the exit command does.
void onInterrupt(ClientData control, int)
{
    char bytes[16];
    while (read(interrupt::wakeFd(), bytes, sizeof bytes) > 0)
        ;
    static_cast<RunControl*>(control)->end();
}

} // namespace

WindowScript findWindowScript()
{
    const std::string local = "gui/gui.txt";
    const std::string programDir = executableDir();
    WindowScript script{{local, pathFrom(programDir, PRISONER_DATA_FROM_BIN "/" + local), programDir + "/" + local}, ""};
    for (const std::string& place : script.places)
        if (isFile(place)) {
            script.path = place;
            break;
        }
    return script;
}

void printTclError(Tcl_Interp* interp)
{
    const std::string text = Tcl_GetStringResult(interp);
    printf("%s%s", text.c_str(), !text.empty() && text.back() == '\n' ? "" : "\n");
}

Tcl_Interp* openWindow(RunControl& control)
{
    Tcl_Interp* interp = Tcl_CreateInterp();
    Tcl_Init(interp);
    if (Tk_Init(interp) != TCL_OK) {
        printf("Unable to initialize TK.\n");
        printTclError(interp);
        printf("The window needs an X display; --batch runs without one (see Batch runs in the README).\n");
        fflush(stdout);
        throw WindowUnusable();
    }
    Display* display = Tk_Display(Tk_MainWindow(interp));
    Tk_CreateErrorHandler(display, -1, -1, -1, windowGoneOutside, nullptr);
    if (interrupt::wakeFd() >= 0)
        Tcl_CreateFileHandler(interrupt::wakeFd(), TCL_READABLE, onInterrupt, &control);
    return interp;
}

void runWindowScript(Tcl_Interp* interp)
{
    const WindowScript script = findWindowScript();
    const std::string& path = script.path.empty() ? script.places.front() : script.path;
    if (Tcl_EvalFile(interp, path.c_str()) != TCL_OK) {
        printf("Error during initial script.\n");
        printTclError(interp);
    }
    if (script.path.empty()) {
        printf("No window script: looked for %s in the working directory, then %s and %s; the window cannot run.\n",
               script.places[0].c_str(), script.places[1].c_str(), script.places[2].c_str());
        fflush(stdout);
        throw WindowUnusable();
    }
    const std::string missing = missingParts(interp);
    if (!missing.empty()) {
        printf("The window script %s does not define %s: the window cannot run.\n", path.c_str(), missing.c_str());
        fflush(stdout);
        throw WindowUnusable();
    }
}

int evalWords(Tcl_Interp* interp, const std::vector<Tcl_Obj*>& words)
{
    for (Tcl_Obj* word : words)
        Tcl_IncrRefCount(word);
    const int status =
        Tcl_EvalObjv(interp, static_cast<int>(words.size()), const_cast<Tcl_Obj* const*>(words.data()), TCL_EVAL_GLOBAL);
    for (Tcl_Obj* word : words)
        Tcl_DecrRefCount(word);
    return status;
}

void placeDialog(Tcl_Interp* interp, const char* dialog, bool overMain)
{
    evalReported(interp, "apply {{w overMain} {\n"
                         "  wm withdraw $w\n"
                         "  update idletasks\n"
                         // Room for a window manager's title bar and borders.
                         "  set frame 32\n"
                         "  set width [expr {[winfo reqwidth $w] + 8}]\n"
                         "  set height [expr {[winfo reqheight $w] + $frame}]\n"
                         "  set right [winfo screenwidth $w]\n"
                         "  set bottom [winfo screenheight $w]\n"
                         "  if {$overMain && [winfo ismapped .]} {\n"
                         "    set x [expr {[winfo rootx .] + ([winfo width .] - $width) / 2}]\n"
                         "    set y [winfo rooty .]\n"
                         // The message line tells the outcome of what is done in the dialog.
                         "    if {[winfo exists .message] && [winfo ismapped .message]} {\n"
                         "      set bottom [expr {min($bottom, [winfo rooty .message])}]\n"
                         "    }\n"
                         "  } else {\n"
                         "    set x [expr {($right - $width) / 2}]\n"
                         "    set y [expr {($bottom - $height) / 2}]\n"
                         "  }\n"
                         "  set x [expr {max(0, min($x, $right - $width))}]\n"
                         "  set y [expr {max(0, min($y, $bottom - $height))}]\n"
                         "  wm geometry $w +$x+$y\n"
                         "  wm deiconify $w\n"
                         "}} ",
                 tclQuote(dialog).c_str(), overMain ? " 1\n" : " 0\n");
}

int widgetSize(Tcl_Interp* interp, const std::string& path, const char* dimension)
{
    if (evalScript(interp, "winfo ", dimension, " ", path.c_str()) != TCL_OK)
        return 0;
    const int size = atoi(Tcl_GetStringResult(interp));
    if (size > 1 || evalScript(interp, "winfo req", dimension, " ", path.c_str()) != TCL_OK)
        return size;
    return atoi(Tcl_GetStringResult(interp));
}

bool widgetExists(Tcl_Interp* interp, const std::string& path)
{
    if (evalScript(interp, "winfo exists ", tclQuote(path).c_str()) != TCL_OK)
        return false;
    return std::string(Tcl_GetStringResult(interp)) == "1";
}

void showMessage(Tcl_Interp* interp, const std::string& text)
{
    Tcl_SetVar(interp, "message", text.c_str(), TCL_GLOBAL_ONLY);
}

std::string tclQuote(const std::string& word)
{
    Tcl_Obj* obj = Tcl_NewStringObj(word.c_str(), static_cast<int>(word.size()));
    Tcl_Obj* list = Tcl_NewListObj(1, &obj);
    Tcl_IncrRefCount(list);
    std::string quoted = Tcl_GetString(list);
    Tcl_DecrRefCount(list);
    return quoted;
}
