// Batch runs of the real program: no window, no display, a fixed number of generations.
#include <csignal>

#include "app_support.h"

namespace {


using app::finalReport;
using app::wholeLogLines;

TEST(Batch, ReportsLogAndTournamentOfAShortRun)
{
    const std::string dir = app::makeTempDir();
    const app::Result r = app::run(dir, "--batch --seed=4 --popSize=6 --maxGen=3 --opponents=Spite,AlwaysDeceive",
                                   noDisplay);
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.err, ""); // no terminal: no progress line
    const std::vector<std::string> out = app::lines(r.out);
    ASSERT_GE(out.size(), 44u) << r.out;
    EXPECT_EQ(out[0], "Initial Population");
    EXPECT_EQ(out[1], "6");
    EXPECT_EQ(out[8], "FINAL Population");
    EXPECT_EQ(out[9], "6");
    EXPECT_EQ(out[16], "");
    EXPECT_EQ(out[17], "     CCC  CCD  CDC  CDD  DCC  DCD  DDC  DDD  ");
    // Then the best genome seen: its generation, its population line and its rule table.
    EXPECT_EQ(out[26], "");
    EXPECT_EQ(out[27].substr(0, 38), "Best so far: first seen in generation ");
    EXPECT_NE(out[28].find("  70 "), std::string::npos) << out[28];
    EXPECT_EQ(out[29], out[17]);
    // Then the tournament, after the 12 lines of the best genome seen.
    const size_t t = 12;
    EXPECT_EQ(out[t + 26], "Competitions: ");
    // The best genome's two matches (records shown), then the averages: the two opponents
    // played each other once and the genome once, so each average covers two matches.
    EXPECT_EQ(out[t + 27], "EvolvedStrategy vs. AlwaysDeceive");
    EXPECT_EQ(out[t + 31], "EvolvedStrategy vs. Spite");
    ASSERT_GE(out.size(), t + 35u + 12 + 2);
    EXPECT_EQ(out[t + 35], "                RandomStrategy:  0");
    EXPECT_EQ(out[t + 46].substr(0, 33), "               EvolvedStrategy:  ");
    // Then the best genome's analysis, to the end (test_app_explain.cpp).
    EXPECT_EQ(out[t + 47], "");
    EXPECT_EQ(out[t + 48], "How the genome plays");
    for (size_t i = 2; i < 8; ++i)
        EXPECT_NE(out[i].find("  70 "), std::string::npos) << out[i];

    EXPECT_EQ(wholeLogLines(app::readFile(dir + "/prisoner.log")), 3u);
    EXPECT_EQ(app::lines(app::readFile(dir + "/results.txt")).size(), 12u);
    EXPECT_EQ(app::lines(app::readFile(dir + "/results.txt"))[11], out[t + 46].substr(33) + " EvolvedStrategy");
}

TEST(Batch, NoGenerationsGiveTheFirstPopulationAsTheFinalOne)
{
    const std::string dir = app::makeTempDir();
    const app::Result r = app::run(dir, "--batch --seed=4 --popSize=5 --maxGen=0", noDisplay);
    ASSERT_EQ(r.status, 0);
    const std::string initial = r.out.substr(0, r.out.find("FINAL Population"));
    EXPECT_EQ(initial.substr(19), finalReport(r.out).substr(17, initial.size() - 19));
    EXPECT_TRUE(app::exists(dir + "/prisoner.log"));
    EXPECT_EQ(app::readFile(dir + "/prisoner.log"), "");
}

TEST(Batch, ARunRepeatsFromItsStatusFile)
{
    const std::string dir = app::makeTempDir();
    // No seed given: the clock's is written to the status file, active, so it repeats.
    const app::Result first = app::run(dir, "--batch --popSize=8 --maxGen=20 --pMutPerBit=0.02 --status=run.status",
                                       noDisplay);
    ASSERT_EQ(first.status, 0);
    const std::string status = app::readFile(dir + "/run.status");
    EXPECT_NE(status.find("\n--seed="), std::string::npos) << status;
    EXPECT_NE(status.find("\n--batch=1 "), std::string::npos) << status;
    EXPECT_NE(status.find("\n--maxGen=20 "), std::string::npos) << status;

    const app::Result again = app::run(dir, "@run.status --LogFile=a.log --status=", noDisplay);
    const std::string logA = app::readFile(dir + "/a.log");
    const app::Result third = app::run(dir, "@run.status --LogFile=b.log --status=", noDisplay);
    EXPECT_EQ(again.status, 0);
    EXPECT_EQ(again.out, third.out);
    EXPECT_EQ(logA, app::readFile(dir + "/b.log"));
    EXPECT_EQ(wholeLogLines(logA), 20u);
    EXPECT_EQ(finalReport(first.out), finalReport(again.out));
    EXPECT_EQ(app::readFile(dir + "/prisoner.log"), logA);
}

