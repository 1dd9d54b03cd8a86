// The live fitness graph on the window script's canvas .graph.c: the best (red) and mean
// (green) fitness of the latest generations, one segment of 5 units a generation, scrolled so
// that the newest point is at the right edge. The series' last points live in the global Tcl
// variables x y (best) and xp yp (mean), so that the script sets where a series starts.
#ifndef PRISONER_FITNESS_GRAPH_H
#define PRISONER_FITNESS_GRAPH_H

#include <tcl.h>

#include <deque>
#include <string>

class FitnessGraph
{
public:
    // FROM and TO: the fitness range drawn; values outside are drawn at its nearer end.
    FitnessGraph(Tcl_Interp* interp, double from, double to) : interp(interp), from(from), to(to) {}

    // Adds one point to the best (mean false) or the mean (mean true) series.
    void draw(double value, bool mean);

private:
    // A segment on the canvas and the x range it covers, for deleting it once it has
    // scrolled out of the region.
    struct Segment
    {
        long long left, right;
        std::string id;
    };

    Tcl_Interp* interp;
    double from, to;
    std::deque<Segment> bestSegments, meanSegments;
};

#endif
