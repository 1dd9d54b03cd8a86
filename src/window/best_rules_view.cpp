/*
 * Keeps the two genomes the Best rules tab can show and draws the one chosen. show fills both at
 * once from the pressed generation and the BestSoFar given to follow, analysing each against the
 * roster. draw, chosen and redrawGrid then read the script's rulesShown each time, so turning the
 * switch needs no new analysis.
 */
#include "window/best_rules_view.h"

#include <cctype>
#include <sstream>

#include "game/analysis.h"
#include "game/analysis_text.h"
#include "window/rule_grid.h"
#include "window/window_commands.h"
#include "window/window_toolkit.h"

namespace {

// A fitness as the population lines print it.
std::string fitnessText(double fitness)
{
    std::ostringstream text;
    text << fitness;
    return text.str();
}

} // namespace

BestRulesView::BestRulesView(Tcl_Interp* interp, PrisonerDilemaFitness& roster) : interp(interp), roster(roster)
{
    bindCommand<BestRulesView, &BestRulesView::chosen>(interp, "c_rules_shown", this);
    bindCommand<BestRulesView, &BestRulesView::redrawGrid>(interp, "c_rules_redraw", this);
}

void BestRulesView::show(const eoBit<double>& bestNow, int generation, const eoPop<eoBit<double>>& population)
{
    now = {bestNow, describe(analyseGenome(bestNow, roster, &population)),
           "best of generation " + std::to_string(generation) + ", fitness " + fitnessText(bestNow.fitness())};
    // Starts as a copy of now, so with no record followed, or an empty one, both choices show the
    // same genome.
    soFar = now;
    if (seen != nullptr && !seen->empty()) {
        const eoBit<double>& best = seen->genome();
        const std::string first = "first seen in generation " + std::to_string(seen->firstSeen());
        // When the record holds the current best, its analysis is reused and only the wording
        // changes, sparing a second analysis.
        if (seen->holds(bestNow))
            soFar.about = "best so far, " + first + " (the best now too), fitness " + fitnessText(bestNow.fitness());
        else
            soFar = {best, describe(analyseGenome(best, roster, &population)),
                     "best so far, " + first + ", fitness " + fitnessText(best.fitness())};
    }
    draw();
}

bool BestRulesView::soFarChosen() const
{
    const char* choice = Tcl_GetVar(interp, "rulesShown", TCL_GLOBAL_ONLY);
    // An unset variable, or any value but sofar, means best now.
    return choice != nullptr && std::string(choice) == "sofar";
}

void BestRulesView::chosen()
{
    // now.genome stays empty until the first show, so using the switch before Best rules only says
    // what will be shown.
    if (!now.genome) {
        showMessage(interp, std::string("Best rules shows the ") + (soFarChosen() ? "best so far" : "best now") +
                                " when pressed");
        return;
    }
    draw();
    showMessage(interp, "The Best rules tab shows the " + shownAbout());
}

std::string BestRulesView::shownAbout() const
{
    return soFarChosen() ? soFar.about : now.about;
}

void BestRulesView::redrawGrid()
{
    const Shown& shown = soFarChosen() ? soFar : now;
    if (shown.genome)
        showRuleGrid(interp, *shown.genome);
}

void BestRulesView::draw()
{
    const Shown& shown = soFarChosen() ? soFar : now;
    showRuleGrid(interp, *shown.genome);
    showRuleAnalysis(interp, shown.analysis);
    std::string about = shown.about;
    about[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(about[0])));
    Tcl_SetVar(interp, "rulesAbout", about.c_str(), TCL_GLOBAL_ONLY);
}
