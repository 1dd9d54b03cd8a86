// The run's scheme through the program: --selection, --elitism, --sharing, --islands,
// --migration and --restartAfter in batch runs, their refusals, and the best genome seen after
// the final report.
#include "app/options.h"
#include "app_support.h"

namespace {

// Ten named opponents, reused by losingRun and by the --explain run that checks its closing
// analysis, so both score against the same roster. The whole option is wrapped in single quotes.
const std::string deterministic = "'--opponents=AlwaysCooperate,AlwaysDeceive,TFT_(CopyPartner),Alternate,Pavlov,"
                                  "Spite,CCD,DDC,FQuick,TF2T'";
// Twelve genomes for 25 generations against four opponents with a fixed seed. The trailing space
// lets each test append its own options directly, and the 25 generations are the 25 whole log
// lines the Schemes test expects.
const std::string shortRun = "--batch --seed=3 --popSize=12 --maxGen=25 --opponents=Spite,AlwaysDeceive,CCD,TF2T ";

// The value line of PARAM in a status file, without its comment.
std::string statusValue(const std::string& status, const std::string& param)
{
    // rfind(prefix, 0) == 0 is a prefix test. A line matches whether the parameter is written as
    // set ("--elitism=2") or commented out ("# --elitism=0"), the form the Scheme cases expect for
    // a value left alone. The cut stops at the first space after '=', so "--elitism=2   # ..."
    // gives "--elitism=2". A line with no such space is returned whole.
    for (const std::string& line : app::lines(status))
        if (line.rfind("--" + param + "=", 0) == 0 || line.rfind("# --" + param + "=", 0) == 0)
            return line.substr(0, line.find(' ', line.find('=')));
    // An absent parameter gives an empty string, so the test's comparison fails and shows a diff
    // instead of throwing.
    return "";
}

// Column 1 of each log line. The BestSoFar tests read it as a generation's best fitness: 263.5 on
// the first line, 255.9 on the last. at(1) throws on a line with fewer than two numbers.
std::vector<double> logBests(const std::string& dir)
{
    std::vector<double> bests;
    for (const std::vector<double>& line : app::logLines(dir))
        bests.push_back(line.at(1));
    return bests;
}

// One parametrised run: the options added to shortRun and what the status file must then record.
struct Scheme
{
    const char* name;
    std::string options;
    // Each holds the whole line statusValue returns, including any leading "# " that marks a
    // parameter left at its value.
    std::string selectionLine, elitismLine; // as the status file writes them
    bool bestNeverFalls;                    // the deterministic opponents and some elitism
};

// Lets gtest name a failing case by its scheme instead of dumping the struct's bytes.
void PrintTo(const Scheme& s, std::ostream* os) { *os << s.name; }

class Schemes : public testing::TestWithParam<Scheme>
{
};

// Three runs share one directory: the scheme's run, a replay driven by the status file it wrote,
// and a plain shortRun. Each later run names its own log so prisoner.log stays intact for
// comparison.
TEST_P(Schemes, RunRepeatFromTheStatusFileAndDifferFromTheDefault)
{
    const std::string dir = app::makeTempDir();
    const app::Result r = app::run(dir, shortRun + GetParam().options, noDisplay);
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.err, "");
    // 25 matches --maxGen in shortRun, one whole log line per generation.
    EXPECT_EQ(app::wholeLogLines(app::readFile(dir + "/prisoner.log")), 25u);
    const std::string status = app::readFile(dir + "/prisoner.status");
    EXPECT_EQ(statusValue(status, "selection"), GetParam().selectionLine);
    EXPECT_EQ(statusValue(status, "elitism"), GetParam().elitismLine);
    const std::vector<double> bests = logBests(dir);
    // is_sorted checks for non-decreasing order, so a best that holds steady between generations
    // still passes. Only schemes flagged bestNeverFalls are held to it.
    if (GetParam().bestNeverFalls) {
        EXPECT_TRUE(std::is_sorted(bests.begin(), bests.end())) << app::readFile(dir + "/prisoner.log");
    }

