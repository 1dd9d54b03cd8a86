// The control window built in the test process on the X display: start-up, the graph, the
// roster dialog and the per-generation step with its commands. User actions are Tcl `after`
// timers, which fire while the window waits for events, as a click would.
#include <sys/stat.h>

#include <algorithm>
#include <memory>

#include "app_support.h"
#include "window/gui.h"

namespace {

using ::testing::internal::CaptureStdout;
using ::testing::internal::GetCapturedStdout;

// Every one of the 70 bits equals BIT, so `genome(true, ...)` is the genome that always defects
// (see the comment in the compete test) and `genome(false, ...)` prints as all zeros.
Indi genome(bool bit, double fitness)
{
    Indi g(70, bit);
    g.fitness(fitness);
    return g;
}

// Each test gets its own scratch directory as the working directory, a window script holding only
// the real script and the test procedures, and a fresh window whose graph runs from 200 to 330.
class Window : public ::testing::Test
{
protected:
    // The tests expect the window's rate command to write accepted values back into these two
    // fields and leave them untouched when a value is refused. For example, Cross=1.5 leaves
    // crossRate at 0.333.
    double crossRate = 0.333, mutRate = 0.7;
    // The opponents that the dialog shows and changes and that the compete command plays. Tests
    // shape it with enableOnly or setEnabled before a step.
    PrisonerDilemaFitness roster;
    std::unique_ptr<myGui<Indi>> gui;
    std::string dir;

    void SetUp() override
    {
        REQUIRE_DISPLAY();
        // The command flags are globals that outlive a test, so they are cleared here. Otherwise a
        // flag raised in one test would steer the next one's step.
        bstop = bexit = bnext = bprint = bconfig = bcompete = bbestindi = bselect = bset = false;
        dir = app::makeTempDir();
        app::writeWindowScript(dir, "");
        ASSERT_EQ(chdir(dir.c_str()), 0);
        gui = std::make_unique<myGui<Indi>>(crossRate, mutRate, roster, 200.0, 330.0);
    }

    std::string eval(const std::string& script)
    {
        // The interpreter's result is returned even when the script failed, so an error message
        // comes back as the string and is compared like any other result.
        Tcl_Eval(gui->interpreter(), script.c_str());
        return Tcl_GetStringResult(gui->interpreter());
    }
    std::string var(const char* name) { return getVar(gui->interpreter(), name); }

    // Runs one generation step, with ACTIONS scheduled as Tcl script first; returns its output.
    std::string step(const eoPop<Indi>& pop, const std::string& actions = "", bool* answer = nullptr)
    {
        // Actions are `after` timers, so they must be scheduled before the call. They fire while
        // the call waits for events, as a click would.
        eval(actions);
        CaptureStdout();
        // The returned bool tells whether the run goes on. It is true for a running or resumed
        // step and false once c_exit has been given.
        const bool going = (*gui)(pop);
        if (answer)
            *answer = going;
        return GetCapturedStdout();
    }

