// A smoke test with real pointer events: it moves the display's one pointer, so it runs
// alone (RUN_SERIAL), never beside other windows that could lie over its own.
#include <algorithm>

#include "window_support.h"

namespace {

// Tcl: click W moves the pointer to the middle of widget W and presses the first button.
const std::string click = R"TCL(
proc click {w} {
    update idletasks
    set x [expr {[winfo rootx $w] + [winfo width $w] / 2}]
    set y [expr {[winfo rooty $w] + [winfo height $w] / 2}]
    exec xdotool mousemove $x $y mousedown 1 mouseup 1
}
)TCL";

// Real pointer events through the X server: xdotool moves the pointer to the middle of a
// button and presses it, as a user's click would.
TEST(Run, RealClicksOnNastavNextGenerationAndExit)
{
    REQUIRE_DISPLAY();
    if (system("command -v xdotool > /dev/null") != 0)
        GTEST_SKIP() << "xdotool is not installed (scripts/setup.sh installs it)";
    std::string dir = app::makeTempDir();
    app::writeWindowScript(dir, click + "steps {{[winfo exists .selekce] && [winfo ismapped .selekce]} {click .selekce.exit}}"
                                        " {{$stepsSeen == 1 && ![winfo exists .selekce]} {click .buttons.next}}"
                                        " {{$stepsSeen == 2} {say \"clicked to $Generace\"; click .buttons.exit}}\n");
    const app::Result r = app::run(dir, "--seed=5 --popSize=6", "", 30);
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    const std::vector<std::string> out = app::lines(r.out);
    const auto clicked = std::find(out.begin(), out.end(), "clicked to 1");
    ASSERT_NE(clicked, out.end()) << r.out;
    ASSERT_LT(clicked + 1, out.end());
    EXPECT_EQ(*(clicked + 1), "FINAL Population");
    EXPECT_EQ(app::lines(app::readFile(dir + "/prisoner.log")).size(), 1u);
}

// A person's clicks on the main window while the start-up dialog is open: the dialog holds the
// grab, so Continue, Next generation and Exit do nothing, and the run starts paused at 0.
TEST(Run, RealClicksBehindTheStartupDialogHaveNoEffect)
{
    REQUIRE_DISPLAY();
    if (system("command -v xdotool > /dev/null") != 0)
        GTEST_SKIP() << "xdotool is not installed (scripts/setup.sh installs it)";
    std::string dir = app::makeTempDir();
    app::writeWindowScript(
        dir, click + "steps {{[winfo exists .selekce] && [winfo ismapped .selekce]} {wm geometry .selekce +900+0}}"
                     " {{[winfo rootx .selekce] >= 900} {click .buttons.continue}}"
                     " {1 {click .buttons.next}} {1 {click .buttons.exit}} {1 {click .buttons.print}}"
                     " {1 {click .selekce.exit}}"
                     " {{$stepsSeen == 1} {after 600 {say \"at $Generace $stepsSeen $runState\"; .buttons.exit invoke}}}\n");
    const app::Result r = app::run(dir, "--seed=5 --popSize=6", "", 30);
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    const std::vector<std::string> out = app::lines(r.out);
    EXPECT_NE(std::find(out.begin(), out.end(), "at 0 1 Paused"), out.end()) << r.out;
    EXPECT_EQ(std::count(out.begin(), out.end(), "6"), 2) << "populations printed: the initial and the final";
}

} // namespace
