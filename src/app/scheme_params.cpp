/*
 * Parses the four scheme options into their scheme structures. Each setValue splits the text,
 * checks its numbers, and throws std::invalid_argument with the parser's refusal before anything
 * is stored, so a bad text leaves the earlier value in place. Otherwise it stores one written form
 * through the base setValue and then records the scheme. The refusalFor checks need the population
 * size, known only once every option is read, so they are kept apart and return "" when the scheme
 * fits.
 */
#include "app/scheme_params.h"

#include <stdexcept>

#include "game/decimal.h"

namespace {

// A decimal number of TEXT within [LOW, HIGH], in its one written form; false otherwise.
bool readBounded(const std::string& text, double low, double high, double& value, std::string& written)
{
    double read = 0;
    // The negated range test also refuses NaN, whose comparisons are all false.
    if (!readDecimal(text, read) || !(read >= low && read <= high))
        return false;
    value = read;
    // The number read is written again, so different texts naming the same number store the same
    // form.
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
    // "tournament:3" gives the name "tournament" and the argument "3"; "proportional" has no
    // colon, so the name is the whole text; "proportional:" has an empty argument but still counts
    // as having one, and is refused.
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
        // The tournament's size is kept in the scheme's double parameter.
        scheme = {SelectionScheme::Kind::tournament, static_cast<double>(size)};
        written = name + ":" + std::to_string(size);
    } else if (name == "stochTournament" && hasArgument) {
        scheme.kind = SelectionScheme::Kind::stochTournament;
        if (!readBounded(argument, 0.5, 1.0, scheme.parameter, written))
            throw std::invalid_argument(eoParamText::invalidValue(text, longName(),
                                                "the better one's chance R of stochTournament:R is a decimal number "
                                                "from 0.5 to 1"));
        // written holds only the number's form from readBounded; the name is put back in front of
        // it.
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
    // "weak" is tried before numbers; a count of 0 means no elitism and any other count keeps that
    // many best, written back by to_string without leading zeros.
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
    // Only a count of kept parents is checked; a count equal to the population's size is accepted.
    if (chosen.kind == ElitismScheme::Kind::keepBest && chosen.count > popSize)
        return eoParamText::invalidValue(value(), longName(),
                       "more parents than the population holds (" + std::to_string(popSize) + ", --popSize)");
    return "";
}

SharingParam::SharingParam(std::string longName, std::string description)
    : eoValueParam<std::string>("none", std::move(longName), std::move(description), 0, false)
{
}

void SharingParam::setValue(const std::string& text)
{
    SharingScheme scheme;
    std::string written = text;
    // "none" keeps the default scheme as it is.
    if (text != "none") {
        const std::string::size_type comma = text.find(',');
        const std::string sigma = text.substr(0, comma);
        // "2" reads as SIGMA 2 and ALPHA 1, "2,0.5" as SIGMA 2 and ALPHA 0.5; the negated tests
        // refuse zero, negatives and NaN.
        const std::string alpha = comma == std::string::npos ? "1" : text.substr(comma + 1);
        if (!readDecimal(sigma, scheme.sigma) || !(scheme.sigma > 0.0) || !readDecimal(alpha, scheme.alpha) ||
            !(scheme.alpha > 0.0))
            throw std::invalid_argument(eoParamText::invalidValue(
                text, longName(),
                "expected none, or SIGMA[,ALPHA]: the niche's radius SIGMA in flipped bits and the exponent ALPHA "
                "(1 when not given), decimal numbers above 0"));
        // An ALPHA of 1 is left out, so "2" and "2,1" store the same text.
        written = eoParamText::writeExactly(scheme.sigma) +
                  (scheme.alpha == 1.0 ? "" : "," + eoParamText::writeExactly(scheme.alpha));
    }
    eoValueParam<std::string>::setValue(written);
    chosen = scheme;
}

std::string SharingParam::refusalFor(unsigned popSize) const
{
    if (chosen.on() && popSize == 1)
        return eoParamText::invalidValue(value(), longName(), "sharing with population of size 1 (--popSize)");
    return "";
}

MigrationParam::MigrationParam(std::string longName, std::string description)
    : eoValueParam<std::string>(std::to_string(IslandScheme().every) + "," + std::to_string(IslandScheme().migrants),
                                std::move(longName), std::move(description), 0, false),
      chosenEvery(IslandScheme().every), chosenCount(IslandScheme().migrants)
{
}

void MigrationParam::setValue(const std::string& text)
{
    const std::string::size_type comma = text.find(',');
    unsigned every = 0, count = 0;
    // Both parts are needed: "5" is refused, and "5,2" reads as every 5 generations, 2 migrants.
    if (comma == std::string::npos || !eoParamText::read(text.substr(0, comma), every) || every == 0 ||
        !eoParamText::read(text.substr(comma + 1), count))
        throw std::invalid_argument(eoParamText::invalidValue(
            text, longName(),
            "expected EVERY,COUNT: a number of generations EVERY from 1 and a number of genomes COUNT from 0"));
    eoValueParam<std::string>::setValue(std::to_string(every) + "," + std::to_string(count));
    chosenEvery = every;
    chosenCount = count;
}

std::string MigrationParam::refusalFor(unsigned islands, unsigned popSize) const
{
    // A single island sends no migrants, so its COUNT is never checked; a COUNT equal to the
    // population's size is accepted.
    if (islands > 1 && chosenCount > popSize)
        return eoParamText::invalidValue(value(), longName(),
                                         "COUNT above the population of an island (" + std::to_string(popSize) +
                                             ", --popSize)");
    return "";
}
