// The whole-run chart's memory of the run: lowest and highest values per bucket of
// generations, with neighbours merged when the buckets are full.
#include <gtest/gtest.h>

#include <sstream>

#include "window/run_history.h"
#include "window/run_settings.h"

namespace {

// With room for eight buckets, five generations each get a bucket of their own, so the span stays
// 1. The first value passed to add lands in the best fields and the second in the mean fields,
// which is why bucket 3 holds 103 and 47.
TEST(RunHistory, KeepsEveryGenerationWhileThereIsRoom)
{
    RunHistory history(8);
    for (int g = 0; g < 5; ++g)
        history.add(100 + g, 50 - g);
    EXPECT_EQ(history.generations(), 5u);
    EXPECT_EQ(history.span(), 1u);
    ASSERT_EQ(history.buckets().size(), 5u);
    EXPECT_EQ(history.buckets()[3].bestLow, 103);
    EXPECT_EQ(history.buckets()[3].meanHigh, 47);
    // The run's low and high span both series: 46 is the mean at generation 4 and 104 is the best
    // there.
    EXPECT_EQ(history.low(), 46);
    EXPECT_EQ(history.high(), 104);
}

// With room for four buckets, ten generations end at span 4: generations 0–3, 4–7 and a partial
// 8–9. Each merged bucket keeps its extremes and sums, for example best 0+1+2+3=6 and mean
// 100+98+96+94=388.
TEST(RunHistory, MergesNeighboursWhenFullAndKeepsTheirLowestHighestAndSums)
{
    RunHistory history(4);
    for (int g = 0; g < 10; ++g)
        history.add(g, 100 - 2 * g);
    EXPECT_EQ(history.span(), 4u);
    ASSERT_EQ(history.buckets().size(), 3u);
    const double expected[3][7] = {
        {0, 3, 94, 100, 6, 388, 4}, {4, 7, 86, 92, 22, 356, 4}, {8, 9, 82, 84, 17, 166, 2}};
    for (std::size_t i = 0; i < 3; ++i) {
        const RunHistory::Bucket& b = history.buckets()[i];
        EXPECT_EQ((std::vector<double>{b.bestLow, b.bestHigh, b.meanLow, b.meanHigh, b.bestSum, b.meanSum,
                                       double(history.generationsIn(i))}),
                  std::vector<double>(expected[i], expected[i] + 7))
            << "bucket " << i;
    }
}

TEST(RunHistory, MemoryStaysBoundedHoweverLongTheRun)
{
    // At 32 bytes a bucket, 2,048 buckets take 65,536 bytes however long the run.
    static_assert(sizeof(RunHistory::Bucket) == 32, "32 bytes a bucket");
    RunHistory history(2048);
    for (int g = 0; g < 1000000; ++g)
        history.add(g % 300, g % 200);
    EXPECT_EQ(history.generations(), 1000000u);
    EXPECT_LE(history.buckets().size(), 2048u);
    EXPECT_LE(history.buckets().capacity(), 2048u);
    // A span of 512 holds a million generations in 1,954 buckets, which is within 2,048; a span of
    // 256 would need 3,907.
    EXPECT_EQ(history.span(), 512u);
    EXPECT_EQ(history.low(), 0);
    EXPECT_EQ(history.high(), 299);
}

TEST(RunHistory, WritesItsBucketsAndMarksAsTheChartToolReadsThem)
{
    RunHistory history(4);
    for (int g = 0; g < 10; ++g)
        history.add(g, 100 - 2 * g);
    // Marks on the same generation share one line joined by a comma. A line break in a label is
    // written as a space.
    history.mark(3, "crossover 0.90");
    history.mark(3, "opponents: Spite");
    history.mark(7, "mutation 0.10\nand a line break");
    std::ostringstream text;
    history.write(text);
    EXPECT_EQ(text.str(), "# prisoner run history\n"
                          "0 3 0 3 94 100\n"
                          "4 7 4 7 86 92\n"
                          "8 9 8 9 82 84\n"
                          "# mark 3 crossover 0.90, opponents: Spite\n"
                          "# mark 7 mutation 0.10 and a line break\n");
}

TEST(RunHistory, KeepsAtMostTwoHundredMarksAndCountsTheRest)
{
    RunHistory history;
    // Of 250 marks, 200 are kept and 50 are counted as dropped.
    for (std::size_t g = 1; g <= 250; ++g)
        history.mark(g, "crossover 0.5");
    EXPECT_EQ(history.marks().size(), RunHistory::maxMarks);
    EXPECT_EQ(history.marksDropped(), 50u);
}

TEST(SettingsHistory, MarksEachChangeAndTitlesTheStartAndTheLatest)
{
    SettingsHistory settings;
    settings.start({0.6, 0.4, "all 11"});
    EXPECT_EQ(settings.title("seed 3"), "prisoner: seed 3, crossover 0.60, mutation 0.40; opponents: all 11");
    // A change that alters nothing gives an empty label. Only the fields that differ are named in
    // a label.
    EXPECT_EQ(settings.change(10, {0.6, 0.4, "all 11"}), "");
    EXPECT_EQ(settings.change(11, {0.9, 0.4, "all 11"}), "crossover 0.90");
    EXPECT_EQ(settings.change(20, {0.9, 0.125, "Spite, TF2T"}), "mutation 0.125, opponents: Spite, TF2T");
    EXPECT_EQ(settings.change(30, {0.9, 0.125, "RandomStrategy, AlwaysCooperate, Spite"}), "opponents: 3");
    // Three changes are counted, at generations 11, 20 and 30. The title shows the start and the
    // latest settings.
    EXPECT_EQ(settings.title("seed 3"), "prisoner: seed 3; at the start crossover 0.60, mutation 0.40; opponents: "
                                        "all 11; from generation 30 crossover 0.90, mutation 0.125; opponents: "
                                        "RandomStrategy, AlwaysCooperate, Spite (3 changes, marked)");
}

} // namespace
