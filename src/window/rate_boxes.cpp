/*
 * RateBoxes keeps the crossover and mutation rates in step with Tcl globals: show writes each
 * rate's text into its box and its in-force variable, and apply reads the boxes, changes a rate
 * only for a number that readDecimal parses and rateInRange accepts, then calls show. The message
 * line gets what was applied and what was refused.
 */
#include "window/rate_boxes.h"

#include <cstdio>
#include <string>

#include "app/rates.h"
#include "game/decimal.h"
#include "window/window_toolkit.h"

// Only the first call writes the boxes, so a later call never overwrites typed text.
void RateBoxes::showAtStart()
{
    if (!shown)
        show();
}

std::array<RateBoxes::Field, 2> RateBoxes::fields()
{
    // Each Field's rate is a reference to the run's own variable, so assigning field.rate in apply
    // changes the rate the run reads.
    return {{{"Cross", "crossInForce", "Crossover rate", "crossover", rates.cross},
             {"Mut", "mutInForce", "Mutation rate", "mutation", rates.mut}}};
}

void RateBoxes::show()
{
    for (const Field& field : fields()) {
        const std::string text = rateText(field.rate);
        Tcl_SetVar(interp, field.box, text.c_str(), TCL_GLOBAL_ONLY);
        Tcl_SetVar(interp, field.inForce, text.c_str(), TCL_GLOBAL_ONLY);
    }
    shown = true;
}

void RateBoxes::apply()
{
    std::string applied, refused;
    for (const Field& field : fields()) {
        const std::string text = getVar(interp, field.box);
        double value;
        std::string reason;
        if (!readDecimal(text, value)) {
            printf("%s: not a number.\n", field.label);
            reason = "not a number";
        } else if (!rateInRange(value)) {
            printf("%s: out of range.\n", field.label);
            reason = "out of range";
        } else {
            field.rate = value;
            applied += (applied.empty() ? "" : ", ") + std::string(field.word) + " " + rateText(value);
            // Skipping the refusal text leaves refused empty when both boxes are accepted, which
            // picks the "Rates applied" message.
            continue;
        }
        refused += (refused.empty() ? "" : "; ") + std::string(field.label) + " \"" + text + "\" refused (" + reason +
                   ": a number from 0 to 1), kept " + rateText(field.rate);
    }
    // Rewrites both boxes from the rates in force, so a refused entry is replaced by the kept
    // value.
    show();
    if (refused.empty())
        showMessage(interp, "Rates applied: " + applied);
    else
        showMessage(interp, refused + (applied.empty() ? "" : "; applied: " + applied));
}