    // "@prisoner.status" reads the first run's status file as parameters. New --status and
    // --LogFile names keep the replay from overwriting the files it is compared against.
    const app::Result again = app::run(dir, "@prisoner.status --status=again.status --LogFile=again.log", noDisplay);
    // Identical output shows the status file carried every setting the run depends on, the seed
    // included.
    EXPECT_EQ(again.out, r.out);
    EXPECT_EQ(app::readFile(dir + "/again.log"), app::readFile(dir + "/prisoner.log"));

    const app::Result plain = app::run(dir, shortRun + "--status= --LogFile=plain.log", noDisplay);
    // Only the final reports are compared. A difference shows the scheme's options changed the run
    // itself.
    EXPECT_NE(app::finalReport(plain.out), app::finalReport(r.out));
}

// Some options are written loosely, such as tournament:03 and stochTournament:0.80, and expected
// back as tournament:3 and stochTournament:0.8, so the status file records values in a normalised
// form. The last lambda makes each scheme's name its test's name.
INSTANTIATE_TEST_SUITE_P(
    Options, Schemes,
    testing::Values(
        Scheme{"tournament", "--selection=tournament:03", "--selection=tournament:3", "# --elitism=0", false},
        Scheme{"stochTournament", "--selection=stochTournament:0.80", "--selection=stochTournament:0.8",
               "# --elitism=0", false},
        Scheme{"ranking", "--selection=ranking:1.5", "--selection=ranking:1.5", "# --elitism=0", false},
        Scheme{"proportional_keeping_two", "--elitism=2", "# --selection=proportional", "--elitism=2", true},
        Scheme{"tournament_weak", "--selection=tournament:2 --elitism=weak", "--selection=tournament:2",
               "--elitism=weak", true},
        Scheme{"tournament_sharing", "--selection=tournament:2 --sharing=6,2", "--selection=tournament:2",
               "# --elitism=0", false},
        Scheme{"islands_restarting", "--selection=tournament:2 --elitism=2 --islands=3 --migration=4,2 --restartAfter=5",
               "--selection=tournament:2", "--elitism=2", false}),
    [](const auto& info) { return std::string(info.param.name); });

// Naming --selection=proportional and --elitism=0 must change nothing: the output and the log must
// match those of a run that leaves both out.
TEST(Options, TheDefaultsGivenRunAsTheyDoUnsaid)
{
    const std::string dir = app::makeTempDir();
    const app::Result unsaid = app::run(dir, shortRun + "--LogFile=unsaid.log --status=", noDisplay);
    const app::Result said =
        app::run(dir, shortRun + "--selection=proportional --elitism=0 --LogFile=said.log --status=", noDisplay);
    ASSERT_EQ(unsaid.status, 0) << unsaid.out;
    EXPECT_EQ(said.out, unsaid.out);
    EXPECT_EQ(app::readFile(dir + "/said.log"), app::readFile(dir + "/unsaid.log"));
}

// Islands are scored and bred on threads, yet the run is the one of a single thread: the same
// report and the same log.
TEST(Options, IslandsRunTheSameOnAnyNumberOfThreads)
{
    const std::string dir = app::makeTempDir();
    // The trailing space lets the --threads option follow directly.
    const std::string islands = shortRun + "--islands=4 --migration=3,1 --restartAfter=6 --sharing=8 ";
    const app::Result one = app::run(dir, islands + "--threads=1 --LogFile=one.log --status=one.status", noDisplay);
    ASSERT_EQ(one.status, 0) << one.out;
    // The report must carry the restart line, so the runs compared below have restarts configured.
    EXPECT_NE(one.out.find("Restarts (after 6 generations without a new best so far): "), std::string::npos) << one.out;
    // Each thread count overwrites many.log and many.status. Every pass therefore compares a fresh
    // log against one.log.
    for (const std::string threads : {"2", "4", "0"}) {
        const app::Result many = app::run(
            dir, islands + "--threads=" + threads + " --LogFile=many.log --status=many.status", noDisplay);
        EXPECT_EQ(many.out, one.out) << threads << " threads";
        EXPECT_EQ(app::readFile(dir + "/many.log"), app::readFile(dir + "/one.log")) << threads << " threads";
    }
}

