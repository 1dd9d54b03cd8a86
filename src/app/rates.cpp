/*
 * Builds the rate option on RangeParam with the shared decimal reader, and formats rates for
 * display.
 */
#include "app/rates.h"

#include <cstdio>
#include <cstdlib>

#include "game/decimal.h"

RateParam::RateParam(double defaultValue, std::string longName, std::string description, char shortHand)
    : RangeParam(defaultValue, std::move(longName), std::move(description), shortHand, rateRange, Judged::later)
{
}

bool RateParam::readNumber(const std::string& text, double& number) const { return readDecimal(text, number); }

std::string rateText(double rate)
{
    char text[40];
    // A negative zero is printed as 0.00 rather than -0.00.
    snprintf(text, sizeof text, "%.2f", rate == 0 ? 0.0 : rate);
    // Two decimals are kept only when they read back as the same double, so 0.755 falls through to
    // %.10g.
    if (std::strtod(text, nullptr) != rate)
        snprintf(text, sizeof text, "%.10g", rate);
    return text;
}
