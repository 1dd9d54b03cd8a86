// The window's generation number against the statistics log, on the real program.
#include "window_support.h"

namespace {

using app::logLines;
using app::nastav;
using app::runWindow;

// The window's generation number and best fitness are those of the log line of the
// population on show; the first pause shows the first population, as printed, as generation 0.
TEST(Generations, ShownAreTheLogLinesOfThePopulationsOnShow)
{
    REQUIRE_DISPLAY();
    std::string dir;
    const std::string show = "say \"shown $Generace $Fitnes\"";
    const app::Result r = runWindow(
        dir, nastav + " {{$stepsSeen == 1} {" + show + "; .buttons.next invoke}}"
                      " {{$stepsSeen == 2} {" + show + "; set runCount 25; .pace.run invoke}}"
                      " {{$runState eq {Paused} && $stepsSeen > 2} {after 300 {" + show +
            "; say \"message $message\"; .buttons.exit invoke}}}");
    ASSERT_EQ(r.status, 0) << r.out;
    const auto log = logLines(dir);
    ASSERT_EQ(log.size(), 26u);
    const std::vector<double> first = app::initialFitness(r.out);
    ASSERT_FALSE(first.empty());
    std::vector<std::pair<int, double>> shown;
    for (const std::string& line : app::lines(r.out))
        if (line.rfind("shown ", 0) == 0)
            shown.push_back({std::stoi(line.substr(6)), std::stod(line.substr(line.rfind(' ')))});
    ASSERT_EQ(shown.size(), 3u) << r.out;
    EXPECT_EQ(shown[0].first, 0);
    EXPECT_NEAR(shown[0].second, first[0], 1e-3);
    EXPECT_EQ(shown[1].first, 1);
    EXPECT_NEAR(shown[1].second, log[0][1], 1e-3);
    EXPECT_EQ(shown[2].first, 26);
    EXPECT_NEAR(shown[2].second, log[25][1], 1e-3);
    EXPECT_NE(r.out.find("message Ran 25 generations: paused at generation 26\n"), std::string::npos) << r.out;
}

} // namespace
