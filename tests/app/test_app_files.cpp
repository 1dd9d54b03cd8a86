// The files a run writes: no write error passes in silence, a refused start writes nothing, no
// two of its files are the same file, and two runs never write one log.
#include <sys/stat.h>

#include <chrono>
#include <functional>
#include <thread>

#include "app_support.h"

namespace {

const std::string tinyRun = "--batch --seed=3 --popSize=4 --maxGen=3 ";

// Whether DONE answers true within SECONDS, asked every 20 ms.
bool waitUntil(const std::function<bool()>& done, int seconds = 30)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

TEST(Files, AnOutputThatCannotBeWrittenIsReportedAndFailsTheRun)
{
    const std::string dir = app::makeTempDir();
    // A full disk: every write to standard output fails.
    app::Result r = app::run(dir, tinyRun + "--LogFile=a.log --status=", noDisplay + " sh -c 'exec \"$0\" \"$@\" > /dev/full' ");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(app::readFile(dir + "/stderr.txt"),
              "prisoner: could not write all of the output to standard output\n");
    // Standard output closed: nothing is done.
    r = app::run(dir, tinyRun + "--LogFile=b.log --status=closed.status", noDisplay + " sh -c 'exec \"$0\" \"$@\" >&-' ");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(app::readFile(dir + "/stderr.txt"), "prisoner: standard output is closed; nothing was done\n");
    EXPECT_FALSE(app::exists(dir + "/b.log"));
    EXPECT_FALSE(app::exists(dir + "/closed.status"));
    // results.txt cannot be written: said, and the run fails.
    const std::string other = app::makeTempDir();
    ASSERT_EQ(mkdir((other + "/results.txt").c_str(), 0755), 0);
    r = app::run(other, tinyRun, noDisplay);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("\nCould not write results.txt.\n"), std::string::npos) << r.out;
}

TEST(Files, ARefusedStartLeavesTheEarlierRunsRecord)
{
    const std::string dir = app::makeTempDir();
    ASSERT_EQ(app::run(dir, tinyRun + "--seed=78 --status=good.status", noDisplay).status, 0);
    const std::string record = app::readFile(dir + "/good.status");
    const app::Result r = app::run(dir, tinyRun + "--seed=79 --status=good.status --LogFile=nodir/g.log", noDisplay);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "Exception: eoFileMonitor: Could not open nodir/g.log: No such file or directory\n");
    EXPECT_EQ(app::readFile(dir + "/good.status"), record);
}

TEST(Files, ALogThatCannotBeCreatedSaysWhy)
{
    const std::string dir = app::makeTempDir();
    ASSERT_EQ(mkdir((dir + "/sub").c_str(), 0755), 0);
    ASSERT_EQ(mkdir((dir + "/readOnly").c_str(), 0555), 0);
    struct Case
    {
        std::string log, reason;
    };
    std::vector<Case> cases = {{"sub", "Is a directory"}, {"nodir/a.log", "No such file or directory"}};
    // The superuser writes into a read-only directory all the same.
    if (geteuid() != 0)
        cases.push_back({"readOnly/a.log", "Permission denied"});
    for (const Case& c : cases) {
        const app::Result r = app::run(dir, shortRun + "--status= --LogFile=" + c.log, noDisplay);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "Exception: eoFileMonitor: Could not open " + c.log + ": " + c.reason + "\n");
    }
}

struct Clash
{
    const char* name;
    std::string args;
    std::string message;
    // Shell commands that make the files of the case, in its directory.
    std::string setup = "";
};

void PrintTo(const Clash& c, std::ostream* os) { *os << c.name; }

class FileNames : public ::testing::TestWithParam<Clash>
{
};

TEST_P(FileNames, ThatWouldOverwriteAnotherFileOfTheRunAreRefused)
{
    const std::string dir = app::makeTempDir();
    mkdir((dir + "/sub").c_str(), 0755);
    ASSERT_EQ(system(("cd '" + dir + "' && true " + GetParam().setup).c_str()), 0);
    app::expectRefused(app::run(dir, tinyRun + GetParam().args, noDisplay), dir, GetParam().message);
    EXPECT_FALSE(app::exists(dir + "/results.txt"));
}

