// The window on a desktop with a window manager, as a person meets it: typing into the boxes
// while the run goes, the window's sizes, the dialog's keys, the close box. Each test has a
// display of its own with openbox on it; the test window script acts through the X server
// with xdotool, as a person's pointer and keyboard do.
#include <algorithm>

#include "desktop_support.h"
#include "window_support.h"

namespace {

using app::nastav;

// Lines of standard output that begin with PREFIX, without it.
std::vector<std::string> said(const std::string& out, const std::string& prefix)
{
    std::vector<std::string> result;
    for (const std::string& line : app::lines(out))
        if (line.rfind(prefix, 0) == 0)
            result.push_back(line.substr(prefix.size()));
    return result;
}

// Runs the program on DESKTOP with the steps ACTIONS.
app::Result runOnDesktop(const app::Desktop& desktop, std::string& dir, const std::string& actions,
                         const std::string& args = "--seed=3 --popSize=10")
{
    dir = app::makeTempDir();
    app::writeWindowScript(dir, std::string(app::desktopProcs) + "steps " + actions + "\n");
    return app::run(dir, args, desktop.env());
}

// What a person types into a rate's box stays there while the run goes at full speed; Return
// applies it at once, from the next generation, the run going on; a refused text goes back to
// the rate in force, with the reason on the message line.
TEST(Desktop, RatesTypedWhileTheRunGoesStayAndApplyAtOnce)
{
    app::Desktop desktop;
    REQUIRE_DESKTOP(desktop);
    std::string dir;
    const std::string show = "say \"box $Cross $Mut | in force $crossInForce $mutInForce | $runState\"";
    const app::Result r = runOnDesktop(
        desktop, dir,
        nastav + " {{$stepsSeen == 1} {.buttons.continue invoke}}"
                 " {{$stepsSeen >= 50} {retype .rates.cross 0.9}}"
                 " {1 {set ::typedAt $stepsSeen}}"
                 " {{$stepsSeen >= $typedAt + 500} {" + show + "; press Return}}"
                 " {{$crossInForce ne {0.60}} {" + show + "; say \"message $message\"; retype .rates.cross 1.5}}"
                 " {1 {press Return}}"
                 " {{[string match *refused* $message]} {" + show + "; say \"message $message\"; "
                 "retype .rates.mut abc; press Return}}"
                 " {{[string match Mutation* $message]} {" + show + "; say \"message $message\"; c_exit}}");
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(said(r.out, "box "),
              (std::vector<std::string>{"0.9 0.40 | in force 0.60 0.40 | Running",
                                        "0.90 0.40 | in force 0.90 0.40 | Running",
                                        "0.90 0.40 | in force 0.90 0.40 | Running",
                                        "0.90 0.40 | in force 0.90 0.40 | Running"}));
    EXPECT_EQ(said(r.out, "message "),
              (std::vector<std::string>{
                  "Rates applied: crossover 0.90, mutation 0.40",
                  "Crossover rate \"1.5\" refused (out of range: a number from 0 to 1), kept 0.90; applied: mutation 0.40",
                  "Mutation rate \"abc\" refused (not a number: a number from 0 to 1), kept 0.40; applied: crossover 0.90"}));
    std::vector<std::string> terminal;
    for (const std::string& line : app::lines(r.out))
        if (line.find(" rate: ") != std::string::npos)
            terminal.push_back(line);
    EXPECT_EQ(terminal, (std::vector<std::string>{"Crossover rate: out of range.", "Mutation rate: not a number."}));
}

} // namespace
