/*
 * Drives eoEasyEA and eoCheckPoint with logging parts that append their names to one shared Log,
 * so each test can compare the exact order of calls and the way exceptions come out. The fixture
 * wires one evaluator, breeder, replacement and continuator into an eoEasyEA over a population of
 * three. Switches on those parts (failAt, error, extra, shrink) make a chosen step fail or change
 * sizes. Later tests check the checkpoint's calling order, the incrementor, the two statistics and
 * eoFileMonitor's file handling.
 */
#include <cstdio>
#include <gtest/gtest.h>
#include "test_eo_support.h"

namespace
{
typedef std::vector<std::string> Log;

// Wraps a message in an exception_ptr, so a part can store a failure and rethrow it at the moment
// it is called.
std::exception_ptr failure(const std::string& message)
{
    return std::make_exception_ptr(std::runtime_error(message));
}

struct LoggingEval : eoPopEvalFunc<Indi>
{
    explicit LoggingEval(Log& log) : log(log) {}
    // Call 1 is the evaluation of the initial population and later calls come one per generation,
    // so failAt chooses which one throws; the default 0 never matches because calls is already 1
    // after the first increment.
    void operator()(eoPop<Indi>& parents, eoPop<Indi>& offspring) override
    {
        log.push_back("eval " + std::to_string(parents.size()) + " " + std::to_string(offspring.size()));
        if (++calls == failAt)
            std::rethrow_exception(failure("eval failed"));
    }
    Log& log;
    int calls = 0;
    int failAt = 0;
};

struct LoggingBreed : eoBreed<Indi>
{
    explicit LoggingBreed(Log& log) : log(log) {}
    // Offspring becomes a copy of the parents padded with extra default individuals, so any extra
    // above zero makes the offspring outgrow the parents.
    void operator()(const eoPop<Indi>& parents, eoPop<Indi>& offspring) override
    {
        log.push_back("breed " + std::to_string(offspring.size()));
        if (error)
            std::rethrow_exception(error);
        offspring = parents;
        offspring.resize(parents.size() + extra);
    }
    Log& log;
    std::exception_ptr error;
    std::size_t extra = 0;
};

struct LoggingReplace : eoReplacement<Indi>
{
    explicit LoggingReplace(Log& log) : log(log) {}
    // The swap makes the offspring the new parents; shrink then drops one, leaving the population
    // one smaller than it was.
    void operator()(eoPop<Indi>& parents, eoPop<Indi>& offspring) override
    {
        log.push_back("replace");
        parents.swap(offspring);
        if (shrink)
            parents.pop_back();
    }
    Log& log;
    bool shrink = false;
};

// Says true a number of times, then false.
struct LoggingContinue : eoContinue<Indi>
{
    LoggingContinue(Log& log, std::string name, int trueAnswers) : log(log), name(std::move(name)), left(trueAnswers) {}
    bool operator()(const eoPop<Indi>&) override
    {
        log.push_back(name);
        if (error)
            std::rethrow_exception(error);
        // Post-decrement: with trueAnswers 1 the first call returns true and the second false, so
        // the fixture's loop runs exactly two generations.
        return left-- > 0;
    }
    Log& log;
    std::string name;
    int left;
    std::exception_ptr error;
};

// Members are initialised in declaration order, so log exists before the parts that keep a
// reference to it, and those parts exist before ea, which is built from them.
struct LoopFixture : testing::Test
{
    Log log;
    LoggingEval eval{log};
    LoggingBreed breed{log};
    LoggingReplace replace{log};
    LoggingContinue cont{log, "continue", 1};
    eoEasyEA<Indi> ea{cont, eval, breed, replace};
    eoPop<Indi> pop = popOfFitness({1, 2, 3});

    // Only std::runtime_error is caught, so any other exception type escaping the loop fails the
    // test instead of returning a message.
    std::string runError()
    {
        try {
            ea(pop);
        } catch (const std::runtime_error& e) {
            return e.what();
        }
        return "no exception";
    }
};
}

TEST_F(LoopFixture, OrderOfCalls)
{
    // With the continuator answering true once, the loop first evaluates the population against an
    // empty one, then runs two generations, each ending with the continuator's verdict.
    ea(pop);
    EXPECT_EQ(log, (Log{"eval 0 3",                                  // an empty population, then pop
                        "breed 0", "eval 3 3", "replace", "continue", // generation 1
                        "breed 0", "eval 3 3", "replace", "continue"}));
}

TEST_F(LoopFixture, FailuresOfAGenerationAreMarked)
{
    // A failure raised inside a generation comes out with " in eoEasyEA" appended to its message.
    breed.error = failure("bad genome");
    EXPECT_EQ(runError(), "bad genome in eoEasyEA");
}

TEST_F(LoopFixture, AnyStandardExceptionIsMarked)
{
    // std::out_of_range is a logic_error, not a runtime_error, so runError catching it shows that
    // the loop rethrew it as a runtime_error carrying the original message.
    breed.error = std::make_exception_ptr(std::out_of_range("index"));
    EXPECT_EQ(runError(), "index in eoEasyEA");
}

