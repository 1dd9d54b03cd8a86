// The genetic operators' rates, read and shown the same way on the command line, in parameter
// files and in the window: a decimal number from 0 to 1.
#ifndef PRISONER_RATES_H
#define PRISONER_RATES_H

#include <string>

inline bool rateInRange(double rate) { return rate >= 0 && rate <= 1; }

// Reads TEXT wholly as a decimal number: an optional sign, digits with an optional point, an
// optional exponent, blanks around it ignored (a box in the window may hold them). Minus zero
// reads as 0. False, with VALUE unchanged, for anything else: hexadecimal, inf, nan, stray
// characters, an empty text. The rates, the payoffs and the schemes' parameters are read so.
bool readDecimal(const std::string& text, double& value);

// A rate as the window and the chart show it: two decimals ("0.60", "0.00"), or as many as
// it takes to show it exactly, up to ten significant digits ("0.755").
std::string rateText(double rate);

#endif
