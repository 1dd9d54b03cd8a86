// Decimal numbers as a person types them: the rates, the payoffs, the schemes' parameters, the
// pace all read them through readDecimal.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/decimal.h"

namespace {

// One row of the table: the text to read, whether readDecimal should accept it, and the value it
// should then give.
struct Reading
{
    const char* name;
    std::string text;
    bool reads;
    double value;
};

// Lets gtest show a failing row by its name instead of its bytes.
void PrintTo(const Reading& reading, std::ostream* os) { *os << reading.name; }

class Decimal : public testing::TestWithParam<Reading>
{
};

TEST_P(Decimal, ReadsWhollyOrLeavesTheValue)
{
    // 42 is a sentinel: a refused text must leave the variable holding it, so a read that writes
    // before failing would show.
    double value = 42;
    const double expected = GetParam().reads ? GetParam().value : 42;
    EXPECT_EQ(readDecimal(GetParam().text, value), GetParam().reads);
    EXPECT_EQ(value, expected);
    // EXPECT_EQ treats -0.0 and 0.0 as equal, so the sign bit is compared on its own; the
    // MinusZeroIsZero row expects "-0" to give a plain zero.
    EXPECT_EQ(std::signbit(value), std::signbit(expected)) << "no minus zero";
}

// Each row's name becomes its test's name.
INSTANTIATE_TEST_SUITE_P(
    Game, Decimal,
    testing::Values(Reading{"Plain", "0.6", true, 0.6}, Reading{"Whole", "5", true, 5},
                    Reading{"NoLeadingDigit", ".5", true, 0.5}, Reading{"NoTrailingDigit", "5.", true, 5},
                    Reading{"Signed", "-2.5", true, -2.5}, Reading{"Plus", "+1", true, 1},
                    Reading{"Exponent", "1e-3", true, 0.001}, Reading{"SignedExponent", "2.5E+2", true, 250},
                    Reading{"BlanksAround", " \t0.25 ", true, 0.25}, Reading{"MinusZeroIsZero", "-0", true, 0},
                    Reading{"Empty", "", false, 0}, Reading{"Blanks", "  ", false, 0},
                    Reading{"Point", ".", false, 0}, Reading{"Comma", "0,5", false, 0},
                    Reading{"Hexadecimal", "0x1", false, 0}, Reading{"Infinity", "inf", false, 0},
                    Reading{"NotANumber", "nan", false, 0}, Reading{"TooLarge", "1e400", false, 0},
                    Reading{"BareExponent", "1e", false, 0}, Reading{"StrayCharacter", "0.5x", false, 0},
                    Reading{"BlankInside", "0. 5", false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
