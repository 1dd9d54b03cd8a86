// The window as an instrument, on the real program under Xvfb, driven through its buttons:
// the whole-run chart, the pace, the modal start, the message line, the results shown in the
// window, Save chart. Test window scripts act as the user with Tcl `after` timers.
#include <algorithm>
#include <map>

#include "game/history.h"
#include "window_support.h"

namespace {

using app::logLines;
using app::nastav;
using app::said;
using app::runWindow;

std::vector<double> numbers(const std::string& text)
{
    std::istringstream in(text);
    std::vector<double> values;
    for (double v; in >> v;)
        values.push_back(v);
    return values;
}

// A Tcl expression: the texts of the whole-run chart's items tagged TAG, as a list.
std::string chartTexts(const std::string& tag)
{
    return "[lmap i [.run.c find withtag " + tag + "] {if {[.run.c type $i] ne {text}} continue; .run.c itemcget $i -text}]";
}

// A Tcl expression: 1 when every point of the whole-run chart's curves and bands lies within
// its frame.
const std::string curvesInFrame =
    "[apply {{} {lassign [.run.c coords frame] x1 y1 x2 y2; foreach i [.run.c find withtag best||mean||band] "
    "{foreach {x y} [.run.c coords $i] {if {$x < $x1 - 0.5 || $x > $x2 + 0.5 || $y < $y1 - 0.5 || $y > $y2 + 0.5} "
    "{return 0}}}; return 1}}]";

struct ChartCase
{
    const char* name;
    const char* options;
    double low, high; // where the run's fitness lies
};

void PrintTo(const ChartCase& c, std::ostream* os) { *os << c.name; }

class WholeRunChart : public ::testing::TestWithParam<ChartCase>
{
};

TEST_P(WholeRunChart, ScalesItsAxisToTheRunAndLabelsBothAxes)
{
    REQUIRE_DISPLAY();
    const ChartCase& c = GetParam();
    std::string dir;
    const app::Result r = runWindow(
        dir,
        nastav + " {1 {set runCount 30; .pace.run invoke}}"
                 " {{$Generace == 30 && $runState eq {Paused}} {say \"y " + chartTexts("ylabel") + "\"; say \"x " +
            chartTexts("xlabel") + "\"; say \"legend " + chartTexts("legend") + "\"; say \"in frame " +
            curvesInFrame + "\"; .buttons.exit invoke}}",
        std::string("--seed=4 --popSize=10 ") + c.options);
    ASSERT_EQ(r.status, 0) << r.out;
    const std::vector<double> y = numbers(said(r.out, "y ").at(0)), x = numbers(said(r.out, "x ").at(0));
    EXPECT_EQ(said(r.out, "legend ").at(0), "best mean");
    EXPECT_EQ(said(r.out, "in frame "), std::vector<std::string>{"1"});

    // The run's values: best and mean of the 31 generations shown, the first population (0)
    // and the log's 30.
    const std::vector<double> first = app::initialFitness(r.out);
    ASSERT_EQ(first.size(), 10u);
    double firstMean = 0;
    for (double f : first)
        firstMean += f / first.size();
    const auto log = logLines(dir);
    ASSERT_EQ(log.size(), 30u);
    double low = std::min(first[0], firstMean), high = std::max(first[0], firstMean);
    for (const auto& line : log) {
        low = std::min({low, line[1], line[2]});
        high = std::max({high, line[1], line[2]});
    }
    ASSERT_GE(low, c.low);
    ASSERT_LE(high, c.high);
    if (c.low < 0) {
        ASSERT_LT(low, 0) << "the run reaches below 0";
    }
    ASSERT_GE(y.size(), 3u) << r.out;
    EXPECT_TRUE(std::is_sorted(y.begin(), y.end()));
    // The axis holds the data with a margin, and little more (never below 0 when no value is).
    EXPECT_TRUE(low < 0 || y.front() >= 0);
    const double step = y[1] - y[0];
    EXPECT_LE(y.front(), low);
    EXPECT_GE(y.back() + step, high);
    EXPECT_LE(y.back() - y.front(), (high - low) + 4 * step) << low << " " << high;
    EXPECT_EQ(x.front(), 0);
    EXPECT_LE(x.back(), 30);
    EXPECT_GE(x.back(), 20);
}

INSTANTIATE_TEST_SUITE_P(Instrument, WholeRunChart,
                         ::testing::Values(ChartCase{"AlwaysDeceiveNear100", "--opponents=AlwaysDeceive", 0, 100},
                                           ChartCase{"CooperatorsNear300", "--opponents=AlwaysCooperate,Spite,TF2T",
                                                     200, 500},
                                           ChartCase{"ThousandRoundsNear3000",
                                                     "--opponents=AlwaysCooperate,Spite,TF2T --rounds=1000", 2000,
                                                     5000},
                                           ChartCase{"NegativePayoffs",
                                                     "--opponents=AlwaysDeceive,Spite --payoffs=2,1,0,-1 "
                                                     "--selection=tournament:2",
                                                     -100, 100}),
                         [](const auto& info) { return std::string(info.param.name); });

// After many generations a pixel of the whole-run chart holds many of them: each curve is then
// the line of the running mean over 9 pixels' generations, one point a pixel, drawn over a pale
// band of each pixel's range, so that a run whose best leaps from one generation to the next
// still reads as a line.
TEST(Instrument, LongRunChartDrawsARunningMeanOverTheBand)
{
    REQUIRE_DISPLAY();
    std::string dir;
    // Tcl: for SERIES, "points" and the count of its line's points, "columns" and the count of
    // distinct x of its band, "inside" and whether each point lies within the band of the 9
    // pixels around it, "smoother" and whether the line travels up and down less than a quarter
    // as far as the band.
    const std::string measure = R"TCL(
proc travel {coords} {
    set total 0
    set previous {}
    foreach {x y} $coords {
        if {$previous ne {}} { set total [expr {$total + abs($y - $previous)}] }
        set previous $y
    }
    return $total
}
proc measure {series} {
    set band {}
    foreach {x y} [.run.c coords ${series}Band] { dict lappend band [expr {round($x)}] $y }
    set line [.run.c coords $series]
    set inside 1
    foreach {x y} $line {
        set ys {}
        for {set n [expr {round($x) - 4}]} {$n <= round($x) + 4} {incr n} {
            if {[dict exists $band $n]} { lappend ys {*}[dict get $band $n] }
        }
        if {$y < [tcl::mathfunc::min {*}$ys] - 0.5 || $y > [tcl::mathfunc::max {*}$ys] + 0.5} { set inside 0 }
    }
    return [list points [expr {[llength $line] / 2}] columns [dict size $band] inside $inside \
        smoother [expr {[travel $line] < [travel [.run.c coords ${series}Band]] / 4}]]
}
)TCL";
    const app::Result r = runWindow(
        dir, "{1 {" + measure + "}} " + nastav +
                 " {{$stepsSeen == 1} {set runCount 20000; .pace.run invoke}}"
                 " {{$Generace == 20000 && $runState eq {Paused}} {say \"best [measure best]\"; "
                 "say \"mean [measure mean]\"; say \"note " + chartTexts("bandNote") + "\"; c_exit}}",
        "--seed=3 --popSize=6 --opponents=RandomStrategy,TF2T");
    ASSERT_EQ(r.status, 0) << r.out;
    for (const char* series : {"best ", "mean "}) {
        const std::vector<std::string> measured = said(r.out, series);
        ASSERT_EQ(measured.size(), 1u) << r.out;
        int points = 0, columns = 0, inside = 0, smoother = 0;
        ASSERT_EQ(sscanf(measured[0].c_str(), "points %d columns %d inside %d smoother %d", &points, &columns, &inside,
                         &smoother),
                  4)
            << measured[0];
        EXPECT_GT(points, 300) << series;
        EXPECT_EQ(points, columns) << series << "one point a pixel";
        EXPECT_EQ(inside, 1) << series << "each point within the range of its 9 pixels";
        EXPECT_EQ(smoother, 1) << series << "the line travels far less than its band";
    }
    EXPECT_EQ(said(r.out, "note "),
              std::vector<std::string>{"{lines: running mean over 9 pixels; bands: each pixel's range}"});
}

