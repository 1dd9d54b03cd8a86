// eoParam and eoValueParam<T>: named values that the parser sets from text and the monitors print.
#ifndef EO_PARAM_H
#define EO_PARAM_H

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <locale>
#include <sstream>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

class eoParam
{
public:
    eoParam(std::string longName, std::string defaultText, std::string description, char shortHand,
            bool required)
        : repLongName(std::move(longName)), repDefault(std::move(defaultText)),
          repDescription(std::move(description)), repShortHand(shortHand), repRequired(required)
    {
    }
    virtual ~eoParam() = default;

    const std::string& longName() const { return repLongName; }
    const std::string& description() const { return repDescription; }
    // 0 when the parameter has no short form.
    char shortName() const { return repShortHand; }
    // The default as text, as the help shows it: fixed at construction, or described in words
    // where it is not a constant (a seed taken from the clock).
    const std::string& defValue() const { return repDefault; }
    void describeDefault(std::string text) { repDefault = std::move(text); }
    bool required() const { return repRequired; }

    virtual std::string getValue() const = 0;
    // The value as text that reads back as the very same value, as the status file needs it.
    // getValue() writes numbers as a default stream does (six significant digits), which is how
    // the statistics log shows them; this one adds digits where six would lose the value.
    virtual std::string exactValue() const { return getValue(); }
    // Throws std::invalid_argument, leaving the value as it was, when the text does not read wholly
    // as the parameter's type.
    virtual void setValue(const std::string& text) = 0;

private:
    std::string repLongName;
    std::string repDefault;
    std::string repDescription;
    char repShortHand;
    bool repRequired;
};

// Reading and writing parameter values as text.
namespace eoParamText
{
// A message that echoes a value or a name shows it whole up to shownWhole characters; a longer
// one is shown by its first shownStart characters, an ellipsis and its length, so that a 10 MB
// value in a parameter file still gives a one-line message. A character is one UTF-8 sequence.
constexpr std::size_t shownWhole = 200;
constexpr std::size_t shownStart = 60;

// A value too long to echo whole: its first shownStart characters and its length.
struct Excerpt
{
    std::string start;
    std::size_t characters;
};

// False, leaving EXCERPT as it is, when TEXT is short enough to echo whole.
inline bool excerptOf(const std::string& text, Excerpt& excerpt)
{
    std::size_t characters = 0;
    std::size_t startBytes = text.size();
    for (std::size_t i = 0; i < text.size(); ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && characters++ == shownStart)
            startBytes = i;
    if (characters <= shownWhole)
        return false;
    excerpt.start = text.substr(0, startBytes);
    excerpt.characters = characters;
    return true;
}

const char* const ellipsis = "\xE2\x80\xA6"; // "…" in UTF-8

// TEXT as a message echoes it: TEXT, or START… (N characters).
inline std::string shown(const std::string& text)
{
    Excerpt e;
    if (!excerptOf(text, e))
        return text;
    return e.start + ellipsis + " (" + std::to_string(e.characters) + " characters)";
}

// The same in double quotes, with the length outside them: "TEXT", or "START…" (N characters).
inline std::string shownQuoted(const std::string& text)
{
    Excerpt e;
    if (!excerptOf(text, e))
        return '"' + text + '"';
    return '"' + e.start + ellipsis + "\" (" + std::to_string(e.characters) + " characters)";
}

// The refusal of TEXT as the value of --LONG_NAME, with the reason WHY.
inline std::string invalidValue(const std::string& text, const std::string& longName, const std::string& why)
{
    return "Invalid value " + shownQuoted(text) + " for parameter --" + longName + ": " + why;
}

inline bool read(const std::string& text, std::string& value)
{
    value = text;
    return true;
}
inline std::string expected(const std::string*) { return "any text"; }

// An empty value is true: "--help" alone asks for help.
inline bool read(const std::string& text, bool& value)
{
    if (text.empty() || text == "1" || text == "true")
        value = true;
    else if (text == "0" || text == "false")
        value = false;
    else
        return false;
    return true;
}
inline std::string expected(const bool*) { return "0 or 1"; }

inline bool read(const std::string& text, double& value)
{
    std::istringstream is(text);
    is.imbue(std::locale::classic());
    double v = 0;
    is >> std::noskipws >> v;
    if (is.fail() || is.peek() != std::char_traits<char>::eof() || !std::isfinite(v))
        return false;
    value = v;
    return true;
}
inline std::string expected(const double*) { return "a number"; }

// Digits only: a sign or a value out of range is refused rather than wrapped.
template <class U>
std::enable_if_t<std::is_unsigned<U>::value && !std::is_same<U, bool>::value, bool>
read(const std::string& text, U& value)
{
    if (text.empty())
        return false;
    U v = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        U digit = static_cast<U>(c - '0');
        if (v > (std::numeric_limits<U>::max() - digit) / 10)
            return false;
        v = static_cast<U>(v * 10 + digit);
    }
    value = v;
    return true;
}
template <class U>
std::enable_if_t<std::is_unsigned<U>::value && !std::is_same<U, bool>::value, std::string> expected(const U*)
{
    return "a whole number from 0 to " + std::to_string(std::numeric_limits<U>::max());
}

