// The live graph on the window script's canvas: where points go, how segments join and scroll,
// and what is reported. The graph is built on a window of its own in the test process.
#include <memory>
#include <sstream>

#include "window_support.h" // before Tk, whose X headers define words that GoogleTest uses

#include "window/fitness_graph.h"
#include "window/window_toolkit.h"

namespace {

using ::testing::internal::CaptureStdout;
using ::testing::internal::GetCapturedStdout;

class Graph : public ::testing::Test
{
protected:
    RunControl control;
    Tcl_Interp* interp = nullptr;
    std::unique_ptr<FitnessGraph> graph;

    void SetUp() override
    {
        REQUIRE_DISPLAY();
        const std::string dir = app::makeTempDir();
        app::writeWindowScript(dir, "");
        ASSERT_EQ(chdir(dir.c_str()), 0);
        interp = openWindow(control);
        runWindowScript(interp);
        // The range as the window sets it after its script has run, on a canvas 300 high that
        // keeps its height.
        eval("set f 200.0000; set t 330.0000; bind .graph.c <Configure> {}; set h 300");
        graph = std::make_unique<FitnessGraph>(interp, 200.0, 330.0);
    }

    std::string eval(const std::string& script)
    {
        Tcl_Eval(interp, script.c_str());
        return Tcl_GetStringResult(interp);
    }
    std::string var(const char* name) { return getVar(interp, name); }
};

TEST_F(Graph, FirstPointOfASeriesOnlyRecordsItsHeight)
{
    CaptureStdout();
    graph->draw(265, false);
    EXPECT_EQ(GetCapturedStdout(), "");
    EXPECT_EQ(var("y"), "150.000000");
    EXPECT_EQ(var("x"), "0");
    EXPECT_EQ(eval("llength [.graph.c find all]"), "0");
}

TEST_F(Graph, PointsMapTheRangeOntoTheCanvasHeight)
{
    struct Case
    {
        double value;
        const char* y;
        int warnings;
    } cases[] = {{330, "0.000000", 0}, {200, "300.000000", 0}, {265, "150.000000", 0}, {350, "0.000000", 1},
                 {265, "150.000000", 0}, {150, "300.000000", 1}};
    for (const Case& c : cases) {
        eval("set y start");
        CaptureStdout();
        graph->draw(c.value, false);
        std::string warnings;
        for (int i = 0; i < c.warnings; ++i)
            warnings += "Warning: fitness out of range of graph.\n";
        EXPECT_EQ(GetCapturedStdout(), warnings) << c.value;
        EXPECT_EQ(var("y"), c.y) << c.value;
    }
}

// The warning comes once for each excursion: when a point leaves the range while the last
// points of both series were inside it. At the end of the run the points at the edge are counted.
TEST_F(Graph, WarnsOncePerExcursionOutOfTheRangeAndCountsThePoints)
{
    const std::pair<double, double> generations[] = {{250, 240}, {350, 240}, {360, 250}, {340, 150},
                                                     {250, 240}, {250, 150}, {250, 240}, {400, 500}};
    CaptureStdout();
    for (const auto& [best, mean] : generations) {
        graph->draw(best, false);
        graph->draw(mean, true);
    }
    graph->reportOutside();
    const std::string warning = "Warning: fitness out of range of graph.\n";
    EXPECT_EQ(GetCapturedStdout(), warning + warning + warning +
                                       "The live graph drew 7 points at its edge, in 3 excursions out of its range "
                                       "(200 to 330).\n");
    EXPECT_EQ(graph->pointsOutside(), 7);
    EXPECT_EQ(graph->excursions(), 3);
}

TEST_F(Graph, FittedScaleHoldsTheValuesOnShowAndTheFixedOneComesBack)
{
    eval("set x 100; set y 10; set xp 100; set yp 20");
    CaptureStdout();
    for (int i = 0; i < 50; ++i) {
        graph->draw(450 + i % 3, false);
        graph->draw(420 - i % 5, true);
    }
    graph->setFitted(true);
    for (int i = 0; i < 10; ++i) {
        graph->draw(450, false);
        graph->draw(420, true);
    }
    // The warning of the excursion on the fixed scale, none on the fitted one.
    EXPECT_EQ(GetCapturedStdout(), "Warning: fitness out of range of graph.\n");
    const double f = std::stod(var("f")), t = std::stod(var("t")), h = std::stod(var("h"));
    EXPECT_LE(f, 415);
    EXPECT_GE(t, 452);
    EXPECT_LE(t - f, 100) << f << " " << t;
    // Every segment on the canvas lies within it, the newest at its values.
    for (const std::string& id : app::lines(eval("join [.graph.c find all] \\n"))) {
        std::istringstream coords(eval(".graph.c coords " + id));
        for (double v; coords >> v;) {
            coords >> v;
            EXPECT_GE(v, -1e-6);
            EXPECT_LE(v, h + 1e-6);
        }
    }
    EXPECT_NEAR(std::stod(var("y")), (t - 450) * h / (t - f), 1e-4);
    EXPECT_NEAR(std::stod(var("yp")), (t - 420) * h / (t - f), 1e-4);
    graph->setFitted(false);
    EXPECT_EQ(std::stod(var("f")), 200);
    EXPECT_EQ(std::stod(var("t")), 330);
    EXPECT_NEAR(std::stod(var("y")), 0, 1e-4);
}

TEST_F(Graph, SegmentJoinsTheLastPointAndScrollsTheRegion)
{
    eval("set x 100; set y 10; set xp 100; set yp 20");
    graph->draw(265, false);
    graph->draw(330, true);
    EXPECT_EQ(var("x"), "105");
    EXPECT_EQ(var("y"), "150.000000");
    EXPECT_EQ(var("xp"), "105");
    EXPECT_EQ(eval("llength [.graph.c find all]"), "0") << "drawn when the window is next idle";
    graph->flush();
    EXPECT_EQ(eval(".graph.c cget -scrollregion"), "-4900 0 105 300");
    const std::string items = eval(".graph.c find all");
    ASSERT_EQ(app::lines(eval("join [.graph.c find all] \\n")).size(), 2u) << items;
    EXPECT_EQ(eval(".graph.c coords [lindex [.graph.c find all] 0]"), "100.0 10.0 105.0 150.0");
    EXPECT_EQ(eval(".graph.c itemcget [lindex [.graph.c find all] 0] -fill"), "red");
    EXPECT_EQ(eval(".graph.c coords [lindex [.graph.c find all] 1]"), "100.0 20.0 105.0 0.0");
    EXPECT_EQ(eval(".graph.c itemcget [lindex [.graph.c find all] 1] -fill"), "green");
    EXPECT_EQ(eval(".graph.c gettags [lindex [.graph.c find all] 1]"), "x2");
}

// Points recorded between two drawings go on the canvas as one line per series; lines that
// scrolled out of the region are deleted, so the items stay few however long the run.
TEST_F(Graph, PiecesThatLeaveTheScrollRegionAreDeleted)
{
    for (int i = 0; i < 30000; ++i) {
        graph->draw(250 + i % 7, false);
        graph->draw(240 - i % 5, true);
        if (i % 100 == 99)
            graph->flush();
    }
    graph->flush();
    // 29999 segments a series, in pieces of 100 (the first of 99), each joined to the point
    // before it: of the pieces, those that end left of the region's edge are gone.
    EXPECT_EQ(var("x"), std::to_string(5 * 29999));
    EXPECT_EQ(eval(".graph.c cget -scrollregion"), "144990 0 149995 300");
    const std::vector<std::string> items = app::lines(eval("join [.graph.c find withtag x2] \\n"));
    EXPECT_EQ(items.size(), 2u * 11);
    for (const std::string& id : items) {
        std::istringstream coords(eval(".graph.c coords " + id));
        std::vector<double> xs;
        for (double x, y; coords >> x >> y;)
            xs.push_back(x);
        ASSERT_FALSE(xs.empty());
        EXPECT_GE(xs.back(), 144990) << id;
        EXPECT_EQ(xs.size(), 101u) << id;
    }
}

TEST_F(Graph, CoordinatesPastTheLargestIntStayExact)
{
    // x + 5 and x - 5000 no longer fit in an int: drawn as they are, nothing wraps round.
    eval("set x 2147483645; set y 10");
    CaptureStdout();
    graph->draw(265, false);
    graph->flush();
    EXPECT_EQ(GetCapturedStdout(), "");
    EXPECT_EQ(var("x"), "2147483650");
    EXPECT_EQ(eval(".graph.c cget -scrollregion"), "2147478645 0 2147483650 300");
    EXPECT_EQ(eval(".graph.c coords [lindex [.graph.c find all] 0]"), "2147483645.0 10.0 2147483650.0 150.0");
    graph->draw(265, false);
    EXPECT_EQ(var("x"), "2147483655");
}

TEST_F(Graph, FailedDrawingIsReportedAndTheSeriesMovesOn)
{
    eval("set x 100; set y 10; destroy .graph.c");
    CaptureStdout();
    graph->draw(265, false);
    graph->flush();
    EXPECT_EQ(GetCapturedStdout(), "Drawing to graph failed.\ninvalid command name \".graph.c\"\n");
    EXPECT_EQ(var("x"), "105");
    EXPECT_EQ(var("y"), "150.000000");
}

} // namespace
