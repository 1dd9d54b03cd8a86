// Save chart on the real program: the chart tool runs beside the window without stopping it,
// draws from the run's bounded history with the changes of settings marked, and a log's name
// is only ever a name.
#include <dirent.h>

#include <algorithm>
#include <set>

#include "window_support.h"

namespace {

using app::chartToolUsable;
using app::keepMessageAndExit;
using app::nastav;
using app::slowChartTool;

std::string shellWord(const std::string& word)
{
    std::string quoted = "'";
    for (char c : word)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::set<std::string> filesIn(const std::string& dir)
{
    std::set<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* entry = readdir(d))
            if (std::string(entry->d_name) != "." && std::string(entry->d_name) != "..")
                names.insert(entry->d_name);
        closedir(d);
    }
    return names;
}

// While the tool draws, the window goes on: Next generation runs at once, three times, and
// the message line says the chart is being saved; then it says where it went. The tool reads
// a run history of at most 2,048 stretches covering every generation, with a mark where the
// rates and where the opponents changed, and a title with the settings at the start and now.
TEST(SaveChart, RunsBesideTheWindowFromTheBoundedHistoryWithTheChangesMarked)
{
    REQUIRE_DISPLAY();
    const std::string dir = app::makeTempDir();
    const std::string tool = slowChartTool(dir);
    app::writeWindowScript(
        dir, "steps " + nastav +
                 " {{$stepsSeen == 1} {set runCount 5000; .pace.run invoke}}"
                 " {{$Generace == 5000 && $runState eq {Paused}} {set Cross 0.9; .rates.apply invoke; c_select}}"
                 " {{[winfo exists .selekce]} {set vRandomStrategy 0; .selekce.exit invoke}}"
                 " {{![winfo exists .selekce]} {.buttons.next invoke}}"
                 " {{$Generace == 5001} {.run.save invoke; set ::savedAt $Generace; say \"message $message\"; "
                 ".buttons.next invoke}}"
                 " {{$Generace == $savedAt + 1} {.buttons.next invoke}}"
                 " {{$Generace == $savedAt + 2} {.buttons.next invoke}}"
                 " {{$Generace == $savedAt + 3} {say \"during $Generace [file exists prisoner.png]\"}}" +
                 keepMessageAndExit + "\n");
    const app::Result r = app::run(dir, "--seed=3 --popSize=10", tool, 120);
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("message Saving chart…\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("during 5004 0\n"), std::string::npos) << r.out;
    EXPECT_EQ(app::readFile(dir + "/message.txt"), "Chart saved: prisoner.png, prisoner.svg");

    const std::vector<std::string> input = app::lines(app::readFile(dir + "/input-copy.txt"));
    ASSERT_FALSE(input.empty());
    EXPECT_EQ(input[0], "# prisoner run history");
    std::vector<std::string> marks;
    unsigned long next = 0, rows = 0;
    for (size_t i = 1; i < input.size(); ++i) {
        if (input[i].rfind("# mark ", 0) == 0) {
            marks.push_back(input[i].substr(7));
            continue;
        }
        unsigned long first = 0, last = 0;
        double bestLow, bestHigh, meanLow, meanHigh;
        ASSERT_EQ(sscanf(input[i].c_str(), "%lu %lu %lf %lf %lf %lf", &first, &last, &bestLow, &bestHigh, &meanLow,
                         &meanHigh),
                  6)
            << input[i];
        EXPECT_EQ(first, next) << input[i];
        EXPECT_LE(bestLow, bestHigh);
        EXPECT_LE(meanLow, meanHigh);
        next = last + 1;
        ++rows;
    }
    EXPECT_EQ(next, 5002u) << "generations 0 to 5001, each in one stretch";
    EXPECT_LE(rows, 2048u);
    // Both changes made in one pause share a mark; its label is short.
    EXPECT_EQ(marks, std::vector<std::string>{"5001 crossover 0.90, opponents: 10"});
    EXPECT_EQ(app::readFile(dir + "/args.txt"),
              "prisoner\nprisoner: seed 3, population 10, per-bit mutation 0.01; at the start crossover 0.60, "
              "mutation 0.40; opponents: all 11; from generation 5001 crossover 0.90, mutation 0.40; opponents: "
              "AlwaysCooperate, AlwaysDeceive, TFT_(CopyPartner), Alternate, Pavlov, Spite, CCD, DDC, FQuick, TF2T "
              "(2 changes, marked)\n");
}

// The chart tool is given the run's values as they are, however high (matches of 1,000 rounds
// score up to 5,000): the history's highest best is the run's, the first population's or the log's.
TEST(SaveChart, TheHistoryHoldsTheRunsValuesAsTheyAre)
{
    REQUIRE_DISPLAY();
    const std::string dir = app::makeTempDir();
    const std::string tool = slowChartTool(dir);
    app::writeWindowScript(dir, "steps " + nastav +
                                    " {{$stepsSeen == 1} {set runCount 20; .pace.run invoke}}"
                                    " {{$Generace == 20 && $runState eq {Paused}} {.run.save invoke}}" +
                                    keepMessageAndExit + "\n");
    const app::Result r = app::run(dir, "--seed=3 --popSize=10 --rounds=1000 --opponents=AlwaysCooperate,TF2T",
                                   tool, 60);
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    double historyHigh = 0, logHigh = 0;
    for (const std::string& line : app::lines(app::readFile(dir + "/input-copy.txt"))) {
        unsigned long first = 0, last = 0;
        double bestLow, bestHigh, meanLow, meanHigh;
        if (sscanf(line.c_str(), "%lu %lu %lf %lf %lf %lf", &first, &last, &bestLow, &bestHigh, &meanLow, &meanHigh) == 6)
            historyHigh = std::max(historyHigh, bestHigh);
    }
    for (const auto& line : app::logLines(dir))
        logHigh = std::max(logHigh, line[1]);
    const std::vector<double> first = app::initialFitness(r.out);
    ASSERT_FALSE(first.empty());
    EXPECT_GT(logHigh, 2000);
    EXPECT_NEAR(historyHigh, std::max(logHigh, first[0]), 1e-3);
}

// The game's settings that differ from the standard game's: a line under the status in the
// window, and the end of the saved chart's title. With the standard game, neither.
struct GameCase
{
    const char* name;
    const char* options;
    const char* shown;  // the window's line, "" when it is not there
    const char* titled; // the end of the chart's title
    const char* length; // the match's length in the Compete tab's note
};

void PrintTo(const GameCase& c, std::ostream* os) { *os << c.name; }

class GameSettings : public ::testing::TestWithParam<GameCase>
{
};

TEST_P(GameSettings, AreShownInTheWindowAndNamedInTheChartsTitle)
{
    REQUIRE_DISPLAY();
    const GameCase& c = GetParam();
    const std::string dir = app::makeTempDir();
    const std::string tool = slowChartTool(dir);
    app::writeWindowScript(dir, "steps " + nastav +
                                    " {{$stepsSeen == 1} {say \"shown <$gameSettings> [winfo manager .status.game]\"; "
                                    ".buttons.compete invoke}}"
                                    " {1 {say \"note [.side.compete.note cget -text]\"; .run.save invoke}}" +
                                    keepMessageAndExit + "\n");
    const app::Result r =
        app::run(dir, std::string("--seed=3 --popSize=10 --opponents=Spite ") + c.options,
                 tool, 60);
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find(std::string("shown <") + c.shown + "> " + (*c.shown ? "grid" : "") + "\n"), std::string::npos)
        << r.out;
    EXPECT_EQ(app::readFile(dir + "/args.txt"),
              std::string("prisoner\nprisoner: seed 3, population 10, per-bit mutation 0.01, crossover 0.60, "
                          "mutation 0.40; opponents: Spite") +
                  c.titled + "\n");
    EXPECT_NE(r.out.find(std::string("note Generation 0: average score per match of ") + c.length + ", to two decimals."),
              std::string::npos)
        << r.out;
}

