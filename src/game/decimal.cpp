/*
 * Reads one whole decimal number with only spaces and tabs around it. Text that strtod would read
 * in part, or as infinity or NaN, is refused, and VALUE is left unchanged on failure.
 */
#include "game/decimal.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

bool readDecimal(const std::string& text, double& value)
{
    const std::string::size_type first = text.find_first_not_of(" \t");
    const std::string::size_type last = text.find_last_not_of(" \t");
    if (first == std::string::npos)
        return false;
    const std::string number = text.substr(first, last - first + 1);

    std::string::size_type i = 0;
    auto digits = [&]() {
        const std::string::size_type from = i;
        while (i < number.size() && std::isdigit(static_cast<unsigned char>(number[i])))
            ++i;
        return i - from;
    };
    // Allows an optional sign, at least one mantissa digit, and an optional exponent with digits.
    // So "1." and ".5" pass, while "e5" and "1e" fail.
    if (i < number.size() && (number[i] == '+' || number[i] == '-'))
        ++i;
    std::string::size_type mantissa = digits();
    if (i < number.size() && number[i] == '.') {
        ++i;
        mantissa += digits();
    }
    if (mantissa == 0)
        return false;
    if (i < number.size() && (number[i] == 'e' || number[i] == 'E')) {
        ++i;
        if (i < number.size() && (number[i] == '+' || number[i] == '-'))
            ++i;
        if (digits() == 0)
            return false;
    }
    if (i != number.size())
        return false;
    const double read = std::strtod(number.c_str(), nullptr);
    // Text that passes the grammar can still overflow: 1e999 reads as infinity and fails.
    if (!std::isfinite(read))
        return false;
    value = read == 0 ? 0.0 : read; // no minus zero
    return true;
}
