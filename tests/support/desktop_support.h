// A desktop of a test's own: an Xvfb display with the openbox window manager on it, so that
// the window meets what a person's desktop does to it: placement, a minimum size that the
// manager enforces, a title bar, a close box, keyboard focus on click. Each test gets its own
// display, so that tests on desktops run beside each other and beside the tests that share
// the suite's display.
#ifndef DESKTOP_SUPPORT_H
#define DESKTOP_SUPPORT_H

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

namespace app {

inline bool programInstalled(const std::string& name)
{
    return std::system(("command -v " + name + " > /dev/null 2>&1").c_str()) == 0;
}

class Desktop
{
public:
    // A screen of WIDTH x HEIGHT pixels. A server or manager that does not come up (seen once
    // in a while on a loaded machine: the manager never announcing itself) is stopped and the
    // pair started again, up to three times.
    explicit Desktop(int width = 1366, int height = 768)
    {
        const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
        for (int attempt = 0; attempt < 3 && !ready; ++attempt) {
            ready = start(screen);
            if (!ready)
                stop();
        }
    }

    ~Desktop() { stop(); }

    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    bool usable() const { return ready; }
    // The shell words that put a command on this desktop.
    std::string env() const { return "DISPLAY=" + name + " "; }

private:
    bool start(const std::string& screen)
    {
        int pipeFds[2];
        if (pipe(pipeFds) != 0)
            return false;
        server = fork();
        if (server == 0) {
            close(pipeFds[0]);
            const std::string fd = std::to_string(pipeFds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(pipeFds[1]);
        std::string number;
        char c;
        while (read(pipeFds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(pipeFds[0]);
        if (number.empty())
            return false;
        name = ":" + number;
        manager = fork();
        if (manager == 0) {
            setenv("DISPLAY", name.c_str(), 1);
            // The manager's own messages would only mix with the test's.
            const int quiet = open("/dev/null", O_WRONLY);
            dup2(quiet, 1);
            dup2(quiet, 2);
            execlp("openbox", "openbox", static_cast<char*>(nullptr));
            _exit(127);
        }
        // Ready once the manager has announced itself on the root window (within 20 s, on a
        // busy machine), unless it has exited.
        for (int i = 0; i < 400; ++i) {
            if (managerReady())
                return true;
            if (waitpid(manager, nullptr, WNOHANG) == manager) {
                manager = -1;
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return managerReady();
    }

    void stop()
    {
        for (pid_t* pid : {&manager, &server})
            if (*pid > 0) {
                kill(*pid, SIGTERM);
                waitpid(*pid, nullptr, 0);
                *pid = -1;
            }
    }

    bool managerReady() const
    {
        const std::string command =
            "DISPLAY=" + name + " xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'";
        return std::system(command.c_str()) == 0;
    }

    pid_t server = -1, manager = -1;
    std::string name;
    bool ready = false;
};

// Tcl procedures for test window scripts on a desktop, acting through the X server as a
// person's pointer and keyboard do:
//   clickOn W         moves the pointer to the middle of widget W and clicks
//   retype W TEXT     clicks into the entry W, empties it and types TEXT
//   press KEY...      presses the keys (xdotool's names: Return, Escape, ...)
//   frameGeometry W   the window manager's frame of toplevel W: a dict of X, Y, WIDTH, HEIGHT
//   clickCloseBox W   clicks the close box in the title bar of toplevel W
const char* const desktopProcs = R"TCL(
proc clickOn {w} {
    update idletasks
    set x [expr {[winfo rootx $w] + [winfo width $w] / 2}]
    set y [expr {[winfo rooty $w] + [winfo height $w] / 2}]
    exec xdotool mousemove $x $y click 1
}
proc retype {w text} {
    clickOn $w
    exec xdotool key End {*}[lrepeat 40 BackSpace]
    exec xdotool type --delay 10 $text
}
proc press {args} { exec xdotool key {*}$args }
proc frameGeometry {w} {
    set geometry [dict create]
    foreach line [split [exec xdotool getwindowgeometry --shell [wm frame $w]] \n] {
        lassign [split $line =] key value
        dict set geometry $key $value
    }
    return $geometry
}
proc clickCloseBox {w} {
    set g [frameGeometry $w]
    exec xdotool mousemove [expr {[dict get $g X] + [dict get $g WIDTH] - 10}] [expr {[dict get $g Y] + 9}] click 1
}
)TCL";

// Skips the test when its desktop cannot be had; DESKTOP is a Desktop.
#define REQUIRE_DESKTOP(desktop)                                                                       \
    if (!app::programInstalled("Xvfb") || !app::programInstalled("openbox") ||                       \
        !app::programInstalled("xdotool"))                                                           \
        GTEST_SKIP() << "needs Xvfb, openbox and xdotool (scripts/setup.sh installs them)";          \
    if (!(desktop).usable())                                                                          \
    GTEST_FAIL() << "the test's desktop (Xvfb with openbox) did not start"

} // namespace app

#endif
