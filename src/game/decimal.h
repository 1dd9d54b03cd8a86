// Decimal numbers as the program reads them wherever a person types one: the rates on the
// command line and in the window's boxes, the payoffs, the selection's parameters, the pace.
#ifndef PRISONER_DECIMAL_H
#define PRISONER_DECIMAL_H

#include <string>

// Reads TEXT wholly as a decimal number: an optional sign, digits with an optional point, an
// optional exponent, blanks around it ignored (a box in the window may hold them). Minus zero
// reads as 0. False, with VALUE unchanged, for anything else: hexadecimal, inf, nan, stray
// characters, an empty text, a number too large for a double.
bool readDecimal(const std::string& text, double& value);

#endif
