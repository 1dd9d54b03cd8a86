// The control window: a Tk window, built by the script gui/gui.txt, that paces the run
// generation by generation and carries out the user's commands.
//
// myGui is the front that the program and EO see: the run's continuation (one call per
// generation), the start-up roster dialog, the graph. The work is done by its parts: the
// live graph (FitnessGraph), the roster dialog (RosterDialog) and the step between two
// generations (GenerationStep: the whole-run chart, the pace, the commands and their results
// in the window). Each button's Tcl command is bound to the member of a part that carries it
// out (window_commands.h).
#ifndef GUI_H
#define GUI_H

#include <tcl.h>
#include <tk.h>

#include <charconv>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>

#include <eo>
#include <ga.h>

#include "game/compete.h"
#include "game/fitness.h"
#include "window/fitness_graph.h"
#include "window/generation_step.h"
#include "window/roster_dialog.h"
#include "window/window_commands.h"
#include "window/window_toolkit.h"

template <class EOT>
class myGui : public eoContinue<EOT>
{
public:
    myGui(double& _crossRate, double& _mutRate, PrisonerDilemaFitness& _fit, double _from, double _to)
        : crossRate(_crossRate), mutRate(_mutRate), competition(matchRounds, recordRounds), fit(_fit)
    {
        competition.drawFrom(fit.gameRandom());
        iter = 0;
        from = _from;
        to = _to;
        Init();
    }

    ~myGui() override = default;
    myGui(const myGui&) = delete;
    myGui& operator=(const myGui&) = delete;

    // The window's parts, their commands bound before the window script runs, which may call them.
    void Init()
    {
        interp = openWindow(control);
        dialog.emplace(interp, fit, control);
        step.emplace(interp, control, RunRates{crossRate, mutRate}, fit, competition, *dialog);
        runWindowScript(interp);
        char fromText[10], toText[10];
        snprintf(fromText, 9, "%lf", from);
        snprintf(toText, 9, "%lf", to);
        Tcl_SetVar(interp, "f", fromText, TCL_GLOBAL_ONLY);
        Tcl_SetVar(interp, "t", toText, TCL_GLOBAL_ONLY);
        graph.emplace(interp, from, to);
        dialog->showActive();
        step->chart().draw();
    }

    // Adds one point to the best (mean false) or the mean (mean true) fitness curve.
    void draw(double value, bool mean) { graph->draw(value, mean); }

    // The start-up roster dialog: returns once the user has applied a choice, or at once when
    // the run was ended meanwhile (runEnded() then true). The run starts paused at generation
    // 0, whatever was pressed before.
    void do_select()
    {
        if (!dialog->runAtStart())
            return;
        control.paused = true;
        control.stepOnce = false;
        if (dialog->closedWithoutChoice())
            step->setStartNote("The Opponents dialog was closed: the run plays the opponents it opened with. ");
    }

    // Whether the Opponents dialog takes no ticked opponent: the population then plays itself alone.
    void allowNoOpponent(bool allowed)
    {
        dialog->allowNoOpponent(allowed);
        dialog->showActive();
    }

    // Whether the user (or a signal) has ended the run.
    bool runEnded() const { return control.ended; }

    // What "Save chart" writes in the chart's title, and the log it draws from.
    void describeRun(const std::string& settings, const std::string& game, const std::string& logFile)
    {
        step->describeRun(settings, game, logFile);
    }
    void followBestSoFar(const BestSoFar<EOT>& bestSoFar) { step->followBestSoFar(bestSoFar); }
    // The run's census, for the Population view; null when there is none, for the reason WHY_NONE.
    void followCensus(CensusFile* census, const std::string& whyNone) { step->population().follow(census, whyNone); }

    // The per-generation step: shows the generation, draws the graphs and, while the run is
    // paused, waits for the user's commands. False ends the run.
    bool operator()(const eoPop<EOT>& _pop) override
    {
        if (mainWindowGone()) {
            control.end();
            graph->reportOutside();
            return false;
        }
        const EOT& best = *_pop.best_element();
        const double bestFit = best.fitness();
        double sum = 0.0;
        for (const EOT& indi : _pop)
            sum += indi.fitness();
        const double mean = sum / _pop.size();
        const int generation = iter++;
        Tcl_SetVar(interp, "Generace", strIter(generation), TCL_GLOBAL_ONLY);
        Tcl_SetVar(interp, "Fitnes", strFitness(bestFit), TCL_GLOBAL_ONLY);
        // A trace of those variables may have closed the window.
        if (mainWindowGone()) {
            control.end();
            graph->reportOutside();
            return false;
        }
        draw(bestFit, false);
        draw(mean, true);
        const bool goOn = (*step)({generation, bestFit, mean, best, _pop, _pop.size(), [&_pop](std::ostream& out) {
                                       eoPop<EOT> myPop = _pop;
                                       myPop.sort();
                                       out << myPop;
                                   }});
        if (!goOn)
            graph->reportOutside();
        return goOn;
    }

private:
    RunControl control;
    Tcl_Interp* interp;
    int iter;
    double from;
    double to;
    char buf1[20];
    char buf2[20];
    double& crossRate;
    double& mutRate;
    Compete competition;
    PrisonerDilemaFitness& fit;
    std::optional<RosterDialog> dialog;
    std::optional<GenerationStep> step;
    std::optional<FitnessGraph> graph;

    char* strIter(int generation)
    {
        *std::to_chars(buf1, buf1 + 19, generation).ptr = '\0';
        return buf1;
    }
    char* strFitness(double fitness)
    {
        sixDecimals(fitness, buf2, 19);
        return buf2;
    }
};

#endif
