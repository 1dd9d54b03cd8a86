// A parameter whose value is a genome written as text (genome_text.h), such as --explain.
// A genome's length is judged against the run's memory once every option is read, and a text
// that is not a genome is then refused like any other bad value; the parameter remembers
// whether it was given at all, so that an empty value is refused rather than taken for "not
// given".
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
        eoValueParam<std::string>::setValue(text);
        given = true;
    }

    bool isGiven() const { return given; }

    // "" or the refusal of the text as a genome of SHAPE's memory.
    std::string refusalFor(GenomeShape shape) const
    {
        try {
            readGenome(value(), shape);
        } catch (const std::invalid_argument& e) {
            return eoParamText::invalidValue(value(), longName(), e.what());
        }
        return "";
    }

    // The genome, of SHAPE's memory; std::invalid_argument when refusalFor(SHAPE) refuses it.
    eoBit<double> genome(GenomeShape shape) const { return readGenome(value(), shape); }

private:
    bool given = false;
};

#endif
