// A run as the program assembles it: its options read by ProgramOptions, the roster set up,
// the algorithm built and the run carried out by the program's own functions (app/run.h); only
// the continuation is the test's, which stops the run and notes what each generation's log
// line should say.
#include <algorithm>

#include <gtest/gtest.h>

#include "app/options.h"
#include "app/run.h"
#include "app_support.h"
#include "test_eo_support.h"

namespace {

// Stops after a number of generations and notes what each generation's log line should say.
struct StopAfter : eoContinue<Indi>
{
    explicit StopAfter(int generations) : left(generations) {}
    bool operator()(const eoPop<Indi>& pop) override
    {
        eoBestFitnessStat<Indi> best;
        eoSecondMomentStats<Indi> second;
        best(pop);
        second(pop);
        expectedLog += std::to_string(++generation) + " " + best.getValue() + " " + second.getValue() + "\n";
        return --left > 0;
    }
    int left;
    int generation = 0;
    std::string expectedLog;
};

struct ProgramRun
{
    std::string out, initial, final, log, expectedLog, status;
};

// Runs the program named PROGRAM with the options WORDS (and its log in DIR) for GENERATIONS
// generations.
ProgramRun runProgram(const std::string& dir, const std::string& program, std::vector<std::string> words,
                      int generations)
{
    words.insert(words.begin(), program);
    words.push_back("--LogFile=" + dir + "/run.log");
    Args args(std::move(words));
    ProgramOptions options(static_cast<int>(args.argc()), args.argv());
    const std::optional<int> ends = options.endsEarly();
    EXPECT_FALSE(ends.has_value());
    const RunOptions& run = options.values();
    PrisonerDilemaFitness roster;
    EXPECT_EQ(setUpRoster(roster, run), "");
    double crossRate = run.pCross, mutRate = run.pMut;
    StopAfter stop(generations);
    options.prepareStatus({});
    RunAlgorithm algorithm(roster, run, crossRate, mutRate, stop);
    options.writeStatus();

    eoPop<Indi> pop;
    testing::internal::CaptureStdout();
    const int status = evolveAndReport(algorithm, roster, run, pop);
    ProgramRun result;
    result.out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(status, 0);
    const std::string::size_type initial = result.out.find("Initial Population\n"),
                                 final = result.out.find("FINAL Population\n");
    EXPECT_EQ(initial, 0u);
    EXPECT_NE(final, std::string::npos);
    result.initial = result.out.substr(initial + 19, final - initial - 19);
    result.final = result.out.substr(final + 17);
    result.log = app::readFile(dir + "/run.log");
    result.expectedLog = stop.expectedLog;
    result.status = app::readFile(program + ".status");
    return result;
}

TEST(ProgramRun, OneLogLinePerGenerationWrittenBeforeTheContinuationTest)
{
    const std::string dir = app::makeTempDir(), program = dir + "/prisoner";
    const ProgramRun run = runProgram(dir, program, {"-S=7", "-P=20"}, 5);
    EXPECT_EQ(run.log, run.expectedLog);
    EXPECT_EQ(run.log.substr(0, 2), "1 ");
    EXPECT_EQ(std::count(run.log.begin(), run.log.end(), '\n'), 5);
    EXPECT_EQ(run.initial.substr(0, 3), "20\n");
    EXPECT_EQ(run.final.substr(0, 3), "20\n");
    EXPECT_NE(run.status.find("\n--seed=7                                 # -S : Random number seed\n"),
              std::string::npos);
    EXPECT_NE(run.status.find("\n# --status=" + program + ".status"), std::string::npos);
}

TEST(ProgramRun, SameSeedSameRun)
{
    const std::string dir = app::makeTempDir(), program = dir + "/prisoner";
    const std::vector<std::string> options = {"-P=11", "-C=0.9", "-M=0.8", "-b=0.05"};
    auto seeded = [&options](const std::string& seed) {
        std::vector<std::string> words = options;
        words.push_back("--seed=" + seed);
        return words;
    };
    const ProgramRun a = runProgram(dir, program, seeded("123"), 8);
    eo::rng.reseed(999); // whatever came before must not matter
    const ProgramRun b = runProgram(dir, program, seeded("123"), 8);
    const ProgramRun c = runProgram(dir, program, seeded("124"), 8);
    EXPECT_EQ(a.out, b.out);
    EXPECT_EQ(a.log, b.log);
    EXPECT_NE(a.final, c.final);
}

TEST(ProgramRun, AnOddPopulationAndNoVariationKeepTheSize)
{
    const std::string dir = app::makeTempDir();
    const ProgramRun run = runProgram(dir, dir + "/prisoner", {"-S=1", "-P=7", "-C=0", "-M=0"}, 3);
    EXPECT_EQ(run.final.substr(0, 2), "7\n");
    EXPECT_EQ(run.log, run.expectedLog);
}

} // namespace
