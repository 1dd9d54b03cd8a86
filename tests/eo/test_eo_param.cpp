/*
 * Checks eoValueParam on its own: the defaults its constructor fills in, how it keeps the default
 * as text, and how setValue parses text for unsigned, double, bool and string parameters. Each
 * parse table pairs a text with whether it is accepted and the value expected. A refused text must
 * throw std::invalid_argument and leave the earlier value untouched. The last test calls setValue
 * through an eoParam pointer, so it covers the refusal message reached through the base class.
 */
#include <eo>
#include <gtest/gtest.h>

TEST(EoValueParam, ConstructorDefaults)
{
    eoValueParam<uint32_t> p(0, "Gen.");
    EXPECT_EQ(p.longName(), "Gen.");
    EXPECT_EQ(p.description(), "No description");
    EXPECT_EQ(p.shortName(), 0);
    EXPECT_FALSE(p.required());
}

TEST(EoValueParam, DefaultWrittenAsAStreamWritesIt)
{
    // The default text follows stream formatting, not a fixed precision: 1e-05 stays in exponent
    // form, false becomes 0, and a pair's two members are joined by a blank, with 3.5355339
    // shortened to six significant digits as 3.53553.
    EXPECT_EQ(eoValueParam<double>(0.6, "a").defValue(), "0.6");
    EXPECT_EQ(eoValueParam<double>(0.01, "a").defValue(), "0.01");
    EXPECT_EQ(eoValueParam<double>(1e-05, "a").defValue(), "1e-05");
    EXPECT_EQ(eoValueParam<uint32_t>(50, "a").defValue(), "50");
    EXPECT_EQ(eoValueParam<bool>(false, "a").defValue(), "0");
    EXPECT_EQ(eoValueParam<std::string>("x y", "a").defValue(), "x y");
    EXPECT_EQ((eoValueParam<std::pair<double, double>>(std::make_pair(4.0, 3.5355339), "a").defValue()),
              "4 3.53553");
}

TEST(EoValueParam, DefValueStaysWhileTheValueChanges)
{
    eoValueParam<uint32_t> p(50, "popSize", "Population size", 'P');
    // setValue changes value() and getValue() but not defValue(). Because writing 7 through the
    // reference from value() shows up in getValue(), getValue follows the current value, not the
    // last text that was set.
    p.setValue("20");
    EXPECT_EQ(p.value(), 20u);
    EXPECT_EQ(p.getValue(), "20");
    EXPECT_EQ(p.defValue(), "50");
    p.value() = 7;
    EXPECT_EQ(p.getValue(), "7");
}

template <class T>
struct ValueCase
{
    const char* text;
    bool accepted;
    T value;
};

TEST(EoValueParam, WholeNumbers)
{
    // Only plain decimal digits that fit in 32 bits pass. A sign, a blank on either side, a
    // fraction, or anything past 4294967295 is refused. Leading zeros are allowed, so 007 gives 7.
    const ValueCase<uint32_t> cases[] = {
        {"0", true, 0}, {"4294967295", true, 4294967295u}, {"007", true, 7},
        {"-5", false, 0}, {"+5", false, 0}, {"4294967296", false, 0}, {"99999999999", false, 0},
        {"", false, 0}, {"abc", false, 0}, {"1.5", false, 0}, {" 5", false, 0}, {"5 ", false, 0},
    };
    for (const auto& c : cases) {
        // Each case gets a fresh parameter with the default 123, so a refused text can be shown to
        // have left the value alone.
        eoValueParam<uint32_t> p(123, "popSize");
        if (c.accepted) {
            EXPECT_NO_THROW(p.setValue(c.text)) << c.text;
            EXPECT_EQ(p.value(), c.value) << c.text;
        } else {
            EXPECT_THROW(p.setValue(c.text), std::invalid_argument) << c.text;
            EXPECT_EQ(p.value(), 123u) << c.text;
        }
    }
}

TEST(EoValueParam, Numbers)
{
    // Decimal and exponent forms with an optional sign are accepted, including .5. A comma,
    // trailing text, hexadecimal, nan, the infinities, a value beyond double's range such as
    // 1e400, and a leading blank are refused.
    const ValueCase<double> cases[] = {
        {"0.5", true, 0.5}, {".5", true, 0.5}, {"-1.25", true, -1.25}, {"+2", true, 2}, {"1e-3", true, 1e-3},
        {"1.5", true, 1.5},
        {"0,5", false, 0}, {"abc", false, 0}, {"", false, 0}, {"1.5x", false, 0}, {"nan", false, 0},
        {"inf", false, 0}, {"-inf", false, 0}, {"1e400", false, 0}, {"0x10", false, 0}, {" 1", false, 0},
    };
    for (const auto& c : cases) {
        eoValueParam<double> p(0.75, "pCross");
        if (c.accepted) {
            EXPECT_NO_THROW(p.setValue(c.text)) << c.text;
            EXPECT_EQ(p.value(), c.value) << c.text;
        } else {
            EXPECT_THROW(p.setValue(c.text), std::invalid_argument) << c.text;
            EXPECT_EQ(p.value(), 0.75) << c.text;
        }
    }
}

TEST(EoValueParam, Booleans)
{
    // An empty text counts as true. Only the exact spellings 1, true, 0 and false pass, so TRUE,
    // yes and 2 are refused.
    const ValueCase<bool> cases[] = {
        {"", true, true}, {"1", true, true}, {"true", true, true}, {"0", true, false}, {"false", true, false},
        {"yes", false, false}, {"2", false, false}, {"TRUE", false, false},
    };
    for (const auto& c : cases) {
        // Starting from the opposite of the expected value makes each accepted case prove that
        // setValue really changed it.
        eoValueParam<bool> p(!c.value, "help");
        if (c.accepted) {
            EXPECT_NO_THROW(p.setValue(c.text)) << c.text;
            EXPECT_EQ(p.value(), c.value) << c.text;
        } else {
            EXPECT_THROW(p.setValue(c.text), std::invalid_argument) << c.text;
        }
    }
}

TEST(EoValueParam, StringsAcceptAnything)
{
    eoValueParam<std::string> p("prisoner.log", "LogFile");
    // A string parameter stores unchanged the texts that other types refuse, including the empty
    // text and a leading minus.
    for (const char* text : {"", "a b", "-5", "=x"}) {
        p.setValue(text);
        EXPECT_EQ(p.value(), text);
    }
}

TEST(EoValueParam, RefusalMessageNamesValueParameterAndType)
{
    struct Case
    {
        eoParam* param;
        const char* text;
        const char* message;
    };
    // Each message quotes the text, names the parameter by its long name after two dashes, and
    // states what its type accepts. The short letter given here does not appear in it.
    eoValueParam<uint32_t> popSize(50, "popSize", "Population size", 'P');
    eoValueParam<double> pCross(0.6, "pCross", "Probability of Crossover", 'C');
    eoValueParam<bool> help(false, "help", "Prints this message", 'h');
    const Case cases[] = {
        {&popSize, "-5", "Invalid value \"-5\" for parameter --popSize: expected a whole number from 0 to 4294967295"},
        {&pCross, "0,5", "Invalid value \"0,5\" for parameter --pCross: expected a number"},
        {&help, "maybe", "Invalid value \"maybe\" for parameter --help: expected 0 or 1"},
    };
    for (const Case& c : cases) {
        try {
            c.param->setValue(c.text);
            // This is reached only if setValue returned normally, which means the text was
            // accepted.
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}
