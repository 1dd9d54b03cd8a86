// The live fitness graph on the window script's canvas .graph.c: the best (red) and mean
// (green) fitness of the latest generations, one segment of 5 units a generation, scrolled so
// that the newest point is at the right edge. The series' last points live in the global Tcl
// variables x y (best) and xp yp (mean), so that the script sets where a series starts.
#ifndef PRISONER_FITNESS_GRAPH_H
#define PRISONER_FITNESS_GRAPH_H

#include <tcl.h>

#include <deque>
#include <initializer_list>
#include <string>

class FitnessGraph
{
public:
    // FROM and TO: the fitness range drawn; values outside are drawn at its nearer end.
    FitnessGraph(Tcl_Interp* interp, double from, double to);
    ~FitnessGraph();
    FitnessGraph(const FitnessGraph&) = delete;
    FitnessGraph& operator=(const FitnessGraph&) = delete;

    // Adds one point to the best (mean false) or the mean (mean true) series.
    void draw(double value, bool mean);

private:
    // A segment on the canvas and the x range it covers, for deleting it once it has
    // scrolled out of the region.
    struct Segment
    {
        long long left, right;
        Tcl_Obj* id; // one reference held
    };

    // Runs the canvas command WORDS, as parsed words: a fast run draws thousands of segments a
    // second, and the words that never change are made once.
    int canvas(std::initializer_list<Tcl_Obj*> words);

    Tcl_Interp* interp;
    double from, to;
    std::deque<Segment> bestSegments, meanSegments;
    Tcl_Obj *graph, *create, *line, *fill, *red, *green, *width, *two, *tag, *x2Tag, *remove, *configure,
        *scrollregion, *xview, *moveto, *one;
};

#endif