TEST(Instrument, RunNGenerationsPausesAfterExactlyN)
{
    REQUIRE_DISPLAY();
    std::string dir;
    const app::Result r = runWindow(
        dir, nastav + " {1 {set runCount abc; .pace.run invoke}}"
                      " {1 {say \"message $message\"; say \"at $Generace\"; set runCount 25; .pace.run invoke}}"
                      " {{$runState eq {Paused} && $stepsSeen > 1} {after 400 {say \"at $Generace $stepsSeen\"; "
                      "say \"message $message\"; .buttons.exit invoke}}}");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(said(r.out, "message "),
              (std::vector<std::string>{"Run: \"abc\" is not a whole number of generations from 1 to 1000000000",
                                        "Ran 25 generations: paused at generation 25"}));
    EXPECT_EQ(said(r.out, "at "), (std::vector<std::string>{"0", "25 26"}));
    EXPECT_EQ(logLines(dir).size(), 25u);
}

TEST(Instrument, SlowSpeedHoldsItsRateAndStopInterruptsTheWait)
{
    REQUIRE_DISPLAY();
    std::string dir;
    // 5 generations a second for 1.2 s; then 1 a second, stopped in the middle of a wait.
    const app::Result r = runWindow(
        dir, nastav + " {1 {set speed 5; .buttons.continue invoke}}"
                      " {{$stepsSeen == 3} {set ::from $stepsSeen; after 1200 {say \"in 1.2 s [expr {$stepsSeen - $from}]\"; "
                      "set speed 1}}}"
                      " {{$stepsSeen >= 10} {after 300 {.buttons.stop invoke; set ::stoppedAt $stepsSeen; "
                      "after 60 {say \"state $runState\"}; after 1500 {say \"more [expr {$stepsSeen - $stoppedAt}]\"; "
                      ".buttons.exit invoke}}}}");
    ASSERT_EQ(r.status, 0) << r.out;
    const std::vector<std::string> rate = said(r.out, "in 1.2 s ");
    ASSERT_EQ(rate.size(), 1u) << r.out;
    EXPECT_GE(std::stoi(rate[0]), 4);
    EXPECT_LE(std::stoi(rate[0]), 8);
    EXPECT_EQ(said(r.out, "state "), std::vector<std::string>{"Paused"});
    EXPECT_EQ(said(r.out, "more "), std::vector<std::string>{"0"});
}

