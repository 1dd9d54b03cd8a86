#include "window/fitness_graph.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <cstring>
#include <vector>

#include "window/window_commands.h"
#include "window/window_toolkit.h"

namespace {

Tcl_Obj* kept(const char* text)
{
    Tcl_Obj* obj = Tcl_NewStringObj(text, -1);
    Tcl_IncrRefCount(obj);
    return obj;
}

} // namespace

FitnessGraph::FitnessGraph(Tcl_Interp* interp, double from, double to)
    : interp(interp), fixedFrom(from), fixedTo(to), from(from), to(to), graph(kept(".graph.c")), create(kept("create")), line(kept("line")),
      fill(kept("-fill")), red(kept("red")), green(kept("green")), width(kept("-width")), two(kept("2")),
      tag(kept("-tag")), x2Tag(kept("x2")), remove(kept("delete")), configure(kept("configure")),
      scrollregion(kept("-scrollregion")), xview(kept("xview")), moveto(kept("moveto")), one(kept("1"))
{
    bindCommand<FitnessGraph, &FitnessGraph::scaleCommand>(interp, "c_graph_scale", this);
}

FitnessGraph::~FitnessGraph()
{
    for (std::deque<Segment>* segments : {&bestSegments, &meanSegments})
        for (Segment& segment : *segments)
            Tcl_DecrRefCount(segment.id);
    for (Tcl_Obj* obj : {graph, create, line, fill, red, green, width, two, tag, x2Tag, remove, configure, scrollregion,
                         xview, moveto, one})
        Tcl_DecrRefCount(obj);
}

int FitnessGraph::canvas(std::initializer_list<Tcl_Obj*> words)
{
    for (Tcl_Obj* word : words)
        Tcl_IncrRefCount(word);
    const int status = Tcl_EvalObjv(interp, static_cast<int>(words.size()), words.begin(), TCL_EVAL_GLOBAL);
    for (Tcl_Obj* word : words)
        Tcl_DecrRefCount(word);
    return status;
}

void FitnessGraph::draw(double value, bool mean)
{
    const char* xName = mean ? "xp" : "x";
    const char* yName = mean ? "yp" : "y";
    const std::string xText = getVar(interp, xName);
    const std::string yText = getVar(interp, yName);
    const std::string hText = getVar(interp, "h");
    const double h = atof(hText.c_str());

    if (fitted)
        refit(value);
    const double real = value;
    const bool outside = value < from || value > to;
    if (outside) {
        ++outsidePoints;
        if (!bestOutside && !meanOutside) {
            ++outsideRuns;
            printf("Warning: fitness out of range of graph.\n");
        }
        value = std::clamp(value, from, to);
    }
    (mean ? meanOutside : bestOutside) = outside;
    double& last = mean ? lastMean : lastBest;
    const double before = std::isnan(last) ? real : last;
    last = real;
    // The range may have changed above: its ends as the window now holds them.
    const double f = atof(getVar(interp, "f")), t = atof(getVar(interp, "t"));

    char x2[50], xm[50], y2[50];
    snprintf(y2, sizeof y2, "%lf", (t - value) * h / (t - f));
    if (yText == "start") {
        Tcl_SetVar(interp, yName, y2, TCL_GLOBAL_ONLY);
        return;
    }
    // Wider than int: a long run (or a script) takes x past INT_MAX, and the canvas takes
    // coordinates as doubles.
    const long long x = strtoll(xText.c_str(), nullptr, 10);
    snprintf(x2, sizeof x2, "%lld", x + 5);
    snprintf(xm, sizeof xm, "%lld", x - 5000);

    // The segment, from the last point to the new one, in the series' colour; then the
    // scroll region from 5000 units left of the last point to the new one, scrolled to its
    // right end. Texts that would not fit the command buffers of old are refused.
    char region[100];
    const int lineLength = snprintf(nullptr, 0, ".graph.c create line %s %s %s %s  -fill %s -width 2 -tag x2\n",
                                    xText.c_str(), yText.c_str(), x2, y2, mean ? "green" : "red");
    const int regionLength = snprintf(region, sizeof region, " %s 0 %s %s ", xm, x2, hText.c_str());
    const int confLength = regionLength + static_cast<int>(strlen(".graph.c configure -scrollregion {}\n"));

    // Segments that scrolled out of the region are deleted by the ids that create returned,
    // so the canvas holds a bounded number of items however long the run goes.
    std::deque<Segment>& segments = mean ? meanSegments : bestSegments;
    int status = TCL_ERROR;
    if (lineLength > 98 || confLength > 98)
        Tcl_SetResult(interp, const_cast<char*>("graph coordinates too long"), TCL_STATIC);
    else
        status = canvas({graph, create, line, Tcl_NewStringObj(xText.c_str(), -1), Tcl_NewStringObj(yText.c_str(), -1),
                         Tcl_NewStringObj(x2, -1), Tcl_NewStringObj(y2, -1), fill, mean ? green : red,
                         width, two, tag, x2Tag});
    if (status == TCL_OK) {
        Tcl_Obj* id = Tcl_GetObjResult(interp);
        Tcl_IncrRefCount(id);
        segments.push_back({x, x + 5, before, real, id});
        std::vector<Tcl_Obj*> deleted{graph, remove};
        while (!segments.empty() && (segments.front().right < x - 5000 || segments.front().left > x + 5)) {
            deleted.push_back(segments.front().id);
            segments.pop_front();
        }
        if (deleted.size() > 2) {
            for (Tcl_Obj* word : deleted)
                Tcl_IncrRefCount(word);
            status = Tcl_EvalObjv(interp, static_cast<int>(deleted.size()), deleted.data(), TCL_EVAL_GLOBAL);
            for (Tcl_Obj* word : deleted)
                Tcl_DecrRefCount(word);
            for (std::size_t i = 2; i < deleted.size(); ++i)
                Tcl_DecrRefCount(deleted[i]); // the segment's own reference
        }
        if (status == TCL_OK)
            status = canvas({graph, configure, scrollregion, Tcl_NewStringObj(region, -1)});
        if (status == TCL_OK)
            status = canvas({graph, xview, moveto, one});
    }
    if (status != TCL_OK) {
        printf("Drawing to graph failed.\n");
        printTclError(interp);
    }
    Tcl_SetVar(interp, xName, x2, TCL_GLOBAL_ONLY);
    Tcl_SetVar(interp, yName, y2, TCL_GLOBAL_ONLY);
}