TEST_F(LoopFixture, GenerationEvaluationFailureIsMarked)
{
    eval.failAt = 2;
    EXPECT_EQ(runError(), "eval failed in eoEasyEA");
}

TEST_F(LoopFixture, FirstEvaluationFailurePassesUnchanged)
{
    // failAt 1 hits the evaluation before the first generation; that failure passes through
    // unmarked, and the log shows that nothing ran after it.
    eval.failAt = 1;
    EXPECT_EQ(runError(), "eval failed");
    EXPECT_EQ(log, (Log{"eval 0 3"}));
}

TEST_F(LoopFixture, ContinuatorFailurePassesUnchanged)
{
    // The continuator's exception is not marked either, unlike failures from breeding, evaluation
    // or size checks.
    cont.error = failure("window closed");
    EXPECT_EQ(runError(), "window closed");
}

TEST_F(LoopFixture, SizeChecks)
{
    // The fixture is reused for both runs, so shrink is reset before growth is tested; in each
    // case the size after a generation differs from the size before it by one.
    replace.shrink = true;
    EXPECT_EQ(runError(), "Population shrinking! in eoEasyEA");
    replace.shrink = false;
    breed.extra = 1;
    EXPECT_EQ(runError(), "Population growing! in eoEasyEA");
}

namespace
{
struct LoggingStat : eoStatBase<Indi>
{
    LoggingStat(Log& log, std::string name) : log(log), name(std::move(name)) {}
    void operator()(const eoPop<Indi>& pop) override { log.push_back(name + " " + std::to_string(pop.size())); }
    Log& log;
    std::string name;
};

struct LoggingUpdater : eoUpdater
{
    LoggingUpdater(Log& log, std::string name) : log(log), name(std::move(name)) {}
    void operator()() override { log.push_back(name); }
    Log& log;
    std::string name;
};

struct LoggingMonitor : eoMonitor
{
    LoggingMonitor(Log& log, std::string name) : log(log), name(std::move(name)) {}
    eoMonitor& operator()() override
    {
        log.push_back(name);
        return *this;
    }
    Log& log;
    std::string name;
};
}

// The checkpoint's own continuator answers false at once, yet the log shows every statistic, then
// the updater, then the monitor, then each continuator in turn, regardless of the order of add,
// and the second continuator is still asked after the first has said false.
TEST(EoCheckPoint, StatisticsUpdatersMonitorsThenEveryContinuator)
{
    Log log;
    LoggingContinue first(log, "continue 1", 0), second(log, "continue 2", 5);
    LoggingStat stat1(log, "stat 1"), stat2(log, "stat 2");
    LoggingUpdater updater(log, "updater");
    LoggingMonitor monitor(log, "monitor");
    eoCheckPoint<Indi> checkpoint(first);
    // Added out of their calling order on purpose.
    checkpoint.add(monitor);
    checkpoint.add(second);
    checkpoint.add(stat1);
    checkpoint.add(updater);
    checkpoint.add(stat2);
    EXPECT_FALSE(checkpoint(popOfFitness({1, 2})));
    EXPECT_EQ(log, (Log{"stat 1 2", "stat 2 2", "updater", "monitor", "continue 1", "continue 2"}));
}

TEST(EoCheckPoint, TrueOnlyIfEveryContinuatorSaysTrue)
{
    Log log;
    // a answers true once and then false, and b always answers false; the first call asks only a,
    // while the second asks a and then still asks b after a has said false.
    LoggingContinue first(log, "a", 1), second(log, "b", 0);
    eoCheckPoint<Indi> checkpoint(first);
    EXPECT_TRUE(checkpoint(eoPop<Indi>()));
    checkpoint.add(second);
    EXPECT_FALSE(checkpoint(eoPop<Indi>()));
    EXPECT_EQ(log, (Log{"a", "a", "b"}));
}

TEST(EoIncrementor, AddsTheStepAtEachCall)
{
    eoValueParam<uint32_t> counter(0, "Gen.");
    // The incrementor holds a reference to the parameter's value, so the parameter's string form
    // shows the two increments of the default step 1.
    eoIncrementor<unsigned int> increment(counter.value());
    increment();
    increment();
    EXPECT_EQ(counter.getValue(), "2");
    double x = 1.0;
    eoIncrementor<double> byHalf(x, 0.5);
    byHalf();
    // A step of 0.5 applied once to 1.0 gives 1.5.
    EXPECT_EQ(x, 1.5);
}

TEST(EoBestFitnessStat, BestFitnessAsANamedParameter)
{
    eoBestFitnessStat<Indi> best;
    EXPECT_EQ(best.longName(), "Best ");
    // Before any population the value prints as 0; an empty population throws rather than leaving
    // the old value in place.
    EXPECT_EQ(best.getValue(), "0");
    best(popOfFitness({3, 234.6666667, 7}));
    EXPECT_EQ(best.value(), 234.6666667);
    EXPECT_EQ(best.getValue(), "234.667");
    EXPECT_THROW(best(eoPop<Indi>()), std::runtime_error);
}