TEST(Instrument, StartupDialogHoldsTheGrabAndTheRunStartsPausedAtZero)
{
    REQUIRE_DISPLAY();
    std::string dir;
    // Presses that reach the main window's commands all the same (a script's invoke ignores
    // the grab) are dropped when the dialog closes.
    const app::Result r = runWindow(
        dir, "{{[winfo exists .selekce] && [winfo ismapped .selekce]} {after 100 {say \"grab [grab current]\"; "
             ".buttons.continue invoke; .buttons.next invoke; .buttons.print invoke; set vSpite 0; .selekce.exit invoke}}}"
             " {{$stepsSeen == 1} {after 500 {say \"at $Generace $stepsSeen $runState\"; say \"active $activeOpponents\"; "
             ".buttons.exit invoke}}}");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(said(r.out, "grab "), std::vector<std::string>{".selekce"});
    EXPECT_EQ(said(r.out, "at "), std::vector<std::string>{"0 1 Paused"});
    EXPECT_EQ(said(r.out, "active "), std::vector<std::string>{"RandomStrategy AlwaysCooperate AlwaysDeceive "
                                                               "TFT_(CopyPartner) Alternate Pavlov CCD DDC FQuick TF2T"});
    const std::vector<std::string> out = app::lines(r.out);
    EXPECT_EQ(std::count(out.begin(), out.end(), "10"), 2) << "populations printed: the initial and the final";
}