TEST(Batch, ALogThatFailsMidRunEndsTheRunWithTheFinalReport)
{
    const std::string dir = app::makeTempDir();
    // /dev/full opens, but every write to it fails: the first generation's line is lost.
    const app::Result r = app::run(dir, "--batch --seed=3 --popSize=4 --maxGen=50 --LogFile=/dev/full", noDisplay);
    EXPECT_EQ(r.status, 1);
    const std::vector<std::string> out = app::lines(r.out);
    ASSERT_GE(out.size(), 8u) << r.out;
    EXPECT_EQ(out[6], "Exception: eoFileMonitor: Could not append to /dev/full: No space left on device");
    EXPECT_EQ(out[7], "FINAL Population");
    EXPECT_NE(finalReport(r.out).find("\nDDD  "), std::string::npos) << r.out;
}

// A run whose status file cannot be written could not be repeated: refused before its log is
// touched. The default status file lies beside the program, where it may well not be writable:
// a warning, and the run goes on.
TEST(Batch, AStatusFileThatCannotBeWrittenRefusesTheStart)
{
    const std::string dir = app::makeTempDir();
    const std::string run = "--batch --seed=3 --popSize=4 --maxGen=2 ";
    for (const auto& [status, why] : {std::make_pair("/dev/full", "No space left on device"),
                                      std::make_pair("nodir/run.status", "No such file or directory")}) {
        app::expectRefused(app::run(dir, run + "--status=" + status, noDisplay), dir,
                           "Invalid value \"" + std::string(status) + "\" for parameter --status: could not write it (" +
                               why + "); the run could not be repeated");
        EXPECT_EQ(app::readFile(dir + "/stderr.txt"), "");
    }
    // The default, named from the program as it was started.
    ASSERT_EQ(system(("cd '" + dir + "' && " + noDisplay + " timeout 60 bash -c 'exec -a nodir/prisoner ./prisoner " +
                      run + "' > stdout.txt 2> stderr.txt").c_str()),
              0);
    EXPECT_EQ(app::readFile(dir + "/stderr.txt"), "Warning: could not write the status file nodir/prisoner.status (No such file or directory); "
                     "give --status=FILE to keep the run's settings\n");
    EXPECT_EQ(app::wholeLogLines(app::readFile(dir + "/prisoner.log")), 2u);
}

struct BadOpponents
{
    std::string name, value, problem;
};

void PrintTo(const BadOpponents& bad, std::ostream* os) { *os << bad.name; }

class RefusedOpponents : public ::testing::TestWithParam<BadOpponents>
{
};

TEST_P(RefusedOpponents, RefuseTheStartNamingTheWordAndTheValidNames)
{
    const std::string dir = app::makeTempDir();
    app::expectRefused(app::run(dir, "--batch '--opponents=" + GetParam().value + "'", noDisplay), dir,
                       "Invalid value \"" + GetParam().value + "\" for parameter --opponents: " + GetParam().problem +
                           "; valid names: RandomStrategy, AlwaysCooperate, AlwaysDeceive, TFT_(CopyPartner), "
                           "Alternate, Pavlov, Spite, CCD, DDC, FQuick, TF2T, WinStayLoseShift, GrimTrigger, "
                           "SuspiciousTitForTat, or genome:BITS (70 characters 0 or 1)");
}

INSTANTIATE_TEST_SUITE_P(
    Batch, RefusedOpponents,
    ::testing::Values(BadOpponents{"unknown", "Spite,Pavlof", "unknown name \"Pavlof\""},
                      BadOpponents{"class_name", "CopyPartner", "unknown name \"CopyPartner\""},
                      BadOpponents{"wrong_case", "spite", "unknown name \"spite\""},
                      BadOpponents{"repeated", "CCD,Spite,CCD", "\"CCD\" named twice"},
                      BadOpponents{"empty", "", "no opponent named"},
                      BadOpponents{"empty_item", "CCD,,Spite", "an empty name"},
                      BadOpponents{"trailing_comma", "CCD,", "an empty name"}),
    [](const auto& info) { return info.param.name; });