INSTANTIATE_TEST_SUITE_P(
    SaveChart, GameSettings,
    ::testing::Values(GameCase{"StandardGame", "", "", "", "100 rounds"},
                      GameCase{"NoisyGameOfItsOwnSeed", "--noise=0.05 --gameSeed=7",
                               "Game: noise 0.05, game seed 7", "; game: noise 0.05, game seed 7", "100 rounds"},
                      GameCase{"ExpectedScoresOfAnotherLength", "--rounds=50 --fitness=expected",
                               "Game: 50 rounds a match; fitness: the matches' expected scores",
                               "; game: 50 rounds a match; fitness: the matches' expected scores", "50 rounds"},
                      GameCase{"MatchesThatGoOn", "--continuation=0.9 --rounds=80",
                               "Game: matches go on after each round with probability 0.9, up to 80 rounds",
                               "; game: matches go on after each round with probability 0.9, up to 80 rounds",
                               "up to 80 rounds"}),
    [](const ::testing::TestParamInfo<GameCase>& info) { return std::string(info.param.name); });

TEST(SaveChart, WithoutGnuplotSaysSoAndTheRunGoesOn)
{
    REQUIRE_DISPLAY();
    std::string dir;
    const app::Result r = app::runWindow(dir, nastav + " {{$stepsSeen == 1} {.run.save invoke}}" + keepMessageAndExit,
                                         "--seed=3 --popSize=10", "PRISONER_GNUPLOT=/no/such/gnuplot");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(app::readFile(dir + "/message.txt"),
              "Save chart: gnuplot is not installed (Debian package gnuplot-nox); nothing was saved");
    EXPECT_FALSE(app::exists(dir + "/prisoner.png"));
    EXPECT_FALSE(app::exists(dir + "/prisoner.svg"));
}

