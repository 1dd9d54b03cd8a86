// The Best rules tab: the rules of the best genome of the generation in which Best rules was
// pressed ("best now"), or of the best genome the run had seen up to then ("best so far"), as
// the person chooses with the tab's switch (the script's rulesShown). Both are taken when Best
// rules is pressed, so the switch turns between them at once, paused or running.
#ifndef PRISONER_BEST_RULES_VIEW_H
#define PRISONER_BEST_RULES_VIEW_H

#include <tcl.h>

#include <optional>
#include <string>

#include <ga.h>

#include "evolution/best_so_far.h"
#include "game/fitness.h"

class BestRulesView
{
public:
    // Registers "c_rules_shown" and "c_rules_redraw" (the grid's canvas changed size).
    BestRulesView(Tcl_Interp* interp, PrisonerDilemaFitness& roster);

    // The run's best genome seen, read at each Best rules.
    void follow(const BestSoFar<eoBit<double>>& bestSoFar) { seen = &bestSoFar; }

    // Takes BEST_NOW, the best of GENERATION, and the best seen so far, and shows the one
    // chosen. With no opponent enabled, both are analysed against POPULATION (best first).
    void show(const eoBit<double>& bestNow, int generation, const eoPop<eoBit<double>>& population);

    // The person has chosen "best so far".
    bool soFarChosen() const;
    // Which genome the tab shows, in words ("best so far, first seen in generation 7, ...").
    std::string shownAbout() const;

private:
    // One genome the tab can show: its rules, what it does in words, and which genome it is.
    struct Shown
    {
        std::optional<eoBit<double>> genome;
        std::string analysis, about;
    };

    void chosen();
    void draw();
    void redrawGrid();

    Tcl_Interp* interp;
    PrisonerDilemaFitness& roster;
    const BestSoFar<eoBit<double>>* seen = nullptr;
    Shown now, soFar;
};

#endif
