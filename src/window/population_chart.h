// The census of the whole run on a canvas of the Population view: above, cooperation and
// mutual cooperation as lines (shares of the rounds, 0 to 1), and, where the generations play
// both the roster and themselves, cooperation in each sort of matches as thinner lines; below,
// on the same generations, the genomes of each kind as a stacked area whose top is the
// population's size; on the right a legend of the lines and of the kinds that some generation
// holds. Where a pixel column holds several kept generations, it shows their mean. The colours
// are the saved chart's (prisoner-chart), which draws no line of one sort: a census file holds
// both sorts together only.
#ifndef PRISONER_POPULATION_CHART_H
#define PRISONER_POPULATION_CHART_H

#include <tcl.h>

#include <string>

#include "window/census_history.h"

// Draws HISTORY on CANVAS, or, when NO_CENSUS is not "", says it in words instead. Does nothing
// when the canvas does not exist; a failed drawing is reported on standard output.
void drawPopulationChart(Tcl_Interp* interp, const std::string& canvas, const CensusHistory& history,
                         const std::string& noCensus);

#endif
