// The genetic operators' rates, read the same way from the command line and from the window:
// a decimal number from 0 to 1.
#ifndef PRISONER_RATES_H
#define PRISONER_RATES_H

#include <string>

inline bool rateInRange(double rate) { return rate >= 0 && rate <= 1; }

// Reads TEXT wholly as a decimal number (an optional sign, digits with an optional point, an
// optional exponent; blanks around it are ignored). False, with RATE unchanged, for anything
// else: hexadecimal, inf, nan, stray characters.
bool readDecimal(const std::string& text, double& rate);

#endif
