// One reading of a rate: a text means the same rate in the window's box as on the command
// line, and the window shows it as it reads.
#include "window_support.h"

namespace {

struct RateText
{
    const char* name;
    const char* text;
    // What the window shows in force after Apply, and the command line writes in the status
    // file; empty when both refuse the text.
    const char* shown;
    // The value after "--pCross=" in the batch run's status file, as statusValue cuts it out.
    const char* status;
};

void PrintTo(const RateText& c, std::ostream* os) { *os << c.name; }

class OneReading : public ::testing::TestWithParam<RateText>
{
};

// Takes the first line that begins with "--NAME=" and returns the text after the sign up to the
// line's first blank; for "--pCross=0.3 x" that is substr(8, 11 - 8), "0.3". Without a blank, find
// gives npos and the rest of the line is taken; with no such line the result is empty.
std::string statusValue(const std::string& status, const std::string& name)
{
    for (const std::string& line : app::lines(status))
        if (line.rfind("--" + name + "=", 0) == 0)
            return line.substr(name.size() + 3, line.find(' ') - name.size() - 3);
    return "";
}

TEST_P(OneReading, WindowAndCommandLineReadARateAlike)
{
    REQUIRE_DISPLAY();
    const RateText& c = GetParam();
    std::string dir;
    const app::Result window = app::runWindow(
        dir, app::nastav + " {{$stepsSeen == 1} {set Cross {" + c.text + "}; .rates.apply invoke}}"
                           " {1 {say \"in force $crossInForce\"; say \"message $message\"; c_exit}}");
    ASSERT_EQ(window.status, 0) << window.out;
    const std::string shown = c.shown;
    // Only crossover is set, so the message shows mutation at 0.40.
    const std::string message = shown.empty() ? "" : "Rates applied: crossover " + shown + ", mutation 0.40";
    // A refused text leaves crossover at 0.60.
    EXPECT_NE(window.out.find("in force " + (shown.empty() ? std::string("0.60") : shown) + "\n"), std::string::npos)
        << window.out;
    if (!shown.empty())
        EXPECT_NE(window.out.find("message " + message + "\n"), std::string::npos) << window.out;
    else
        EXPECT_NE(window.out.find("message Crossover rate \"" + std::string(c.text) + "\" refused"), std::string::npos)
            << window.out;

    const std::string batchDir = app::makeTempDir();
    // The quotes keep blanks and the empty text as one argument; the run has no display and no
    // generations.
    const app::Result batch = app::run(batchDir, std::string("--batch --maxGen=0 --status=run.status '--pCross=") + c.text +
                                                     "'",
                                       "env -u DISPLAY");
    // The command line exits with status 1 exactly when the window refuses the text.
    EXPECT_EQ(batch.status, shown.empty() ? 1 : 0) << batch.out;
    EXPECT_EQ(statusValue(app::readFile(batchDir + "/run.status"), "pCross"), c.status);
}

// The window shows at least two decimals ("0.3 " as 0.30, "0.755" as 0.755), while the status file
// writes the number as read: "-0" as 0, " +1" as 1, "75e-2" as 0.75.
INSTANTIATE_TEST_SUITE_P(Rates, OneReading,
                         ::testing::Values(RateText{"MinusZero", "-0", "0.00", "0"},
                                           RateText{"TrailingBlank", "0.3 ", "0.30", "0.3"},
                                           RateText{"LeadingBlankAndSign", " +1", "1.00", "1"},
                                           RateText{"Exponent", "75e-2", "0.75", "0.75"},
                                           RateText{"ThreeDecimals", "0.755", "0.755", "0.755"},
                                           RateText{"Comma", "0,5", "", ""},
                                           RateText{"Hexadecimal", "0x1", "", ""},
                                           RateText{"OutOfRange", "1.5", "", ""},
                                           RateText{"Empty", "", "", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