TEST(Instrument, MessageLineTellsTheOutcomeOfEachCommand)
{
    REQUIRE_DISPLAY();
    std::string dir;
    const std::string say = "say \"message $message\"";
    const app::Result r = runWindow(
        dir, nastav + " {1 {set Cross 0.7; set Mut 0.2; .rates.apply invoke}}"
                      " {1 {" + say + "; set Cross 1.5; set Mut 0.25; .rates.apply invoke}}"
                      " {1 {" + say + "; set Cross abc; set Mut -1; .rates.apply invoke}}"
                      " {1 {" + say + "; file mkdir results.txt; .buttons.compete invoke}}"
                      " {1 {" + say + "; file delete results.txt; .buttons.compete invoke}}"
                      " {1 {" + say + "; .buttons.continue invoke}}"
                      " {{$stepsSeen >= 5} {.buttons.print invoke}}"
                      " {1 {" + say + "; .buttons.stop invoke}}"
                      " {{[string match Population* $message]} {" + say + "; .buttons.exit invoke}}",
        "--seed=3 --popSize=10 --opponents=AlwaysDeceive");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(said(r.out, "message "),
              (std::vector<std::string>{
                  "Rates applied: crossover 0.70, mutation 0.20",
                  "Crossover rate \"1.5\" refused (out of range: a number from 0 to 1), kept 0.70; applied: mutation "
                  "0.25",
                  "Crossover rate \"abc\" refused (not a number: a number from 0 to 1), kept 0.70; Mutation rate "
                  "\"-1\" refused (out of range: a number from 0 to 1), kept 0.25",
                  "Could not write results.txt", "results.txt written", "Print population: waits for the pause",
                  "Population printed to the terminal: 10 genomes, best first"}));
    // The terminal's texts are those it always had.
    std::vector<std::string> terminal;
    for (const std::string& line : app::lines(r.out))
        if (line.find(" rate: ") != std::string::npos)
            terminal.push_back(line);
    EXPECT_EQ(terminal, (std::vector<std::string>{"Crossover rate: out of range.", "Crossover rate: not a number.",
                                                  "Mutation rate: out of range."}));
    EXPECT_NE(r.out.find("Could not write results.txt.\n"), std::string::npos);
}

// A Tcl expression: the Best rules tab's grid, its 64 letters row by row.
const std::string gridLetters = "[join [lmap r {0 1 2 3 4 5 6 7} {join [lmap c {0 1 2 3 4 5 6 7} "
                                "{.side.rules.c itemcget \"letter&&r${r}c$c\" -text}] {}}] {}]";

// The rule table printed by Best rules, as the letters of the grid: 1 is D.
std::string printedRules(const std::string& out)
{
    const std::vector<std::string> lines = app::lines(out);
    const auto header = std::find(lines.begin(), lines.end(), "     CCC  CCD  CDC  CDD  DCC  DCD  DDC  DDD  ");
    EXPECT_NE(header, lines.end());
    std::string letters;
    for (auto row = header + 1; row != header + 9 && row != lines.end(); ++row)
        for (size_t i = 5; i < row->size(); i += 5)
            letters += (*row)[i] == '1' ? 'D' : 'C';
    return letters;
}

TEST(Instrument, RuleGridShowsThePrintedRulesAndTheOpening)
{
    REQUIRE_DISPLAY();
    std::string dir;
    const app::Result r = runWindow(
        dir, nastav + " {1 {.buttons.next invoke}} {{$stepsSeen == 2} {.buttons.print invoke}}"
                      " {1 {.buttons.best invoke}}"
                      " {1 {say \"grid " + gridLetters + "\"; say \"opening [.side.rules.c itemcget opening -text]\"; "
                      "say \"tab [.side select]\"; set f [open analysis.txt w]; "
                      "puts -nonewline $f [.side.rules.analysis get 1.0 end-1c]; close $f; .buttons.exit invoke}}");
    ASSERT_EQ(r.status, 0) << r.out;
    const std::vector<std::string> grid = said(r.out, "grid ");
    ASSERT_EQ(grid.size(), 1u);
    EXPECT_EQ(grid[0].size(), 64u);
    EXPECT_EQ(grid[0], printedRules(r.out));
    EXPECT_EQ(said(r.out, "tab "), std::vector<std::string>{".side.rules"});

    // The opening: the best genome's bits 64 to 69, own and other move of each round.
    const std::vector<std::string> out = app::lines(r.out);
    // Print population, after the initial one.
    const auto initial = std::find(out.begin(), out.end(), "Initial Population");
    ASSERT_LT(initial + 12, out.end());
    const auto printed = std::find(initial + 12, out.end(), "10");
    ASSERT_NE(printed, out.end());
    std::istringstream best(*(printed + 1));
    std::string fitness, length, bits;
    best >> fitness >> length >> bits;
    auto move = [&bits](int i) { return std::string(1, bits.at(i) == '1' ? 'D' : 'C'); };
    EXPECT_EQ(said(r.out, "opening ").at(0), "Opening (assumed before round 1):");
    const auto openingLine = std::find(out.begin(), out.end(), "opening Opening (assumed before round 1):");
    ASSERT_NE(openingLine, out.end());
    ASSERT_NE(openingLine + 1, out.end());
    EXPECT_EQ(*(openingLine + 1), "own " + move(64) + " " + move(66) + " " + move(68) + ", other " + move(65) + " " +
                                      move(67) + " " + move(69));

    // Beside the grid, what the genome does in words: what --explain prints for it.
    const app::Result explained = app::run(app::makeTempDir(), "--explain=" + bits, "env -u DISPLAY");
    ASSERT_EQ(explained.status, 0) << explained.out;
    auto trimmed = [](std::string text) { return text.erase(text.find_last_not_of('\n') + 1); };
    EXPECT_EQ(trimmed(app::readFile(dir + "/analysis.txt")), trimmed(explained.out));
}

