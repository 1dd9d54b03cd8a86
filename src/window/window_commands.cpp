#include "window/window_commands.h"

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

void registerCommands(Tcl_Interp* interp)
{
    Tcl_CreateCommand(interp, "c_stop", stop, nullptr, nullptr);
    Tcl_CreateCommand(interp, "c_continue", cont, nullptr, nullptr);
    Tcl_CreateCommand(interp, "c_exit", exit, nullptr, nullptr);
    Tcl_CreateCommand(interp, "c_next", next, nullptr, nullptr);
    Tcl_CreateCommand(interp, "c_print", print, nullptr, nullptr);
    Tcl_CreateCommand(interp, "c_config", config, nullptr, nullptr);
    Tcl_CreateCommand(interp, "c_compete", compete, nullptr, nullptr);
    Tcl_CreateCommand(interp, "c_print_bestindi", bestindi, nullptr, nullptr);
    Tcl_CreateCommand(interp, "c_select", selectStrat, nullptr, nullptr);
    Tcl_CreateCommand(interp, "c_set", setStrat, nullptr, nullptr);
}
