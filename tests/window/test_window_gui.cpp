// The control window built in the test process on the X display: start-up, the roster dialog
// and the per-generation step with its commands. What the user does is written in the test
// window script before the window opens: Tcl timers, or `steps` that wait for a generation,
// fire while the window waits for events, as a click would. What the window shows is read
// back through `say`, which prints it.
#include <sys/stat.h>

#include <algorithm>
#include <iomanip>
#include <memory>

#include "window_support.h"
#include "window/gui.h"

namespace {

using ::testing::internal::CaptureStdout;
using ::testing::internal::GetCapturedStdout;

// Builds a genome of 70 genes, each equal to BIT, with its fitness set; printed, it reads as the
// fitness, 70 and seventy 0s or 1s, which is what the expected strings below are built from.
Indi genome(bool bit, double fitness)
{
    Indi g(70, bit);
    g.fitness(fitness);
    return g;
}

// Keeps the genomes in the order given, so a test can put the worse one first and then check that
// printing sorts a copy, not the population itself.
eoPop<Indi> population(std::initializer_list<Indi> genomes)
{
    eoPop<Indi> pop;
    for (const Indi& g : genomes)
        pop.push_back(g);
    return pop;
}

// The rates and the roster are fields because the tests read them after a step: an accepted rate
// command is expected to change crossRate or mutRate here. A refused one leaves 0.333 or 0.7. The
// dialog's choice is expected in roster.enabledFlags().
class Window : public ::testing::Test
{
protected:
    double crossRate = 0.333, mutRate = 0.7;
    PrisonerDilemaFitness roster;
    std::unique_ptr<myGui<Indi>> gui;
    std::string dir;

    // Each test is skipped when no X display is reachable.
    void SetUp() override { REQUIRE_DISPLAY(); }

    // Opens the window; the test window script runs SCENARIO once it has built the window.
    void open(const std::string& scenario)
    {
        // The script is written and the process moves into its fresh directory before the gui is
        // built, so the gui, given no path, finds it there. results.txt, read back and blocked
        // below, also lands in that directory.
        dir = app::makeTempDir();
        app::writeWindowScript(dir, scenario + "\n");
        ASSERT_EQ(chdir(dir.c_str()), 0);
        // 200 to 330 is the live graph's range, which the start-up test reads back as $f and $t
        // with four decimals.
        gui = std::make_unique<myGui<Indi>>(crossRate, mutRate, roster, 200.0, 330.0);
    }

    // Runs one generation step on POP; returns what it printed.
    std::string step(const eoPop<Indi>& pop, bool* answer = nullptr)
    {
        // The step blocks in the window's event loop until a script command lets it go on. It
        // returns false once c_exit has ended the run.
        CaptureStdout();
        const bool going = (*gui)(pop);
        if (answer)
            *answer = going;
        return GetCapturedStdout();
    }

    // Runs the start-up dialog; returns what it printed.
    std::string select()
    {
        CaptureStdout();
        gui->do_select();
        return GetCapturedStdout();
    }