// The Best rules tab's switch: the best genome seen (here the first generation's, lost by the
// last) or the last generation's best, both taken when Best rules is pressed; the terminal gets
// the best now's table either way.
TEST(Instrument, BestRulesTabShowsTheBestNowOrTheBestSoFar)
{
    REQUIRE_DISPLAY();
    std::string dir;
    const std::string report = "say \"grid " + gridLetters + "\"; say \"about $rulesAbout\"; say \"message $message\"";
    const app::Result r = runWindow(
        dir,
        nastav + " {1 {.side.rules.choice.sofar invoke; say \"message $message\"; set runCount 30; .pace.run invoke}}"
                 " {{$Generace == 30 && $runState eq {Paused}} {.buttons.best invoke}}"
                 " {1 {" + report + "; .side.rules.choice.now invoke; " + report + "; .buttons.exit invoke}}",
        "--seed=11 --popSize=20 '--opponents=AlwaysCooperate,AlwaysDeceive,TFT_(CopyPartner),Alternate,Pavlov,Spite,"
        "CCD,DDC,FQuick,TF2T'");
    ASSERT_EQ(r.status, 0) << r.out;
    const auto log = logLines(dir);
    ASSERT_EQ(log.size(), 30u);
    ASSERT_EQ(log.front()[1], 263.5);
    ASSERT_EQ(log.back()[1], 255.9);

    // The first generation's best, which the run lost, as the batch run reports it.
    const std::string earlierBest = "0001010101110010111000000111011101101001101100010100100011111101010110";
    std::string earlierLetters;
    for (int row = 0; row < 8; ++row)
        for (int column = 0; column < 8; ++column)
            earlierLetters += earlierBest[GenomeShape{}.entry(row, column)] == '1' ? 'D' : 'C';
    const std::vector<std::string> grids = said(r.out, "grid ");
    ASSERT_EQ(grids.size(), 2u);
    EXPECT_EQ(grids[0], earlierLetters);
    EXPECT_EQ(grids[1], printedRules(r.out));
    EXPECT_NE(grids[0], grids[1]);
    EXPECT_EQ(said(r.out, "about "),
              (std::vector<std::string>{"Best so far, first seen in generation 1, fitness 263.5",
                                        "Best of generation 30, fitness 255.9"}));
    EXPECT_EQ(said(r.out, "message "),
              (std::vector<std::string>{
                  "Best rules shows the best so far when pressed",
                  "Best rules of generation 30 printed to the terminal; the tab shows the best so far, first seen in "
                  "generation 1, fitness 263.5",
                  "The Best rules tab shows the best of generation 30, fitness 255.9"}));
}

