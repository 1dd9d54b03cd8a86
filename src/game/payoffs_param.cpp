/*
 * Reads the --payoffs text into four numbers each time the parser sets it, keeping the text as
 * given and whether it read, so that refusal() can be asked after every option is in.
 */
#include "game/payoffs_param.h"

#include "game/decimal.h"

bool readPayoffs(const std::string& text, Payoffs& payoffs)
{
    double values[4];
    std::string::size_type from = 0;
    // Each of the first three numbers must end at a comma and the fourth at the end of the text,
    // so "5,3,1" and "5,3,1,0,2" are both refused.
    for (int i = 0; i < 4; ++i) {
        const std::string::size_type comma = text.find(',', from);
        if ((comma == std::string::npos) != (i == 3))
            return false;
        if (!readDecimal(text.substr(from, comma == std::string::npos ? std::string::npos : comma - from), values[i]))
            return false;
        from = comma + 1;
    }
    // Set only once all four numbers have read.
    payoffs = Payoffs{values[0], values[1], values[2], values[3]};
    return true;
}

PayoffsParam::PayoffsParam(std::string longName, std::string description)
    : eoValueParam<std::string>(Payoffs{}.text(), std::move(longName), std::move(description), 0, false)
{
}

void PayoffsParam::setValue(const std::string& text)
{
    eoValueParam<std::string>::setValue(text);
    // Reset first, so that an unreadable text leaves the standard game's payoffs rather than those
    // of an earlier text.
    read = Payoffs{};
    readable = readPayoffs(text, read);
}

std::string PayoffsParam::refusal() const
{
    return readable ? ""
                    : eoParamText::invalidValue(exactValue(), longName(),
                                                "expected four decimal numbers T,R,P,S separated by commas");
}
