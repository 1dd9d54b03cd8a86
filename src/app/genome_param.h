// A parameter whose value is a genome written as text (genome_text.h), such as --explain.
// A text that is not a genome is refused through the parser like any other bad value,
// and the parameter remembers whether it was given at all, so that an empty value is
// refused rather than taken for "not given".
#ifndef PRISONER_GENOME_PARAM_H
#define PRISONER_GENOME_PARAM_H

#include <stdexcept>
#include <string>

#include <eo>
#include <ga.h>

#include "game/genome_text.h"

class GenomeParam : public eoValueParam<std::string>
{
public:
    GenomeParam(std::string longName, std::string description)
        : eoValueParam<std::string>("", std::move(longName), std::move(description), 0, false)
    {
    }

    void setValue(const std::string& text) override
    {
        try {
            read = readGenome(text);
        } catch (const std::invalid_argument& e) {
            throw std::invalid_argument(eoParamText::invalidValue(text, longName(), e.what()));
        }
        eoValueParam<std::string>::setValue(text);
        given = true;
    }

    bool isGiven() const { return given; }
    const eoBit<double>& genome() const { return read; }

private:
    eoBit<double> read;
    bool given = false;
};

#endif
