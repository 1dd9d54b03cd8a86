// The options that hold a number with bounds. A text that does not read as a number is refused
// when the parser sets it, with every other text that cannot be read; the bounds are judged
// either then (a count) or once every option is read (a range), as each class says.
#ifndef PRISONER_NUMBER_PARAMS_H
#define PRISONER_NUMBER_PARAMS_H

#include <cstdint>
#include <stdexcept>
#include <string>

#include <eo>

// A whole number from 1 to MOST, such as the population size, refused at once when the text is
// no such number. Its refusal names the range that is really accepted ("from 1"), whether the
// text is no whole number at all or is out of range.
class CountParam : public eoValueParam<uint32_t>
{
public:
    CountParam(uint32_t defaultValue, std::string longName, std::string description, char shortHand,
               uint32_t most = 4294967295u)
        : eoValueParam<uint32_t>(defaultValue, std::move(longName), std::move(description), shortHand, false),
          most(most)
    {
    }

    // The parser reports the exception as its message, and the value stays unchanged.
    void setValue(const std::string& text) override
    {
        const uint32_t before = value();
        bool whole = true;
        try {
            eoValueParam<uint32_t>::setValue(text);
        } catch (const std::invalid_argument&) {
            whole = false;
        }
        if (!whole || value() == 0 || value() > most) {
            value() = before;
            throw std::invalid_argument(
                eoParamText::invalidValue(text, longName(), "expected a whole number from 1 to " + std::to_string(most)));
        }
    }

private:
    uint32_t most;
};

// The decimal numbers from LOW to HIGH, HIGH itself included or not.
struct Range
{
    double low, high;
    bool highIncluded = true;

    constexpr bool holds(double value) const { return value >= low && (highIncluded ? value <= high : value < high); }
    // "from 0 to 1", "from 0 to below 1".
    std::string text() const
    {
        return "from " + eoParamText::writeExactly(low) + " to " + (highIncluded ? "" : "below ") +
               eoParamText::writeExactly(high);
    }
};

// A decimal number within a range, such as a chance. The text is read when the parser sets it;
// the range is judged once every option is read (ProgramOptions::judged), where only the first
// value refused is reported.
class RangeParam : public eoValueParam<double>
{
public:
    RangeParam(double defaultValue, std::string longName, std::string description, char shortHand, Range range)
        : eoValueParam<double>(defaultValue, std::move(longName), std::move(description), shortHand, false),
          range(range)
    {
    }

    // "" when the value lies in the range, else its refusal.
    std::string refusal() const
    {
        return range.holds(value()) ? ""
                                    : eoParamText::invalidValue(exactValue(), longName(),
                                                                "expected a decimal number " + range.text());
    }

private:
    Range range;
};

#endif
