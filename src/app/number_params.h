// The options that hold a number with bounds. A text that does not read as a number is refused
// when the parser sets it, with every other text that cannot be read; so is a number out of its
// bounds, unless its declaration asks for it to be judged once every option is read.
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

// A decimal number within a range, such as a chance. A text that is no number is refused when
// the parser sets it; a number out of the range either then too (atOnce), or once every option
// is read (later): ProgramOptions::judgedRefusal() then asks refusal() in its order and reports
// only the first value refused.
class RangeParam : public eoValueParam<double>
{
public:
    enum class Judged { atOnce, later };

    RangeParam(double defaultValue, std::string longName, std::string description, char shortHand, Range range,
               Judged judged = Judged::atOnce)
        : eoValueParam<double>(defaultValue, std::move(longName), std::move(description), shortHand, false),
          range(range), judged(judged)
    {
    }

    // The parser reports the exception as its message, and the value stays unchanged.
    void setValue(const std::string& text) override
    {
        double number = 0;
        if (!readNumber(text, number))
            throw std::invalid_argument(eoParamText::invalidValue(text, longName(), "expected a number"));
        if (judged == Judged::atOnce && !range.holds(number))
            throw std::invalid_argument(refusalOf(text));
        value() = number;
        given = text;
    }

    // "" when the value lies in the range, else its refusal, which echoes the value as given.
    std::string refusal() const { return range.holds(value()) ? "" : refusalOf(given); }

protected:
    // Reads TEXT wholly as a number, as a stream reads a double; false for anything else.
    virtual bool readNumber(const std::string& text, double& number) const { return eoParamText::read(text, number); }

private:
    std::string refusalOf(const std::string& text) const
    {
        return eoParamText::invalidValue(text, longName(), "expected a decimal number " + range.text());
    }

    Range range;
    Judged judged;
    std::string given; // the text of the value, as given
};

#endif
