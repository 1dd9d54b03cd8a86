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
    bindCommand<RosterDialog, &RosterDialog::closedAtStart>(interp, "c_dialog_closed", this);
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
    const std::string instruction =
        first ? "Tick the strategies that the genomes play against, then press Nastav (apply) to start the run."
              : "Tick the strategies that the genomes play against. Nastav (apply) plays them from the next "
                "generation; Storno (cancel) leaves them as they are.";
    evalReported(interp, "label .selekce.help -justify left -wraplength 300 -text ", tclQuote(instruction).c_str(),
                 "\ngrid .selekce.help -row 0 -column 0 -columnspan 2 -sticky w -padx 8 -pady {8 4}\n");
    for (const RosterEntry& entry : roster.entries()) {
        const char* name = entry.name.c_str();
        evalReported(interp, "set v", name, entry.enabled ? " 1 " : " 0 ", "\n", "checkbutton .selekce.n",
                     name, " -variable v", name, " -onvalue 1 -offvalue 0 -text \"", name, "\" -command {}\n",
                     "grid  .selekce.n", name, " -sticky ew -pady 2 -padx 1\n");
    }
    // Nastav first and the default (Return); Storno beside it (Escape), during the run.
    const std::string cancel = "destroy .selekce; set ::message {Opponents: cancelled, nothing changed}";
    std::string buttons = "button .selekce.exit -text \"Nastav\" -default active -command { c_set }\n"
                          "bind .selekce <Return> {.selekce.exit invoke}\n";
    if (first)
        buttons += "grid .selekce.exit -column 0 -sticky w -padx 8 -pady 8\n";
    else
        buttons += "grid [button .selekce.storno -text \"Storno\" -command {" + cancel +
                   "}] -column 1 -sticky e -padx 8 -pady 8\n"
                   "grid .selekce.exit -row [lindex [grid info .selekce.storno] 5] -column 0 -sticky w -padx 8 "
                   "-pady 8\n"
                   "bind .selekce <Escape> {.selekce.storno invoke}\n";
    evalReported(interp, buttons.c_str());
    // The dialog stays above the main window. Its close box cancels: during the run as Storno
    // does, at start-up by starting the run with the opponents the dialog opened with.
    evalReported(interp, "wm title .selekce {Opponents}\n", "wm transient .selekce .\n", "raise .selekce\n",
                 "wm protocol .selekce WM_DELETE_WINDOW {", first ? "c_dialog_closed" : cancel.c_str(), "}\n",
                 "focus .selekce\n");
    if (first) {
        // At start-up it holds the grab from the moment it is on the screen, so that no button
        // of the main window can be pressed before a choice is made; a click there is
        // answered with the dialog brought to the front and a word on the message line.
        evalReported(interp, "bind .selekce <Map> {catch {grab set .selekce}; focus -force .selekce}\n",
                     "bind .selekce <ButtonPress> {+\n"
                     "  if {%X < [winfo rootx .selekce] || %Y < [winfo rooty .selekce]\n"
                     "      || %X >= [winfo rootx .selekce] + [winfo width .selekce]\n"
                     "      || %Y >= [winfo rooty .selekce] + [winfo height .selekce]} {\n"
                     "    bell; raise .selekce; focus -force .selekce\n"
                     "    set ::message {Choose the opponents first: tick them in the Opponents dialog and press "
                     "Nastav (Return)}\n"
                     "  }\n"
                     "}\n",
                     "set ::message {Choose the opponents in the Opponents dialog and press Nastav: the run "
                     "starts then}\n");
    } else
        showMessage(interp, "Opponents: tick them, then Nastav (Return) plays them from the next generation, "
                            "or Storno (Escape) cancels");
}

void RosterDialog::closedAtStart()
{
    // The ticks as the dialog opened with them, applied as Nastav would.
    for (const RosterEntry& entry : roster.entries())
        Tcl_SetVar(interp, ("v" + entry.name).c_str(), entry.enabled ? "1" : "0", TCL_GLOBAL_ONLY);
    closed = true;
    commands.setStrat();
}

bool RosterDialog::set()
{
    std::vector<bool> chosen;
    for (const RosterEntry& entry : roster.entries())
        chosen.push_back(strcmp(getVar(interp, ("v" + entry.name).c_str()), "1") == 0);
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
    for (const RosterEntry& entry : roster.entries())
        if (entry.enabled)
            list += (list.empty() ? "" : " ") + tclQuote(entry.name);
    Tcl_SetVar(interp, "activeOpponents", list.c_str(), TCL_GLOBAL_ONLY);
}
