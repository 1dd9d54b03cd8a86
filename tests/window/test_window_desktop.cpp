// The window on a desktop with a window manager, as a person meets it: typing into the boxes
// while the run goes, the window's sizes, the dialog's keys, the close box. Each test has a
// display of its own with openbox on it; the test window script acts through the X server
// with xdotool, as a person's pointer and keyboard do.
#include <algorithm>

#include "desktop_support.h"
#include "window_support.h"

namespace {

using app::nastav;
using app::said;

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

// The Opponents dialog as a person works it: its title whole, one line saying what to do,
// Nastav first and the default (Return), Storno second (Escape), the close box a cancel; at
// start-up a click on the main window brings the dialog to the front with a word on the
// message line, and nothing starts.
TEST(Desktop, OpponentsDialogByItsKeysAndItsCloseBox)
{
    app::Desktop desktop;
    REQUIRE_DESKTOP(desktop);
    std::string dir;
    const std::string mapped = "[winfo exists .selekce] && [winfo ismapped .selekce]";
    const app::Result r = runOnDesktop(
        desktop, dir,
        "{{" + mapped + "} {say \"help [.selekce.help cget -text]\"; "
        "say \"wide enough [expr {[winfo width .selekce] >= [font measure {Helvetica 10 bold} Opponents] + 100}]\"; "
        "clickOn .buttons.continue}}"
        " {1 {say \"message $message\"; say \"still [winfo exists .selekce] $stepsSeen\"; press Return}}"
        " {{$stepsSeen == 1} {say \"at $Generace $runState\"; .buttons.select invoke}}"
        " {{" + mapped + "} {say \"order [expr {[winfo rootx .selekce.exit] < [winfo rootx .selekce.storno]}] "
        "[expr {abs([winfo rooty .selekce.exit] + [winfo height .selekce.exit] / 2 - [winfo rooty .selekce.storno] "
        "- [winfo height .selekce.storno] / 2) <= 1}]\"; clickOn .selekce.nSpite}}"
        " {1 {press Escape}}"
        " {{![winfo exists .selekce]} {say \"message $message\"; .buttons.select invoke}}"
        " {{" + mapped + "} {clickOn .selekce.nSpite}}"
        " {1 {clickCloseBox .selekce}}"
        " {{![winfo exists .selekce]} {say \"message $message\"; say \"active [llength $activeOpponents]\"; "
        ".buttons.select invoke}}"
        " {{" + mapped + "} {clickOn .selekce.nSpite}}"
        " {1 {press Return}}"
        " {{![winfo exists .selekce]} {say \"message $message\"; say \"active [llength $activeOpponents] "
        "[lsearch $activeOpponents Spite]\"; c_exit}}");
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(said(r.out, "help "),
              std::vector<std::string>{"Tick the strategies that the genomes play against, then press Nastav (apply) "
                                       "to start the run. Escape or the close box starts it with the opponents "
                                       "ticked when the dialog opened."});
    EXPECT_EQ(said(r.out, "wide enough "), std::vector<std::string>{"1"});
    EXPECT_EQ(said(r.out, "still "), std::vector<std::string>{"1 0"});
    EXPECT_EQ(said(r.out, "at "), std::vector<std::string>{"0 Paused"});
    EXPECT_EQ(said(r.out, "order "), std::vector<std::string>{"1 1"});
    EXPECT_EQ(said(r.out, "message "),
              (std::vector<std::string>{
                  "Choose the opponents first: tick them in the Opponents dialog and press Nastav (Return)",
                  "Opponents: cancelled, nothing changed", "Opponents: cancelled, nothing changed",
                  "Opponents applied: 10 active"}));
    EXPECT_EQ(said(r.out, "active "), (std::vector<std::string>{"11", "10 -1"}));
}

// The WM's close box, and the window destroyed from a script (at once, or from inside a trace
// while a generation is shown), during a Run N generations: the run ends as with Exit, the
// final report printed, exit status 0, nothing reported failed.
TEST(Desktop, WindowClosedOrDestroyedDuringRunNEndsLikeExit)
{
    app::Desktop desktop;
    REQUIRE_DESKTOP(desktop);
    const std::string start = "{{$stepsSeen == 1} {set runCount 1000000; .pace.run invoke}}";
    const std::pair<const char*, std::string> cases[] = {
        {"close box", nastav + " " + start + " {{$stepsSeen >= 300} {clickCloseBox .}}"},
        {"destroyed outside the program", nastav + " " + start +
                                              " {{$stepsSeen >= 300} {exec xdotool search --name "
                                              "{^Prisoner's Dilemma: evolution$} windowclose}}"},
        {"destroy from a timer", nastav + " " + start + " {{$stepsSeen >= 300} {destroy .}}"},
        {"destroy inside a trace", nastav + " " + start +
                                       " {1 {trace add variable ::Generace write {apply {args {if {$::Generace >= "
                                       "300} {destroy .}}}}}}"},
    };
    for (const auto& [name, actions] : cases) {
        SCOPED_TRACE(name);
        std::string dir;
        const app::Result r = runOnDesktop(desktop, dir, actions, "--seed=3 --popSize=20");
        EXPECT_EQ(r.status, 0) << r.out << r.err;
        EXPECT_NE(r.out.find("FINAL Population\n20\n"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("\nDDD  "), std::string::npos) << "the rule table's last row";
        for (const char* bad : {"failed", "invalid command", "Error"})
            EXPECT_EQ(r.out.find(bad), std::string::npos) << r.out;
        // Nothing reported on standard error: no X error (a sanitizer's summary may be there).
        for (const char* bad : {"X Error", "ERROR", "error"})
            EXPECT_EQ(r.err.find(bad), std::string::npos) << r.err;
        EXPECT_GE(app::logLines(dir).size(), 250u);
    }
}

// A speed typed into its box: a text that does not read wholly is refused with the reason, and
// leaving the box puts back the speed in force.
TEST(Desktop, SpeedBoxRefusesWhatItCannotReadWholly)
{
    app::Desktop desktop;
    REQUIRE_DESKTOP(desktop);
    std::string dir;
    const app::Result r = runOnDesktop(
        desktop, dir,
        nastav + " {{$stepsSeen == 1} {retype .pace.speed 10}}"
                 " {1 {press Tab}}"
                 " {1 {say \"box $speed\"; say \"message $message\"; retype .pace.speed {10as fast as possible}}}"
                 " {1 {say \"message $message\"; press Tab}}"
                 " {1 {say \"box $speed\"; say \"message $message\"; c_exit}}");
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    const std::string refused = "Speed \"10as fast as possible\" refused (a number of generations a second above 0, "
                                "or \"as fast as possible\"): kept 10";
    EXPECT_EQ(said(r.out, "box "), (std::vector<std::string>{"10", "10"}));
    EXPECT_EQ(said(r.out, "message "),
              (std::vector<std::string>{"Speed: 10 generations a second", refused, refused}));
}

} // namespace