// The chart's title names the scheme when it is not the default one.
TEST(Options, TheSettingsTextNamesASchemeOtherThanTheDefault)
{
    // A command line and the settingsText it must give.
    struct Case
    {
        std::vector<std::string> words;
        std::string text;
    };
    // Each Case is taken by value, so its words are a mutable copy whose data() yields the
    // non-const char* that argv needs. The first case shows --popSize in the text, and the others
    // show the population of 50 that applies when it is left out. ranking:1.50 comes back as 1.5,
    // and "migration 10,1" appears although --migration is never given.
    for (Case c : {Case{{"prisoner", "--seed=7", "--popSize=30"}, "seed 7, population 30, per-bit mutation 0.01"},
                          Case{{"prisoner", "--seed=7", "--selection=ranking:1.50", "--elitism=weak"},
                               "seed 7, population 50, per-bit mutation 0.01, selection ranking:1.5, elitism weak"},
                          Case{{"prisoner", "--seed=7", "--elitism=3"},
                               "seed 7, population 50, per-bit mutation 0.01, elitism 3"},
                          Case{{"prisoner", "--seed=7", "--sharing=4", "--islands=3", "--restartAfter=100"},
                               "seed 7, population 50, per-bit mutation 0.01, sharing 4, 3 islands, migration "
                               "10,1, restart after 100"}}) {
        // The pointers refer into c.words, which lives until the end of this iteration and so
        // outlives options.
        std::vector<char*> argv;
        for (std::string& word : c.words)
            argv.push_back(word.data());
        // The options are parsed in-process, with "prisoner" as argv[0], rather than by running
        // the program.
        ProgramOptions options(static_cast<int>(argv.size()), argv.data());
        EXPECT_EQ(options.settingsText(), c.text);
    }
}

class Refused : public testing::TestWithParam<NamedRefusal>
{
};

TEST_P(Refused, PrintTheReasonExitWithOneAndWriteNothing)
{
    const std::string dir = app::makeTempDir();
    // Each refusal is tried in batch mode, so no window is involved.
    const app::Result r = app::run(dir, "--batch " + GetParam().args, noDisplay);
    app::expectRefused(r, dir, GetParam().message);
    // No results file may be written.
    EXPECT_FALSE(app::exists(dir + "/results.txt"));
}

// Fragments of the expected messages. Each case builds "Invalid value \"V\" for parameter --X: "
// followed by a reason.
const std::string selection = "for parameter --selection: ";
const std::string names = "expected proportional, tournament:K, stochTournament:R or ranking:P";
const std::string size = "the tournament's size K of tournament:K is a whole number from 2 to 1000";
const std::string chance = "the better one's chance R of stochTournament:R is a decimal number from 0.5 to 1";
const std::string pressure = "the pressure P of ranking:P is a decimal number from 1 to 2";
const std::string elitism = "for parameter --elitism: ";
const std::string sharing = "for parameter --sharing: ";
// An exponent that is left out counts as 1 (ALPHA), and a zero radius is refused (SIGMA).
const std::string niche = "expected none, or SIGMA[,ALPHA]: the niche's radius SIGMA in flipped bits and the exponent "
                          "ALPHA (1 when not given), decimal numbers above 0";
const std::string migration = "for parameter --migration: ";
const std::string everyCount =
    "expected EVERY,COUNT: a number of generations EVERY from 1 and a number of genomes COUNT from 0";

