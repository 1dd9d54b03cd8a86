// Helpers for the tests that run the prisoner program as a process, or build its window in
// the test process: temporary directories, files, test window scripts and runs.
#ifndef APP_SUPPORT_H
#define APP_SUPPORT_H

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace app {

inline std::string readFile(const std::string& path)
{
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void writeFile(const std::string& path, const std::string& text)
{
    std::ofstream(path) << text;
}

inline bool exists(const std::string& path)
{
    return access(path.c_str(), F_OK) == 0;
}

inline std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        result.push_back(line);
    return result;
}

// A new empty directory, removed by nobody: the build's test area is disposable.
inline std::string makeTempDir()
{
    std::string pattern = std::string(::testing::TempDir()) + "prisoner-XXXXXX";
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    return pattern;
}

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
        script += "source {" SOURCE_DIR "/gui/gui.txt}\n";
    script += testProcs;
    script += actions;
    writeFile(dir + "/gui/gui.txt", script);
}

struct Result
{
    int status;
    std::string out;
    std::string err;
};

// Runs the program in DIR as ./prisoner (a link to the build's program) with ARGS, after
// the shell words ENV (such as "DISPLAY=" or "env -u DISPLAY"); killed after TIMEOUT seconds.
inline Result run(const std::string& dir, const std::string& args, const std::string& env = "", int timeout = 60)
{
    const std::string link = dir + "/prisoner";
    if (!exists(link))
        symlink(PRISONER_BIN, link.c_str());
    const std::string command = "cd '" + dir + "' && " + env + " timeout -k 5 " + std::to_string(timeout) +
                                " ./prisoner " + args + " > stdout.txt 2> stderr.txt < /dev/null";
    const int status = system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readFile(dir + "/stdout.txt"),
            readFile(dir + "/stderr.txt")};
}

// A refused start: exit status 1, MESSAGE and a line end on standard output, and neither the
// status file nor the log written in DIR.
inline void expectRefused(const Result& r, const std::string& dir, const std::string& message)
{
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, message + "\n");
    EXPECT_FALSE(exists(dir + "/prisoner.status"));
    EXPECT_FALSE(exists(dir + "/prisoner.log"));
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

// The lines of a log file as numbers.
inline std::vector<std::vector<double>> logLines(const std::string& dir, const std::string& name = "prisoner.log")
{
    std::vector<std::vector<double>> result;
    for (const std::string& line : lines(readFile(dir + "/" + name))) {
        std::istringstream in(line);
        std::vector<double> values;
        for (double v; in >> v;)
            values.push_back(v);
        result.push_back(values);
    }
    return result;
}

} // namespace app

#endif
