// The Population view on the real program: what the population does over the whole run (the
// census as lines, a stacked area and a legend) and the population as Print population prints
// it, best first; its Save chart; and, for a run that cannot take a census, why in words.
#include <sys/stat.h>

#include "window_support.h"

namespace {

using app::keepMessageAndExit;
using app::nastav;
using app::slowChartTool;

// Tcl: reportView says what the view shows: which generation, the census's lines (cooperation,
// mutual cooperation, cooperation against the roster and in self-play) and bands and the
// legend's texts (a line break as a space), the note instead of a census; and writes the
// population's text to shown.txt.
const char* const viewProcs = R"TCL(
proc reportView {} {
    set c .population.census.c
    say "about $::populationAbout"
    say "lines [lmap tag {cooperation mutual againstRoster inSelfPlay} {llength [$c find withtag $tag]}]"
    say "kinds [llength [$c find withtag kind]]"
    say "legend [string map {\n { }} [join [lmap i [$c find withtag legendText] {$c itemcget $i -text}] |]]"
    say "note [join [lmap i [$c find withtag note] {$c itemcget $i -text}] |]"
    set f [open shown.txt w]
    puts -nonewline $f [.population.list.text get 1.0 {end - 1 char}]
    close $f
}
)TCL";

// The kinds held by some row of a census file, in its columns' order, and the file's rows.
std::vector<std::string> kindsHeld(const std::string& census, std::size_t& rows)
{
    const std::vector<std::string> all = app::lines(census);
    std::vector<std::string> names, held;
    std::stringstream header(all.at(0));
    for (std::string name; std::getline(header, name, ',');)
        names.push_back(name);
    std::vector<bool> any(names.size(), false);
    for (std::size_t i = 1; i < all.size(); ++i) {
        std::stringstream row(all[i]);
        std::size_t column = 0;
        for (std::string value; std::getline(row, value, ','); ++column)
            if (column >= 5 && value != "0")
                any[column] = true;
    }
    for (std::size_t column = 5; column < names.size(); ++column)
        if (any[column])
            held.push_back(names[column]);
    rows = all.size() - 1;
    return held;
}

// After 20 generations the view, opened with Population..., shows generation 20: the census of
// every generation (the kinds held by the census file's rows, each a band, in the legend after
// the lines) and the population exactly as Print population printed it just before. Its Save
// chart gives the chart tool the census, the census file's very rows, for prisoner-population.
TEST(PopulationView, ShowsTheRunsCensusAndThePopulationAsPrintedAndSavesItsChart)
{
    REQUIRE_DISPLAY();
    const std::string dir = app::makeTempDir();
    const std::string tool = slowChartTool(dir);
    app::writeWindowScript(dir, std::string(viewProcs) + "steps " + nastav +
                                    " {{$stepsSeen == 1} {set runCount 20; .pace.run invoke}}"
                                    " {{$Generace == 20 && $runState eq {Paused}} {.buttons.print invoke; "
                                    ".run.population invoke}}"
                                    " {1 {after 300 {reportView; .population.bar.save invoke}}}" +
                                    keepMessageAndExit + "\n");
    const app::Result r =
        app::run(dir, "--seed=3 --popSize=10 --census=census.csv --censusBySort=sorts.csv", tool, 60);
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    const std::string census = app::readFile(dir + "/census.csv");
    std::size_t rows = 0;
    const std::vector<std::string> held = kindsHeld(census, rows);
    ASSERT_EQ(rows, 21u);
    // Without self-play the file by sort has the census's shares as the roster's, row for row.
    const std::vector<std::string> censusRows = app::lines(census);
    const std::vector<std::string> sortRows = app::lines(app::readFile(dir + "/sorts.csv"));
    ASSERT_EQ(sortRows.size(), censusRows.size());
    EXPECT_EQ(sortRows[0], "generation,roster_cooperation,roster_mutual,selfplay_cooperation,selfplay_mutual");
    for (std::size_t i = 1; i < sortRows.size(); ++i) {
        const std::string& row = censusRows[i];
        const std::size_t shares = row.find(',', row.find(',', row.find(',') + 1) + 1);
        EXPECT_EQ(sortRows[i], row.substr(0, shares) + ",,") << i;
    }
    ASSERT_FALSE(held.empty());
    std::string legend = "cooperation|mutual cooperation";
    for (const std::string& kind : held)
        legend += "|" + kind;
    EXPECT_EQ(app::said(r.out, "about "),
              std::vector<std::string>{
                  "Generation 20: 10 genomes, best first, as Print population prints them to the terminal"});
    EXPECT_EQ(app::said(r.out, "lines "), std::vector<std::string>{"1 1 0 0"});
    EXPECT_EQ(app::said(r.out, "kinds "), std::vector<std::string>{std::to_string(held.size())});
    EXPECT_EQ(app::said(r.out, "legend "), std::vector<std::string>{legend});
    EXPECT_EQ(app::said(r.out, "note "), std::vector<std::string>{""});

    // Print population's lines, then the final report's, both the view's text.
    const std::string shown = app::readFile(dir + "/shown.txt");
    ASSERT_EQ(app::lines(shown).size(), 11u) << shown;
    EXPECT_EQ(shown.substr(0, 3), "10\n");
    const std::size_t printed = r.out.find("\n" + shown);
    EXPECT_LT(printed, r.out.find("FINAL Population\n" + shown)) << r.out;

    EXPECT_EQ(app::readFile(dir + "/input-copy.txt"), census);
    EXPECT_EQ(app::lines(app::readFile(dir + "/args.txt")).at(0), "prisoner-population");
    EXPECT_EQ(app::readFile(dir + "/message.txt"), "Chart saved: prisoner-population.png, prisoner-population.svg");
}