TEST(SaveChart, AMissingToolIsNamed)
{
    REQUIRE_DISPLAY();
    std::string dir;
    const app::Result r = app::runWindow(dir, nastav + " {{$stepsSeen == 1} {.run.save invoke}}" + keepMessageAndExit,
                                         "--seed=3 --popSize=10", "PRISONER_CHART=/no/such/chart-tool");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(app::readFile(dir + "/message.txt"),
              "Save chart: the chart tool /no/such/chart-tool was not found; nothing was saved");
}

// A log's name that a shell or gnuplot would read as a command is only a name: the chart goes
// where it says, nothing runs, nothing else is written, and the message says what was saved.
class HostileLogName : public ::testing::TestWithParam<const char*>
{
};

TEST_P(HostileLogName, NamesTheChartAndRunsNothing)
{
    REQUIRE_DISPLAY();
    if (!chartToolUsable())
        GTEST_SKIP() << "gnuplot and python3 are needed (scripts/setup.sh installs them)";
    const std::string log = GetParam();
    const std::string base = log.substr(0, log.rfind('.'));
    std::string dir;
    const app::Result r =
        app::runWindow(dir, nastav + " {{$stepsSeen == 1} {set runCount 20; .pace.run invoke}}"
                                     " {{$Generace == 20 && $runState eq {Paused}} {.run.save invoke}}" +
                                keepMessageAndExit,
                       "--seed=3 --popSize=10 --opponents=Spite " + shellWord("--LogFile=" + log));
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(app::readFile(dir + "/message.txt"), "Chart saved: " + base + ".png, " + base + ".svg");
    EXPECT_EQ(filesIn(dir), (std::set<std::string>{"gui", "prisoner", "prisoner.status", "stdout.txt", "stderr.txt",
                                                   "message.txt", log, base + ".png", base + ".svg"}));
    EXPECT_EQ(app::readFile(dir + "/" + base + ".png").substr(0, 4), "\x89PNG");
    const std::string svg = app::readFile(dir + "/" + base + ".svg");
    EXPECT_NE(svg.find("seed 3, population 10, per-bit mutation 0.01"), std::string::npos);
    EXPECT_NE(svg.find("opponents: Spite"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(SaveChart, HostileLogName,
                         ::testing::Values("w`touch p4`.log", "$(touch p5).log", "x'; touch p6; '.log",
                                           "q\"uote;semi#hash.log", "line\nbreak.log", "back\\slash !x.log"),
                         [](const auto& info) { return "name" + std::to_string(info.index); });

// However long the run, the chart is drawn from at most 2,048 stretches: its files stay small.
TEST(SaveChart, FilesStaySmallForALongRun)
{
    REQUIRE_DISPLAY();
    if (!chartToolUsable())
        GTEST_SKIP() << "gnuplot and python3 are needed (scripts/setup.sh installs them)";
    std::string dir;
    const app::Result r = app::runWindow(dir, nastav + " {{$stepsSeen == 1} {set runCount 30000; .pace.run invoke}}"
                                                       " {{$Generace == 30000 && $runState eq {Paused}} "
                                                       "{.run.save invoke}}" +
                                                  keepMessageAndExit,
                                         "--seed=3 --popSize=6 --opponents=AlwaysDeceive");
    ASSERT_EQ(r.status, 0) << r.out;
    ASSERT_EQ(app::readFile(dir + "/message.txt"), "Chart saved: prisoner.png, prisoner.svg");
    EXPECT_LT(app::readFile(dir + "/prisoner.svg").size(), 400000u);
    EXPECT_LT(app::readFile(dir + "/prisoner.png").size(), 400000u);
}

} // namespace
