// The live graph's scale: fixed, or fitted to the values on show (FitnessGraph, fitness_graph.h).
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "window/fitness_graph.h"
#include "window/window_toolkit.h"

void FitnessGraph::scaleCommand()
{
    setFitted(std::string(getVar(interp, "graphScale")) == "fit");
    char text[120];
    snprintf(text, sizeof text,
             fitted ? "Live graph: its scale follows the values on show" : "Live graph: the fixed scale, %g to %g",
             fixedFrom, fixedTo);
    showMessage(interp, text);
}

void FitnessGraph::setFitted(bool fit)
{
    if (fit == fitted)
        return;
    fitted = fit;
    if (fit) {
        lastFitted = {};
        refit(NAN);
    } else
        rescale(fixedFrom, fixedTo);
    // On the fitted scale nothing lies outside; on the fixed one, the last points may.
    for (Series* series : {&best, &mean})
        series->side = fit || std::isnan(series->lastValue) ? inside : sideOf(series->lastValue);
    showSides();
}

std::pair<double, double> FitnessGraph::fittedRange(double low, double high)
{
    const double span = std::max(high - low, 2.0);
    const double step = niceStep(span, 4);
    const double margin = span * 0.05;
    // The margin never takes the scale below 0 when no value is negative.
    const double bottom = std::floor((low - margin) / step) * step;
    return {low >= 0 ? std::max(0.0, bottom) : bottom, std::ceil((high + margin) / step) * step};
}

void FitnessGraph::refit(double value)
{
    const bool outside = !std::isnan(value) && (value < from || value > to);
    const auto now = std::chrono::steady_clock::now();
    if (!outside && now - lastFitted < std::chrono::milliseconds(250))
        return;
    lastFitted = now;
    // The values on show: the points within the canvas's width of the newest one.
    double shown = 1000;
    if (evalScript(interp, "winfo width .graph.c") == TCL_OK)
        shown = std::max(10.0, atof(Tcl_GetStringResult(interp)));
    double low = INFINITY, high = -INFINITY;
    auto take = [&](double v) {
        if (!std::isnan(v)) {
            low = std::min(low, v);
            high = std::max(high, v);
        }
    };
    take(value);
    for (const Series* series : {&best, &mean}) {
        take(series->lastValue);
        std::vector<const Piece*> pieces{&series->pending};
        for (auto piece = series->pieces.rbegin(); piece != series->pieces.rend(); ++piece)
            pieces.push_back(&*piece);
        for (const Piece* piece : pieces) {
            if (piece->values.empty() || piece->right() < newest - shown)
                continue;
            for (std::size_t i = 0; i < piece->values.size(); ++i)
                if (piece->left + 5 * static_cast<long long>(i + 1) >= newest - shown)
                    take(piece->values[i]);
        }
    }
    if (low > high)
        return; // nothing on show yet
    const auto [newFrom, newTo] = fittedRange(low, high);
    // Kept while the values fill a fair part of it: a range that changed at every wiggle
    // would make the curves jump.
    const bool holds = low >= from && high <= to && (high - low) >= (to - from) * 0.3;
    if (!holds && (newFrom != from || newTo != to))
        rescale(newFrom, newTo);
}

void FitnessGraph::rescale(double newFrom, double newTo)
{
    const Scale old = scaleNow();
    from = newFrom;
    to = newTo;
    char text[40];
    snprintf(text, sizeof text, "%.4f", from);
    Tcl_SetVar(interp, "f", text, TCL_GLOBAL_ONLY);
    snprintf(text, sizeof text, "%.4f", to);
    Tcl_SetVar(interp, "t", text, TCL_GLOBAL_ONLY);
    const Scale scale = scaleNow();
    // The value at a height on the old scale.
    auto valueAt = [&old](double y) { return old.t - y * (old.t - old.f) / old.h; };

    // Every piece drawn again from its values; a first point known only by its height keeps
    // the place that height had on the old scale.
    for (Series* series : {&best, &mean}) {
        for (Piece& piece : series->pieces) {
            std::vector<Tcl_Obj*> command{Tcl_NewStringObj(".graph.c", -1), Tcl_NewStringObj("coords", -1), piece.id};
            const double first = scale.height(std::isnan(piece.firstValue) ? valueAt(piece.firstHeight)
                                                                           : piece.firstValue);
            command.push_back(Tcl_NewWideIntObj(piece.left));
            command.push_back(Tcl_NewDoubleObj(first));
            long long x = piece.left;
            for (double value : piece.values) {
                x += 5;
                command.push_back(Tcl_NewWideIntObj(x));
                command.push_back(Tcl_NewDoubleObj(scale.height(value)));
            }
            if (evalWords(interp, command) != TCL_OK)
                reportFailure();
        }
        Piece& pending = series->pending;
        if (!pending.values.empty())
            pending.firstHeight = scale.height(std::isnan(pending.firstValue) ? valueAt(pending.firstHeight)
                                                                              : pending.firstValue);
        if (!std::isnan(series->lastValue)) {
            char y[50];
            snprintf(y, sizeof y, "%lf", scale.height(series->lastValue));
            Tcl_SetVar(interp, series->yName, y, TCL_GLOBAL_ONLY);
            series->lastHeight = y;
        }
    }
}