// Selection names are matched case-sensitively ("Tournament:2" gets the names message). Once a
// name is known, a bad value gets that name's own message: tournament:2.5 gets the size message,
// and ranking:0x1 the pressure message. elitism 51 is refused against the population of 50 that
// applies without --popSize. A population of one is refused for both ranking and sharing.
INSTANTIATE_TEST_SUITE_P(
    Options, Refused,
    testing::Values(
        NamedRefusal{"unknown_selection", "--selection=roulette", "Invalid value \"roulette\" " + selection + names},
        NamedRefusal{"selection_in_capitals", "--selection=Tournament:2",
                "Invalid value \"Tournament:2\" " + selection + names},
        NamedRefusal{"empty_selection", "--selection=", "Invalid value \"\" " + selection + names},
        NamedRefusal{"tournament_without_size", "--selection=tournament", "Invalid value \"tournament\" " + selection + names},
        NamedRefusal{"proportional_with_a_value", "--selection=proportional:2",
                "Invalid value \"proportional:2\" " + selection + names},
        NamedRefusal{"tournament_of_one", "--selection=tournament:1", "Invalid value \"tournament:1\" " + selection + size},
        NamedRefusal{"tournament_too_large", "--selection=tournament:1001",
                "Invalid value \"tournament:1001\" " + selection + size},
        NamedRefusal{"tournament_of_a_fraction", "--selection=tournament:2.5",
                "Invalid value \"tournament:2.5\" " + selection + size},
        NamedRefusal{"stochTournament_below_one_half", "--selection=stochTournament:0.4",
                "Invalid value \"stochTournament:0.4\" " + selection + chance},
        NamedRefusal{"stochTournament_not_a_number", "--selection=stochTournament:nan",
                "Invalid value \"stochTournament:nan\" " + selection + chance},
        NamedRefusal{"ranking_above_two", "--selection=ranking:2.5", "Invalid value \"ranking:2.5\" " + selection + pressure},
        NamedRefusal{"ranking_in_hexadecimal", "--selection=ranking:0x1",
                "Invalid value \"ranking:0x1\" " + selection + pressure},
        NamedRefusal{"ranking_of_one_genome", "--selection=ranking:1.5 --popSize=1",
                "Invalid value \"ranking:1.5\" " + selection + "ranking needs a population of at least 2 (--popSize)"},
        NamedRefusal{"negative_elitism", "--elitism=-1",
                "Invalid value \"-1\" " + elitism + "expected a whole number from 0 to the population's size, or weak"},
        NamedRefusal{"unknown_elitism", "--elitism=strong",
                "Invalid value \"strong\" " + elitism + "expected a whole number from 0 to the population's size, or weak"},
        NamedRefusal{"elitism_above_the_population", "--elitism=51",
                "Invalid value \"51\" " + elitism + "more parents than the population holds (50, --popSize)"},
        NamedRefusal{"elitism_above_a_small_population", "--popSize=5 --elitism=6",
                "Invalid value \"6\" " + elitism + "more parents than the population holds (5, --popSize)"},
        NamedRefusal{"no_sharing_radius", "--sharing=0", "Invalid value \"0\" " + sharing + niche},
        NamedRefusal{"sharing_exponent_unread", "--sharing=3,x", "Invalid value \"3,x\" " + sharing + niche},
        NamedRefusal{"sharing_without_a_partner", "--popSize=1 --sharing=3",
                "Invalid value \"3\" " + sharing + "sharing with population of size 1 (--popSize)"},
        NamedRefusal{"no_islands", "--islands=0",
                "Invalid value \"0\" for parameter --islands: expected a whole number from 1 to 256"},
        NamedRefusal{"migration_without_count", "--migration=5", "Invalid value \"5\" " + migration + everyCount},
        NamedRefusal{"migration_never", "--migration=0,1", "Invalid value \"0,1\" " + migration + everyCount},
        NamedRefusal{"migrants_above_an_island", "--islands=2 --popSize=5 --migration=1,6",
                "Invalid value \"1,6\" " + migration + "COUNT above the population of an island (5, --popSize)"},
        NamedRefusal{"census_of_islands", "--islands=2 --census=census.csv",
                "--census counts one population's play: it cannot be taken with --islands"},
        NamedRefusal{"census_by_sort_of_islands", "--islands=2 --censusBySort=sorts.csv",
                "--censusBySort counts one population's play: it cannot be taken with --islands"}),
    [](const auto& info) { return std::string(info.param.name); });

