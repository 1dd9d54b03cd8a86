#include "window/roster_dialog.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/interrupt.h"
#include "window/window_commands.h"
#include "window/window_toolkit.h"

RosterDialog::RosterDialog(Tcl_Interp* interp, PrisonerDilemaFitness& roster, CommandFlags& commands)
    : interp(interp), roster(roster), commands(commands)
{
}

void RosterDialog::select(bool first)
{
    if (widgetExists(interp, ".selekce")) {
        // Pressed again while open: the user's unsaved ticks stay.
        evalReported(interp, "wm deiconify .selekce; raise .selekce; focus .selekce\n");
        return;
    }
    printf("--------- select ----------- \n");
    evalReported(interp, "toplevel .selekce \n");
    for (size_t i = 0; i < roster.stratNames.size(); ++i) {
        const char* name = roster.stratNames[i].c_str();
        evalReported(interp, "set v", name, roster.stratEnabled[i] ? " 1 " : " 0 ", "\n", "checkbutton .selekce.n",
                     name, " -variable v", name, " -onvalue 1 -offvalue 0 -text \"", name, "\" -command {}\n",
                     "grid  .selekce.n", name, " -sticky ew -pady 2 -padx 1\n");
    }
    if (first)
        evalReported(interp, "grid [button .selekce.exit -text \"Nastav\" -command { c_set }]\n");
    else
        evalReported(interp, "grid [button .selekce.storno -text \"Storno\" -command { destroy .selekce }]\n",
                     "grid [button .selekce.exit -text \"Nastav\" -command { c_set }]\n");
    // The dialog stays above the main window, and the close box applies the choice at
    // start-up (the run cannot start without one) and cancels the dialog during the run.
    // At start-up it holds the grab from the moment it is on the screen, so that no button of
    // the main window can be pressed before a choice is made.
    evalReported(interp, "wm title .selekce {Opponents}\n", "wm transient .selekce .\n", "raise .selekce\n",
                 "wm protocol .selekce WM_DELETE_WINDOW {", first ? "c_set" : "destroy .selekce", "}\n");
    if (first)
        evalReported(interp, "bind .selekce <Map> {catch {grab set .selekce}}\n");
}

bool RosterDialog::set()
{
    std::vector<bool> chosen;
    for (const std::string& name : roster.stratNames)
        chosen.push_back(strcmp(getVar(interp, ("v" + name).c_str()), "1") == 0);
    const bool any = std::find(chosen.begin(), chosen.end(), true) != chosen.end();
    if (!any && !mainWindowGone()) {
        // The roster must keep at least one opponent: the dialog stays open.
        printf("Choose at least one opponent.\n");
        evalReported(interp, "if {[winfo exists .selekce] && ![winfo exists .selekce.warning]} {\n",
                     "  grid [label .selekce.warning -fg red -text {Choose at least one opponent.}]\n", "}\n");
        return false;
    }
    if (any)
        roster.setEnabled(chosen);
    if (!mainWindowGone()) {
        evalReported(interp, "destroy .selekce");
        showActive();
    }
    return true;
}

bool RosterDialog::runAtStart()
{
    select(true);
    for (;;) {
        // A signal wakes the wait through its file handler (window_toolkit.h), and the main
        // window's destruction comes as an event too: each is seen right after its event.
        if (interrupt::received() || mainWindowGone() || commands.bexit) {
            commands.endRun();
            return false;
        }
        Tcl_DoOneEvent(TCL_ALL_EVENTS);
        if (commands.bset) {
            commands.bset = false; // handled here, not again by the first generation step
            if (set())
                return true;
        }
    }
}

void RosterDialog::showActive()
{
    std::string list;
    for (size_t i = 0; i < roster.stratNames.size(); ++i)
        if (roster.stratEnabled[i])
            list += (list.empty() ? "" : " ") + tclQuote(roster.stratNames[i]);
    Tcl_SetVar(interp, "activeOpponents", list.c_str(), TCL_GLOBAL_ONLY);
}
