// --payoffs: the payoffs T,R,P,S of a round as an option. The text is kept as given, so that the
// status file repeats it; it is read when the parser sets it and judged once every option is
// read, with the other values of the game.
#ifndef PRISONER_PAYOFFS_PARAM_H
#define PRISONER_PAYOFFS_PARAM_H

#include <string>

#include <eo>

#include "game/payoffs.h"

// Reads TEXT as four decimal numbers T,R,P,S separated by commas; false, with PAYOFFS
// unchanged, for anything else.
bool readPayoffs(const std::string& text, Payoffs& payoffs);

class PayoffsParam : public eoValueParam<std::string>
{
public:
    // The standard game's payoffs by default.
    PayoffsParam(std::string longName, std::string description);

    void setValue(const std::string& text) override;

    // The payoffs read; the standard game's when the text is not payoffs.
    const Payoffs& payoffs() const { return read; }
    // "" when the text reads as payoffs, else its refusal.
    std::string refusal() const;

private:
    Payoffs read;
    bool readable = true;
};

#endif