// A genome written wrongly is refused with what is wrong with it, before anything is written.
class RefusedGenomes : public ::testing::TestWithParam<BadOpponents>
{
};

TEST_P(RefusedGenomes, RefuseTheStartSayingWhatIsWrong)
{
    const std::string dir = app::makeTempDir();
    app::expectRefused(app::run(dir, "--batch '--opponents=" + GetParam().value + "'", noDisplay), dir,
                       "Invalid value \"" + GetParam().value + "\" for parameter --opponents: " + GetParam().problem);
}

const std::string zeros(69, '0');

INSTANTIATE_TEST_SUITE_P(
    Batch, RefusedGenomes,
    ::testing::Values(
        BadOpponents{"short", "Spite,genome:0101",
                     "\"genome:0101\" is no genome: expected 70 characters 0 or 1, got 4 characters (a genome of "
                     "another memory has 6, 20 or 264 characters)"},
        BadOpponents{"long", "genome:0" + zeros + "1",
                     "\"genome:0" + zeros + "1\" is no genome: expected 70 characters 0 or 1, got 71 characters (a genome of another "
                     "memory has 6, 20 or 264 characters)"},
        BadOpponents{"empty", "genome:", "\"genome:\" is no genome: expected 70 characters 0 or 1, got none"},
        BadOpponents{"other_character", "genome:" + zeros + "2",
                     "\"genome:" + zeros + "2\" is no genome: expected 70 characters 0 or 1, got '2' at character 70"}),
    [](const auto& info) { return info.param.name; });

// Runs a long batch run (of ARGS) in DIR, sends SIGNAL once the log has LINES lines (once the
// status file is in place, for 0 lines), and returns the exit status; the output is in
// DIR/stdout.txt.
int interruptedRun(const std::string& dir, const std::string& signal, int lines,
                   const std::string& args = "--seed=9 --popSize=30 --maxGen=4000000000")
{
    symlink(PRISONER_BIN, (dir + "/prisoner").c_str());
    app::writeFile(dir + "/interrupt.sh",
                   "cd '" + dir + "' || exit 1\n"
                   // Job control (bash's, which needs no terminal) as in a terminal: else the shell
                   // starts its background job with SIGINT ignored, and the program keeps it ignored.
                   "set -m\n"
                   "env -u DISPLAY ./prisoner --batch " + args + " > stdout.txt 2> stderr.txt &\n"
                   "pid=$!\n"
                   "n=0\n"
                   "while { [ ! -e prisoner.status ] || [ \"$(cat prisoner.log 2>/dev/null | wc -l)\" -lt " +
                   std::to_string(lines) + " ]; } && [ $n -lt 1200 ]; do sleep 0.05; n=$((n+1)); done\n"
                   "kill -" + signal + " $pid\n"
                   "wait $pid\n"
                   "echo $? > status.txt\n");
    system(("timeout -k 5 90 bash '" + dir + "/interrupt.sh'").c_str());
    return atoi(app::readFile(dir + "/status.txt").c_str());
}

TEST(Batch, InterruptsEndTheRunWithTheFinalReportAndACompleteLog)
{
    for (const auto& [signal, status] : {std::make_pair("INT", 130), std::make_pair("TERM", 143)}) {
        SCOPED_TRACE(signal);
        const std::string dir = app::makeTempDir();
        EXPECT_EQ(interruptedRun(dir, signal, 20), status);
        const std::string out = app::readFile(dir + "/stdout.txt");
        const size_t generations = wholeLogLines(app::readFile(dir + "/prisoner.log"));
        EXPECT_GE(generations, 20u);
        EXPECT_NE(finalReport(out), "") << out;
        EXPECT_NE(out.find("               EvolvedStrategy:  "), std::string::npos);
        EXPECT_TRUE(app::exists(dir + "/results.txt"));
    }
}