struct SortsCase
{
    std::string name, args;
    std::string lines, legend; // what reportView says of them
};

void PrintTo(const SortsCase& c, std::ostream* os) { *os << c.name; }

class PopulationViewSorts : public ::testing::TestWithParam<SortsCase>
{
};

// The y coordinates of the points of the first line tagged TAG, from a `say "ys TAG ..."`.
std::vector<double> ysOf(const std::string& out, const std::string& tag)
{
    std::vector<double> ys;
    std::istringstream coords(app::said(out, "ys " + tag + " ").at(0));
    for (double x, y; coords >> x >> y;)
        ys.push_back(y);
    return ys;
}

// A run whose generations play the roster and themselves draws cooperation in each sort of
// matches as two further lines, with their legend entries after the two lines of both
// together; cooperation of both lies between the two at every generation. A run that plays
// only itself draws only the two lines.
TEST_P(PopulationViewSorts, DrawsCooperationInEachSortOfMatchesWhenThereAreBoth)
{
    REQUIRE_DISPLAY();
    const SortsCase& c = GetParam();
    const std::string dir = app::makeTempDir();
    app::writeWindowScript(
        dir, std::string(viewProcs) + "steps " + nastav + " {{$stepsSeen == 1} {set runCount 10; .pace.run invoke}}"
                 " {{$Generace == 10 && $runState eq {Paused}} {.run.population invoke}}"
                 " {1 {after 300 {reportView; foreach tag {cooperation againstRoster inSelfPlay} "
                 "{say \"ys $tag [.population.census.c coords $tag]\"}; c_exit}}}\n");
    const app::Result r = app::run(dir, "--seed=3 --popSize=10 " + c.args, "", 60);
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(app::said(r.out, "lines "), std::vector<std::string>{c.lines});
    // The legend's entries of the lines: those before the kinds' names.
    std::istringstream legend(app::said(r.out, "legend ").at(0));
    std::string linesLegend;
    for (std::string entry; std::getline(legend, entry, '|') && entry.find("cooperation") != std::string::npos;)
        linesLegend += entry + "|";
    EXPECT_EQ(linesLegend, c.legend);
    if (c.lines != "1 1 1 1")
        return;
    const std::vector<double> both = ysOf(r.out, "cooperation"), roster = ysOf(r.out, "againstRoster"),
                              selfPlay = ysOf(r.out, "inSelfPlay");
    ASSERT_EQ(both.size(), 11u);
    ASSERT_EQ(roster.size(), both.size());
    ASSERT_EQ(selfPlay.size(), both.size());
    for (std::size_t g = 0; g < both.size(); ++g) {
        EXPECT_GE(both[g], std::min(roster[g], selfPlay[g]) - 1e-6) << "generation " << g;
        EXPECT_LE(both[g], std::max(roster[g], selfPlay[g]) + 1e-6) << "generation " << g;
    }
}

