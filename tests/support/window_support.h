// Helpers for the tests of the window: the real program or the window in the test process,
// driven by a test window script that sources the real one and then acts as the user.
#ifndef WINDOW_SUPPORT_H
#define WINDOW_SUPPORT_H

#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "app_support.h"

namespace app {

inline bool hasDisplay()
{
    const char* display = getenv("DISPLAY");
    return display && *display;
}

#define REQUIRE_DISPLAY()                                                                  \
    if (!app::hasDisplay())                                                                \
    GTEST_SKIP() << "needs an X display: run the suite through scripts/test.sh (Xvfb)"

// Tcl procedures for test window scripts (and a background error goes to standard error
// instead of opening Tk's error dialog, which would wait for a click that never comes):
//   say TEXT          prints TEXT as one line on standard output at once
//   closeWindow W     sends W the window manager's close request (WM_DELETE_WINDOW)
//   ::stepsSeen       how many generation steps have begun (each begins by setting Generace)
//   steps {COND ACTION} ...
//                     runs each ACTION once its COND (a Tcl expression) holds, one after the
//                     other, checking every 20 ms and letting 100 ms pass after each action
const char* const testProcs = R"TCL(
proc bgerror {message} { puts stderr "background error: $message" }
fconfigure stdout -encoding utf-8
proc say {text} { puts stdout $text; flush stdout }
proc closeWindow {w} { exec {)TCL" WM_CLOSE_BIN R"TCL(} [wm frame $w] }
set ::stepsSeen 0
trace add variable ::Generace write {apply {args {incr ::stepsSeen}}}
proc steps {args} {
    if {[llength $args] == 0} return
    set rest [lassign $args first]
    lassign $first cond action
    if {[uplevel #0 [list expr $cond]]} {
        uplevel #0 $action
        after 100 [list steps {*}$rest]
    } else {
        after 20 [list steps {*}$args]
    }
}
)TCL";

// Writes DIR/gui/gui.txt: the real window script, the test procedures, then ACTIONS.
inline void writeWindowScript(const std::string& dir, const std::string& actions, bool withRealScript = true)
{
    system(("mkdir -p '" + dir + "/gui'").c_str());
    std::string script;
    if (withRealScript)
        script += "source {" + (earlierTree().empty() ? std::string(SOURCE_DIR) : earlierTree()) + "/gui/gui.txt}\n";
    script += testProcs;
    script += actions;
    writeFile(dir + "/gui/gui.txt", script);
}

// The `steps` argument that presses Nastav once the start-up dialog is there.
const std::string nastav = "{{[winfo exists .selekce]} {.selekce.exit invoke}}";

// Runs the program with the real window and ACTIONS (`steps` arguments) in a new directory,
// after the shell words ENV.
inline Result runWindow(std::string& dir, const std::string& actions, const std::string& args = "--seed=3 --popSize=10",
                        const std::string& env = "")
{
    dir = makeTempDir();
    writeWindowScript(dir, "steps " + actions + "\n");
    return run(dir, args, env);
}

// The fitness values of the population printed after "Initial Population", best first: the
// population that the window shows as generation 0.
inline std::vector<double> initialFitness(const std::string& out)
{
    std::vector<double> values;
    const std::vector<std::string> all = lines(out);
    for (size_t i = 0; i + 1 < all.size(); ++i)
        if (all[i] == "Initial Population") {
            const size_t size = std::stoul(all[i + 1]);
            for (size_t j = i + 2; j < i + 2 + size && j < all.size(); ++j)
                values.push_back(std::stod(all[j]));
            break;
        }
    return values;
}

// The lines of standard output that begin with PREFIX (a test script's `say`), without it.
inline std::vector<std::string> said(const std::string& out, const std::string& prefix)
{
    std::vector<std::string> result;
    for (const std::string& line : lines(out))
        if (line.rfind(prefix, 0) == 0)
            result.push_back(line.substr(prefix.size()));
    return result;
}

inline bool chartToolUsable()
{
    return system("command -v gnuplot > /dev/null && command -v python3 > /dev/null") == 0;
}

// A Tcl step that writes the message line to message.txt and ends the run, once it tells what
// became of the chart.
inline const std::string keepMessageAndExit =
    " {{[string match {Chart saved*} $message] || [string match {Save chart*} $message]} "
    "{set f [open message.txt w]; puts -nonewline $f $message; close $f; c_exit}}";

// Puts in DIR a stand-in for the chart tool that takes its time: it keeps its input and
// arguments for the test (input-copy.txt, args.txt), waits, then writes the two files. Returns
// the environment words that make the program use it.
inline std::string slowChartTool(const std::string& dir)
{
    writeFile(dir + "/slow-chart", "#!/bin/sh\n"
                                   "cp \"$1\" input-copy.txt\n"
                                   "printf '%s\\n' \"$2\" \"$3\" > args.txt\n"
                                   "sleep 2\n"
                                   "touch \"$2.png\" \"$2.svg\"\n");
    chmod((dir + "/slow-chart").c_str(), 0755);
    return "PRISONER_CHART=" + dir + "/slow-chart";
}

} // namespace app

#endif