TEST(EoSecondMomentStats, MeanAndStandardDeviationPrinted)
{
    struct Case
    {
        std::vector<double> fitness;
        std::string printed;
    };
    // {1.5, 6.5} has mean 4 and squared deviations 6.25 each, 12.5 in all; 12.5 divided by n-1 = 1
    // has the root 3.53553, so the spread uses the sample divisor. The second case gives 32 / 7,
    // root 2.13809.
    const Case cases[] = {
        {{1.5, 6.5}, "4 3.53553"},
        {{2, 4, 4, 4, 5, 5, 7, 9}, "5 2.13809"},
        {{7}, "7 0"},                    // one individual: no spread, not nan
        {{0.1, 0.1, 0.1}, "0.1 0"},      // the sum of squares leaves a negative residue here
        {{201.3, 201.3, 201.3}, "201.3 0"},
    };
    for (const Case& c : cases) {
        eoPop<Indi> pop;
        for (double f : c.fitness)
            pop.push_back(makeIndi("0", f));
        eoSecondMomentStats<Indi> stats;
        stats(pop);
        EXPECT_EQ(stats.getValue(), c.printed);
    }
    eoSecondMomentStats<Indi> stats;
    EXPECT_EQ(stats.longName(), "Average & Stdev");
    // A fresh statistic prints both values as 0, and an empty population throws.
    EXPECT_EQ(stats.getValue(), "0 0");
    EXPECT_THROW(stats(eoPop<Indi>()), std::runtime_error);
}

// SetUp leaves an old line in the file, so each test shows whether the monitor keeps or truncates
// it; nextGeneration bumps the generation and feeds both statistics, whose values the monitor
// reads when called.
struct FileMonitorTest : testing::Test
{
    std::string path = tempPath("monitor.log");
    eoValueParam<uint32_t> generation{0, "Gen."};
    eoBestFitnessStat<Indi> best;
    eoSecondMomentStats<Indi> second;

    void SetUp() override { writeFile(path, "old line\n"); }
    void TearDown() override { std::remove(path.c_str()); }

    void addAll(eoMonitor& monitor)
    {
        monitor.add(generation);
        monitor.add(best);
        monitor.add(second);
    }
    void nextGeneration(std::initializer_list<double> fitness)
    {
        eoPop<Indi> pop = popOfFitness(fitness);
        ++generation.value();
        best(pop);
        second(pop);
    }
};

TEST_F(FileMonitorTest, EmptiesTheFileThenAppendsOneLinePerCall)
{
    // With the third argument false, the file is emptied at construction, before anything is
    // added. Each call then writes one line of the added values; the second generation's best is
    // 234.667, its mean 217.333, and its spread sqrt(2 * 17.333^2 / 1) is 24.513.
    eoFileMonitor monitor(path, " ", false, false);
    EXPECT_EQ(readFile(path), "");
    addAll(monitor);
    nextGeneration({1.5, 6.5});
    monitor();
    nextGeneration({234.6666667, 200});
    monitor();
    EXPECT_EQ(readFile(path), "1 6.5 4 3.53553\n2 234.667 217.333 24.513\n");
}

TEST_F(FileMonitorTest, KeepAndHeader)
{
    // Keeping the file and asking for a header leaves the old line, writes the long names once,
    // and adds one line per call, even for two calls with unchanged values.
    eoFileMonitor monitor(path, ", ", true, true);
    addAll(monitor);
    nextGeneration({7});
    monitor();
    monitor();
    EXPECT_EQ(readFile(path), "old line\nGen., Best , Average & Stdev\n1, 7, 7 0\n1, 7, 7 0\n");
}

TEST_F(FileMonitorTest, MonitorsShowTheCurrentValues)
{
    // The value is read at each call, not when it is added, so the second line shows 41.
    eoFileMonitor monitor(path);
    monitor.add(generation);
    monitor();
    generation.value() = 41;
    monitor();
    EXPECT_EQ(readFile(path), "0\n41\n");
}

TEST(EoFileMonitor, FileThatCannotBeCreated)
{
    try {
        // When the file is not kept, the constructor opens it, so a missing directory throws
        // there, with the path and the system's reason in the message.
        eoFileMonitor monitor("/nonexistent/dir/prisoner.log");
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "eoFileMonitor: Could not open /nonexistent/dir/prisoner.log: No such file or directory");
    }
}

TEST(EoFileMonitor, FileThatCannotBeAppendedTo)
{
    // When the file is kept, construction succeeds and the failure appears at the first append.
    eoFileMonitor monitor("/nonexistent/dir/prisoner.log", " ", true);
    try {
        monitor();
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "eoFileMonitor: Could not append to /nonexistent/dir/prisoner.log: No such file or directory");
    }
}
