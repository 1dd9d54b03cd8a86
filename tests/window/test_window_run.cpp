// Whole runs of the real program on the X display, driven by a test window script that
// sources the real gui/gui.txt and then acts as the user, with Tcl `after` timers.
#include <algorithm>

#include "window_support.h"

namespace {

using app::logLines;
using app::nastav;
using app::runWindow;

// The rule table that print() writes for GENOME (its 70 bits as text).
std::string ruleTable(const std::string& genome)
{
    const char* labels[] = {"CCC", "CCD", "CDC", "CDD", "DCC", "DCD", "DDC", "DDD"};
    const int rows[] = {0, 1, 4, 5, 16, 17, 20, 21}, columns[] = {0, 2, 8, 10, 32, 34, 40, 42};
    std::string table = "     ";
    for (const char* label : labels)
        table += std::string(label) + "  ";
    table += "\n";
    for (int r = 0; r < 8; ++r) {
        table += std::string(labels[r]) + "  ";
        for (int c : columns)
            table += std::string(1, genome[rows[r] + c]) + "    ";
        table += "\n";
    }
    return table;
}

// The index of the first line from FROM on that begins with TEXT; fails the test when none does.
size_t lineOf(const std::vector<std::string>& out, const std::string& text, size_t from = 0)
{
    for (size_t i = from; i < out.size(); ++i)
        if (out[i].rfind(text, 0) == 0)
            return i;
    ADD_FAILURE() << "no line \"" << text << "\" from line " << from;
    return out.size();
}

// COUNT lines from FIRST on, each ended by a newline.
std::string linesFrom(const std::vector<std::string>& out, size_t first, size_t count)
{
    std::string text;
    for (size_t i = first; i < first + count && i < out.size(); ++i)
        text += out[i] + "\n";
    return text;
}

const std::string ruleHeader = "     CCC  CCD  CDC  CDD  DCC  DCD  DDC  DDD  ";

// Checks a printed population of SIZE genomes starting at line FIRST, best first; returns
// the best genome's bits.
std::string checkPopulation(const std::vector<std::string>& out, size_t first, size_t size)
{
    EXPECT_EQ(out.at(first), std::to_string(size));
    double previous = 1e9;
    for (size_t i = first + 1; i <= first + size; ++i) {
        std::istringstream line(out.at(i));
        double fitness;
        std::string length, bits;
        line >> fitness >> length >> bits;
        EXPECT_NE(out.at(i).find("  70 "), std::string::npos) << out.at(i);
        EXPECT_EQ(bits.size(), 70u);
        EXPECT_LE(fitness, previous);
        previous = fitness;
    }
    std::istringstream best(out.at(first + 1));
    std::string fitness, length, bits;
    best >> fitness >> length >> bits;
    return bits;
}

TEST(Run, PausedStartNextStepsOneGenerationAndExitGivesTheFinalReport)
{
    REQUIRE_DISPLAY();
    std::string dir;
    const app::Result r = runWindow(
        dir, nastav + " {{$stepsSeen == 1} {say \"step $Generace\"; .buttons.next invoke}}"
                      " {{$stepsSeen == 2} {say \"step $Generace\"; .buttons.next invoke}}"
                      " {{$stepsSeen == 3} {after 300 {say \"still $stepsSeen\"; .buttons.exit invoke}}}");
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    const std::vector<std::string> out = app::lines(r.out);
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out.front(), "--------- select ----------- ");
    const size_t initial = lineOf(out, "Initial Population");
    ASSERT_LT(initial, out.size()) << r.out;
    checkPopulation(out, initial + 1, 10);
    // The steps the window showed, then the final report: the final population, its best
    // genome's rule table, then the best genome seen during the run with its rule table.
    const size_t final = lineOf(out, "FINAL Population", initial);
    ASSERT_LT(final, out.size()) << r.out;
    EXPECT_EQ(linesFrom(out, initial + 12, final - initial - 12), "step 0\nstep 1\nstill 3\n");
    const std::string best = checkPopulation(out, final + 1, 10);
    const size_t table = lineOf(out, ruleHeader, final);
    EXPECT_EQ(linesFrom(out, final + 12, table - final - 12), "\n") << "one blank line before the table";
    EXPECT_EQ(linesFrom(out, table, 9), ruleTable(best));
    const size_t seen = lineOf(out, "Best so far: first seen in generation ", table);
    ASSERT_LT(seen + 1, out.size()) << r.out;
    EXPECT_EQ(linesFrom(out, table + 9, seen - table - 9), "\n");
    const std::string bestSeen = out[seen + 1].substr(out[seen + 1].size() - 70);
    EXPECT_NE(out[seen + 1].find("  70 "), std::string::npos) << out[seen + 1];
    EXPECT_EQ(linesFrom(out, seen + 2, out.size()), ruleTable(bestSeen)) << "the output ends with its table";