INSTANTIATE_TEST_SUITE_P(
    PopulationView, PopulationViewSorts,
    ::testing::Values(SortsCase{"opponents_and_self_play", "--selfPlay=5", "1 1 1 1",
                                "cooperation|mutual cooperation|cooperation against the opponents|"
                                "cooperation in self-play|"},
                      SortsCase{"self_play_only", "--selfPlay=5 --opponents=", "1 1 0 0",
                                "cooperation|mutual cooperation|"}),
    [](const auto& info) { return info.param.name; });

// Without a census file the view keeps the census all the same; opened while the run goes, it
// follows the run, and shows the generation of the pause. The real chart tool draws its chart.
TEST(PopulationView, KeepsTheCensusWithoutACensusFileAndFollowsTheRunningRun)
{
    REQUIRE_DISPLAY();
    if (!app::chartToolUsable())
        GTEST_SKIP() << "needs gnuplot and python3";
    const std::string dir = app::makeTempDir();
    app::writeWindowScript(
        dir, std::string(viewProcs) + "steps " + nastav +
                 " {{$stepsSeen == 1} {set speed 20; c_speed; .buttons.continue invoke}}"
                 " {{$stepsSeen == 5} {.run.population invoke}}"
                 " {1 {after 2500 {say \"running $populationAbout\"; set ::once 1}}}"
                 " {{[info exists ::once]} {after 2500 {say \"running $populationAbout\"; .buttons.stop invoke}}}"
                 " {{$runState eq {Paused}} {after 300 {say \"paused $Generace\"; reportView; "
                 ".population.bar.save invoke}}}" +
                 keepMessageAndExit + "\n");
    const app::Result r = app::run(dir, "--seed=3 --popSize=10", "", 60);
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    const std::vector<std::string> running = app::said(r.out, "running Generation ");
    ASSERT_EQ(running.size(), 2u) << r.out;
    EXPECT_LT(std::stoi(running[0]), std::stoi(running[1]));
    const std::vector<std::string> paused = app::said(r.out, "paused ");
    ASSERT_EQ(paused.size(), 1u);
    EXPECT_EQ(app::said(r.out, "about "),
              std::vector<std::string>{"Generation " + paused[0] +
                                       ": 10 genomes, best first, as Print population prints them to the terminal"});
    EXPECT_EQ(app::said(r.out, "lines "), std::vector<std::string>{"1 1 0 0"});
    EXPECT_NE(app::said(r.out, "kinds ").at(0), "0");
    EXPECT_EQ(app::readFile(dir + "/message.txt"), "Chart saved: prisoner-population.png, prisoner-population.svg");
    struct stat png, svg;
    ASSERT_EQ(stat((dir + "/prisoner-population.png").c_str(), &png), 0);
    ASSERT_EQ(stat((dir + "/prisoner-population.svg").c_str(), &svg), 0);
    EXPECT_GT(png.st_size, 1000);
    EXPECT_GT(svg.st_size, 1000);
}

// A run of islands takes no census: the view says why in words, shows the population all the
// same, and its Save chart says why it saves nothing.
TEST(PopulationView, SaysInWordsWhyARunOfIslandsHasNoCensus)
{
    REQUIRE_DISPLAY();
    const std::string dir = app::makeTempDir();
    app::writeWindowScript(dir, std::string(viewProcs) + "steps " + nastav +
                                    " {{$stepsSeen == 1} {.run.population invoke}}"
                                    " {1 {after 300 {reportView; .population.bar.save invoke}}}" +
                                    keepMessageAndExit + "\n");
    const app::Result r = app::run(dir, "--seed=3 --popSize=10 --islands=2", "", 60);
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    const std::string why = "No census in a run of islands (--islands=2): each island scores with a roster of its "
                            "own, so the moves of one population are not counted.";
    EXPECT_EQ(app::said(r.out, "note "), std::vector<std::string>{why});
    EXPECT_EQ(app::said(r.out, "kinds "), std::vector<std::string>{"0"});
    EXPECT_EQ(app::said(r.out, "legend "), std::vector<std::string>{""});
    EXPECT_EQ(app::readFile(dir + "/message.txt"), "Save chart: " + why + " Nothing was saved.");
    const std::string shown = app::readFile(dir + "/shown.txt");
    EXPECT_EQ(shown.substr(0, shown.find('\n')), std::to_string(app::initialFitness(r.out).size()));
    EXPECT_NE(r.out.find(shown.substr(shown.find('\n'))), std::string::npos) << shown;
}

} // namespace
