// The program's entry: options, parameter files, help, the status file and refused starts.
// These runs have no display, so a start that gets past the status file ends where Tk fails.
#include <algorithm>
#include <ctime>
#include <iomanip>

#include "app_support.h"

namespace {

using app::tkFailure;

// One parameter line of the status file: "# " unless given, NAME=VALUE in 40 columns, the letter, the text.
std::string statusLine(bool given, const std::string& assignment, const std::string& letter, const std::string& text)
{
    // Unless given, the line is commented out with "# ". The assignment is padded to 40 columns,
    // then comes " # ", then "-L : " when the option has a letter, and the text. For example,
    // "--seed=7" given with letter S becomes "--seed=7" padded to 40 columns followed by " # -S :
    // Random number seed".
    std::ostringstream line;
    line << (given ? "" : "# ") << std::left << std::setw(40) << assignment << " # "
         << (letter.empty() ? "" : "-" + letter + " : ") << text;
    return line.str();
}

// The section name is right-aligned in 20 columns between two runs of "######", as in the help
// text's section lines.
std::string header(const std::string& section)
{
    std::ostringstream line;
    line << "######" << "    " << std::right << std::setw(20) << section << "    " << "######";
    return line.str();
}

// The values the status file should show, holding the defaults unless a test changes them. seed
// has no default because each test sets it.
struct Settings
{
    std::string seed, batch = "1", popSize = "50", selection = "proportional", elitism = "0", pCross = "0.6",
                      pMut = "0.4", pMutPerBit = "0.01",
                      logFile = "prisoner.log", status = "./prisoner.status", maxGen = "500",
                      opponents = "RandomStrategy,AlwaysCooperate,AlwaysDeceive,TFT_(CopyPartner),Alternate,Pavlov,"
                                  "Spite,CCD,DDC,FQuick,TF2T";
    // Names of the options that count as given, whose lines are written without the leading "# ".
    std::vector<std::string> given;
    // The seeds are written as given even when the clock or the default gave them, so the file
    // repeats the run.
    bool isGiven(const std::string& name) const
    {
        return name == "seed" || name == "gameSeed" || std::find(given.begin(), given.end(), name) != given.end();
    }
};

std::string expectedStatus(const Settings& s)
{
    auto line = [&](const std::string& name, const std::string& value, const std::string& letter,
                    const std::string& text) {
        // Every parameter is written as "--NAME=VALUE" and ends with a newline, whether or not it
        // was given.
        return statusLine(s.isGiven(name), "--" + name + "=" + value, letter, text) + "\n";
    };
    // The exact expected status file, section by section in the order the options are declared. It
    // starts with an empty line, puts an empty line before each section header after the first,
    // and ends with the maxGen line's newline. Only the fields of Settings vary; every other
    // option is shown with its default and never marked given.
    return "\n" + header("General") + "\n" + line("help", "0", "h", "Prints this message") +
           line("stopOnUnknownParam", "1", "", "Stop if unknown param entered") +
           line("seed", s.seed, "S", "Random number seed") + "\n" + header("Evolution engine") + "\n" +
           line("popSize", s.popSize, "P", "Population size") +
           line("selection", s.selection, "",
                "Parent selection: proportional, tournament:K, stochTournament:R or ranking:P") +
           line("elitism", s.elitism, "", "Elitism: the N best parents replace the N worst offspring, or weak") +
           line("sharing", "none", "",
                "Fitness sharing: none, or SIGMA[,ALPHA]: the selection sees each fitness divided by the sum of "
                "1-(d/SIGMA)^ALPHA over the genomes within d <= SIGMA flipped bits") +
           line("islands", "1", "", "Number of islands: populations of popSize each, bred apart") +
           line("migration", "10,1", "",
                "EVERY,COUNT: every EVERY generations copies of each island's COUNT best replace the next island's "
                "COUNT worst, in a ring") +
           line("restartAfter", "0", "",
                "Draws the population again at random after this many generations without a new best (0: never)") +
           line("threads", "0", "",
                "Threads that run the islands (0: one per core); the run is the same for any number") +
           line("memory", "3", "", "Rounds a genome remembers, 1 to 4: genomes of 6, 20, 70 or 264 bits") + "\n" +
           header("Game") + "\n" +
           line("rounds", "100", "", "Rounds of a match (with a continuation, the most)") +
           line("continuation", "0", "", "Chance that a match goes on after each round (0: it lasts its rounds)") +
           line("payoffs", "5,3,1,0", "", "Payoffs T,R,P,S of a round: temptation, reward, punishment, sucker") +
           line("noise", "0", "", "Chance that a player's move comes out as the other move") +
           line("selfPlay", "0", "", "Members of its own population that each genome also plays: a number, or all") +
           line("gameSeed", "1", "",
                "Seed of the game's chance: the random opponent, the noise, the match lengths, the partners") +
           line("fitness", "sampled", "", "sampled: the matches as played; expected: their exact expected scores") +
           "\n" + header("Genetic Operators") + "\n" +
           line("pCross", s.pCross, "C", "Probability of Crossover") +
           line("pMut", s.pMut, "M", "Probability of Mutation") +
           line("pMutPerBit", s.pMutPerBit, "b", "Probability of flipping 1 bit in bit-flip mutation") + "\n" +
           header("Log Statistics File") + "\n" + line("LogFile", s.logFile, "L", "A file to log statistics") +
           line("census", "", "", "A CSV file of the population per generation: cooperation, diversity, kinds of players") +
           line("censusBySort", "", "",
                "A CSV file of the cooperation per generation against the opponents and in self-play, apart") +
           "\n" + header("Persistence") + "\n" + line("status", s.status, "", "Status file") + "\n" +
           header("Run mode") + "\n" + line("batch", s.batch, "", "Run without a window, for maxGen generations") +
           line("opponents", s.opponents, "", "The opponents, separated by commas: roster names, WinStayLoseShift, GrimTrigger, SuspiciousTitForTat, genome:BITS") +
           line("explain", "", "", "Prints what a genome (70 characters 0 or 1) does, and exits") +
           line("optimum", "0", "",
                "Searches the genome of the highest fitness against deterministic opponents, proves it the best, and "
                "exits") +
           line("optimumTime", "600", "", "Seconds that --optimum searches at most before it prints the best found") +
           "\n" +
           header("Stopping criterion") + "\n" + line("maxGen", s.maxGen, "G", "Maximum number of generations");
}

// The seed written in a status file or help text after "TAG".
long seedAfter(const std::string& text, const std::string& tag)
{
    // Returns -1 when the tag is absent. Otherwise atol reads the digits that follow the tag and
    // stops at the first space of the padding.
    const size_t at = text.find(tag);
    return at == std::string::npos ? -1 : atol(text.c_str() + at + tag.size());
}

TEST(Entry, NoOptionsWritesTheStatusFileWithEveryDefaultAndTheStartTimeAsSeed)
{
    const std::string dir = app::makeTempDir();
    // The start time is read just before and after the run, so a clock seed must fall between the
    // two readings.
    const long before = time(nullptr);
    const app::Result r = app::run(dir, noGeneration, noDisplay);
    const long after = time(nullptr);

    EXPECT_EQ(r.status, 0);
    const std::string status = app::readFile(dir + "/prisoner.status");
    const long seed = seedAfter(status, "--seed=");
    EXPECT_GE(seed, before);
    EXPECT_LE(seed, after);
    Settings s;
    s.seed = std::to_string(seed);
    s.maxGen = "0";
    // batch and maxGen are expected as given, with maxGen 0, from the noGeneration options. seed
    // counts as given whatever its source.
    s.given = {"batch", "maxGen"};
    // Trailing newlines are cut from the file and the final newline from the expected text, so the
    // comparison ignores how many empty lines end the file.
    EXPECT_EQ(status.substr(0, status.find_last_not_of('\n') + 1), expectedStatus(s).substr(0, expectedStatus(s).size() - 1));
}

TEST(Entry, ParameterFileGivesValuesAndTheCommandLineOverridesThem)
{
    const std::string dir = app::makeTempDir();
    // The parameter file mixes a comment line, a trailing comment after a value, and a short
    // letter (-C). Its popSize of 30 must lose to the command line's 20.
    app::writeFile(dir + "/params", "# my settings\n--popSize=30   # overridden below\n-C=0.9\n--LogFile=run.log\n"
                                     "--seed=11\n");
    const app::Result r = app::run(dir, noGeneration + "@params --popSize=20 -M=0.25 --status=out.status", noDisplay);

    EXPECT_EQ(r.status, 0);
    Settings s;
    s.maxGen = "0";
    s.seed = "11";
    s.popSize = "20";
    s.pCross = "0.9";
    s.pMut = "0.25";
    s.logFile = "run.log";
    s.status = "out.status";
    s.given = {"popSize", "pCross", "pMut", "LogFile", "seed", "status", "batch", "maxGen"};
    const std::string status = app::readFile(dir + "/out.status");
    EXPECT_EQ(status.substr(0, status.find_last_not_of('\n') + 1), expectedStatus(s).substr(0, expectedStatus(s).size() - 1));
    // The status file goes only where --status names it, so none is left under the default name.
    EXPECT_FALSE(app::exists(dir + "/prisoner.status"));
}

TEST(Entry, StatusFileReadsBackAsAParameterFile)
{
    const std::string dir = app::makeTempDir();
    // A value such as 1e-05 must come back in the same text form after the status file is read as
    // parameters and written out again.
    app::run(dir, noGeneration + "--seed=5 --popSize=7 --pMutPerBit=1e-05", noDisplay);
    app::run(dir, "@prisoner.status --status=again.status", noDisplay);
    const std::string again = app::readFile(dir + "/again.status");
    EXPECT_NE(again.find("\n--seed=5 "), std::string::npos) << again;
    EXPECT_NE(again.find("\n--popSize=7 "), std::string::npos) << again;
    EXPECT_NE(again.find("\n--pMutPerBit=1e-05 "), std::string::npos) << again;
}

TEST(Entry, EmptyStatusNameWritesNoStatusFile)
{
    const std::string dir = app::makeTempDir();
    const app::Result r = app::run(dir, noGeneration + "--seed=7 --status=", noDisplay);
    EXPECT_EQ(r.status, 0);
    // The check passes only when no name in the directory contains "status".
    EXPECT_EQ(system(("test -z \"$(ls '" + dir + "' | grep status)\"").c_str()), 0);
}

TEST(Entry, ShortSeedLetterSetsTheSeedAlone)
{
    const std::string dir = app::makeTempDir();
    app::run(dir, noGeneration + "-S=7", noDisplay);
    // The letter form must set only the seed: no file named after its value may appear. The status
    // line must show the seed as given, with its letter S.
    EXPECT_FALSE(app::exists(dir + "/7"));
    const std::string status = app::readFile(dir + "/prisoner.status");
    EXPECT_NE(status.find(statusLine(true, "--seed=7", "S", "Random number seed")), std::string::npos) << status;
}

TEST(Entry, HelpPrintsTheHelpTextAndStartsNothing)
{
    const std::string dir = app::makeTempDir();
    const app::Result r = app::run(dir, "--help", noDisplay);

    // The whole help output, byte for byte. The seed's default is described as the start time, and
    // each section ends with an empty line.
    const std::string expected =
        "./prisoner: \n\nUsage: ./prisoner [Options]\nOptions of the form \"-f[=Value]\" or \"--Name[=value]\"\n"
        "Where:\n\n"
        "######                 General    ######\n"
        "-h, --help:\tPrints this message\n            Optional. By default: 0\n"
        "--stopOnUnknownParam:\tStop if unknown param entered\n            Optional. By default: 1\n"
        "-S, --seed:\tRandom number seed\n            Optional. By default: the start time (seconds since 1970)\n\n"
        "######        Evolution engine    ######\n"
        "-P, --popSize:\tPopulation size\n            Optional. By default: 50\n"
        "--selection:\tParent selection: proportional, tournament:K, stochTournament:R or ranking:P\n"
        "            Optional. By default: proportional\n"
        "--elitism:\tElitism: the N best parents replace the N worst offspring, or weak\n"
        "            Optional. By default: 0\n"
        "--sharing:\tFitness sharing: none, or SIGMA[,ALPHA]: the selection sees each fitness divided by the sum of "
        "1-(d/SIGMA)^ALPHA over the genomes within d <= SIGMA flipped bits\n"
        "            Optional. By default: none\n"
        "--islands:\tNumber of islands: populations of popSize each, bred apart\n            Optional. By default: 1\n"
        "--migration:\tEVERY,COUNT: every EVERY generations copies of each island's COUNT best replace the next "
        "island's COUNT worst, in a ring\n"
        "            Optional. By default: 10,1\n"
        "--restartAfter:\tDraws the population again at random after this many generations without a new best (0: "
        "never)\n"
        "            Optional. By default: 0\n"
        "--threads:\tThreads that run the islands (0: one per core); the run is the same for any number\n"
        "            Optional. By default: 0\n"
        "--memory:\tRounds a genome remembers, 1 to 4: genomes of 6, 20, 70 or 264 bits\n"
        "            Optional. By default: 3\n\n"
        "######                    Game    ######\n"
        "--rounds:\tRounds of a match (with a continuation, the most)\n            Optional. By default: 100\n"
        "--continuation:\tChance that a match goes on after each round (0: it lasts its rounds)\n"
        "            Optional. By default: 0\n"
        "--payoffs:\tPayoffs T,R,P,S of a round: temptation, reward, punishment, sucker\n"
        "            Optional. By default: 5,3,1,0\n"
        "--noise:\tChance that a player's move comes out as the other move\n            Optional. By default: 0\n"
        "--selfPlay:\tMembers of its own population that each genome also plays: a number, or all\n"
        "            Optional. By default: 0\n"
        "--gameSeed:\tSeed of the game's chance: the random opponent, the noise, the match lengths, the partners\n"
        "            Optional. By default: 1\n"
        "--fitness:\tsampled: the matches as played; expected: their exact expected scores\n"
        "            Optional. By default: sampled\n\n"
        "######       Genetic Operators    ######\n"
        "-C, --pCross:\tProbability of Crossover\n            Optional. By default: 0.6\n"
        "-M, --pMut:\tProbability of Mutation\n            Optional. By default: 0.4\n"
        "-b, --pMutPerBit:\tProbability of flipping 1 bit in bit-flip mutation\n"
        "            Optional. By default: 0.01\n\n"
        "######     Log Statistics File    ######\n"
        "-L, --LogFile:\tA file to log statistics\n            Optional. By default: prisoner.log\n"
        "--census:\tA CSV file of the population per generation: cooperation, diversity, kinds of players\n"
        "            Optional. By default: \n"
        "--censusBySort:\tA CSV file of the cooperation per generation against the opponents and in self-play, apart\n"
        "            Optional. By default: \n\n"
        "######             Persistence    ######\n"
        "--status:\tStatus file\n            Optional. By default: ./prisoner.status\n\n"
        "######                Run mode    ######\n"
        "--batch:\tRun without a window, for maxGen generations\n            Optional. By default: 0\n"
        "--opponents:\tThe opponents, separated by commas: roster names, WinStayLoseShift, GrimTrigger, SuspiciousTitForTat, genome:BITS\n"
        "            Optional. By default: RandomStrategy,AlwaysCooperate,AlwaysDeceive,TFT_(CopyPartner),"
        "Alternate,Pavlov,Spite,CCD,DDC,FQuick,TF2T\n"
        "--explain:\tPrints what a genome (70 characters 0 or 1) does, and exits\n"
        "            Optional. By default: \n"
        "--optimum:\tSearches the genome of the highest fitness against deterministic opponents, proves it the best, "
        "and exits\n"
        "            Optional. By default: 0\n"
        "--optimumTime:\tSeconds that --optimum searches at most before it prints the best found\n"
        "            Optional. By default: 600\n\n"
        "######      Stopping criterion    ######\n"
        "-G, --maxGen:\tMaximum number of generations\n            Optional. By default: 500\n\n"
        "@param_file \t defines a file where the parameters are stored\n\n";
    EXPECT_EQ(r.out, expected);
    // Asking for help is a success: exit status 0 and no status file written.
    EXPECT_EQ(r.status, 0); // help was asked for and given
    EXPECT_FALSE(app::exists(dir + "/prisoner.status"));

    const app::Result shortForm = app::run(dir, "-h", noDisplay);
    EXPECT_EQ(shortForm.status, 0);
    // Only the first 40 characters of the short form are compared with the long form's output.
    EXPECT_EQ(shortForm.out.substr(0, 40), expected.substr(0, 40));
}

// Each Refusal pairs the arguments of a start with the exact message that expectRefused should
// find.
class RefusedStart : public ::testing::TestWithParam<Refusal>
{
};

TEST_P(RefusedStart, PrintsTheReasonExitsWithOneAndWritesNothing)
{
    const std::string dir = app::makeTempDir();
    app::expectRefused(app::run(dir, GetParam().args, noDisplay), dir, GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Entry, RefusedStart,
    ::testing::Values(
        Refusal{"--bogus=1", "Unknown parameter: --bogus entered, type -h or --help to see available parameters"},
        Refusal{"-x", "Unknown parameter: -x entered, type -h or --help to see available parameters"},
        Refusal{"@/nonexistent", "Exception: Could not open parameter file: /nonexistent (No such file or directory)"},
        Refusal{"-P=abc", "Invalid value \"abc\" for parameter --popSize: expected a whole number from 1 to 4294967295"},
        Refusal{"-P=", "Invalid value \"\" for parameter --popSize: expected a whole number from 1 to 4294967295"},
        Refusal{"--popSize=-5",
                "Invalid value \"-5\" for parameter --popSize: expected a whole number from 1 to 4294967295"},
        Refusal{"-C=0,5", "Invalid value \"0,5\" for parameter --pCross: expected a number"},
        Refusal{"-P 20", "Unexpected argument: 20 (options are written -c=value or --name=value)\n"
                         "Invalid value \"\" for parameter --popSize: expected a whole number from 1 to 4294967295"},
        Refusal{"--popSize=0", "Invalid value \"0\" for parameter --popSize: expected a whole number from 1 to 4294967295"},
        Refusal{"--pCross=1.5", "Invalid value \"1.5\" for parameter --pCross: expected a decimal number from 0 to 1"},
        Refusal{"--pMut=-2", "Invalid value \"-2\" for parameter --pMut: expected a decimal number from 0 to 1"},
        Refusal{"-b=1e308", "Invalid value \"1e308\" for parameter --pMutPerBit: expected a decimal number from 0 to 1"},
        Refusal{"--pCross=0x1", "Invalid value \"0x1\" for parameter --pCross: expected a number"}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// Several wrong values: every text that cannot be read is reported, in the order in which the
// options are declared; when every text reads, only the first value refused in the order of
// judgement (the rates, the population, the game, the files) is reported.
struct WrongValues
{
    // Used as the test's name and by PrintTo.
    const char* name;
    std::string args;
    std::string message;
};

void PrintTo(const WrongValues& wrong, std::ostream* os) { *os << wrong.name; }

class SeveralWrongValues : public ::testing::TestWithParam<WrongValues>
{
};

TEST_P(SeveralWrongValues, AreReportedInAFixedOrder)
{
    const std::string dir = app::makeTempDir();
    // Every case runs in batch mode, so a refusal cannot come from the window's start.
    app::expectRefused(app::run(dir, "--batch " + GetParam().args, noDisplay), dir, GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Entry, SeveralWrongValues,
    ::testing::Values(
        WrongValues{"EveryUnreadableTextInTheOrderOfTheOptions", "--noise=y --pCross=abc --seed=x --popSize=abc",
                    "Invalid value \"x\" for parameter --seed: expected a whole number from 0 to 4294967295\n"
                    "Invalid value \"abc\" for parameter --popSize: expected a whole number from 1 to 4294967295\n"
                    "Invalid value \"abc\" for parameter --pCross: expected a number\n"
                    "Invalid value \"y\" for parameter --noise: expected a number"},
        WrongValues{"AnUnreadableTextBeforeAnyJudgedValue", "--pCross=2 --popSize=abc",
                    "Invalid value \"abc\" for parameter --popSize: expected a whole number from 1 to 4294967295"},
        WrongValues{"TheRatesBeforeThePopulation", "--selection=ranking:1.5 --popSize=1 --pMut=3",
                    "Invalid value \"3\" for parameter --pMut: expected a decimal number from 0 to 1"},
        WrongValues{"TheNoiseBeforeThePayoffs", "--payoffs=x --noise=0.7",
                    "Invalid value \"0.7\" for parameter --noise: expected a decimal number from 0 to 0.5"},
        WrongValues{"TheGameBeforeTheFiles", "--LogFile= --fitness=x",
                    "Invalid value \"x\" for parameter --fitness: expected sampled or expected"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Entry, APopulationThatCannotFitInMemoryIsRefusedAtOnce)
{
    const std::string dir = app::makeTempDir();
    // A short limit of 10 is passed, since the refusal must come before any attempt to allocate.
    const app::Result r = app::run(dir, "--popSize=4294967295", noDisplay, 10);
    EXPECT_EQ(r.status, 1);
    // The estimate is fixed by popSize, but the machine's memory varies, so only the start and the
    // end of the message are compared.
    const std::string start = "Invalid value \"4294967295\" for parameter --popSize: two generations of 4294967295 "
                              "genomes need about 1088.0 GiB, more than this machine's ";
    EXPECT_EQ(r.out.substr(0, start.size()), start);
    // The message's last 15 characters, " GiB of memory" and its newline, end the part after the
    // machine's memory size.
    EXPECT_EQ(r.out.substr(r.out.size() - 15), " GiB of memory\n");
    EXPECT_FALSE(app::exists(dir + "/prisoner.status"));
}

// A window run that cannot open its window is refused: no status file, no log.
TEST(Entry, AWindowRunWithoutADisplayWritesNothing)
{
    REQUIRE_WINDOW_BUILD(); // runs the window mode as far as its start without a display
    const std::string dir = app::makeTempDir();
    // tkFailure minus its last character is the expected refusal message.
    app::expectRefused(app::run(dir, "--seed=4", noDisplay), dir, tkFailure.substr(0, tkFailure.size() - 1));
}

TEST(Entry, AProgramBuiltWithoutItsWindowRefusesAWindowRun)
{
#ifdef PRISONER_WINDOW
    // Only a build without its window can show this refusal.
    GTEST_SKIP() << "this build has its window";
#endif
    const std::string dir = app::makeTempDir();
    const app::Result r = app::run(dir, "--seed=3", noDisplay);
    app::expectRefused(r, dir, "This prisoner was built without its window: run it with --batch (or --explain).");
}

} // namespace