    // One log line per generation after the first population, from 1; its best is the final
    // population's best.
    const auto log = logLines(dir);
    ASSERT_EQ(log.size(), 2u);
    for (size_t g = 0; g < 2; ++g) {
        ASSERT_EQ(log[g].size(), 4u);
        EXPECT_EQ(log[g][0], g + 1);
        EXPECT_GE(log[g][1], log[g][2]);
    }
    EXPECT_NEAR(log[1][1], std::stod(out.at(final + 2)), 1e-3);
}

TEST(Run, SameSeedGivesTheSameRun)
{
    REQUIRE_DISPLAY();
    const std::string actions = nastav + " {{$stepsSeen == 1} {.buttons.next invoke}} {{$stepsSeen == 2} {.buttons.exit invoke}}";
    // The second run also draws text in forty colours, which makes Xft draw from rand(): the
    // random opponent, which draws from the game's own generator, must not feel it.
    const std::string drawing = "{1 {toplevel .t; for {set i 0} {$i < 40} {incr i} "
                                "{pack [label .t.l$i -text $i -fg [format #%02x%02x%02x $i $i $i]]; update}}} ";
    std::string first, second;
    const app::Result a = runWindow(first, actions);
    const app::Result b = runWindow(second, drawing + actions);
    EXPECT_EQ(a.out, b.out);
    EXPECT_EQ(app::readFile(first + "/prisoner.log"), app::readFile(second + "/prisoner.log"));
}

TEST(Run, ContinueRunsUntilStopAndThePauseHolds)
{
    REQUIRE_DISPLAY();
    std::string dir;
    const app::Result r = runWindow(dir, nastav + " {{$stepsSeen == 1} {.buttons.continue invoke}}"
                                                  " {{$stepsSeen >= 30} {.buttons.stop invoke}}"
                                                  " {1 {after 300 {set ::paused $Generace}}}"
                                                  " {{[info exists paused]} {after 300 {say \"paused $paused "
                                                  "$Generace\"; .buttons.exit invoke}}}");
    EXPECT_EQ(r.status, 0);
    const std::vector<std::string> out = app::lines(r.out);
    const auto line = std::find_if(out.begin(), out.end(), [](const std::string& l) { return l.rfind("paused", 0) == 0; });
    ASSERT_NE(line, out.end()) << r.out;
    int paused = 0, later = 0;
    sscanf(line->c_str(), "paused %d %d", &paused, &later);
    EXPECT_GE(paused, 30);
    EXPECT_EQ(paused, later);
    EXPECT_EQ(logLines(dir).size(), size_t(paused));
}