// The section after the final report's rule table, up to the tournament.
std::string bestSoFarSection(const std::string& out)
{
    // The section runs from "\nBest so far: " to the end of the final report, leading newline
    // included.
    const std::string report = app::finalReport(out);
    const size_t at = report.find("\nBest so far: ");
    // Empty when the section is missing, so the comparisons that use it fail visibly.
    return at == std::string::npos ? "" : report.substr(at);
}

// A recorded run (tests/data/batch_deterministic) whose last generation's best, 255.9, is below
// the 263.5 of its first generation.
const std::string losingRun = "--batch --seed=11 --popSize=20 --maxGen=30 --LogFile=run.log --status= " + deterministic;
// The genome the expected "Best so far" section below reports as first seen in generation 1. The
// second half of the test explains it again.
const std::string earlierBest = "0001010101110010111000000111011101101001101100010100100011111101010110";

TEST(BestSoFar, ARunWhoseLastGenerationIsWorseReportsTheEarlierBest)
{
    const std::string dir = app::makeTempDir();
    const app::Result r = app::run(dir, losingRun, noDisplay);
    ASSERT_EQ(r.status, 0) << r.out;
    const std::vector<std::vector<double>> log = app::logLines(dir, "run.log");
    // 30 lines, one per generation of --maxGen=30.
    ASSERT_EQ(log.size(), 30u);
    EXPECT_EQ(log.front()[1], 263.5);
    EXPECT_EQ(log.back()[1], 255.9);
    // The expected section holds the header, the fitness line with the genome's bits, and its
    // table of moves with one row per three-move prefix.
    EXPECT_EQ(bestSoFarSection(r.out), "\nBest so far: first seen in generation 1\n"
                                       "263.5  70 " + earlierBest + "\n"
                                       "     CCC  CCD  CDC  CDD  DCC  DCD  DDC  DDD  \n"
                                       "CCC  0    0    0    1    0    1    1    1    \n"
                                       "CCD  0    1    1    1    1    0    0    1    \n"
                                       "CDC  0    0    0    1    1    0    0    0    \n"
                                       "CDD  1    1    0    0    0    1    0    1    \n"
                                       "DCC  1    1    0    1    0    0    1    1    \n"
                                       "DCD  1    0    1    1    1    0    1    1    \n"
                                       "DDC  0    0    0    1    1    0    1    0    \n"
                                       "DDD  0    0    1    1    0    0    1    1    \n");

    // The batch run's analyses: the last generation's best as before, then the earlier best's.
    const app::Result explained = app::run(dir, "--explain=" + earlierBest + " " + deterministic, noDisplay);
    const std::string heading = "\nThe best genome seen, first seen in generation 1 with fitness 263.5 (the analysis "
                                "above is of the last generation's best):\n\n";
    // This guards the subtraction below, which on a shorter output would wrap around and make
    // substr throw.
    ASSERT_GT(r.out.size(), heading.size() + explained.out.size());
    // The batch output must end with the heading followed by exactly what --explain prints for the
    // earlier best against the same roster.
    EXPECT_EQ(r.out.substr(r.out.size() - heading.size() - explained.out.size()), heading + explained.out);
}

// Keeping one parent carries the best genome into the last generation, so its fitness must equal
// the best seen.
TEST(BestSoFar, WithElitismTheLastGenerationHoldsItsFitness)
{
    const std::string dir = app::makeTempDir();
    const app::Result r = app::run(dir, losingRun + " --elitism=1", noDisplay);
    ASSERT_EQ(r.status, 0) << r.out;
    const std::string lastBest = app::lines(app::finalReport(r.out)).at(2);
    const std::string bestSeen = app::lines(bestSoFarSection(r.out)).at(2);
    // The fitnesses are compared as printed strings. This avoids rounding differences from
    // parsing.
    EXPECT_EQ(lastBest.substr(0, lastBest.find(' ')), bestSeen.substr(0, bestSeen.find(' ')));
    // std::stod reads only the leading number of the line, so the rest of it is ignored.
    EXPECT_EQ(app::logLines(dir, "run.log").back()[1], std::stod(bestSeen));
}