const std::string logIsResults = "for parameter --LogFile: the same file as results.txt, which Compete writes";

INSTANTIATE_TEST_SUITE_P(
    Files, FileNames,
    ::testing::Values(
        Clash{"EmptyLog", "--LogFile=", "Invalid value \"\" for parameter --LogFile: expected the name of a file"},
        Clash{"LogIsResults", "--LogFile=results.txt",
              "Invalid value \"results.txt\" for parameter --LogFile: the same file as results.txt, which Compete "
              "writes"},
        Clash{"LogIsResultsByAnotherPath", "--LogFile=sub/../results.txt",
              "Invalid value \"sub/../results.txt\" for parameter --LogFile: the same file as results.txt, which "
              "Compete writes"},
        Clash{"LogIsStatus", "--LogFile=run.txt --status=./run.txt",
              "Invalid value \"run.txt\" for parameter --LogFile: the same file as the status file (--status)"},
        Clash{"StatusIsResults", "--status=results.txt",
              "Invalid value \"results.txt\" for parameter --status: the same file as results.txt, which Compete "
              "writes"},
        // Links, followed to the file that writing through them would write, dangling ones too.
        Clash{"LogLinksToResults", "--LogFile=d.txt", "Invalid value \"d.txt\" " + logIsResults,
              "&& ln -s results.txt d.txt"},
        Clash{"LogLinksToResultsThroughTwoLinks", "--LogFile=d.txt", "Invalid value \"d.txt\" " + logIsResults,
              "&& ln -s sub/e.txt d.txt && ln -s ../results.txt sub/e.txt"},
        Clash{"LogLinksToStatus", "--LogFile=l.log --status=run.status",
              "Invalid value \"l.log\" for parameter --LogFile: the same file as the status file (--status)",
              "&& ln -s run.status l.log"},
        Clash{"StatusLinksToResults", "--status=s.status",
              "Invalid value \"s.status\" for parameter --status: the same file as results.txt, which Compete writes",
              "&& ln -s \"$PWD/results.txt\" s.status"},
        // A run whose log were a named pipe would wait for a reader for ever.
        Clash{"LogIsANamedPipe", "--LogFile=lf",
              "Invalid value \"lf\" for parameter --LogFile: a named pipe or a socket; the log is a regular file, or "
              "a device such as /dev/null",
              "&& mkfifo lf"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Files, ASecondRunIsRefusedWhileAnotherWritesTheLog)
{
    const std::string dir = app::makeTempDir();
    const std::string program = "cd '" + dir + "' && ln -sf '" PRISONER_BIN "' prisoner && ";
    // The first run goes on in the background until it is killed, even when the test fails.
    ASSERT_EQ(system((program + "(env -u DISPLAY ./prisoner --batch --seed=1 --maxGen=100000000 --LogFile=same.log "
                                "--status= > first.txt 2>&1 & echo $! > first.pid)").c_str()),
              0);
    struct Killed
    {
        std::string pidFile;
        ~Killed() { system(("kill $(cat '" + pidFile + "') 2>/dev/null").c_str()); }
    } first{dir + "/first.pid"};
    ASSERT_TRUE(waitUntil([&dir] { return app::logLines(dir, "same.log").size() >= 2; }))
        << "the first run wrote no two log lines in time: " << app::readFile(dir + "/first.txt");
    const app::Result second = app::run(dir, tinyRun + "--LogFile=same.log --status=second.status", noDisplay);
    EXPECT_EQ(second.status, 1);
    EXPECT_EQ(second.out,
              "The log same.log is being written by another run of prisoner; give this run another --LogFile\n");
    EXPECT_FALSE(app::exists(dir + "/second.status"));
    // Every line of the log is the first run's own: whole, numbered from 1.
    EXPECT_GT(app::wholeLogLines(app::readFile(dir + "/same.log")), 1u);
}

} // namespace