// A signal stops a scoring part-way, however long the scoring would take: a generation's
// (its population playing itself, seconds a generation) is left out, and the report is the
// last whole generation's; the first population's leaves nothing to report (it alone would take
// hours), and says so.
TEST(Batch, ASignalStopsTheScoringPartWay)
{
    const std::string dir = app::makeTempDir();
    EXPECT_EQ(interruptedRun(dir, "TERM", 1, "--seed=4 --popSize=3000 --selfPlay=all --maxGen=50"), 143);
    EXPECT_EQ(wholeLogLines(app::readFile(dir + "/prisoner.log")), 1u) << "the second generation was finished";
    const std::string out = app::readFile(dir + "/stdout.txt");
    EXPECT_NE(finalReport(out), "") << out;
    EXPECT_NE(out.find("\nBest so far: first seen in generation "), std::string::npos);

    const std::string first = app::makeTempDir();
    EXPECT_EQ(interruptedRun(first, "TERM", 0,
                             "--popSize=100000 --rounds=1000000 --fitness=expected --noise=0.01 --maxGen=10"),
              143);
    EXPECT_EQ(app::readFile(first + "/stdout.txt"),
              "Stopped while the first population was scored: no generation is whole, so there is no report.\n");
    EXPECT_EQ(app::readFile(first + "/prisoner.log"), "");
    EXPECT_FALSE(app::exists(first + "/results.txt"));
}

TEST(Batch, AKilledRunLeavesOnlyWholeLogLines)
{
    const std::string dir = app::makeTempDir();
    EXPECT_EQ(interruptedRun(dir, "KILL", 50), 128 + SIGKILL);
    EXPECT_GE(wholeLogLines(app::readFile(dir + "/prisoner.log")), 50u);
}

TEST(Batch, ProgressLineOnATerminalOnly)
{
    const std::string dir = app::makeTempDir();
    symlink(PRISONER_BIN, (dir + "/prisoner").c_str());
    // script(1) gives the program a terminal; its standard output goes to a file.
    const std::string command = "cd '" + dir + "' && timeout 60 script -qec "
                                "'env -u DISPLAY ./prisoner --batch --seed=2 --popSize=10 --maxGen=50 > out.txt' "
                                "/dev/null > terminal.txt";
    ASSERT_EQ(system(command.c_str()), 0);
    const std::string terminal = app::readFile(dir + "/terminal.txt");
    EXPECT_NE(terminal.find("\rgeneration 50/50  best "), std::string::npos) << terminal;
    EXPECT_NE(terminal.find(" gen/s  0:00 left"), std::string::npos) << terminal;
    EXPECT_EQ(app::readFile(dir + "/out.txt").rfind("Initial Population\n", 0), 0u);

    // A large first population shows how far its scoring has got.
    const std::string large = "cd '" + dir + "' && timeout 120 script -qec "
                              "'env -u DISPLAY ./prisoner --batch --popSize=70000 --maxGen=0 --opponents=AlwaysCooperate "
                              "--status= > out.txt' /dev/null > terminal.txt";
    ASSERT_EQ(system(large.c_str()), 0);
    EXPECT_NE(app::readFile(dir + "/terminal.txt").find("\rscoring the first population: "), std::string::npos);
}

TEST(Batch, OpponentsBeyondTheRosterPlayAndReplayFromTheStatusFile)
{
    const std::string dir = app::makeTempDir();
    const std::string champion = "0110101110110111001111011000001111010000011110111011010110110111100001";
    const std::string list = "Spite,GrimTrigger,SuspiciousTitForTat,genome:" + champion;
    const app::Result first = app::run(dir, "--batch --seed=9 --popSize=8 --maxGen=5 '--opponents=" + list + "'", noDisplay);
    ASSERT_EQ(first.status, 0) << first.out;
    EXPECT_NE(first.out.find("\nEvolvedStrategy vs. genome:" + champion + "\n"), std::string::npos) << first.out;
    EXPECT_NE(first.out.find("\n                   GrimTrigger:  "), std::string::npos) << first.out;
    EXPECT_NE(app::readFile(dir + "/results.txt").find(" SuspiciousTitForTat\n"), std::string::npos);
    EXPECT_NE(app::readFile(dir + "/prisoner.status").find("\n--opponents=" + list + " "), std::string::npos);
    const app::Result again = app::run(dir, "@prisoner.status --status= --LogFile=again.log", noDisplay);
    EXPECT_EQ(again.out, first.out);
    EXPECT_EQ(app::readFile(dir + "/again.log"), app::readFile(dir + "/prisoner.log"));
}

} // namespace
