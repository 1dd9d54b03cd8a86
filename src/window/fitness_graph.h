// The live fitness graph on the window script's canvas .graph.c: the best (red) and mean
// (green) fitness of the latest generations, 5 units a generation, scrolled so that the newest
// point is at the right edge. The series' last points live in the global Tcl variables x y
// (best) and xp yp (mean), so that the script sets where a series starts.
//
// Points are put on the canvas in pieces: each draw() records its point and moves the series'
// variables on at once, and the points recorded since the last drawing go on the canvas as one
// line per series when the window next has idle time (at most every 40 ms while the run goes,
// at once when it waits). A fast run thus adds one canvas item per series a redraw instead of
// one per generation, and the picture is the same.
//
// Its scale is fixed (the range given, 200 to 330 in the window) or fitted to the values on
// show. On the fixed scale a value outside is drawn at the nearer end, and the warning is
// printed once for each excursion: when a point leaves the range while the last points of
// both series were inside it. While a series' last point lies outside, the window says so over
// the graph (the global variable "graphNote").
#ifndef PRISONER_FITNESS_GRAPH_H
#define PRISONER_FITNESS_GRAPH_H

#include <tcl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <deque>
#include <string>
#include <utility>
#include <vector>

class FitnessGraph
{
public:
    // FROM and TO: the fitness range drawn; values outside are drawn at its nearer end.
    // Registers "c_graph_scale".
    FitnessGraph(Tcl_Interp* interp, double from, double to);
    ~FitnessGraph();
    FitnessGraph(const FitnessGraph&) = delete;
    FitnessGraph& operator=(const FitnessGraph&) = delete;

    // Adds one point to the best (mean false) or the mean (mean true) series.
    void draw(double value, bool mean);

    // Puts the points recorded so far on the canvas now (otherwise done when idle).
    void flush();

    // FIT true: the scale follows the values on show; false: the range given. The Tcl command
    // "c_graph_scale" reads the global variable "graphScale" ("fit" or "fixed").
    void setFitted(bool fit);

    // Points drawn at the edge of the fixed range, and the excursions they made.
    long long pointsOutside() const { return outsidePoints; }
    long long excursions() const { return outsideRuns; }
    // When the run ends: how many points were drawn at the edge, if any were.
    void reportOutside() const;

private:
    // Points of a series every 5 units from LEFT, joined by one line on the canvas: the first
    // at the height it was given (and its value, when known), the others by their values.
    struct Piece
    {
        long long left = 0;
        double firstHeight = 0, firstValue = NAN;
        std::vector<double> values;
        Tcl_Obj* id = nullptr; // on the canvas (one reference held), once drawn
        long long right() const { return left + 5 * static_cast<long long>(values.size()); }
    };
    struct Series
    {
        const char* xName;
        const char* yName;
        const char* colour;
        std::deque<Piece> pieces; // drawn, oldest first
        Piece pending;            // recorded, not yet drawn (no values: none)
        std::string lastHeight;   // the height text last given to the y variable
        double lastValue = NAN;   // the value of the series' last point
        int side = inside;        // where its last point lay against the fixed range
    };

    // Heights on the canvas: a value clamped to the range, mapped onto the canvas's height
    // "h" by the range's ends as the window holds them ("f" and "t"), read once a drawing.
    struct Scale
    {
        double low, high; // the range values are clamped to
        double f, t, h;
        double height(double value) const { return (t - std::clamp(value, low, high)) * h / (t - f); }
    };
    Scale scaleNow() const;
    // Where a value lies against the range: one of these, or both as bits.
    enum Side { inside = 0, below = 1, above = 2 };
    int sideOf(double value) const { return value < from ? below : value > to ? above : inside; }
    // Says in the window where the series' last points lie, when that changed (when the window
    // is idle: a run whose curves cross the edge at every generation would otherwise pay for
    // the note at every generation).
    void showSides();
    static char* scaleWritten(ClientData graph, Tcl_Interp*, const char*, const char*, int);

    // Has the points recorded, and the note, put in the window when it is next idle.
    void flushWhenIdle();
    static void flushNow(ClientData graph);
    // "Drawing to graph failed." and Tcl's reason, on the terminal.
    void reportFailure() const;
    // Puts the series' recorded points on the canvas; false, reported, when that failed.
    bool drawPending(Series& series, const Scale& scale);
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
    // The texts of "f", "t" and "h" as numbers, as last written.
    double rangeFrom = 0, rangeTo = 0, canvasHeight = 0;
    bool fitted = false;
    bool flushDue = false;
    std::chrono::steady_clock::time_point lastFitted;
    Series best{"x", "y", "red", {}, {}, {}}, mean{"xp", "yp", "green", {}, {}, {}};
    long long newest = 0; // the x of the newest point recorded
    long long outsidePoints = 0, outsideRuns = 0;
    int sidesShown = inside;
};

#endif
