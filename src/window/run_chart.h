// The whole-run chart on the window script's canvas .run.c (when the script has one): best
// and mean fitness of every generation since the start, the fitness axis scaled to the data,
// the generation axis labelled, a legend. Drawn from a RunHistory, so a drawing costs the same
// however long the run: per pixel column and series, its generations' value or, where it holds
// several, their running mean over the neighbouring columns over a pale band of their range.
#ifndef PRISONER_RUN_CHART_H
#define PRISONER_RUN_CHART_H

#include <tcl.h>

#include <chrono>
#include <cstddef>
#include <string>

#include "window/run_history.h"

class RunChart
{
public:
    // Registers "c_chart_redraw", which the script calls when the canvas changes size.
    explicit RunChart(Tcl_Interp* interp, std::string canvas = ".run.c");

    void add(double best, double mean) { history.add(best, mean); }
    // Notes that the run's settings changed from GENERATION on (a mark on the saved chart).
    void mark(std::size_t generation, const std::string& text) { history.mark(generation, text); }
    const RunHistory& runHistory() const { return history; }

    // Redraws when the last drawing is older than a second: while the run goes the chart
    // changes little from one second to the next, and its drawing takes milliseconds.
    void update();
    // Redraws now.
    void draw();

private:
    Tcl_Interp* interp;
    std::string canvas;
    RunHistory history;
    std::chrono::steady_clock::time_point lastDrawn;
};

#endif
