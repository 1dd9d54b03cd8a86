// The options that hold a bounded number: a range judged at once or once every option is read.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include <eo>

#include "app/number_params.h"

namespace {

struct Parsed
{
    double value;
    std::string atOnce;  // what the parser prints before refusing to start ("" when it starts)
    std::string refusal; // the value's refusal when judged later
};

// A chance from 0 to below 1 given as --chance=TEXT, judged as JUDGED says.
Parsed parse(const std::string& text, RangeParam::Judged judged)
{
    std::vector<std::string> args = {"prisoner", "--chance=" + text};
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    eoParser parser(static_cast<unsigned>(argv.size()), argv.data());
    RangeParam chance(0.25, "chance", "A chance", 0, Range{0, 1, false}, judged);
    parser.processParam(chance, "");
    std::ostringstream atOnce;
    if (parser.userNeedsHelp())
        parser.printHelp(atOnce);
    return {chance.value(), atOnce.str(), chance.refusal()};
}

TEST(RangeParam, ANumberInItsRangeIsTakenEitherWay)
{
    for (RangeParam::Judged judged : {RangeParam::Judged::atOnce, RangeParam::Judged::later}) {
        const Parsed p = parse("0.5", judged);
        EXPECT_EQ(p.value, 0.5);
        EXPECT_EQ(p.atOnce, "");
        EXPECT_EQ(p.refusal, "");
    }
}

// The refusal echoes the value as given, whatever the number it reads as: a number below the
// smallest normal double, or one that rounds to the bound.
TEST(RangeParam, ANumberOutOfItsRangeIsRefusedAtOnceOrLaterAsGiven)
{
    for (const std::string text : {"1.0", "-1e-320", "0.99999999999999999"}) {
        SCOPED_TRACE(text);
        const std::string refused =
            "Invalid value \"" + text + "\" for parameter --chance: expected a decimal number from 0 to below 1";
        const Parsed atOnce = parse(text, RangeParam::Judged::atOnce);
        EXPECT_EQ(atOnce.atOnce, refused + "\n");
        EXPECT_EQ(atOnce.value, 0.25) << "a refused number leaves the value as it stood";
        const Parsed later = parse(text, RangeParam::Judged::later);
        EXPECT_EQ(later.atOnce, "");
        EXPECT_EQ(later.refusal, refused);
    }
}

TEST(RangeParam, AnUnreadableTextIsRefusedAtOnceEitherWay)
{
    for (RangeParam::Judged judged : {RangeParam::Judged::atOnce, RangeParam::Judged::later})
        EXPECT_EQ(parse("half", judged).atOnce, "Invalid value \"half\" for parameter --chance: expected a number\n");
}

TEST(Range, NamesItsBounds)
{
    EXPECT_EQ((Range{0, 1}.text()), "from 0 to 1");
    EXPECT_EQ((Range{0, 1, false}.text()), "from 0 to below 1");
    EXPECT_EQ((Range{0.5, 2.25}.text()), "from 0.5 to 2.25");
    EXPECT_TRUE((Range{0, 1}.holds(1)));
    EXPECT_FALSE((Range{0, 1, false}.holds(1)));
    EXPECT_FALSE((Range{0, 1}.holds(-1e-300)));
}

} // namespace
