// The live fitness graph on the window script's canvas .graph.c: the best (red) and mean
// (green) fitness of the latest generations, one segment of 5 units a generation, scrolled so
// that the newest point is at the right edge. The series' last points live in the global Tcl
// variables x y (best) and xp yp (mean), so that the script sets where a series starts.
//
// Its scale is fixed (the range given, 200 to 330 in the window) or fitted to the values on
// show. On the fixed scale a value outside is drawn at the nearer end, and the warning is
// printed once for each excursion: when a point leaves the range while the last points of
// both series were inside it.
#ifndef PRISONER_FITNESS_GRAPH_H
#define PRISONER_FITNESS_GRAPH_H

#include <tcl.h>

#include <chrono>
#include <cmath>
#include <deque>
#include <initializer_list>
#include <string>
#include <utility>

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

    // FIT true: the scale follows the values on show; false: the range given. Registered as
    // the Tcl command "c_graph_scale", which reads the global variable "graphScale" ("fit").
    void setFitted(bool fit);

    // Points drawn at the edge of the fixed range, and the excursions they made.
    long long pointsOutside() const { return outsidePoints; }
    long long excursions() const { return outsideRuns; }
    // When the run ends: how many points were drawn at the edge, if any were.
    void reportOutside() const;

private:
    // A segment on the canvas and the x range it covers, for deleting it once it has
    // scrolled out of the region.
    struct Segment
    {
        long long left, right;
        double leftValue, rightValue; // as they were, not as the scale of the time drew them
        Tcl_Obj* id;                  // one reference held
    };

    // Runs the canvas command WORDS, as parsed words: a fast run draws thousands of segments a
    // second, and the words that never change are made once.
    int canvas(std::initializer_list<Tcl_Obj*> words);

    void scaleCommand();
    // The fitted range that holds LOW to HIGH with a margin, on round numbers.
    static std::pair<double, double> fittedRange(double low, double high);
    // Redraws what is on the canvas from the values it shows, and the points the series
    // continue from, for the range NEW_FROM to NEW_TO, and tells the window's axis.
    void rescale(double newFrom, double newTo);
    // In the fitted scale: refits to the values on show, at most a few times a second, or at
    // once when VALUE falls outside.
    void refit(double value);

    Tcl_Interp* interp;
    const double fixedFrom, fixedTo;
    double from, to;
    bool fitted = false;
    std::chrono::steady_clock::time_point lastFitted;
    // Whether each series' last point lay outside the fixed range, and its value.
    bool bestOutside = false, meanOutside = false;
    double lastBest = NAN, lastMean = NAN;
    long long outsidePoints = 0, outsideRuns = 0;
    std::deque<Segment> bestSegments, meanSegments;
    Tcl_Obj *graph, *create, *line, *fill, *red, *green, *width, *two, *tag, *x2Tag, *remove, *configure,
        *scrollregion, *xview, *moveto, *one;
};

#endif
