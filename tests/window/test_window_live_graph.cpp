// The live graph in the real program, with opponents whose fitness leaves the fixed scale:
// one warning for the excursion, the points counted when the run ends, a note over the graph
// while its curves lie on its edge, and the fitted scale that the person can choose beside the
// fixed one.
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

// While the curves lie on the fixed scale's edge, a note over the graph says so and how to see
// them; the fitted scale takes it away, the fixed one brings it back.
struct EdgeCase
{
    const char* name;
    const char* opponents;
    const char* note; // over the graph at generation 0, "" for none
};

void PrintTo(const EdgeCase& c, std::ostream* os) { *os << c.name; }

class CurvesOnTheEdge : public ::testing::TestWithParam<EdgeCase>
{
};

TEST_P(CurvesOnTheEdge, AreNamedOverTheGraph)
{
    REQUIRE_DISPLAY();
    const EdgeCase& c = GetParam();
    std::string dir;
    const std::string show = "say \"note <$graphNote> [winfo ismapped .graph.outside]\"";
    const app::Result r = app::runWindow(
        dir,
        nastav + " {{$stepsSeen == 1} {update; " + show + "; .graph.legend.fit invoke}}"
                 " {1 {update; " + show + "; .graph.legend.fixed invoke}} {1 {update; " + show + "; c_exit}}",
        std::string("--seed=3 --popSize=10 --opponents=") + c.opponents);
    ASSERT_EQ(r.status, 0) << r.out;
    const std::string shown = std::string("<") + c.note + "> " + (*c.note ? "1" : "0");
    EXPECT_EQ(app::said(r.out, "note "), (std::vector<std::string>{shown, "<> 0", shown}));
}

INSTANTIATE_TEST_SUITE_P(
    LiveGraph, CurvesOnTheEdge,
    ::testing::Values(EdgeCase{"Below", "AlwaysDeceive",
                               "The fitness lies below this scale (200 to 330): drawn at its edge. Choose fit to "
                               "data to see it."},
                      EdgeCase{"Above", "AlwaysCooperate",
                               "The fitness lies above this scale (200 to 330): drawn at its edge. Choose fit to "
                               "data to see it."},
                      EdgeCase{"Within", "AlwaysCooperate,AlwaysDeceive", ""}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