TEST(BestSoFar, WithoutGenerationsItIsTheFirstPopulationsBest)
{
    const std::string dir = app::makeTempDir();
    // With --maxGen=0 the first population is also the final one.
    const app::Result r = app::run(dir, "--batch --seed=4 --popSize=5 --maxGen=0", noDisplay);
    ASSERT_EQ(r.status, 0) << r.out;
    const std::vector<std::string> section = app::lines(bestSoFarSection(r.out));
    ASSERT_GE(section.size(), 3u);
    EXPECT_EQ(section[1], "Best so far: first seen in generation 0");
    EXPECT_EQ(section[2], app::lines(r.out).at(2)); // the first line of the initial population
    // The final population is the first one: its best is analysed once.
    EXPECT_EQ(r.out.find("The best genome seen"), std::string::npos);
}

// The strong preset as a user names it, alone or from a parameter file of their own that
// changes one of its values; the command line overrides both.
TEST(Preset, TheStrongPresetSetsItsValuesAndFilesAndTheCommandLineOverrideThem)
{
    const std::string dir = app::makeTempDir();
    const std::string preset = SOURCE_DIR "/presets/strong.params";
    // The file first pulls in the preset with '@', then overrides one value. The trailing "# more
    // gently" must be read as a comment.
    app::writeFile(dir + "/mine.params", "@" + preset + "\n--pMutPerBit=0.02   # more gently\n");
    struct Use
    {
        std::string args, pMut, pMutPerBit;
    };
    // The three uses are: the preset alone (pMutPerBit 0.05), the user's file (0.02), and the
    // user's file with --pMut=0.5 on the command line, which overrides pMut while the file's
    // pMutPerBit still stands.
    for (const Use& use : {Use{"@" + preset, "1", "0.05"}, Use{"@mine.params", "1", "0.02"},
                           Use{"@mine.params --pMut=0.5", "0.5", "0.02"}}) {
        const app::Result r = app::run(dir, "--batch --seed=2 --popSize=20 --maxGen=5 " + use.args, noDisplay);
        ASSERT_EQ(r.status, 0) << use.args << "\n" << r.out;
        // Every run writes prisoner.status in the same directory, so it is read right after each
        // run.
        const std::string status = app::readFile(dir + "/prisoner.status");
        EXPECT_EQ(statusValue(status, "selection"), "--selection=tournament:2") << use.args;
        // The preset's elitism of 10 is kept with a population of 20.
        EXPECT_EQ(statusValue(status, "elitism"), "--elitism=10") << use.args;
        EXPECT_EQ(statusValue(status, "pCross"), "--pCross=1") << use.args;
        EXPECT_EQ(statusValue(status, "pMut"), "--pMut=" + use.pMut) << use.args;
        EXPECT_EQ(statusValue(status, "pMutPerBit"), "--pMutPerBit=" + use.pMutPerBit) << use.args;
    }
}

// The thorough preset: islands with restarts, and its own number of generations.
TEST(Preset, TheThoroughPresetSetsItsIslandsAndRestarts)
{
    const std::string dir = app::makeTempDir();
    // SOURCE_DIR is spliced in by string-literal concatenation. --popSize=10 comes before the
    // preset and keeps the run small. The preset sets --maxGen.
    const app::Result r = app::run(dir, "--batch --seed=2 --popSize=10 @" SOURCE_DIR "/presets/thorough.params",
                                   noDisplay);
    ASSERT_EQ(r.status, 0) << r.out;
    const std::string status = app::readFile(dir + "/prisoner.status");
    EXPECT_EQ(statusValue(status, "selection"), "--selection=tournament:3");
    EXPECT_EQ(statusValue(status, "islands"), "--islands=8");
    EXPECT_EQ(statusValue(status, "migration"), "--migration=200,1");
    EXPECT_EQ(statusValue(status, "restartAfter"), "--restartAfter=800");
    EXPECT_EQ(statusValue(status, "maxGen"), "--maxGen=4000");
    // One whole log line for each of the preset's 4000 generations.
    EXPECT_EQ(app::wholeLogLines(app::readFile(dir + "/prisoner.log")), 4000u);
}

} // namespace
