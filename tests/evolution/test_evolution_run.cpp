// The layer as the prisoner program uses it, through the program's own assembly of the run.
#include <cstdio>
#include <ctime>
#include <eo>
#include <ga.h>
#include <gtest/gtest.h>
#include "count_ones.h"
#include "test_eo_support.h"
#include "evolution/evolution.h"

namespace
{
// Stops after a number of generations and notes what each generation's log line should say.
struct StopAfter : eoContinue<Indi>
{
    explicit StopAfter(int generations) : left(generations) {}
    // Called once per generation with the current population. It appends the line the log should
    // show for it (generation number, best fitness, second-moment statistics), then stops the run
    // once the configured number of calls is reached.
    bool operator()(const eoPop<Indi>& pop) override
    {
        eoBestFitnessStat<Indi> best;
        eoSecondMomentStats<Indi> second;
        best(pop);
        second(pop);
        expectedLog += std::to_string(++generation) + " " + best.getValue() + " " + second.getValue() + "\n";
        // With 5 generations the calls return true four times, then false, so exactly five lines
        // are expected.
        return --left > 0;
    }
    int left;
    int generation = 0;
    std::string expectedLog;
};

struct ProgramRun
{
    std::string initial, final, log, expectedLog, status;
};

// Repeats the program's own setup: parse options, write the status file, reseed, draw and score a
// population, evolve, and collect the outputs before removing the files.
ProgramRun runProgram(std::vector<std::string> words, int generations)
{
    Args args(std::move(words));
    int argc = static_cast<int>(args.argc());
    char** argv = args.argv();
    ProgramRun run;

    eoParser parser(argc, argv, "", "param-file", 'p');
    // The default seed is the current time, so each test passes -S or --seed to make runs
    // repeatable.
    eoValueParam<uint32_t> seedParam(time(0), "seed", "Random number seed", 'S', false);
    parser.processParam(seedParam, "");
    uint32_t SEED = seedParam.value();
    eoValueParam<uint32_t> popSizeParam(50, "popSize", "Population size", 'P', false);
    parser.processParam(popSizeParam, "Evolution engine");
    unsigned POP_SIZE = popSizeParam.value();
    eoValueParam<double> pCrossParam(0.6, "pCross", "Probability of Crossover", 'C', false);
    parser.processParam(pCrossParam, "Genetic Operators");
    double CROSS_RATE = pCrossParam.value();
    eoValueParam<double> pMutParam(0.4, "pMut", "Probability of Mutation", 'M', false);
    parser.processParam(pMutParam, "Genetic Operators");
    double MUT_RATE = pMutParam.value();
    eoValueParam<double> pMutPerBitParam(0.01, "pMutPerBit", "Probability of flipping 1 bit in bit-flip mutation", 'b', false);
    parser.processParam(pMutPerBitParam, "Genetic Operators");
    double P_MUT_PER_BIT = pMutPerBitParam.value();
    eoValueParam<std::string> logParam(tempPath("program.log"), "LogFile", "A file to log statistics", 'L', false);
    parser.processParam(logParam, "Log Statistics File");
    std::string saveStatsName = logParam.value();
    eoValueParam<std::string> statusParam(parser.ProgramName() + ".status", "status", "Status file", 0, false);
    parser.processParam(statusParam, "Persistence");
    if (parser.userNeedsHelp()) {
        parser.printHelp(std::cout);
        exit(1);
    }
    {
        std::ofstream os(statusParam.value().c_str());
        os << parser;
    }
    // Reseeding after parsing and before the population is drawn makes the run depend only on the
    // seed, not on the global generator's earlier state.
    eo::rng.reseed(SEED);

    CountOnes eval;
    StopAfter gui(generations);
    Evolution<Indi> evolution(eval, CROSS_RATE, MUT_RATE, P_MUT_PER_BIT, saveStatsName, gui);
    eoPop<Indi> pop = randomPopulation<Indi>(POP_SIZE, 70);
    // The evaluator scores both arguments, here the same population. Sorting before printing gives
    // a stable form to compare.
    eval(pop, pop);
    pop.sort();
    run.initial = printed(pop);
    evolution(pop);

    pop.sort();
    run.final = printed(pop);
    run.log = readFile(saveStatsName);
    run.expectedLog = gui.expectedLog;
    run.status = readFile(statusParam.value());
    std::remove(saveStatsName.c_str());
    std::remove(statusParam.value().c_str());
    return run;
}
}

TEST(EoProgram, OneLogLinePerGenerationWrittenBeforeTheContinuationTest)
{
    std::string program = tempPath("prisoner");
    ProgramRun run = runProgram({program, "-S=7", "-P=20"}, 5);
    EXPECT_EQ(run.log, run.expectedLog);
    EXPECT_EQ(run.log.substr(0, 2), "1 ");
    EXPECT_EQ(std::count(run.log.begin(), run.log.end(), '\n'), 5);
    // A printed population starts with its size, so "20\n" shows the population size was kept.
    EXPECT_EQ(run.initial.substr(0, 3), "20\n");
    EXPECT_EQ(run.final.substr(0, 3), "20\n");
    // seed=7 is padded to 40 columns before its help text. status was not given, so it appears
    // only as a commented-out default line.
    EXPECT_NE(run.status.find("\n--seed=7                                 # -S : Random number seed\n"),
              std::string::npos);
    EXPECT_NE(run.status.find("\n# --status=" + program + ".status"), std::string::npos);
}

TEST(EoProgram, SameSeedSameRun)
{
    std::string program = tempPath("prisoner");
    ProgramRun a = runProgram({program, "--seed=123", "-P=11", "-C=0.9", "-M=0.8", "-b=0.05"}, 8);
    // Disturbing the global generator between two identical runs checks that the reseed in
    // runProgram isolates them.
    eo::rng.reseed(999);   // whatever came before must not matter
    ProgramRun b = runProgram({program, "--seed=123", "-P=11", "-C=0.9", "-M=0.8", "-b=0.05"}, 8);
    ProgramRun c = runProgram({program, "--seed=124", "-P=11", "-C=0.9", "-M=0.8", "-b=0.05"}, 8);
    EXPECT_EQ(a.initial, b.initial);
    EXPECT_EQ(a.final, b.final);
    EXPECT_EQ(a.log, b.log);
    EXPECT_NE(a.final, c.final);
}

TEST(EoProgram, AnOddPopulationAndNoVariationKeepTheSize)
{
    std::string program = tempPath("prisoner");
    // An odd size with crossover and mutation both at zero must still give a population of seven.
    ProgramRun run = runProgram({program, "-S=1", "-P=7", "-C=0", "-M=0"}, 3);
    EXPECT_EQ(run.final.substr(0, 2), "7\n");
    EXPECT_EQ(run.log, run.expectedLog);
}
