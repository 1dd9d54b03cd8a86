// The genetic operators' rates, read and shown the same way on the command line, in parameter
// files and in the window: a decimal number from 0 to 1.
#ifndef PRISONER_RATES_H
#define PRISONER_RATES_H

#include <string>

#include "app/number_params.h"

constexpr Range rateRange{0, 1};

inline bool rateInRange(double rate) { return rateRange.holds(rate); }

// A rate as the window and the chart show it: two decimals ("0.60", "0.00"), or as many as
// it takes to show it exactly, up to ten significant digits ("0.755").
std::string rateText(double rate);

// A rate given as an option: read by the same function as the window's rate boxes
// (game/decimal.h), so that a text means the same rate in both; judged in its range once every
// option is read.
class RateParam : public RangeParam
{
public:
    RateParam(double defaultValue, std::string longName, std::string description, char shortHand);

protected:
    bool readNumber(const std::string& text, double& number) const override;
};

#endif
