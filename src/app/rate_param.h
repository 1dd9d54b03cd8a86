// RateParam: a parameter holding one of the genetic operators' rates, read by the same
// function as the window's rate boxes (rates.h), so that a text means the same rate in both.
// Whether it lies from 0 to 1 is checked with the other values, before any run starts.
#ifndef PRISONER_RATE_PARAM_H
#define PRISONER_RATE_PARAM_H

#include <stdexcept>
#include <string>

#include <eo>

#include "app/rates.h"

class RateParam : public eoValueParam<double>
{
public:
    RateParam(double defaultValue, std::string longName, std::string description, char shortHand)
        : eoValueParam<double>(defaultValue, std::move(longName), std::move(description), shortHand, false)
    {
    }

    // The parser reports the exception as its message, and the value stays as it was.
    void setValue(const std::string& text) override
    {
        if (!readDecimal(text, value()))
            throw std::invalid_argument(eoParamText::invalidValue(text, longName(), "expected a number"));
    }
};

#endif