TEST(Run, PrintGivenWhileRunningWaitsForThePause)
{
    REQUIRE_DISPLAY();
    std::string dir;
    const app::Result r = runWindow(dir, nastav + " {{$stepsSeen == 1} {.buttons.continue invoke}}"
                                                  " {{$stepsSeen >= 5} {.buttons.print invoke; .buttons.stop invoke}}"
                                                  " {1 {after 300 {say \"paused $stepsSeen\"; .buttons.exit invoke}}}");
    EXPECT_EQ(r.status, 0);
    // Printed once, in the pause: the same population as the final report's. (A fast run may
    // pass generations whose mean leaves the live graph's range: their warning and the count at
    // the end are not counted.)
    std::vector<std::string> out = app::lines(r.out);
    out.erase(std::remove_if(out.begin(), out.end(),
                             [](const std::string& line) {
                                 return line == "Warning: fitness out of range of graph." ||
                                        line.rfind("The live graph drew ", 0) == 0;
                             }),
              out.end());
    // Once, in the pause: the population printed after the initial one and before "paused" is
    // the one the final report prints.
    const size_t initial = lineOf(out, "Initial Population");
    const size_t printed = std::find(out.begin() + initial + 12, out.end(), "10") - out.begin();
    const size_t paused = lineOf(out, "paused ", printed);
    const size_t final = lineOf(out, "FINAL Population", paused);
    ASSERT_LT(final, out.size()) << r.out;
    EXPECT_EQ(paused, printed + 11) << r.out;
    EXPECT_EQ(final, paused + 1) << r.out;
    checkPopulation(out, printed, 10);
    EXPECT_EQ(linesFrom(out, printed, 11), linesFrom(out, final + 1, 11));
    EXPECT_EQ(std::count(out.begin(), out.end(), "10"), 3) << "populations: initial, printed, final";
}

TEST(Run, RatesInAndOutOfRangeAndNotNumbers)
{
    REQUIRE_DISPLAY();
    std::string dir;
    const app::Result r = runWindow(
        dir, nastav + " {{$stepsSeen == 1} {set Cross 1.5; set Mut 0.25; .rates.apply invoke}}"
                      " {1 {set Cross 0,5; set Mut abc; .rates.apply invoke}}"
                      " {1 {set Cross 1; .rates.apply invoke; .buttons.next invoke}}"
                      " {{$stepsSeen == 2} {say \"rates $Cross $Mut\"; .buttons.exit invoke}}");
    EXPECT_EQ(r.status, 0);
    // A refused text goes back to the rate in force at once: the third Apply reads 0.25 again.
    EXPECT_NE(r.out.find("Crossover rate: out of range.\nCrossover rate: not a number.\nMutation rate: not a number.\n"
                         "rates 1.00 0.25\n"),
              std::string::npos)
        << r.out;
}

TEST(Run, OpponentsChosenAtStartAndDuringTheRun)
{
    REQUIRE_DISPLAY();
    std::string dir;
    // At start only AlwaysCooperate and AlwaysDeceive (fitness at most (500 + 100) / 2);
    // at generation 0 Storno changes nothing; at 1 the close box neither; then Nastav with
    // AlwaysCooperate alone (at most 500) for generation 2.
    const std::string none = "foreach n {RandomStrategy AlwaysCooperate AlwaysDeceive {TFT_(CopyPartner)} Alternate "
                             "Pavlov Spite CCD DDC FQuick TF2T} {set v$n 0}";
    const app::Result r = runWindow(
        dir, "{{[winfo exists .selekce]} {" + none + "; set vAlwaysCooperate 1; set vAlwaysDeceive 1; "
             ".selekce.exit invoke}}"
             " {{$stepsSeen == 1} {.buttons.select invoke}}"
             " {{[winfo exists .selekce]} {set vAlwaysDeceive 0; .selekce.storno invoke}}"
             " {1 {.buttons.next invoke}}"
             " {{$stepsSeen == 2} {.buttons.select invoke}}"
             " {{[winfo exists .selekce]} {set vAlwaysDeceive 0; closeWindow .selekce}}"
             " {1 {.buttons.select invoke}}"
             " {{[winfo exists .selekce]} {say \"shown $vAlwaysDeceive\"; set vAlwaysDeceive 0; .selekce.exit invoke}}"
             " {{![winfo exists .selekce]} {.buttons.next invoke}}"
             " {{$stepsSeen == 3} {.buttons.exit invoke}}");
    EXPECT_EQ(r.status, 0) << r.out;
    const auto log = logLines(dir);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_LE(log[0][1], 300);
    EXPECT_GT(log[1][1], 300); // an all-defecting genome earns 500 against AlwaysCooperate alone
    EXPECT_NE(r.out.find("shown 1\n"), std::string::npos) << r.out;
    const std::vector<std::string> out = app::lines(r.out);
    EXPECT_EQ(std::count(out.begin(), out.end(), "--------- select ----------- "), 4) << "four dialogs opened";
}

