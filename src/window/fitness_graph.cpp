#include "window/fitness_graph.h"

#include <algorithm>
#include <cstdio>
#include <charconv>
#include <cstdlib>

#include "window/window_commands.h"
#include "window/window_toolkit.h"

FitnessGraph::FitnessGraph(Tcl_Interp* interp, double from, double to)
    : interp(interp), fixedFrom(from), fixedTo(to), from(from), to(to)
{
    bindCommand<FitnessGraph, &FitnessGraph::scaleCommand>(interp, "c_graph_scale", this);
    for (const char* name : {"f", "t", "h"})
        Tcl_TraceVar(interp, name, TCL_TRACE_WRITES | TCL_TRACE_UNSETS | TCL_GLOBAL_ONLY, scaleWritten, this);
    scaleWritten(this, interp, nullptr, nullptr, 0);
}

FitnessGraph::~FitnessGraph()
{
    for (const char* name : {"f", "t", "h"})
        Tcl_UntraceVar(interp, name, TCL_TRACE_WRITES | TCL_TRACE_UNSETS | TCL_GLOBAL_ONLY, scaleWritten, this);
    if (flushDue)
        Tcl_CancelIdleCall(flushNow, this);
    for (Series* series : {&best, &mean})
        for (Piece& piece : series->pieces)
            Tcl_DecrRefCount(piece.id);
}

void FitnessGraph::reportFailure() const
{
    printf("Drawing to graph failed.\n");
    printTclError(interp);
}

FitnessGraph::Scale FitnessGraph::scaleNow() const
{
    return {from, to, rangeFrom, rangeTo, canvasHeight};
}

// "f", "t" and "h" are read anew whenever written (by the script, or by this graph): a trace
// instead of two lookups and conversions at every point.
char* FitnessGraph::scaleWritten(ClientData graph, Tcl_Interp*, const char*, const char*, int)
{
    FitnessGraph& self = *static_cast<FitnessGraph*>(graph);
    self.rangeFrom = atof(getVar(self.interp, "f"));
    self.rangeTo = atof(getVar(self.interp, "t"));
    self.canvasHeight = atof(getVar(self.interp, "h"));
    return nullptr;
}

void FitnessGraph::draw(double value, bool isMean)
{
    Series& series = isMean ? mean : best;
    const std::string xText = getVar(interp, series.xName);
    const std::string yText = getVar(interp, series.yName);

    if (fitted)
        refit(value);
    const int side = sideOf(value);
    if (side != inside) {
        ++outsidePoints;
        if (best.side == inside && mean.side == inside) {
            ++outsideRuns;
            printf("Warning: fitness out of range of graph.\n");
        }
    }
    series.side = side;
    // The note over the graph follows when the window is next idle, with the points.
    if ((best.side | mean.side) != sidesShown)
        flushWhenIdle();
    const double previous = series.lastValue;
    series.lastValue = value;

    const Scale scale = scaleNow();
    char y2[50];
    sixDecimals(scale.height(value), y2, sizeof y2);
    if (yText == "start") {
        // A series' first point only records its height.
        Tcl_SetVar(interp, series.yName, y2, TCL_GLOBAL_ONLY);
        series.lastHeight = y2;
        return;
    }
    // Wider than int: a long run (or a script) takes x past INT_MAX, and the canvas takes
    // coordinates as doubles.
    const long long x = strtoll(xText.c_str(), nullptr, 10);
    Piece& piece = series.pending;
    // The piece goes on from its last point; a series that the script moved starts another.
    if (!piece.values.empty() && (piece.right() != x || yText != series.lastHeight))
        flush();
    if (piece.values.empty()) {
        piece.left = x;
        piece.firstHeight = atof(yText.c_str());
        piece.firstValue = yText == series.lastHeight ? previous : NAN;
    }
    piece.values.push_back(value);
    newest = x + 5;

    char x2[32];
    *std::to_chars(x2, x2 + sizeof x2 - 1, x + 5).ptr = '\0';
    Tcl_SetVar(interp, series.xName, x2, TCL_GLOBAL_ONLY);
    Tcl_SetVar(interp, series.yName, y2, TCL_GLOBAL_ONLY);
    series.lastHeight = y2;
    flushWhenIdle();
}

void FitnessGraph::flushWhenIdle()
{
    if (!flushDue) {
        flushDue = true;
        Tcl_DoWhenIdle(flushNow, this);
    }
}