// The Compete tab ranks the players by their exact averages, two decimals, computed from the
// match records as printed; the terminal's whole numbers are those averages cut. The opponents
// not playing are listed after them as not playing, not with an average of 0.
TEST(Instrument, TournamentTableRanksTheExactAveragesAndMarksThoseNotPlaying)
{
    REQUIRE_DISPLAY();
    std::string dir;
    const app::Result r = runWindow(
        dir, nastav + " {{$stepsSeen == 1} {.buttons.compete invoke}}"
                      " {1 {say START; .buttons.compete invoke}}"
                      " {1 {say END; foreach i [.side.compete.table children {}] "
                      "{say \"row [.side.compete.table item $i -values]\"}; .side.compete.records invoke}}"
                      " {{[winfo exists .records]} {say \"records [string length [.records.text get 1.0 end-1c]]\"; "
                      ".buttons.exit invoke}}",
        "--seed=3 --popSize=10 --opponents=AlwaysDeceive,Spite,TF2T,RandomStrategy");
    ASSERT_EQ(r.status, 0) << r.out;
    // The second tournament printed every match: each player's total over its matches.
    const size_t start = r.out.find("START\n") + 6, end = r.out.find("END\n");
    const std::string printed = r.out.substr(start, end - start);
    const std::vector<std::string> lines = app::lines(printed);
    std::map<std::string, int> totals;
    std::map<std::string, int> whole;
    for (size_t i = 0; i < lines.size(); ++i) {
        const size_t vs = lines[i].find(" vs. ");
        if (vs != std::string::npos && i + 2 < lines.size() && lines[i + 1].rfind("Player1:", 0) == 0) {
            totals[lines[i].substr(0, vs)] += std::stoi(lines[i + 1].substr(lines[i + 1].rfind("=> ") + 3));
            totals[lines[i].substr(vs + 5)] += std::stoi(lines[i + 2].substr(lines[i + 2].rfind("=> ") + 3));
        }
        if (lines[i].size() > 33 && lines[i].find(":  ") == 30)
            whole[lines[i].substr(lines[i].find_first_not_of(' '), 30 - lines[i].find_first_not_of(' '))] =
                std::stoi(lines[i].substr(33));
    }
    ASSERT_EQ(totals.size(), 5u) << printed;
    std::vector<std::pair<std::string, double>> expected;
    // Each player played one match per enabled roster player: four.
    for (const auto& [name, total] : totals) {
        expected.push_back({name, total / 4.0});
        EXPECT_EQ(whole[name], total / 4) << name << ": the terminal's average is the exact one cut";
    }
    // Roster order among equal averages; the evolved strategy is last in roster order.
    const std::vector<std::string> order = {"RandomStrategy", "AlwaysDeceive", "Spite", "TF2T", "EvolvedStrategy"};
    std::sort(expected.begin(), expected.end(), [&order](const auto& a, const auto& b) {
        if (a.second != b.second)
            return a.second > b.second;
        return std::find(order.begin(), order.end(), a.first) < std::find(order.begin(), order.end(), b.first);
    });
    std::vector<std::string> rows;
    int rank = 0;
    for (size_t i = 0; i < expected.size(); ++i) {
        if (i == 0 || expected[i].second != expected[i - 1].second)
            rank = int(i) + 1;
        char average[32];
        snprintf(average, sizeof average, "%.2f", expected[i].second);
        rows.push_back(std::to_string(rank) + " " + expected[i].first + " " + average);
    }
    for (const char* absent : {"AlwaysCooperate", "TFT_(CopyPartner)", "Alternate", "Pavlov", "CCD", "DDC", "FQuick"})
        rows.push_back(std::string("{} ") + absent + " {not playing}");
    EXPECT_EQ(said(r.out, "row "), rows);
    // The records window holds what the tournament printed.
    EXPECT_EQ(said(r.out, "records "), std::vector<std::string>{std::to_string(printed.size())});
}

TEST(Instrument, OpponentsPressedAgainRaisesTheOpenDialogAndKeepsItsTicks)
{
    REQUIRE_DISPLAY();
    std::string dir;
    const app::Result r = runWindow(
        dir, nastav + " {{$stepsSeen == 1} {.buttons.select invoke}}"
                      " {{[winfo exists .selekce]} {set vCCD 0; .buttons.select invoke}}"
                      " {1 {say \"ticks $vCCD [winfo exists .selekce.storno]\"; .selekce.exit invoke}}"
                      " {{![winfo exists .selekce]} {say \"active [llength $activeOpponents] [lsearch $activeOpponents CCD]\"; "
                      "say \"message $message\"; .buttons.exit invoke}}");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(said(r.out, "ticks "), std::vector<std::string>{"0 1"});
    EXPECT_EQ(said(r.out, "active "), std::vector<std::string>{"10 -1"});
    EXPECT_EQ(said(r.out, "message "), std::vector<std::string>{"Opponents applied: 10 active"});
    const std::vector<std::string> out = app::lines(r.out);
    EXPECT_EQ(std::count(out.begin(), out.end(), "--------- select ----------- "), 2);
    EXPECT_EQ(r.out.find("already exists"), std::string::npos) << r.out;
}

} // namespace