TEST(Run, BestRulesAndCompeteTwice)
{
    REQUIRE_DISPLAY();
    std::string dir;
    const app::Result r = runWindow(dir, nastav + " {{$stepsSeen == 1} {.buttons.best invoke}}"
                                                  " {1 {say FIRST; .buttons.compete invoke}}"
                                                  " {1 {file copy results.txt first.txt; say SECOND; .buttons.compete invoke}}"
                                                  " {1 {say END; .buttons.exit invoke}}");
    EXPECT_EQ(r.status, 0);
    const std::string first = r.out.substr(r.out.find("FIRST\n") + 6, r.out.find("SECOND\n") - r.out.find("FIRST\n") - 6);
    const std::string second = r.out.substr(r.out.find("SECOND\n") + 7, r.out.find("END\n") - r.out.find("SECOND\n") - 7);
    EXPECT_EQ(first.rfind("Competitions: \n", 0), 0u) << first;
    EXPECT_EQ(second.rfind("AlwaysCooperate vs. RandomStrategy\nPlayer1:  ", 0), 0u) << second;
    // 55 roster matches, then "Competitions: ", the genome's 11, each 4 lines; then the 12
    // averages.
    const std::vector<std::string> lines = app::lines(second);
    const size_t competitions = lineOf(lines, "Competitions: ");
    ASSERT_LT(competitions, lines.size());
    auto matches = [&lines](size_t from, size_t to) {
        return std::count_if(lines.begin() + from, lines.begin() + to,
                             [](const std::string& line) { return line.find(" vs. ") != std::string::npos; });
    };
    EXPECT_EQ(matches(0, competitions), 55);
    EXPECT_EQ(lines[competitions + 1], "EvolvedStrategy vs. RandomStrategy");
    const size_t averages = lineOf(lines, "                RandomStrategy:  ", competitions);
    ASSERT_EQ(averages + 12, lines.size()) << second;
    EXPECT_EQ(matches(competitions, averages), 11);
    EXPECT_EQ(lines.back().substr(0, 33), "               EvolvedStrategy:  ");

    // results.txt holds the second command's averages only: the same numbers as its table.
    const std::vector<std::string> results = app::lines(app::readFile(dir + "/results.txt"));
    ASSERT_EQ(results.size(), 12u);
    for (size_t i = 0; i < 12; ++i) {
        const std::string& row = lines[averages + i];
        const std::string name = row.substr(0, 30).substr(row.substr(0, 30).find_first_not_of(' '));
        EXPECT_EQ(results[i], row.substr(33) + " " + name);
    }
    EXPECT_EQ(app::lines(app::readFile(dir + "/first.txt")).size(), 12u);
}

TEST(Run, MainWindowClosedEndsTheRunWithTheFinalReport)
{
    REQUIRE_DISPLAY();
    struct Case
    {
        const char* name;
        std::string actions;
        size_t leastGenerations;
    } cases[] = {
        {"close box while paused", nastav + " {{$stepsSeen == 1} {.buttons.next invoke}} {{$stepsSeen == 2} {closeWindow .}}", 1},
        {"destroyed while paused at 0", nastav + " {{$stepsSeen == 1} {destroy .}}", 0},
        {"destroyed while running", nastav + " {{$stepsSeen == 1} {.buttons.continue invoke}} {{$stepsSeen >= 5} {destroy .}}", 4},
    };
    for (const Case& c : cases) {
        std::string dir;
        const app::Result r = runWindow(dir, c.actions);
        EXPECT_EQ(r.status, 0) << c.name << "\n" << r.out << r.err;
        EXPECT_NE(r.out.find("FINAL Population\n10\n"), std::string::npos) << c.name << "\n" << r.out;
        EXPECT_EQ(r.out.find("failed"), std::string::npos) << c.name << "\n" << r.out;
        EXPECT_GE(logLines(dir).size(), c.leastGenerations) << c.name;
    }
}