void FitnessGraph::showSides()
{
    const int sides = best.side | mean.side;
    if (sides == sidesShown)
        return;
    sidesShown = sides;
    std::string note;
    if (sides != inside) {
        char range[64];
        snprintf(range, sizeof range, "%g to %g", from, to);
        note = std::string("The fitness lies ") + (sides == below ? "below" : sides == above ? "above" : "outside") +
               " this scale (" + range + "): drawn at its edge. Choose fit to data to see it.";
    }
    Tcl_SetVar(interp, "graphNote", note.c_str(), TCL_GLOBAL_ONLY);
}

void FitnessGraph::flushNow(ClientData graph)
{
    FitnessGraph& self = *static_cast<FitnessGraph*>(graph);
    self.flushDue = false;
    self.flush();
}

bool FitnessGraph::drawPending(Series& series, const Scale& scale)
{
    Piece& piece = series.pending;
    // The canvas reads coordinates as doubles: exact for any x a run reaches.
    std::vector<Tcl_Obj*> command{Tcl_NewStringObj(".graph.c", -1), Tcl_NewStringObj("create", -1),
                                  Tcl_NewStringObj("line", -1), Tcl_NewDoubleObj(static_cast<double>(piece.left)),
                                  Tcl_NewDoubleObj(piece.firstHeight)};
    long long x = piece.left;
    for (double value : piece.values) {
        x += 5;
        command.push_back(Tcl_NewDoubleObj(static_cast<double>(x)));
        command.push_back(Tcl_NewDoubleObj(scale.height(value)));
    }
    for (const char* word : {"-fill", series.colour, "-width", "2", "-tag", "x2"})
        command.push_back(Tcl_NewStringObj(word, -1));
    const bool drawn = evalWords(interp, command) == TCL_OK;
    if (drawn) {
        piece.id = Tcl_GetObjResult(interp);
        Tcl_IncrRefCount(piece.id);
        series.pieces.push_back(std::move(piece));
    } else
        reportFailure();
    piece = Piece{};
    return drawn;
}

void FitnessGraph::flush()
{
    if (flushDue) {
        Tcl_CancelIdleCall(flushNow, this);
        flushDue = false;
    }
    showSides();
    if (best.pending.values.empty() && mean.pending.values.empty())
        return;
    if (mainWindowGone()) {
        // Closed while points waited to be drawn: the run is ending, there is nothing to draw on.
        best.pending = mean.pending = Piece{};
        return;
    }
    const Scale scale = scaleNow();
    for (Series* series : {&best, &mean})
        if (!series->pending.values.empty() && !drawPending(*series, scale)) {
            // Reported once; what the other series had recorded goes with it.
            best.pending = mean.pending = Piece{};
            return;
        }

    // Pieces that scrolled out of the region are deleted by the ids that create returned, so
    // the canvas holds a bounded number of items however long the run goes.
    const long long left = newest - 5005;
    std::vector<Tcl_Obj*> gone;
    for (Series* series : {&best, &mean})
        while (!series->pieces.empty() && series->pieces.front().right() < left) {
            gone.push_back(series->pieces.front().id);
            series->pieces.pop_front();
        }
    int status = TCL_OK;
    if (!gone.empty()) {
        std::vector<Tcl_Obj*> command{Tcl_NewStringObj(".graph.c", -1), Tcl_NewStringObj("delete", -1)};
        command.insert(command.end(), gone.begin(), gone.end());
        status = evalWords(interp, command);
        for (Tcl_Obj* id : gone)
            Tcl_DecrRefCount(id); // the piece's own reference
    }
    // The scroll region from 5000 units left of the last point but one to the newest point,
    // scrolled to its right end.
    char region[120];
    snprintf(region, sizeof region, "%lld 0 %lld %s", left, newest, getVar(interp, "h"));
    if (status == TCL_OK) {
        std::vector<Tcl_Obj*> configure{Tcl_NewStringObj(".graph.c", -1), Tcl_NewStringObj("configure", -1),
                                        Tcl_NewStringObj("-scrollregion", -1), Tcl_NewStringObj(region, -1)};
        status = evalWords(interp, configure);
    }
    if (status == TCL_OK) {
        std::vector<Tcl_Obj*> scroll{Tcl_NewStringObj(".graph.c", -1), Tcl_NewStringObj("xview", -1),
                                     Tcl_NewStringObj("moveto", -1), Tcl_NewStringObj("1", -1)};
        status = evalWords(interp, scroll);
    }
    if (status != TCL_OK)
        reportFailure();
}

void FitnessGraph::reportOutside() const
{
    if (outsidePoints == 0)
        return;
    printf("The live graph drew %lld points at its edge, in %lld %s out of its range (%g to %g).\n", outsidePoints,
           outsideRuns, outsideRuns == 1 ? "excursion" : "excursions", fixedFrom, fixedTo);
}
