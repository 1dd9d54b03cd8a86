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

// Ctrl+A in a box selects all of its text, as on other desktops: what is typed next replaces it.
TEST(Desktop, ControlASelectsAllOfABox)
{
    app::Desktop desktop;
    REQUIRE_DESKTOP(desktop);
    struct Case
    {
        const char* box;
        const char* typed;
        const char* applyKey;
        const char* shown; // a Tcl expression: what the window then takes
        const char* expected;
    };
    const Case cases[] = {
        {".pace.speed", "10", "Tab", "$speed | $message", "10 | Speed: 10 generations a second"},
        {".rates.cross", "0.9", "Return", "$Cross | $crossInForce", "0.90 | 0.90"},
        {".rates.mut", "0.3", "Return", "$Mut | $mutInForce", "0.30 | 0.30"},
    };
    std::string actions = nastav;
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        actions += std::string(" {1 {clickOn ") + c.box + "}} {1 {press ctrl+a; exec xdotool type --delay 10 " +
                   c.typed + "; press " + c.applyKey + "}} {1 {say \"took " + c.box + " " + c.shown + "\"}}";
        expected.push_back(std::string(c.box) + " " + c.expected);
    }
    std::string dir;
    const app::Result r = runOnDesktop(desktop, dir, actions + " {1 c_exit}");
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(said(r.out, "took "), expected);
}

// Escape on the start-up dialog does what its close box does: the run starts with the
// opponents the dialog opened with, whatever was ticked, and the message line says so.
TEST(Desktop, StartupDialogEscapeAndCloseBoxStartWithTheOpponentsItOpenedWith)
{
    app::Desktop desktop;
    REQUIRE_DESKTOP(desktop);
    const std::string mapped = "[winfo exists .selekce] && [winfo ismapped .selekce]";
    const std::pair<const char*, const char*> cases[] = {{"Escape", "press Escape"},
                                                         {"close box", "clickCloseBox .selekce"}};
    for (const auto& [name, cancel] : cases) {
        SCOPED_TRACE(name);
        std::string dir;
        const app::Result r = runOnDesktop(
            desktop, dir,
            "{{" + mapped + "} {clickOn .selekce.nSpite}} {1 {clickOn .selekce.nAlwaysDeceive}}"
            " {1 {say \"ticked $vSpite $vAlwaysDeceive\"; " + cancel + "}}"
            " {{$stepsSeen == 1} {say \"active $activeOpponents\"; say \"message $message\"; c_exit}}",
            "--seed=3 --popSize=10 --opponents=Spite,TF2T");
        ASSERT_EQ(r.status, 0) << r.out << r.err;
        EXPECT_EQ(said(r.out, "ticked "), std::vector<std::string>{"0 1"});
        EXPECT_EQ(said(r.out, "active "), std::vector<std::string>{"Spite TF2T"});
        EXPECT_EQ(said(r.out, "message "),
                  std::vector<std::string>{"The Opponents dialog was closed: the run plays the opponents it opened "
                                           "with. Paused at generation 0, the first population as printed: Next "
                                           "generation, Continue or Run go on"});
    }
}

// Every dialog opens wholly on a screen of 1366 x 768, and one opened during the run leaves the
// main window's message line in view: the start-up dialog (with the roster, and with so many
// opponents that its boxes stand in two columns), Opponents... and the match records.
TEST(Desktop, DialogsOpenOnTheScreenClearOfTheMessageLine)
{
    app::Desktop desktop(1366, 768);
    REQUIRE_DESKTOP(desktop);
    // Tcl: where the dialog W lies: "on screen" (1 or 0), and "clear" of the message line (the
    // frame's bottom above it) when the main window is up; the boxes of W below the screen's edge.
    const std::string placement =
        "proc placement {w} {\n"
        "    update\n"
        "    set g [frameGeometry $w]\n"
        "    set bottom [expr {[dict get $g Y] + [dict get $g HEIGHT]}]\n"
        "    set low {}\n"
        "    foreach b [winfo children $w] {\n"
        "        if {[winfo rooty $b] + [winfo height $b] > 768} { lappend low $b }\n"
        "    }\n"
        "    return [list on screen [expr {[dict get $g X] >= 0 && [dict get $g Y] >= 0 && [dict get $g X] + "
        "[dict get $g WIDTH] <= 1366 && $bottom <= 768}] clear [expr {$bottom <= [winfo rooty .message]}] "
        "below $low]\n"
        "}\n";
    const std::string mapped = "[winfo exists .selekce] && [winfo ismapped .selekce]";
    std::string manyGenomes;
    for (int i = 0; i < 12; ++i) {
        std::string bits(70, '0');
        for (int b = 0; b < 70; ++b) // the first 5 bits tell them apart
            bits[b] = (b < 5 ? (i >> b) & 1 : (b * 7 + i) % 3 == 0) ? '1' : '0';
        manyGenomes += ",genome:" + bits;
    }
    struct Case
    {
        const char* name;
        std::string options;
        std::string steps;
        const char* expected;
    } cases[] = {
        {"start-up, the roster", "--seed=3 --popSize=10",
         "{{" + mapped + "} {after 500 {say \"placed [placement .selekce]\"; c_exit}}}", "on screen 1 clear 1 below {}"},
        {"start-up, 26 opponents", "--seed=3 --popSize=10 --opponents=GrimTrigger,WinStayLoseShift,"
                                   "SuspiciousTitForTat" + manyGenomes,
         "{{" + mapped + "} {after 500 {say \"placed [placement .selekce]\"; c_exit}}}", "on screen 1 clear 1 below {}"},
        {"Opponents...", "--seed=3 --popSize=10",
         nastav + " {{$stepsSeen == 1} {clickOn .buttons.select}} {{" + mapped +
             "} {after 500 {say \"placed [placement .selekce]\"; c_exit}}}",
         "on screen 1 clear 1 below {}"},
        {"match records", "--seed=3 --popSize=10",
         nastav + " {{$stepsSeen == 1} {.buttons.compete invoke; .side select .side.compete}}"
                  " {1 {clickOn .side.compete.records}} {{[winfo exists .records] && [winfo ismapped .records]} "
                  "{after 500 {say \"placed [placement .records]\"; c_exit}}}",
         "on screen 1 clear 1 below {}"},
        {"Population...", "--seed=3 --popSize=10",
         nastav + " {{$stepsSeen == 1} {clickOn .run.population}} {{[winfo exists .population] && [winfo ismapped "
                  ".population]} {after 500 {say \"placed [placement .population]\"; c_exit}}}",
         "on screen 1 clear 1 below {}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string dir = app::makeTempDir();
        app::writeWindowScript(dir, std::string(app::desktopProcs) + placement + "steps " + c.steps + "\n");
        const app::Result r = app::run(dir, c.options, desktop.env());
        ASSERT_EQ(r.status, 0) << r.out << r.err;
        EXPECT_EQ(said(r.out, "placed "), std::vector<std::string>{c.expected}) << r.out;
    }
}

} // namespace