TEST(Run, MainWindowClosedDuringTheStartupDialogEndsAtOnce)
{
    REQUIRE_DISPLAY();
    struct Case
    {
        const char* name;
        std::string actions;
    } cases[] = {
        {"close box", "{{[winfo exists .selekce]} {after 100 {closeWindow .}}}"},
        {"destroyed", "{{[winfo exists .selekce]} {destroy .}}"},
    };
    for (const Case& c : cases) {
        std::string dir;
        const app::Result r = runWindow(dir, c.actions);
        EXPECT_EQ(r.status, 0) << c.name << "\n" << r.err;
        EXPECT_EQ(r.out, "--------- select ----------- \n") << c.name; // no population, no generation
        EXPECT_TRUE(logLines(dir).empty()) << c.name;
    }
}

// The start-up dialog's close box cancels its ticks: the run starts with the opponents the
// dialog opened with, and the message line says so.
TEST(Run, StartupDialogCloseBoxStartsWithTheOpponentsItOpenedWith)
{
    REQUIRE_DISPLAY();
    std::string dir;
    const app::Result r = runWindow(dir, "{{[winfo exists .selekce]} {set vAlwaysDeceive 1; set vSpite 0; closeWindow .selekce}}"
                                         " {{$stepsSeen == 1} {say \"active $activeOpponents\"; say \"message $message\"; "
                                         ".buttons.exit invoke}}",
                                    "--seed=3 --popSize=10 --opponents=Spite,TF2T");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("active Spite TF2T\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("message The Opponents dialog was closed: the run plays the opponents it opened with. Paused "
                         "at generation 0"),
              std::string::npos)
        << r.out;
}

