// The rates' boxes in the window ("Cross" and "Mut") and the rates in force beside them
// ("crossInForce", "mutInForce"). A box is the person's to edit: the program writes it only
// at the start and when Apply rates has read it, so what is typed is never overwritten.
#ifndef PRISONER_RATE_BOXES_H
#define PRISONER_RATE_BOXES_H

#include <tcl.h>

#include <array>

// The run's rates as the window shows and edits them: the very variables that the run's
// variation reads every generation.
struct RunRates
{
    double& cross;
    double& mut;
};

class RateBoxes
{
public:
    RateBoxes(Tcl_Interp* interp, RunRates rates) : interp(interp), rates(rates) {}

    // The rates in force, beside the boxes and, the first time, in them.
    void showAtStart();

    // Reads both boxes; a rate changes only for a number from 0 to 1. Both boxes then show
    // the rate in force (an accepted text as it reads; a refused one is gone), the terminal
    // gets its messages and the message line the outcome.
    void apply();

    const RunRates& inForce() const { return rates; }

private:
    // A rate with its box, the variable of the rate in force, its names on the terminal and on
    // the message line, and the rate itself.
    struct Field
    {
        const char* box;
        const char* inForce;
        const char* label;
        const char* word;
        double& rate;
    };
    std::array<Field, 2> fields();
    void show();

    Tcl_Interp* interp;
    RunRates rates;
    bool shown = false;
};

#endif
