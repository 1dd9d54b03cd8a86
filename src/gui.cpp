// The command flags, the Tcl commands' callbacks and the control window's small helpers.
#include "gui.h"

#include <unistd.h>

#include "interrupt.h"

#include <climits>

// The first object gives initstate a static 128-byte buffer seeded with 1, which also makes it the
// active state. Later objects switch back to that same buffer, so the toolkit's draws continue one
// sequence across events. Either call returns the game's state, which is kept for the destructor.
ToolkitRandomState::ToolkitRandomState()
{
    static char toolkitState[128];
    static bool started = false;
    gameState = started ? setstate(toolkitState) : initstate(1, toolkitState, sizeof toolkitState);
    started = true;
}

// Makes the state that was active before construction active again.
ToolkitRandomState::~ToolkitRandomState() { setstate(gameState); }

bool bstop = false, bexit = false, bnext = false, bprint = false, bconfig = false, bcompete = false,
     bbestindi = false, bselect = false, bset = false;

int stop(ClientData, Tcl_Interp*, int, const char**)
{
    bstop = true;
    return TCL_OK;
}

int cont(ClientData, Tcl_Interp*, int, const char**)
{
    bstop = false;
    return TCL_OK;
}

// Also clears bstop, so a paused generation step leaves its wait loop and returns false.
int exit(ClientData, Tcl_Interp*, int, const char**)
{
    bstop = false;
    bexit = true;
    return TCL_OK;
}

int next(ClientData, Tcl_Interp*, int, const char**)
{
    bnext = true;
    return TCL_OK;
}

int print(ClientData, Tcl_Interp*, int, const char**)
{
    bprint = true;
    return TCL_OK;
}

int config(ClientData, Tcl_Interp*, int, const char**)
{
    bconfig = true;
    return TCL_OK;
}

int compete(ClientData, Tcl_Interp*, int, const char**)
{
    bcompete = true;
    return TCL_OK;
}

int bestindi(ClientData, Tcl_Interp*, int, const char**)
{
    bbestindi = true;
    return TCL_OK;
}

int selectStrat(ClientData, Tcl_Interp*, int, const char**)
{
    bselect = true;
    return TCL_OK;
}

int setStrat(ClientData, Tcl_Interp*, int, const char**)
{
    bset = true;
    return TCL_OK;
}

namespace {

bool isFile(const std::string& path)
{
    return access(path.c_str(), R_OK) == 0;
}

std::string executableDir()
{
    char path[PATH_MAX];
    // readlink writes no terminator, so one byte is kept free for it. On failure the result is "",
    // and the search then tries "/gui/gui.txt".
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0)
        return "";
    path[n] = '\0';
    std::string dir(path);
    // Cuts at the last slash: /opt/p/bin/prisoner gives /opt/p/bin.
    return dir.substr(0, dir.rfind('/'));
}

} // namespace

std::string findWindowScript()
{
    const std::string local = "gui/gui.txt";
    // Tries the working directory, then the executable's directory, then the installed share
    // directory; the first readable path wins.
    for (const std::string& path : {local, executableDir() + "/" + local, std::string(PRISONER_SHARE_DIR "/") + local})
        if (isFile(path))
            return path;
    return local;
}


namespace {

// A signal (SIGINT, SIGTERM, SIGHUP) ends the run as the exit command does.
void onInterrupt(ClientData, int)
{
    char bytes[16];
    // Reads until read returns zero or less, emptying the wake descriptor so Tcl does not keep
    // reporting it readable.
    while (read(interrupt::wakeFd(), bytes, sizeof bytes) > 0)
        ;
    bstop = false;
    bexit = true;
}

} // namespace

void watchInterrupts()
{
    // With no valid wake descriptor, signals do not reach the event loop this way.
    if (interrupt::wakeFd() >= 0)
        Tcl_CreateFileHandler(interrupt::wakeFd(), TCL_READABLE, onInterrupt, nullptr);
}