// Opponents beyond the roster of eleven, a classic table and a genome, are boxes of the dialog
// after the roster's; a choice among them plays and is recorded for the replay.
TEST(Run, DialogOffersTheRunsOpponentsBeyondTheRoster)
{
    REQUIRE_DISPLAY();
    const std::string genome = "genome:0110101110110111001111011000001111010000011110111011010110110111100001";
    std::string dir;
    const app::Result r = runWindow(
        dir,
        "{{[winfo exists .selekce]} {say \"boxes [lmap w [winfo children .selekce] {expr {[winfo class $w] eq "
        "{Checkbutton} ? [$w cget -text] : [continue]}}]\"; set vGrimTrigger 0; set vSpite 0; set vTF2T 1; "
        ".selekce.exit invoke}}"
        " {{$stepsSeen == 1} {say \"active $activeOpponents\"; .buttons.exit invoke}}",
        "--seed=3 --popSize=10 --status=run.status --opponents=Spite,GrimTrigger," + genome);
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("boxes RandomStrategy AlwaysCooperate AlwaysDeceive TFT_(CopyPartner) Alternate Pavlov Spite CCD "
                         "DDC FQuick TF2T GrimTrigger " + genome + "\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("active TF2T " + genome + "\n"), std::string::npos) << r.out;
    EXPECT_NE(app::readFile(dir + "/run.status").find("\n--opponents=TF2T," + genome + " "), std::string::npos);
}

TEST(Run, SignalsEndTheRunLikeExitWithTheFinalReport)
{
    REQUIRE_DISPLAY();
    struct Case
    {
        const char* signal;
        int status;
        std::string steps;
    };
    const Case cases[] = {
        {"INT", 130, nastav + " {{$stepsSeen == 1} {.buttons.next invoke}} {{$stepsSeen == 2} {exec kill -INT [pid]}}"},
        {"TERM", 143, nastav + " {{$stepsSeen == 1} {.buttons.continue invoke}} {{$stepsSeen >= 5} {exec kill -TERM [pid]}}"},
        {"HUP", 129, nastav + " {{$stepsSeen == 1} {.buttons.next invoke}} {{$stepsSeen == 2} {exec kill -HUP [pid]}}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.signal);
        std::string dir;
        const app::Result r = runWindow(dir, c.steps);
        EXPECT_EQ(r.status, c.status) << r.out;
        EXPECT_NE(r.out.find("FINAL Population\n10\n"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("\nDDD  "), std::string::npos) << r.out; // the rule table's last row
        EXPECT_GE(logLines(dir).size(), 1u);
    }
}

TEST(Run, SignalDuringTheStartupDialogEndsAtOnce)
{
    REQUIRE_DISPLAY();
    std::string dir;
    const app::Result r = runWindow(dir, "{{[winfo exists .selekce]} {exec kill -TERM [pid]}}");
    EXPECT_EQ(r.status, 143);
    EXPECT_EQ(r.out, "--------- select ----------- \n");
}

TEST(Run, UnwritableLogFileIsReportedBeforeTheStartupDialog)
{
    REQUIRE_DISPLAY();
    std::string dir;
    const app::Result r = runWindow(dir, nastav, "--seed=3 --popSize=4 --LogFile=no/such/dir/run.log");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "Exception: eoFileMonitor: Could not open no/such/dir/run.log: No such file or directory\n");
}

TEST(Run, WindowScriptThatFailsAfterBuildingTheWindowIsReportedAndStartUpGoesOn)
{
    REQUIRE_DISPLAY();
    const std::string dir = app::makeTempDir();
    app::writeWindowScript(dir, "steps " + nastav + " {{$stepsSeen == 1} {.buttons.exit invoke}}\nerror {no such widget}\n");
    const app::Result r = app::run(dir, "--popSize=3");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.rfind("Error during initial script.\nno such widget\n--------- select ----------- \n", 0), 0u) << r.out;
}

TEST(Run, WindowScriptWithoutWhatTheProgramNeedsEndsBeforeAnyRun)
{
    REQUIRE_DISPLAY();
    const std::string all = "the canvas .graph.c, the variable x, the variable y, the variable xp, the variable yp, "
                            "the variable h";
    struct Case
    {
        const char* name;
        std::string script;
        std::string out;
    } cases[] = {
        {"empty", "", "The window script gui/gui.txt does not define " + all + ": the window cannot run.\n"},
        {"broken at its start", "error {no such widget}\nsource {" SOURCE_DIR "/gui/gui.txt}\n",
         "Error during initial script.\nno such widget\nThe window script gui/gui.txt does not define " + all +
             ": the window cannot run.\n"},
        {"no canvas", "source {" SOURCE_DIR "/gui/gui.txt}\ndestroy .graph.c\nunset yp\n",
         "The window script gui/gui.txt does not define the canvas .graph.c, the variable yp: the window cannot run.\n"},
    };
    for (const Case& c : cases) {
        const std::string dir = app::makeTempDir();
        system(("mkdir -p '" + dir + "/gui'").c_str());
        app::writeFile(dir + "/gui/gui.txt", c.script);
        const app::Result r = app::run(dir, "--popSize=3", "", 10);
        EXPECT_EQ(r.status, 1) << c.name;
        EXPECT_EQ(r.out, c.out) << c.name;
        EXPECT_EQ(app::readFile(dir + "/prisoner.log"), "") << c.name;
    }
}

TEST(Run, WindowScriptFoundBesideTheProgramWhenNotInTheWorkingDirectory)
{
    REQUIRE_DISPLAY();
    const std::string dir = app::makeTempDir(); // no gui/ here: the build's copy is used
    const app::Result r = app::run(dir, "--popSize=3", "", 3);
    EXPECT_EQ(r.status, 124); // killed while the dialog waited for the user
    EXPECT_EQ(r.out, "--------- select ----------- \n");
}

TEST(Run, MissingWindowScriptIsReported)
{
    REQUIRE_DISPLAY();
    const std::string dir = app::makeTempDir();
    // A copy of the program with no window script beside it.
    ASSERT_EQ(system(("cp " PRISONER_BIN " '" + dir + "/prisoner'").c_str()), 0);
    const app::Result r = app::run(dir, "--popSize=3", "", 10);
    EXPECT_EQ(r.status, 1);
    // The places looked in: the working directory, the installed script found from the program's
    // directory, and the program's own directory.
    char* real = realpath(dir.c_str(), nullptr);
    const std::string programDir = real;
    free(real);
    const std::string parent = programDir.substr(0, programDir.rfind('/'));
    EXPECT_EQ(r.out, "Error during initial script.\ncouldn't read file \"gui/gui.txt\": no such file or directory\n"
                     "No window script: looked for gui/gui.txt in the working directory, then " +
                         parent + "/share/prisoner/gui/gui.txt and " + programDir +
                         "/gui/gui.txt; the window cannot run.\n");
}

TEST(Run, SameRunAsABatchRun)
{
    REQUIRE_DISPLAY();
    const int generations = 6;
    const std::string args = "--seed=21 --popSize=10 --pMut=0.6"; // every opponent, the random one included
    const std::string windowDir = app::makeTempDir();
    std::string steps = "steps {{[winfo exists .selekce]} {.selekce.exit invoke}}";
    for (int step = 1; step <= generations; ++step)
        steps += " {{$stepsSeen == " + std::to_string(step) + "} {.buttons.next invoke}}";
    steps += " {{$stepsSeen == " + std::to_string(generations + 1) + "} {.buttons.exit invoke}}\n";
    app::writeWindowScript(windowDir, steps);
    const app::Result window = app::run(windowDir, args);
    ASSERT_EQ(window.status, 0) << window.out;

    const std::string batchDir = app::makeTempDir();
    const app::Result batch = app::run(batchDir, args + " --batch --maxGen=" + std::to_string(generations), "env -u DISPLAY");
    ASSERT_EQ(batch.status, 0);
    EXPECT_EQ(app::readFile(batchDir + "/prisoner.log"), app::readFile(windowDir + "/prisoner.log"));
    EXPECT_EQ(app::wholeLogLines(app::readFile(batchDir + "/prisoner.log")), size_t(generations));
    EXPECT_EQ(app::finalReport(batch.out), app::finalReport(window.out));

    // The window's status file, rewritten after the dialog, replays the same start in a batch run.
    const std::string status = app::readFile(windowDir + "/prisoner.status");
    EXPECT_NE(status.find("\n--opponents=RandomStrategy,AlwaysCooperate,"), std::string::npos) << status;
    const app::Result replay = app::run(windowDir, "--batch --maxGen=6 @prisoner.status --LogFile=replay.log --status=",
                                        "env -u DISPLAY");
    EXPECT_EQ(app::readFile(windowDir + "/replay.log"), app::readFile(windowDir + "/prisoner.log"));
    EXPECT_EQ(app::finalReport(replay.out), app::finalReport(window.out));
}

} // namespace