template <class T>
void write(std::ostream& os, const T& value)
{
    os << value;
}

// A number as the stream writes it, except that one whose whole part has more digits than the
// stream's precision is written with all of them rather than with an exponent: 2249612.5 as
// 2249612, not 2.24961e+06. Up to 17 digits: beyond, a double's whole part is not exact anyway.
// A number below 10^precision is written exactly as the stream writes it.
inline void write(std::ostream& os, double value)
{
    const std::streamsize precision = os.precision();
    const double whole = std::round(std::fabs(value));
    int digits = 1;
    for (double power = 10; power <= whole && digits <= 17; power *= 10)
        ++digits;
    if ((os.flags() & std::ios::floatfield) != std::ios::fmtflags{} || digits <= precision || digits > 17) {
        os << value;
        return;
    }
    os.precision(digits);
    os << value;
    os.precision(precision);
}

// The stream's own form with the fewest significant digits, from its usual six, that read back
// as the same value: 0.01 stays 0.01, 0.4999995 keeps its seventh digit, and a value that six
// digits already wrote exactly is written as before.
inline std::string writeExactly(double value)
{
    std::string text;
    for (int digits = 6; digits <= std::numeric_limits<double>::max_digits10; ++digits) {
        std::ostringstream os;
        os.imbue(std::locale::classic());
        os.precision(digits);
        os << value;
        text = os.str();
        double back = 0;
        if (read(text, back) && back == value && std::signbit(back) == std::signbit(value))
            return text;
    }
    return text; // not finite: no text reads back as it
}

template <class T>
std::string writeExactly(const T& value)
{
    std::ostringstream os;
    write(os, value);
    return os.str();
}

// A pair, as the statistics hold it: the two values separated by one blank.
template <class A, class B>
bool read(const std::string& text, std::pair<A, B>& value)
{
    std::string::size_type blank = text.find(' ');
    if (blank == std::string::npos)
        return false;
    std::pair<A, B> v;
    if (!read(text.substr(0, blank), v.first) || !read(text.substr(blank + 1), v.second))
        return false;
    value = v;
    return true;
}
template <class A, class B>
std::string expected(const std::pair<A, B>*)
{
    return "two values separated by a blank";
}
template <class A, class B>
void write(std::ostream& os, const std::pair<A, B>& value)
{
    write(os, value.first);
    os << ' ';
    write(os, value.second);
}
template <class A, class B>
std::string writeExactly(const std::pair<A, B>& value)
{
    return writeExactly(value.first) + ' ' + writeExactly(value.second);
}
}

template <class T>
class eoValueParam : public eoParam
{
public:
    eoValueParam(T defaultValue, std::string longName, std::string description = "No description",
                 char shortHand = 0, bool required = false)
        : eoParam(std::move(longName), toText(defaultValue), std::move(description), shortHand, required),
          repValue(std::move(defaultValue))
    {
    }

    T& value() { return repValue; }
    const T& value() const { return repValue; }

    std::string getValue() const override { return toText(repValue); }
    std::string exactValue() const override { return eoParamText::writeExactly(repValue); }

    void setValue(const std::string& text) override
    {
        if (!eoParamText::read(text, repValue))
            throw std::invalid_argument(
                eoParamText::invalidValue(text, longName(), "expected " + eoParamText::expected(&repValue)));
    }

private:
    static std::string toText(const T& v)
    {
        std::ostringstream os;
        eoParamText::write(os, v);
        return os.str();
    }

    T repValue;
};

#endif
