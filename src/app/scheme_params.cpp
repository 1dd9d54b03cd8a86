#include "app/scheme_params.h"

#include <stdexcept>

#include "game/decimal.h"

namespace {

// A decimal number of TEXT within [LOW, HIGH], in its one written form; false otherwise.
bool readBounded(const std::string& text, double low, double high, double& value, std::string& written)
{
    double read = 0;
    if (!readDecimal(text, read) || !(read >= low && read <= high))
        return false;
    value = read;
    written = eoParamText::writeExactly(read);
    return true;
}

} // namespace

SelectionParam::SelectionParam(std::string longName, std::string description)
    : eoValueParam<std::string>("proportional", std::move(longName), std::move(description), 0, false)
{
}

void SelectionParam::setValue(const std::string& text)
{
    const std::string::size_type colon = text.find(':');
    const std::string name = text.substr(0, colon);
    const std::string argument = colon == std::string::npos ? "" : text.substr(colon + 1);
    const bool hasArgument = colon != std::string::npos;
    SelectionScheme scheme;
    std::string written;
    if (name == "proportional" && !hasArgument) {
        written = name;
    } else if (name == "tournament" && hasArgument) {
        unsigned size = 0;
        if (!eoParamText::read(argument, size) || size < 2 || size > largestTournament)
            throw std::invalid_argument(eoParamText::invalidValue(text, longName(),
                                                "the tournament's size K of tournament:K is a whole number from 2 to " +
                                                    std::to_string(largestTournament)));
        scheme = {SelectionScheme::Kind::tournament, static_cast<double>(size)};
        written = name + ":" + std::to_string(size);
    } else if (name == "stochTournament" && hasArgument) {
        scheme.kind = SelectionScheme::Kind::stochTournament;
        if (!readBounded(argument, 0.5, 1.0, scheme.parameter, written))
            throw std::invalid_argument(eoParamText::invalidValue(text, longName(),
                                                "the better one's chance R of stochTournament:R is a decimal number "
                                                "from 0.5 to 1"));
        written = name + ":" + written;
    } else if (name == "ranking" && hasArgument) {
        scheme.kind = SelectionScheme::Kind::ranking;
        if (!readBounded(argument, 1.0, 2.0, scheme.parameter, written))
            throw std::invalid_argument(eoParamText::invalidValue(text, longName(),
                                                "the pressure P of ranking:P is a decimal number from 1 to 2"));
        written = name + ":" + written;
    } else {
        throw std::invalid_argument(
            eoParamText::invalidValue(text, longName(), "expected proportional, tournament:K, stochTournament:R or ranking:P"));
    }
    eoValueParam<std::string>::setValue(written);
    chosen = scheme;
}

std::string SelectionParam::refusalFor(unsigned popSize) const
{
    // A population of one has no ranks to tell apart; EO's ranking throws on it.
    if (chosen.kind == SelectionScheme::Kind::ranking && popSize < 2)
        return eoParamText::invalidValue(value(), longName(), "ranking needs a population of at least 2 (--popSize)");
    return "";
}

ElitismParam::ElitismParam(std::string longName, std::string description)
    : eoValueParam<std::string>("0", std::move(longName), std::move(description), 0, false)
{
}

void ElitismParam::setValue(const std::string& text)
{
    ElitismScheme scheme;
    std::string written = text;
    unsigned count = 0;
    if (text == "weak") {
        scheme.kind = ElitismScheme::Kind::weak;
    } else if (eoParamText::read(text, count)) {
        scheme = {count == 0 ? ElitismScheme::Kind::none : ElitismScheme::Kind::keepBest, count};
        written = std::to_string(count);
    } else {
        throw std::invalid_argument(
            eoParamText::invalidValue(text, longName(), "expected a whole number from 0 to the population's size, or weak"));
    }
    eoValueParam<std::string>::setValue(written);
    chosen = scheme;
}

std::string ElitismParam::refusalFor(unsigned popSize) const
{
    if (chosen.kind == ElitismScheme::Kind::keepBest && chosen.count > popSize)
        return eoParamText::invalidValue(value(), longName(),
                       "more parents than the population holds (" + std::to_string(popSize) + ", --popSize)");
    return "";
}