// A population that plays itself needs no roster opponent: Nastav with none ticked starts the
// run, and its generations are scored in the population alone.
TEST(Run, APopulationThatPlaysItselfStartsWithNoOpponentTicked)
{
    REQUIRE_DISPLAY();
    std::string dir;
    const std::string untickAllAndApply = "{{[winfo exists .selekce]} {foreach w [winfo children .selekce] "
                                          "{if {[winfo class $w] eq \"Checkbutton\"} {$w deselect}}; "
                                          ".selekce.exit invoke}}";
    const app::Result r = runWindow(dir,
                                    untickAllAndApply + " {{$stepsSeen == 1} {.buttons.next invoke}}"
                                                        " {{$stepsSeen == 2} {.buttons.best invoke}}"
                                                        " {1 {set f [open analysis.txt w]; puts -nonewline $f"
                                                        " [.side.rules.analysis get 1.0 end-1c]; close $f;"
                                                        " .buttons.exit invoke}}",
                                    "--seed=3 --popSize=8 --selfPlay=all --status=run.status");
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    // The run's record names the opponents chosen: none.
    EXPECT_NE(app::readFile(dir + "/run.status").find("\n--opponents= "), std::string::npos)
        << app::readFile(dir + "/run.status");
    EXPECT_EQ(r.out.find("Choose at least one opponent."), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Initial Population"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("FINAL Population"), std::string::npos) << r.out;
    EXPECT_EQ(logLines(dir).size(), 1u);
    // With no opponent, Best rules plays the genome against the population it is shown with.
    const std::string analysis = app::readFile(dir + "/analysis.txt");
    EXPECT_EQ(analysis.find("No opponent is enabled"), std::string::npos) << analysis;
    EXPECT_NE(analysis.find("Scores against the final population (no opponent is enabled)"), std::string::npos)
        << analysis;
}