void FitnessGraph::scaleCommand()
{
    setFitted(std::string(getVar(interp, "graphScale")) == "fit");
    char text[120];
    snprintf(text, sizeof text, fitted ? "Live graph: its scale follows the values on show"
                                       : "Live graph: the fixed scale, %g to %g", fixedFrom, fixedTo);
    showMessage(interp, text);
}

void FitnessGraph::setFitted(bool fit)
{
    if (fit == fitted)
        return;
    fitted = fit;
    bestOutside = meanOutside = false;
    if (fit) {
        lastFitted = {};
        refit(NAN);
    } else
        rescale(fixedFrom, fixedTo);
}

std::pair<double, double> FitnessGraph::fittedRange(double low, double high)
{
    const double span = std::max(high - low, 2.0);
    const double rough = span / 4;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    double step = 10 * power;
    for (double factor : {1.0, 2.0, 5.0})
        if (factor * power >= rough) {
            step = factor * power;
            break;
        }
    const double margin = span * 0.05;
    return {std::max(0.0, std::floor((low - margin) / step) * step),
            std::min(500.0, std::ceil((high + margin) / step) * step)};
}

void FitnessGraph::refit(double value)
{
    const bool outside = !std::isnan(value) && (value < from || value > to);
    const auto now = std::chrono::steady_clock::now();
    if (!outside && now - lastFitted < std::chrono::milliseconds(250))
        return;
    lastFitted = now;
    // The values on show: the segments within the canvas's width of the newest point.
    double shown = 1000;
    if (evalScript(interp, "winfo width .graph.c") == TCL_OK)
        shown = std::max(10.0, atof(Tcl_GetStringResult(interp)));
    const long long newest = strtoll(getVar(interp, "x"), nullptr, 10);
    double low = INFINITY, high = -INFINITY;
    if (!std::isnan(value))
        low = high = value;
    for (const std::deque<Segment>* segments : {&bestSegments, &meanSegments})
        for (auto s = segments->rbegin(); s != segments->rend() && s->right >= newest - shown; ++s) {
            low = std::min({low, s->leftValue, s->rightValue});
            high = std::max({high, s->leftValue, s->rightValue});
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
    from = newFrom;
    to = newTo;
    const double h = atof(getVar(interp, "h"));
    auto height = [&](double value) { return (to - std::clamp(value, from, to)) * h / (to - from); };
    std::ostringstream script;
    script.precision(10);
    for (const std::deque<Segment>* segments : {&bestSegments, &meanSegments})
        for (const Segment& s : *segments)
            script << ".graph.c coords " << Tcl_GetString(s.id) << " " << s.left << " " << height(s.leftValue) << " "
                   << s.right << " " << height(s.rightValue) << "\n";
    evalReported(interp, script.str().c_str());
    const std::pair<const char*, double> lastPoints[] = {{"y", lastBest}, {"yp", lastMean}};
    for (const auto& [name, value] : lastPoints)
        if (!std::isnan(value)) {
            char y[50];
            snprintf(y, sizeof y, "%lf", height(value));
            Tcl_SetVar(interp, name, y, TCL_GLOBAL_ONLY);
        }
    char text[40];
    snprintf(text, sizeof text, "%.4f", from);
    Tcl_SetVar(interp, "f", text, TCL_GLOBAL_ONLY);
    snprintf(text, sizeof text, "%.4f", to);
    Tcl_SetVar(interp, "t", text, TCL_GLOBAL_ONLY);
}

void FitnessGraph::reportOutside() const
{
    if (outsidePoints == 0)
        return;
    printf("The live graph drew %lld points at its edge, in %lld %s out of its range (%g to %g).\n", outsidePoints,
           outsideRuns, outsideRuns == 1 ? "excursion" : "excursions", fixedFrom, fixedTo);
}
