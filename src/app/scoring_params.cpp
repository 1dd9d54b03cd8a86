/*
 * Reads the scoring options leniently: setValue keeps any text, and refusal reports a bad one only
 * later, once every option is read.
 */
#include "app/scoring_params.h"

#include "game/fitness.h"

namespace {

// Reads TEXT wholly as a whole number from 0 that fits an int.
bool readCount(const std::string& text, int& count)
{
    // At most nine digits, so stoi never overflows an int; empty and signed texts are refused.
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    count = std::stoi(text);
    return true;
}

} // namespace

SelfPlayParam::SelfPlayParam(std::string longName, std::string description)
    : eoValueParam<std::string>("0", std::move(longName), std::move(description), 0, false)
{
}

void SelfPlayParam::setValue(const std::string& text)
{
    eoValueParam<std::string>::setValue(text);
    // readCount writes the count only when the text reads, so an unreadable text leaves 0, as
    // members promises.
    read = text == "all" ? Scoring::allOthers : 0;
    readable = text == "all" || readCount(text, read);
}

std::string SelfPlayParam::refusal() const
{
    return readable ? "" : eoParamText::invalidValue(exactValue(), longName(), "expected all, or a whole number from 0");
}

FitnessParam::FitnessParam(std::string longName, std::string description)
    : eoValueParam<std::string>("sampled", std::move(longName), std::move(description), 0, false)
{
}

std::string FitnessParam::refusal() const
{
    // Any text other than the two words is refused.
    return value() == "sampled" || expected() ? ""
                                              : eoParamText::invalidValue(exactValue(), longName(),
                                                                          "expected sampled or expected");
}
