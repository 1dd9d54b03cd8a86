// CountParam: a parameter holding a count that must be at least 1 (and at most a bound), such as
// the population size. Its refusal names the range that is really accepted ("from 1"), whether
// the text is no whole number at all or is out of range.
#ifndef PRISONER_COUNT_PARAM_H
#define PRISONER_COUNT_PARAM_H

#include <cstdint>
#include <stdexcept>
#include <string>

#include <eo>

class CountParam : public eoValueParam<uint32_t>
{
public:
    CountParam(uint32_t defaultValue, std::string longName, std::string description, char shortHand,
               uint32_t most = 4294967295u)
        : eoValueParam<uint32_t>(defaultValue, std::move(longName), std::move(description), shortHand, false),
          most(most)
    {
    }

    // The parser reports the exception as its message, and the value stays as it was.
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

#endif
