// The status file (os << parser): values written so that the file repeats the run.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include "test_eo_parser_support.h"

namespace
{
// Builds the exact line a status file should hold for one option, for use with find: the
// assignment padded with spaces to 40 columns, then " # " and the help text, framed by newlines so
// that only a whole line matches. For example, "--seed=7" (8 characters) gets 32 spaces; an
// assignment of 40 or more characters gets no padding.
std::string statusLineOf(const std::string& assignment, const std::string& comment)
{
    std::string line = assignment;
    if (line.size() < 40)
        line += std::string(40 - line.size(), ' ');
    return "\n" + line + " # " + comment + "\n";
}

// Compares the bits rather than using ==, so that -0 and 0 count as different and a value must
// read back to exactly the same double.
bool sameDouble(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The words of a command line, with what is not printable made visible, for failure reports.
std::string shown(const std::vector<std::string>& words)
{
    std::string text;
    for (const std::string& w : words) {
        text += " [";
        for (unsigned char c : w) {
            char hex[8];
            // Each byte outside printable ASCII (32 to 126) is shown as \xNN, so a tab becomes
            // \x09 and a byte 0xe9 becomes \xe9.
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            text += c >= 32 && c < 127 ? std::string(1, static_cast<char>(c)) : std::string(hex);
        }
        text += "]";
    }
    return text;
}
}

TEST(EoStatusFile, NumbersAreWrittenSoThatTheyReadBackExactly)
{
    struct Case
    {
        const char* given;
        const char* written;
    };
    // Each given text must be written with enough digits to read back as the same double:
    // 0.30000000000000004 keeps all 17 digits, while 0.1 stays short. Exponent forms come out as
    // "1e+06", and -0 keeps its sign.
    const Case cases[] = {
        {"0.01", "0.01"},
        {"0.4999995", "0.4999995"},
        {"0.30000000000000004", "0.30000000000000004"},
        {"0.1", "0.1"},
        {"1e-05", "1e-05"},
        {"0.0001", "0.0001"},
        {"123456789", "123456789"},
        {"1e6", "1e+06"},
        {"-0", "-0"},
        {"2.2250738585072014e-308", "2.2250738585072014e-308"},
        {"1.7976931348623157e308", "1.7976931348623157e+308"},
    };
    for (const Case& c : cases) {
        ParsedProgram p({"prisoner", std::string("--pMutPerBit=") + c.given});
        const std::string line = statusLineOf(std::string("--pMutPerBit=") + c.written,
                                              "-b : Probability of flipping 1 bit in bit-flip mutation");
        // printed gives the whole status file; the expected line must appear somewhere in it, and
        // the file is shown if it does not.
        EXPECT_NE(printed(p.parser).find(line), std::string::npos) << c.given << "\n" << printed(p.parser);
    }
}

TEST(EoStatusFile, TheStatisticsKeepTheStreamsSixDigits)
{
    // getValue and defValue keep the stream's six significant digits, so 0.4999995 shows as
    // 0.499999. exactValue gives the digits that read back to the same double.
    eoValueParam<double> rate(0.4999995, "pMutPerBit");
    EXPECT_EQ(rate.getValue(), "0.499999");
    EXPECT_EQ(rate.exactValue(), "0.4999995");
    EXPECT_EQ(rate.defValue(), "0.499999");
    // A pair is written as its two members separated by a space. 0.1 + 0.2 is 0.30000000000000004
    // as a double and shows as 0.3 at six digits.
    eoValueParam<std::pair<double, double>> stats(std::make_pair(4.0, 0.1 + 0.2), "Average & Stdev");
    EXPECT_EQ(stats.getValue(), "4 0.3");
    EXPECT_EQ(stats.exactValue(), "4 0.30000000000000004");
}

TEST(EoStatusFile, ValuesThatAFileWouldSplitAreQuoted)
{
    struct Case
    {
        std::string given;
        std::string written;
    };
    // These values are written bare: plain text, the empty string and "a=b". A value with
    // whitespace, a quote, a backslash or a leading '#' is quoted, and tab, newline, return, quote
    // and backslash are escaped inside the quotes.
    const Case cases[] = {
        {"x.log", "x.log"},
        {"", ""},
        {"a=b", "a=b"},
        {"my log.txt", "\"my log.txt\""},
        {"tab\there", "\"tab\\there\""},
        {"line\nbreak\rreturn", "\"line\\nbreak\\rreturn\""},
        {"say \"hi\"", "\"say \\\"hi\\\"\""},
        {"#hash", "\"#hash\""},
        {"back\\slash", "\"back\\\\slash\""},
    };
    const std::string file = tempPath("quoting");
    for (const Case& c : cases) {
        ParsedProgram p({"prisoner", "--LogFile=" + c.given});
        const std::string status = printed(p.parser);
        EXPECT_NE(status.find(statusLineOf("--LogFile=" + c.written, "-L : A file to log statistics")),
                  std::string::npos)
            << status;
        // The status file is read back through "@file", and the logged name must be the original
        // string, so the quoting and escaping undo each other.
        writeFile(file, status);
        ParsedProgram q({"prisoner", "@" + file});
        EXPECT_EQ(q.logFile.value(), c.given);
    }
    std::remove(file.c_str());
}

// Random command lines, each written as a status file and read back: the same values, the same file.
TEST(EoStatusFile, RandomCommandLinesReadBackFromTheirStatusFile)
{
    // A fixed seed makes every run, and so any failing command line, reproducible.
    std::mt19937 random(20261216);
    // Draws uniformly from 0 to n-1, so n must be at least 1.
    auto below = [&random](uint32_t n) { return std::uniform_int_distribution<uint32_t>(0, n - 1)(random); };

    auto wholeNumber = [&]() {
        const uint32_t special[] = {0, 1, 4294967295u};
        // One draw in four is 0, 1 or the largest uint32_t. The others are any 32-bit value. A
        // third of the numbers then get 0 to 2 leading zeros, as in "007".
        uint32_t v = below(4) == 0 ? special[below(3)] : static_cast<uint32_t>(random());
        return std::string(below(3) == 0 ? below(3) : 0, '0') + std::to_string(v);
    };
    auto number = [&]() {
        char text[64];
        switch (below(4)) {
        case 0: { // any finite double
            double v;
            do {
                // Two 32-bit draws make the 64 bits of a double, drawn again while they give an
                // infinity or NaN. "%.17g" then prints enough digits for that double to read back
                // exactly.
                uint64_t bits = (uint64_t(random()) << 32) | random();
                std::memcpy(&v, &bits, sizeof v);
            } while (!std::isfinite(v));
            std::snprintf(text, sizeof text, "%.17g", v);
            break;
        }
        case 1: // a short decimal such as 4999995e-7
            // A mantissa below 10^7 and an exponent from 0 to 9, so the text has few digits but a
            // value that is often inexact in binary.
            std::snprintf(text, sizeof text, "%ue-%u", below(10000000), below(10));
            break;
        case 2: // a rate, with a random number of digits
            std::snprintf(text, sizeof text, "%.*g", static_cast<int>(1 + below(17)),
                          std::uniform_real_distribution<double>(0, 1)(random));
            break;
        default: {
            // Edge forms: signed zero, a leading dot, an explicit plus sign, a tiny exponent and
            // the smallest subnormal double.
            const char* special[] = {"0", "-0", "1", "0.5", ".25", "+2", "1e-300", "4.9406564584124654e-324"};
            return std::string(special[below(8)]);
        }
        }
        return std::string(text);
    };
    auto text = [&]() {
        // The alphabet holds the characters that force quoting (space, quote, '#', backslash, tab,
        // newline and the other control spaces). One character in eight is instead a byte from
        // 0x80 to 0xff.
        const std::string alphabet = "abcXYZ019 .-_=@/\"'#\\\t\n\r\v\f";
        std::string s;
        for (uint32_t n = below(13); n > 0; --n)
            s += below(8) == 0 ? static_cast<char>(0x80 + below(128)) : alphabet[below(alphabet.size())];
        return s;
    };
    auto boolean = [&]() {
        const char* forms[] = {"0", "1", "false", "true", ""};
        return std::string(forms[below(5)]);
    };

    struct Option
    {
        std::string name;
        char letter;
        std::function<std::string()> value;
    };
    // A letter of 0 means the option has only its long form.
    const std::vector<Option> options = {
        {"seed", 'S', wholeNumber},    {"popSize", 'P', wholeNumber}, {"maxGen", 'G', wholeNumber},
        {"pCross", 'C', number},       {"pMut", 'M', number},         {"pMutPerBit", 'b', number},
        {"LogFile", 'L', text},        {"status", 0, text},           {"stopOnUnknownParam", 0, boolean},
    };

    const std::string file = tempPath("random_status");
    for (int run = 0; run < 3000; ++run) {
        std::vector<std::string> words = {"prisoner"};
        for (uint32_t n = below(12); n > 0; --n) {
            const Option& o = options[below(options.size())];
            const std::string v = o.value();
            if (o.letter != 0 && below(2) == 0)
                words.push_back(std::string("-") + o.letter + (v.empty() || v[0] == '=' || below(2) ? "=" : "") + v);
            else
                words.push_back("--" + o.name + "=" + v);
        }
        ParsedProgram p(words);
        // Every generated command line must be accepted; the help text is printed on failure.
        ASSERT_FALSE(p.parser.userNeedsHelp()) << shown(words) << "\n" << p.help();
        const std::string status = printed(p.parser);
        writeFile(file, status);
        ParsedProgram q({"prisoner", "@" + file});
        ASSERT_FALSE(q.parser.userNeedsHelp()) << shown(words) << "\n" << q.help();
        ASSERT_EQ(q.seed.value(), p.seed.value()) << shown(words);
        ASSERT_EQ(q.popSize.value(), p.popSize.value()) << shown(words);
        ASSERT_EQ(q.maxGen.value(), p.maxGen.value()) << shown(words);
        ASSERT_TRUE(sameDouble(q.pCross.value(), p.pCross.value())) << shown(words);
        ASSERT_TRUE(sameDouble(q.pMut.value(), p.pMut.value())) << shown(words);
        ASSERT_TRUE(sameDouble(q.pMutPerBit.value(), p.pMutPerBit.value())) << shown(words);
        ASSERT_EQ(q.logFile.value(), p.logFile.value()) << shown(words);
        ASSERT_EQ(q.status.value(), p.status.value()) << shown(words);
        // The status file of the read-back run must equal the first one byte for byte, so writing
        // and reading reach a fixed point.
        ASSERT_EQ(printed(q.parser), status) << shown(words);
    }
    std::remove(file.c_str());
}