    // Every strategy not listed is disabled. An empty list disables them all, which the
    // no-opponent compete test relies on.
    void enableOnly(std::initializer_list<int> indices)
    {
        std::vector<bool> enabled(roster.stratEnabled.size(), false);
        for (int i : indices)
            enabled[i] = true;
        roster.setEnabled(enabled);
    }
};

// A new window starts paused. The graph range comes back as the Tcl variables f and t, printed
// with four decimals.
TEST_F(Window, StartsPausedWithTheGraphRange)
{
    EXPECT_TRUE(bstop);
    EXPECT_FALSE(bexit);
    EXPECT_FALSE(bprint);
    EXPECT_EQ(var("f"), "200.0000");
    EXPECT_EQ(var("t"), "330.0000");
    EXPECT_EQ(eval("winfo exists .graph.c"), "1");
}

TEST_F(Window, CommandsRaiseTheirFlagsWhateverTheirArguments)
{
    // Extra arguments to c_stop are ignored, and the commands return an empty result.
    eval("c_stop a b c; c_next; c_print; c_config; c_compete; c_print_bestindi; c_select; c_set");
    EXPECT_EQ(Tcl_GetStringResult(gui->interpreter()), std::string());
    EXPECT_TRUE(bstop && bnext && bprint && bconfig && bcompete && bbestindi && bselect && bset);
    eval("c_continue");
    EXPECT_FALSE(bstop);
    // c_exit clears the pause flag as well as raising bexit, as the two checks below show.
    eval("c_stop; c_exit");
    EXPECT_FALSE(bstop);
    EXPECT_TRUE(bexit);
}

// The first draw of a series only stores its height. 265 is the middle of 200..330, so y is 150 on
// the 300-pixel canvas, x stays 0 and no item is drawn.
TEST_F(Window, FirstPointOfASeriesOnlyRecordsItsHeight)
{
    CaptureStdout();
    gui->draw(265, false);
    EXPECT_EQ(GetCapturedStdout(), "");
    EXPECT_EQ(var("y"), "150.000000");
    EXPECT_EQ(var("x"), "0");
    EXPECT_EQ(eval("llength [.graph.c find all]"), "0");
}

// Worked: y = 300 × (330 − value) / 130, so 330 gives 0, 200 gives 300 and 265 gives 150. A value
// outside the range prints one warning and is held at the nearer edge: 350 gives 0 and 150 gives
// 300.
TEST_F(Window, PointsMapTheRangeOntoTheCanvasHeight)
{
    struct Case
    {
        double value;
        const char* y;
        int warnings;
    } cases[] = {{330, "0.000000", 0}, {200, "300.000000", 0}, {265, "150.000000", 0},
                 {350, "0.000000", 1},  {150, "300.000000", 1}};
    for (const Case& c : cases) {
        // y is set to a non-number first, so a value left over from the previous case cannot
        // satisfy the check.
        eval("set y start");
        CaptureStdout();
        gui->draw(c.value, false);
        std::string warnings;
        for (int i = 0; i < c.warnings; ++i)
            warnings += "Warning: fitness out of range of graph.\n";
        EXPECT_EQ(GetCapturedStdout(), warnings) << c.value;
        EXPECT_EQ(var("y"), c.y) << c.value;
    }
}

// A best point (false) moves x from 100 to 105 and draws a red segment from (100,10) to (105,150).
// A mean point (true) moves xp and draws a green segment tagged x2 from (100,20) to (105,0). The
// scroll region ends at the new x and begins 5000 left of the old one.
TEST_F(Window, SegmentJoinsTheLastPointAndScrollsTheRegion)
{
    eval("set x 100; set y 10; set xp 100; set yp 20");
    gui->draw(265, false);
    gui->draw(330, true);
    EXPECT_EQ(var("x"), "105");
    EXPECT_EQ(var("y"), "150.000000");
    EXPECT_EQ(var("xp"), "105");
    EXPECT_EQ(eval(".graph.c cget -scrollregion"), " -4900 0 105 300 ");
    const std::string items = eval(".graph.c find all");
    ASSERT_EQ(app::lines(eval("join [.graph.c find all] \\n")).size(), 2u) << items;
    EXPECT_EQ(eval(".graph.c coords [lindex [.graph.c find all] 0]"), "100.0 10.0 105.0 150.0");
    EXPECT_EQ(eval(".graph.c itemcget [lindex [.graph.c find all] 0] -fill"), "red");
    EXPECT_EQ(eval(".graph.c coords [lindex [.graph.c find all] 1]"), "100.0 20.0 105.0 0.0");
    EXPECT_EQ(eval(".graph.c itemcget [lindex [.graph.c find all] 1] -fill"), "green");
    EXPECT_EQ(eval(".graph.c gettags [lindex [.graph.c find all] 1]"), "x2");
}

TEST_F(Window, SegmentsThatLeaveTheScrollRegionAreDeleted)
{
    // Each series' first draw only records its height, so 3000 draws per series give 2999 segments
    // of 5 pixels each.
    for (int i = 0; i < 3000; ++i) {
        gui->draw(250, false);
        gui->draw(240, true);
    }
    // 2999 segments per series, of which those ending left of the region's edge are gone.
    EXPECT_EQ(var("x"), std::to_string(5 * 2999));
    EXPECT_EQ(eval(".graph.c cget -scrollregion"), " 9990 0 14995 300 ");
    // Segments ending at 9990, 9995, …, 14995 remain: (14995 − 9990) / 5 + 1 = 1002 per series,
    // two series.
    EXPECT_EQ(eval("llength [.graph.c find withtag x2]"), std::to_string(2 * 1002));
    // The oldest segment left ends at the region's left edge.
    EXPECT_EQ(eval("lindex [.graph.c coords [lindex [.graph.c find all] 0]] 2"), "9990.0");
}

TEST_F(Window, CoordinatesPastTheLargestIntStayExact)
{
    // x + 5 and x - 5000 no longer fit in an int: drawn as they are, nothing wraps round.
    eval("set x 2147483645; set y 10");
    // Tcl integers do not wrap at 2^31, so x goes from 2147483645 to 2147483650 and the region's
    // left edge is the old x minus 5000.
    CaptureStdout();
    gui->draw(265, false);
    EXPECT_EQ(GetCapturedStdout(), "");
    EXPECT_EQ(var("x"), "2147483650");
    EXPECT_EQ(eval(".graph.c cget -scrollregion"), " 2147478645 0 2147483650 300 ");
    EXPECT_EQ(eval(".graph.c coords [lindex [.graph.c find all] 0]"), "2147483645.0 10.0 2147483650.0 150.0");
    gui->draw(265, false);
    EXPECT_EQ(var("x"), "2147483655");
}

TEST_F(Window, FailedDrawingIsReportedAndTheSeriesMovesOn)
{
    // Destroying the canvas makes the next draw fail inside Tcl.
    eval("set x 100; set y 10; destroy .graph.c");
    CaptureStdout();
    // The failure is printed with Tcl's message. x and y still advance, so the next segment starts
    // from the new point rather than the stale one.
    gui->draw(265, false);
    EXPECT_EQ(GetCapturedStdout(), "Drawing to graph failed.\ninvalid command name \".graph.c\"\n");
    EXPECT_EQ(var("x"), "105");
    EXPECT_EQ(var("y"), "150.000000");
}

TEST_F(Window, StepShowsGenerationFitnessAndRates)
{
    eoPop<Indi> pop;
    pop.push_back(genome(false, 200));
    pop.push_back(genome(true, 301.5));
    // With the pause cleared, the step does not wait and returns at once with no output.
    bstop = false;
    bool going = false;
    EXPECT_EQ(step(pop, "", &going), "");
    EXPECT_TRUE(going);
    EXPECT_EQ(var("Generace"), "0");
    // Fitnes is the best fitness. Cross and Mut are shown with two decimals, so 0.333 is shown as
    // 0.33.
    EXPECT_EQ(var("Fitnes"), "301.500000");
    EXPECT_EQ(var("Cross"), "0.33");
    EXPECT_EQ(var("Mut"), "0.70");
    EXPECT_EQ(var("y"), "65.769231");   // best 301.5
    EXPECT_EQ(var("yp"), "182.884615"); // mean 250.75
    step(pop);
    EXPECT_EQ(var("Generace"), "1");
    // The labels follow the variables when the window is next redrawn.
    eval("update idletasks");
    // The labels show the variables only after idle tasks have run.
    EXPECT_EQ(eval(".status.gen cget -text"), "1");
    EXPECT_EQ(eval(".status.fit cget -text"), "301.500000");
    eval("c_exit");
    step(pop, "", &going);
    EXPECT_FALSE(going);
}

// The window starts paused. A c_next raised before the step must not let it through: waited proves
// the step was still waiting at 50 ms. bstop stays true, so the following step pauses as well.
TEST_F(Window, PausedStepWaitsForNextAndDropsANextGivenWhileRunning)
{
    eoPop<Indi> pop;
    pop.push_back(genome(true, 250));
    bnext = true; // given while the run was going
    bool going = false;
    step(pop, "after 50 {set ::waited 1; c_next}", &going);
    EXPECT_TRUE(going);
    EXPECT_EQ(var("waited"), "1");
    EXPECT_TRUE(bstop);
}

// One row of the rate table: the values typed, the messages expected, and the fixture's rates
// afterwards.
struct RateCase
{
    const char* cross;
    const char* mut;
    const char* output;
    double crossAfter, mutAfter;
};

void PrintTo(const RateCase& c, std::ostream* os) { *os << "Cross=" << c.cross << " Mut=" << c.mut; }

class RateCommand : public Window, public ::testing::WithParamInterface<RateCase>
{
};

TEST_P(RateCommand, AcceptsOnlyNumbersFromZeroToOne)
{
    const RateCase& c = GetParam();
    eoPop<Indi> pop;
    pop.push_back(genome(true, 250));
    // c_config at 20 ms applies both fields, and c_exit at 60 ms releases the paused step. Each
    // rate is judged on its own, so a refused crossover rate does not block a good mutation rate.
    const std::string output = step(pop, std::string("after 20 {set Cross {") + c.cross + "}; set Mut {" + c.mut +
                                             "}; c_config}; after 60 c_exit");
    EXPECT_EQ(output, c.output);
    EXPECT_DOUBLE_EQ(crossRate, c.crossAfter);
    EXPECT_DOUBLE_EQ(mutRate, c.mutAfter);
}

// Spaces around " 0.5 " and exponent forms like 1e-1 are accepted. "0,5", empty text, nan, inf,
// 0x1 and a trailing x are not numbers. 1e308 parses but lies above 1, so it is out of range.
INSTANTIATE_TEST_SUITE_P(
    Window, RateCommand,
    ::testing::Values(RateCase{"0.9", "0.1", "", 0.9, 0.1}, RateCase{"1", "0", "", 1, 0},
                      RateCase{" 0.5 ", "1e-1", "", 0.5, 0.1},
                      RateCase{"1.5", "0.25", "Crossover rate: out of range.\n", 0.333, 0.25},
                      RateCase{"0.2", "-0.1", "Mutation rate: out of range.\n", 0.2, 0.7},
                      RateCase{"0,5", "abc", "Crossover rate: not a number.\nMutation rate: not a number.\n", 0.333, 0.7},
                      RateCase{"", "nan", "Crossover rate: not a number.\nMutation rate: not a number.\n", 0.333, 0.7},
                      // Only decimal numbers, as on the command line: no inf, no hexadecimal.
                      RateCase{"inf", "0.5x", "Crossover rate: not a number.\nMutation rate: not a number.\n", 0.333,
                               0.7},
                      RateCase{"0x1", "1e308", "Crossover rate: not a number.\nMutation rate: out of range.\n", 0.333,
                               0.7}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(Window, PrintCommandPrintsASortedCopy)
{
    eoPop<Indi> pop;
    pop.push_back(genome(false, 200));
    pop.push_back(genome(true, 301.5));
    // Three c_print calls before the step sees the flag print the table once. The output gives the
    // size, then fitness, length and bits for each genome, best first.
    const std::string output = step(pop, "after 20 {c_print; c_print; c_print}; after 60 c_exit");
    EXPECT_EQ(output, "2\n301.5  70 " + std::string(70, '1') + "\n200  70 " + std::string(70, '0') + "\n");
    // The printed copy is sorted, but the caller's population keeps its order: 200 stays first.
    EXPECT_EQ(pop[0].fitness(), 200);
}

// The best genome here is the all-zero one with fitness 300, so every cell of the 8 × 8 table of
// three-move histories is 0.
TEST_F(Window, BestRulesPrintsTheBestGenomesTable)
{
    eoPop<Indi> pop;
    pop.push_back(genome(true, 100));
    pop.push_back(genome(false, 300));
    std::string table = "     CCC  CCD  CDC  CDD  DCC  DCD  DDC  DDD  \n";
    for (const char* label : {"CCC", "CCD", "CDC", "CDD", "DCC", "DCD", "DDC", "DDD"}) {
        table += std::string(label) + "  ";
        for (int i = 0; i < 8; ++i)
            table += "0    ";
        table += "\n";
    }
    EXPECT_EQ(step(pop, "after 20 c_print_bestindi; after 60 c_exit"), table);
}

// One match record: 30 moves per player, each player's total, then a blank line.
std::string record(const std::string& first, const std::string& second, char m1, int t1, char m2, int t2)
{
    return first + " vs. " + second + "\nPlayer1:  " + std::string(30, m1) + " => " + std::to_string(t1) +
           "\nPlayer2:  " + std::string(30, m2) + " => " + std::to_string(t2) + "\n\n";
}

// Names are right-aligned in 30 columns. The order is the roster's index order, with the evolved
// genome last at index 11.
std::string averages(const std::vector<int>& values)
{
    const char* names[] = {"RandomStrategy", "AlwaysCooperate", "AlwaysDeceive", "TFT_(CopyPartner)",
                           "Alternate",      "Pavlov",          "Spite",         "CCD",
                           "DDC",            "FQuick",          "TF2T",          "EvolvedStrategy"};
    std::ostringstream out;
    for (size_t i = 0; i < values.size(); ++i)
        out << std::setw(30) << names[i] << ":  " << values[i] << "\n";
    return out.str();
}

// Only AlwaysCooperate (1) and AlwaysDeceive (2) play. The genome averages (500 + 100) / 2 = 300,
// and AlwaysDeceive averages (100 + 500) / 2 = 300.
TEST_F(Window, CompeteTwicePrintsRecordsAndAveragesAndRewritesResults)
{
    enableOnly({1, 2});
    eoPop<Indi> pop;
    pop.push_back(genome(true, 300)); // always defects
    const std::string genomeMatches = record("EvolvedStrategy", "AlwaysCooperate", 'D', 500, 'C', 0) +
                                      record("EvolvedStrategy", "AlwaysDeceive", 'D', 100, 'D', 100);
    const std::string table = averages({0, 0, 300, 0, 0, 0, 0, 0, 0, 0, 0, 300});

    EXPECT_EQ(step(pop, "after 20 c_compete; after 60 c_exit"), "Competitions: \n" + genomeMatches + table);
    // The second compete prints the opponents' own match ahead of the genome's matches.
    // results.txt is rewritten with one "average name" line per entry.
    bstop = true;
    EXPECT_EQ(step(pop, "after 20 c_compete; after 60 c_exit"),
              record("AlwaysDeceive", "AlwaysCooperate", 'D', 500, 'C', 0) + "Competitions: \n" + genomeMatches + table);
    EXPECT_EQ(app::readFile("results.txt"), "0 RandomStrategy\n0 AlwaysCooperate\n300 AlwaysDeceive\n"
                                            "0 TFT_(CopyPartner)\n0 Alternate\n0 Pavlov\n0 Spite\n0 CCD\n0 DDC\n"
                                            "0 FQuick\n0 TF2T\n300 EvolvedStrategy\n");
}

TEST_F(Window, CompeteWithOneOpponentPlaysOnlyTheGenomeMatch)
{
    enableOnly({3});
    eoPop<Indi> pop;
    pop.push_back(genome(true, 300));
    // Against TFT alone, the genome scores 104 and TFT 99. With one opponent the averages equal
    // the scores.
    const std::string tft = "EvolvedStrategy vs. TFT_(CopyPartner)\nPlayer1:  " + std::string(30, 'D') +
                            " => 104\nPlayer2:  C" + std::string(29, 'D') + " => 99\n\n";
    EXPECT_EQ(step(pop, "after 20 c_compete; after 60 c_exit"),
              "Competitions: \n" + tft + averages({0, 0, 0, 99, 0, 0, 0, 0, 0, 0, 0, 104}));
}

TEST_F(Window, CompeteWithNoOpponentDividesByNothing)
{
    enableOnly({});
    eoPop<Indi> pop;
    pop.push_back(genome(true, 300));
    // With no opponent enabled, no record is printed and every average is 0.
    EXPECT_EQ(step(pop, "after 20 c_compete; after 60 c_exit"),
              "Competitions: \n" + averages(std::vector<int>(12, 0)));
}

TEST_F(Window, UnwritableResultsFileIsReportedAndTheTableStillPrinted)
{
    enableOnly({2});
    // A directory named results.txt makes opening the file for writing fail.
    ASSERT_EQ(mkdir("results.txt", 0755), 0);
    eoPop<Indi> pop;
    pop.push_back(genome(true, 300));
    const std::string output = step(pop, "after 20 c_compete; after 60 c_exit");
    EXPECT_NE(output.find(averages({0, 0, 100, 0, 0, 0, 0, 0, 0, 0, 0, 100})), std::string::npos) << output;
    // 29 is the length of the error line, which comes after the table.
    EXPECT_EQ(output.substr(output.size() - 29), "Could not write results.txt.\n");
}

TEST_F(Window, StartupDialogShowsTheRosterAndAppliesTheChoice)
{
    // do_select blocks until the dialog closes. At 50 ms the timer unticks Pavlov (5) and TFT (3)
    // and presses Nastav.
    eval("after 50 {set vPavlov 0; set {vTFT_(CopyPartner)} 0; .selekce.exit invoke}");
    CaptureStdout();
    gui->do_select();
    EXPECT_EQ(GetCapturedStdout(), "--------- select ----------- \n");
    EXPECT_FALSE(gui->wait4set);
    EXPECT_EQ(eval("winfo exists .selekce"), "0");
    // The dialog covers 11 entries, indices 0 to 10. The evolved genome is not among them.
    std::vector<bool> expected(11, true);
    expected[3] = expected[5] = false;
    EXPECT_EQ(roster.stratEnabled, expected);
    EXPECT_EQ(var("vTFT_(CopyPartner)"), "0");
}

TEST_F(Window, StartupDialogClosedByTheWindowManagerCountsAsNastav)
{
    // Running the dialog's WM_DELETE_WINDOW handler directly acts like Nastav: Alternate (4) is
    // switched off and the rest stay on.
    eval("after 50 {set vAlternate 0; eval [wm protocol .selekce WM_DELETE_WINDOW]}");
    gui->do_select();
    EXPECT_FALSE(roster.stratEnabled[4]);
    EXPECT_TRUE(roster.stratEnabled[0]);
}

TEST_F(Window, DialogRefusesAnEmptyChoice)
{
    // At 50 ms every entry is unticked and Nastav is refused, leaving the dialog open with its
    // warning. At 150 ms Spite (6) is ticked and the choice is accepted.
    eval("after 50 {foreach n {RandomStrategy AlwaysCooperate AlwaysDeceive {TFT_(CopyPartner)} Alternate Pavlov "
         "Spite CCD DDC FQuick TF2T} {set v$n 0}; .selekce.exit invoke}; "
         "after 150 {set ::shown [winfo exists .selekce.warning]; set vSpite 1; .selekce.exit invoke}");
    CaptureStdout();
    gui->do_select();
    EXPECT_EQ(GetCapturedStdout(), "--------- select ----------- \nChoose at least one opponent.\n");
    EXPECT_EQ(var("shown"), "1");
    std::vector<bool> expected(11, false);
    expected[6] = true;
    EXPECT_EQ(roster.stratEnabled, expected);
}

TEST_F(Window, DialogDuringTheRunAppliesWithNastavAndCancelsWithStorno)
{
    eoPop<Indi> pop;
    pop.push_back(genome(true, 300));
    // RandomStrategy (0) is disabled before the dialog opens, so the reopened dialog must show it
    // as 0.
    roster.setEnabled(0, false);
    // Storno: the ticks are lost, the flags stay; the next opening shows the stored flags.
    step(pop, "after 20 c_select; after 100 {set vCCD 0; .selekce.storno invoke}; "
              "after 200 c_select; after 300 {set ::reopened [list $vCCD $vRandomStrategy]; set vDDC 0; "
              ".selekce.exit invoke}; after 400 c_exit");
    // "1 0": the CCD untick was discarded by Storno, and RandomStrategy comes from the stored
    // flags.
    EXPECT_EQ(var("reopened"), "1 0");
    std::vector<bool> expected(11, true);
    expected[0] = expected[8] = false;
    EXPECT_EQ(roster.stratEnabled, expected);
    EXPECT_EQ(eval("winfo exists .selekce"), "0");
}

TEST_F(Window, DialogScriptForEachEntry)
{
    // What the dialog sends for one entry, checked through what Tk built from it.
    roster.setEnabled(5, false);
    CaptureStdout();
    // select(false) builds the dialog without waiting for it, so its widgets can be inspected
    // directly.
    gui->select(false);
    GetCapturedStdout();
    EXPECT_EQ(var("vPavlov"), "0");
    EXPECT_EQ(eval(".selekce.nPavlov cget -variable"), "vPavlov");
    EXPECT_EQ(eval(".selekce.nPavlov cget -text"), "Pavlov");
    EXPECT_EQ(eval(".selekce.nTFT_(CopyPartner) cget -variable"), "vTFT_(CopyPartner)");
    // Each entry sits in column 0 at the row equal to its roster index: Pavlov is row 5.
    EXPECT_EQ(eval("grid info .selekce.nPavlov"), "-in .selekce -column 0 -row 5 -columnspan 1 -rowspan 1 "
                                                  "-ipadx 0 -ipady 0 -padx 1 -pady 2 -sticky ew");
    // Element 5 of grid info is the row. Storno and Nastav take rows 11 and 12, just below the 11
    // entries.
    EXPECT_EQ(eval("lindex [grid info .selekce.storno] 5"), "11");
    EXPECT_EQ(eval("lindex [grid info .selekce.exit] 5"), "12");
}

} // namespace
