#include "window/roster_dialog.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/interrupt.h"
#include "window/window_commands.h"
#include "window/window_toolkit.h"

RosterDialog::RosterDialog(Tcl_Interp* interp, PrisonerDilemaFitness& roster, RunControl& control)
    : interp(interp), roster(roster), control(control)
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
        (first ? "Tick the strategies that the genomes play against, then press Nastav (apply) to start the run. "
                 "Escape or the close box starts it with the opponents ticked when the dialog opened."
               : "Tick the strategies that the genomes play against. Nastav (apply) plays them from the next "
                 "generation; Storno (cancel) leaves them as they are.") +
        std::string(noneAllowed ? " The genomes also play their own population; with none ticked, only it." : "");
    evalReported(interp, "label .selekce.help -justify left -wraplength 300 -text ", tclQuote(instruction).c_str(),
                 "\ngrid .selekce.help -row 0 -column 0 -columnspan 2 -sticky w -padx 8 -pady {8 4}\n");
    for (const RosterEntry& entry : roster.entries()) {
        const char* name = entry.name.c_str();
        evalReported(interp, "set v", name, entry.enabled ? " 1 " : " 0 ", "\n", "checkbutton .selekce.n",
                     name, " -variable v", name, " -onvalue 1 -offvalue 0 -text \"", name, "\" -command {}\n",
                     "grid  .selekce.n", name, " -sticky ew -pady 2 -padx 1\n");
    }
    // Nastav first and the default (Return); Storno beside it, during the run. Escape and the
    // close box cancel: during the run as Storno does, at start-up by starting the run with the
    // opponents the dialog opened with.
    const std::string cancel = first ? "c_dialog_closed"
                                     : "destroy .selekce; set ::message {Opponents: cancelled, nothing changed}";
    std::string buttons = "button .selekce.exit -text \"Nastav\" -default active -command { c_set }\n"
                          "bind .selekce <Return> {.selekce.exit invoke}\n"
                          "bind .selekce <Escape> {" + cancel + "}\n";
    if (first)
        buttons += "grid .selekce.exit -column 0 -sticky w -padx 8 -pady 8\n";
    else
        buttons += "grid [button .selekce.storno -text \"Storno\" -command {" + cancel +
                   "}] -column 1 -sticky e -padx 8 -pady 8\n"
                   "grid .selekce.exit -row [lindex [grid info .selekce.storno] 5] -column 0 -sticky w -padx 8 "
                   "-pady 8\n";
    evalReported(interp, buttons.c_str());
    // The dialog stays above the main window.
    evalReported(interp, "wm withdraw .selekce\n", "wm title .selekce {Opponents}\n", "wm transient .selekce .\n",
                 "wm protocol .selekce WM_DELETE_WINDOW {", cancel.c_str(), "}\n");
    boxesInColumns();
    // At start-up the main window has yet to find its place on the screen.
    placeDialog(interp, ".selekce", !first);
    evalReported(interp, "raise .selekce\n", "focus .selekce\n");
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

void RosterDialog::boxesInColumns()
{
    std::string boxes;
    for (const RosterEntry& entry : roster.entries())
        boxes += " " + tclQuote(".selekce.n" + entry.name);
    evalReported(interp, "apply {{boxes} {\n"
                         "  update idletasks\n"
                         "  set count [llength $boxes]\n"
                         "  set boxHeight [expr {[winfo reqheight [lindex $boxes 0]] + 4}]\n"
                         "  set others [expr {[winfo reqheight .selekce] - $count * $boxHeight}]\n"
                         // The screen less a window manager's title bar and a panel.
                         "  set room [expr {[winfo screenheight .selekce] - 80 - $others}]\n"
                         "  set perColumn [expr {max(1, $room / $boxHeight)}]\n"
                         "  if {$perColumn >= $count} return\n"
                         "  set columns [expr {($count + $perColumn - 1) / $perColumn}]\n"
                         // As many in each column, the last perhaps fewer.
                         "  set perColumn [expr {($count + $columns - 1) / $columns}]\n"
                         "  set i 0\n"
                         "  foreach box $boxes {\n"
                         "    grid $box -row [expr {1 + $i % $perColumn}] -column [expr {$i / $perColumn}]\n"
                         "    incr i\n"
                         "  }\n"
                         "  grid .selekce.help -columnspan $columns\n"
                         "  grid .selekce.exit -row [expr {$perColumn + 1}]\n"
                         "  if {[winfo exists .selekce.storno]} {\n"
                         "    grid .selekce.storno -row [expr {$perColumn + 1}] -column [expr {$columns - 1}]\n"
                         "  }\n"
                         "}}",
                 " [list", boxes.c_str(), "]\n");
}

void RosterDialog::closedAtStart()
{
    if (!starting)
        return;
    // The ticks as the dialog opened with them, applied as Nastav would.
    for (const RosterEntry& entry : roster.entries())
        Tcl_SetVar(interp, ("v" + entry.name).c_str(), entry.enabled ? "1" : "0", TCL_GLOBAL_ONLY);
    closed = true;
    applyAtStart();
}

void RosterDialog::applyAtStart()
{
    if (starting)
        chosen = set();
}

bool RosterDialog::set()
{
    std::vector<bool> chosen;
    for (const RosterEntry& entry : roster.entries())
        chosen.push_back(strcmp(getVar(interp, ("v" + entry.name).c_str()), "1") == 0);
    const bool any = std::find(chosen.begin(), chosen.end(), true) != chosen.end();
    if (!any && !noneAllowed && !mainWindowGone()) {
        // Without its own population to play, the roster must keep at least one opponent: the
        // dialog stays open.
        printf("Choose at least one opponent.\n");
        evalReported(interp, "if {[winfo exists .selekce] && ![winfo exists .selekce.warning]} {\n",
                     "  grid [label .selekce.warning -fg red -text {Choose at least one opponent.}]\n", "}\n");
        return false;
    }
    if (any || (noneAllowed && !mainWindowGone()))
        roster.setEnabled(chosen);
    if (!mainWindowGone()) {
        evalReported(interp, "destroy .selekce");
        showActive();
    }
    return true;
}

bool RosterDialog::runAtStart()
{
    starting = true;
    chosen = false;
    select(true);
    // A signal wakes the wait through its file handler (window_toolkit.h), and the main window's
    // destruction comes as an event too: each is seen right after its event.
    while (!chosen && !interrupt::received() && !mainWindowGone() && !control.ended)
        Tcl_DoOneEvent(TCL_ALL_EVENTS);
    starting = false;
    if (!chosen)
        control.end();
    return chosen;
}

void RosterDialog::showActive()
{
    std::string list;
    for (const RosterEntry& entry : roster.entries())
        if (entry.enabled)
            list += (list.empty() ? "" : " ") + tclQuote(entry.name);
    if (noneAllowed)
        list += (list.empty() ? "" : " ") + tclQuote("(its own population)");
    Tcl_SetVar(interp, "activeOpponents", list.c_str(), TCL_GLOBAL_ONLY);
}