    // Indices are roster positions (11 entries); every entry not named is disabled, so an empty
    // list disables all.
    void enableOnly(std::initializer_list<int> indices)
    {
        std::vector<bool> enabled(roster.entries().size(), false);
        for (int i : indices)
            enabled[i] = true;
        roster.setEnabled(enabled);
    }
};

// The first step shows the window paused, and c_exit makes it return false.
TEST_F(Window, StartsPausedWithTheGraphRange)
{
    open("after 50 {say \"range $f $t [winfo exists .graph.c] $runState\"; c_exit}");
    bool going = true;
    EXPECT_EQ(step(population({genome(true, 250)}), &going), "range 200.0000 330.0000 1 Paused\n");
    EXPECT_FALSE(going);
}

// c_next given three stray arguments still lets the step go on. c_print prints the count and each
// genome (fitness, length, bits) before the script's `say`.
TEST_F(Window, CommandsTakeAnyArgumentsAndGiveAnEmptyResult)
{
    open("steps {{$stepsSeen == 1} {say \"next:[c_next a b c]\"}} "
         "{{$stepsSeen == 2} {say \"[c_print x][c_stop y z][c_exit now]|\"}}");
    const eoPop<Indi> pop = population({genome(true, 250)});
    bool going = false;
    EXPECT_EQ(step(pop, &going), "next:\n");
    EXPECT_TRUE(going);
    // Print population is carried out when given, before the script's `say` prints.
    EXPECT_EQ(step(pop, &going), "1\n250  70 " + std::string(70, '1') + "\n|\n");
    EXPECT_FALSE(going);
}

TEST_F(Window, StepShowsGenerationFitnessAndRates)
{
    open("steps {{$stepsSeen == 1} {say \"$Generace $Fitnes $Cross $Mut $crossInForce $mutInForce "
         "[expr {abs($y - 28.5 * $h / 130) < 1e-5}] [expr {abs($yp - 79.25 * $h / 130) < 1e-5}]\"; c_next}} "
         "{{$stepsSeen == 2} {update idletasks; say \"$Generace [.status.gen cget -text] [.status.fit cget -text]\"; "
         "c_exit}}");
    const eoPop<Indi> pop = population({genome(false, 200), genome(true, 301.5)});
    // Best 301.5 and mean 250.75 on a graph from 200 to 330 (to six decimals); the rates as
    // they read, two decimals at least.
    EXPECT_EQ(step(pop), "0 301.500000 0.333 0.70 0.333 0.70 1 1\n");
    bool going = true;
    // The labels follow the variables when the window is next redrawn.
    EXPECT_EQ(step(pop, &going), "1 1 301.500000\n");
    EXPECT_FALSE(going);
}

// The step after the first needs a real c_next, here the one from the 50 ms timer; "waited 1"
// shows it ran before the second step's script.
TEST_F(Window, PausedStepWaitsForNextAndDropsANextGivenWhileRunning)
{
    // The first c_next comes before any step, as while the run goes: the step drops it.
    open("c_next\nafter 50 {set ::waited 1; c_next}\nsteps {{$stepsSeen == 2} {say \"waited $waited\"; c_exit}}");
    const eoPop<Indi> pop = population({genome(true, 250)});
    bool going = false;
    EXPECT_EQ(step(pop, &going), "");
    EXPECT_TRUE(going);
    EXPECT_EQ(step(pop, &going), "waited 1\n");
    EXPECT_FALSE(going);
}

// One rate command: the texts typed into Cross and Mut, what the terminal should print, and the
// rates expected afterwards.
struct RateCase
{
    const char* cross;
    const char* mut;
    const char* output;
    double crossAfter, mutAfter;
};

// Names a failing case by its two inputs rather than by gtest's byte dump.
void PrintTo(const RateCase& c, std::ostream* os) { *os << "Cross=" << c.cross << " Mut=" << c.mut; }

class RateCommand : public Window, public ::testing::WithParamInterface<RateCase>
{
};

// At 20 ms the script sets both fields and applies them; at 60 ms it exits, which ends the step.
TEST_P(RateCommand, AcceptsOnlyNumbersFromZeroToOne)
{
    const RateCase& c = GetParam();
    open(std::string("after 20 {set Cross {") + c.cross + "}; set Mut {" + c.mut + "}; c_config}; after 60 c_exit");
    EXPECT_EQ(step(population({genome(true, 250)})), c.output);
    EXPECT_DOUBLE_EQ(crossRate, c.crossAfter);
    EXPECT_DOUBLE_EQ(mutRate, c.mutAfter);
}

// Each rate is judged on its own: a refused crossover still lets a valid mutation apply.
// Surrounding spaces and exponents are accepted. "1e308" parses but lies outside 0 to 1, so it is
// out of range rather than not a number.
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

// Given three times while the run goes, Print population prints once, when the run next waits.
TEST_F(Window, PrintCommandPrintsASortedCopy)
{
    // Three c_print calls while running yield one printout at the c_stop pause. pop[0] keeps
    // fitness 200, so the sorted order is a copy's.
    open("steps {{$stepsSeen == 1} {c_continue; c_print; c_print; c_print; c_stop}} {1 c_exit}");
    const eoPop<Indi> pop = population({genome(false, 200), genome(true, 301.5)});
    EXPECT_EQ(step(pop), "2\n301.5  70 " + std::string(70, '1') + "\n200  70 " + std::string(70, '0') + "\n");
    EXPECT_EQ(pop[0].fitness(), 200);
}

TEST_F(Window, BestRulesPrintsTheBestGenomesTable)
{
    open("after 20 c_print_bestindi; after 60 c_exit");
    // The best genome here is the all-zero one with fitness 300, so every cell of the table is 0.
    std::string table = "     CCC  CCD  CDC  CDD  DCC  DCD  DDC  DDD  \n";
    for (const char* label : {"CCC", "CCD", "CDC", "CDD", "DCC", "DCD", "DDC", "DDD"}) {
        table += std::string(label) + "  ";
        for (int i = 0; i < 8; ++i)
            table += "0    ";
        table += "\n";
    }
    EXPECT_EQ(step(population({genome(true, 100), genome(false, 300)})), table);
}

// One match as printed: both names, then each player's 30 moves and its total after "=>".
std::string record(const std::string& first, const std::string& second, char m1, int t1, char m2, int t2)
{
    return first + " vs. " + second + "\nPlayer1:  " + std::string(30, m1) + " => " + std::to_string(t1) +
           "\nPlayer2:  " + std::string(30, m2) + " => " + std::to_string(t2) + "\n\n";
}

// The terminal's averages table: each name right-aligned in 30 columns, the roster's 11 followed
// by EvolvedStrategy, one value per name given.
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

// With AlwaysCooperate and AlwaysDeceive enabled, the all-defecting genome scores 500 and 100, an
// average of (500 + 100) / 2 = 300. AlwaysDeceive also gets 100 + 500 over two matches.
// results.txt is rewritten with the second tournament's values, identical here.
TEST_F(Window, CompeteTwicePrintsRecordsAndAveragesAndRewritesResults)
{
    enableOnly({1, 2});
    open("steps {{$stepsSeen == 1} {c_compete; c_next}} {{$stepsSeen == 2} {c_compete; c_exit}}");
    const eoPop<Indi> pop = population({genome(true, 300)}); // always defects
    const std::string genomeMatches = record("EvolvedStrategy", "AlwaysCooperate", 'D', 500, 'C', 0) +
                                      record("EvolvedStrategy", "AlwaysDeceive", 'D', 100, 'D', 100);
    const std::string table = averages({0, 0, 300, 0, 0, 0, 0, 0, 0, 0, 0, 300});

    EXPECT_EQ(step(pop), "Competitions: \n" + genomeMatches + table);
    EXPECT_EQ(step(pop), record("AlwaysDeceive", "AlwaysCooperate", 'D', 500, 'C', 0) + "Competitions: \n" +
                             genomeMatches + table);
    EXPECT_EQ(app::readFile("results.txt"), "0 RandomStrategy\n0 AlwaysCooperate\n300 AlwaysDeceive\n"
                                            "0 TFT_(CopyPartner)\n0 Alternate\n0 Pavlov\n0 Spite\n0 CCD\n0 DDC\n"
                                            "0 FQuick\n0 TF2T\n300 EvolvedStrategy\n");
}

// With one opponent, each player's average is its single match score: 104 for the genome, 99 for
// TFT.
TEST_F(Window, CompeteWithOneOpponentPlaysOnlyTheGenomeMatch)
{
    enableOnly({3});
    open("after 20 c_compete; after 60 c_exit");
    const std::string tft = "EvolvedStrategy vs. TFT_(CopyPartner)\nPlayer1:  " + std::string(30, 'D') +
                            " => 104\nPlayer2:  C" + std::string(29, 'D') + " => 99\n\n";
    EXPECT_EQ(step(population({genome(true, 300)})),
              "Competitions: \n" + tft + averages({0, 0, 0, 99, 0, 0, 0, 0, 0, 0, 0, 104}));
}

// With no opponent enabled, every average, the genome's too, is expected as 0 and the step still
// ends normally.
TEST_F(Window, CompeteWithNoOpponentDividesByNothing)
{
    enableOnly({});
    open("after 20 c_compete; after 60 c_exit");
    EXPECT_EQ(step(population({genome(true, 300)})), "Competitions: \n" + averages(std::vector<int>(12, 0)));
}

// A directory named results.txt makes the write fail; the averages still print, and the failure
// message is the last 29 characters.
TEST_F(Window, UnwritableResultsFileIsReportedAndTheTableStillPrinted)
{
    enableOnly({2});
    open("after 20 c_compete; after 60 c_exit");
    ASSERT_EQ(mkdir("results.txt", 0755), 0);
    const std::string output = step(population({genome(true, 300)}));
    EXPECT_NE(output.find(averages({0, 0, 100, 0, 0, 0, 0, 0, 0, 0, 0, 100})), std::string::npos) << output;
    EXPECT_EQ(output.substr(output.size() - 29), "Could not write results.txt.\n");
}

// Unticking Pavlov and TFT_(CopyPartner) clears roster indices 5 and 3. The dialog is gone by the
// first step.
TEST_F(Window, StartupDialogShowsTheRosterAndAppliesTheChoice)
{
    open("after 50 {set vPavlov 0; set {vTFT_(CopyPartner)} 0; .selekce.exit invoke}\n"
         "steps {{$stepsSeen == 1} {say \"dialog [winfo exists .selekce] ${vTFT_(CopyPartner)}\"; c_exit}}");
    EXPECT_EQ(select(), "--------- select ----------- \n");
    std::vector<bool> expected(11, true);
    expected[3] = expected[5] = false;
    EXPECT_EQ(roster.enabledFlags(), expected);
    EXPECT_EQ(step(population({genome(true, 300)})), "dialog 0 0\n");
}

// Closing through the window manager drops the ticks: index 4 stays off, Spite stays on, and the
// run is not ended.
TEST_F(Window, StartupDialogClosedByItsCloseBoxKeepsTheRoster)
{
    roster.setEnabled(4, false);
    open("after 50 {set vAlternate 1; set vSpite 0; eval [wm protocol .selekce WM_DELETE_WINDOW]}");
    select();
    std::vector<bool> expected(11, true);
    expected[4] = false;
    EXPECT_EQ(roster.enabledFlags(), expected);
    EXPECT_FALSE(gui->runEnded());
}

// c_exit during the dialog ends it and the run, with every roster flag left enabled.
TEST_F(Window, StartupDialogEndsWhenTheRunIsEnded)
{
    open("after 50 c_exit");
    EXPECT_EQ(select(), "--------- select ----------- \n");
    EXPECT_TRUE(gui->runEnded());
    EXPECT_EQ(roster.enabledFlags(), std::vector<bool>(11, true));
}

// With every box unticked, the warning is shown and the dialog stays open. The later press
// succeeds with only Spite, index 6, enabled.
TEST_F(Window, DialogRefusesAnEmptyChoice)
{
    open("after 50 {foreach n {RandomStrategy AlwaysCooperate AlwaysDeceive {TFT_(CopyPartner)} Alternate Pavlov "
         "Spite CCD DDC FQuick TF2T} {set v$n 0}; .selekce.exit invoke}\n"
         "after 150 {set ::shown [winfo exists .selekce.warning]; set vSpite 1; .selekce.exit invoke}\n"
         "steps {{$stepsSeen == 1} {say \"warning shown $shown\"; c_exit}}");
    EXPECT_EQ(select(), "--------- select ----------- \nChoose at least one opponent.\n");
    std::vector<bool> expected(11, false);
    expected[6] = true;
    EXPECT_EQ(roster.enabledFlags(), expected);
    EXPECT_EQ(step(population({genome(true, 300)})), "warning shown 1\n");
}

// Storno discards vCCD 0, so the reopened dialog shows CCD ticked and RandomStrategy (already off)
// unticked. Nastav then applies DDC's removal, index 8.
TEST_F(Window, DialogDuringTheRunAppliesWithNastavAndCancelsWithStorno)
{
    roster.setEnabled(0, false);
    // Storno: the ticks are lost, the flags stay; the next opening shows the stored flags.
    open("after 20 c_select; after 100 {set vCCD 0; .selekce.storno invoke}; "
         "after 200 c_select; after 300 {set ::reopened [list $vCCD $vRandomStrategy]; set vDDC 0; "
         ".selekce.exit invoke}; after 400 {say \"reopened $reopened, open [winfo exists .selekce]\"; c_exit}");
    const std::string output = step(population({genome(true, 300)}));
    EXPECT_NE(output.find("reopened 1 0, open 0\n"), std::string::npos) << output;
    std::vector<bool> expected(11, true);
    expected[0] = expected[8] = false;
    EXPECT_EQ(roster.enabledFlags(), expected);
}

// Pavlov starts disabled so its variable reads 0; the probes print the variable, label, name and
// grid cell Tk built for each entry.
TEST_F(Window, DialogScriptForEachEntry)
{
    // What the dialog sends for one entry, checked through what Tk built from it.
    roster.setEnabled(5, false);
    open("after 20 c_select\n"
         "after 100 {foreach probe {{set vPavlov} {.selekce.nPavlov cget -variable} {.selekce.nPavlov cget -text} "
         "{.selekce.nTFT_(CopyPartner) cget -variable} {grid info .selekce.nPavlov} "
         "{lindex [grid info .selekce.storno] 5} {lindex [grid info .selekce.exit] 5}} {say [eval $probe]}; c_exit}");
    std::string output = step(population({genome(true, 300)}));
    // The program's line and the script's come through two buffers: their order is not kept.
    const std::string separator = "--------- select ----------- \n";
    ASSERT_NE(output.find(separator), std::string::npos) << output;
    output.erase(output.find(separator), separator.size());
    EXPECT_EQ(output, "0\nvPavlov\nPavlov\nvTFT_(CopyPartner)\n"
                      "-in .selekce -column 0 -row 6 -columnspan 1 -rowspan 1 -ipadx 0 -ipady 0 -padx 1 -pady 2 "
                      "-sticky ew\n12\n12\n");
}

} // namespace
