// The live graph in the real program, with opponents whose fitness leaves the fixed scale:
// one warning for the excursion, the points counted when the run ends, and the fitted scale
// that the person can choose beside the fixed one.
#include <algorithm>

#include "window_support.h"

namespace {

using app::nastav;

TEST(LiveGraph, OneWarningForAWholeRunAboveTheScaleAndTheCountAtTheEnd)
{
    REQUIRE_DISPLAY();
    std::string dir;
    // Against AlwaysCooperate alone every genome scores more than 330: both curves lie above
    // the scale in all 501 generations shown (0 to 500).
    const app::Result r = app::runWindow(dir,
                                         nastav + " {{$stepsSeen == 1} {set runCount 500; .pace.run invoke}}"
                                                  " {{$Generace == 500 && $runState eq {Paused}} {c_exit}}",
                                         "--seed=3 --popSize=10 --opponents=AlwaysCooperate");
    ASSERT_EQ(r.status, 0) << r.out;
    const std::vector<std::string> out = app::lines(r.out);
    EXPECT_EQ(std::count(out.begin(), out.end(), "Warning: fitness out of range of graph."), 1);
    const auto summary = std::find(out.begin(), out.end(),
                                   "The live graph drew 1002 points at its edge, in 1 excursion out of its range "
                                   "(200 to 330).");
    ASSERT_NE(summary, out.end()) << r.out;
    EXPECT_EQ(*(summary + 1), "FINAL Population");
}

TEST(LiveGraph, FitToDataFollowsTheValuesAndTheFixedScaleComesBack)
{
    REQUIRE_DISPLAY();
    std::string dir;
    const std::string show = "say \"range $f $t [expr {$y >= 0 && $y <= $h && $yp >= 0 && $yp <= $h}]\"";
    const app::Result r = app::runWindow(
        dir,
        "{{[winfo exists .selekce]} {.graph.legend.fit invoke; .selekce.exit invoke}}"
        " {{$stepsSeen == 1} {set runCount 100; .pace.run invoke}}"
                 " {{$Generace == 100 && $runState eq {Paused}} {" + show + "; say \"fitness $Fitnes\"; "
                 ".graph.legend.fixed invoke; " + show + "; c_exit}}",
        "--seed=3 --popSize=10 --opponents=AlwaysCooperate");
    ASSERT_EQ(r.status, 0) << r.out;
    // No warning while the scale follows the values.
    EXPECT_EQ(r.out.find("Warning: fitness out of range of graph."), std::string::npos) << r.out;
    std::vector<std::string> ranges;
    for (const std::string& line : app::lines(r.out))
        if (line.rfind("range ", 0) == 0)
            ranges.push_back(line.substr(6));
    ASSERT_EQ(ranges.size(), 2u) << r.out;
    double from = 0, to = 0;
    int inside = 0;
    ASSERT_EQ(sscanf(ranges[0].c_str(), "%lf %lf %d", &from, &to, &inside), 3);
    const double best = std::stod(r.out.substr(r.out.find("\nfitness ") + 9));
    // The range holds the values shown with a margin, on round numbers, and little more.
    EXPECT_GT(from, 330);
    EXPECT_GE(to, best);
    EXPECT_LE(to - best, (to - from) / 2);
    EXPECT_EQ(inside, 1);
    EXPECT_EQ(ranges[1], "200.0000 330.0000 1");
}

} // namespace
