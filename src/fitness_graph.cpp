#include "fitness_graph.h"

#include <cstdio>
#include <cstdlib>

#include "window_toolkit.h"

void FitnessGraph::draw(double value, bool mean)
{
    const char* xName = mean ? "xp" : "x";
    const char* yName = mean ? "yp" : "y";
    const std::string xText = getVar(interp, xName);
    const std::string yText = getVar(interp, yName);
    const std::string hText = getVar(interp, "h");
    const double h = atof(hText.c_str()), f = atof(getVar(interp, "f")), t = atof(getVar(interp, "t"));

    if (from > value) {
        value = from;
        printf("Warning: fitness out of range of graph.\n");
    }
    if (value > to) {
        value = to;
        printf("Warning: fitness out of range of graph.\n");
    }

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

    char drawline[100], conf[100];
    const int lineLength = snprintf(drawline, 99, ".graph.c create line %s %s %s %s  -fill %s -width 2 -tag x2\n",
                                    xText.c_str(), yText.c_str(), x2, y2, mean ? "green" : "red");
    const int confLength = snprintf(conf, 99, ".graph.c configure -scrollregion { %s 0 %s %s }\n", xm, x2, hText.c_str());

    // Segments that scrolled out of the region are deleted by the ids that create returned,
    // so the canvas holds a bounded number of items however long the run goes.
    std::deque<Segment>& segments = mean ? meanSegments : bestSegments;
    int status = TCL_ERROR;
    if (lineLength > 98 || confLength > 98)
        Tcl_SetResult(interp, const_cast<char*>("graph coordinates too long"), TCL_STATIC);
    else
        status = evalScript(interp, drawline);
    if (status == TCL_OK) {
        segments.push_back({x, x + 5, Tcl_GetStringResult(interp)});
        std::string deleted = ".graph.c delete";
        while (!segments.empty() && (segments.front().right < x - 5000 || segments.front().left > x + 5)) {
            deleted += " " + segments.front().id;
            segments.pop_front();
        }
        status = evalScript(interp, deleted.c_str(), "\n", conf, ".graph.c xview moveto 1\n");
    }
    if (status != TCL_OK) {
        printf("Drawing to graph failed.\n");
        printTclError(interp);
    }
    Tcl_SetVar(interp, xName, x2, TCL_GLOBAL_ONLY);
    Tcl_SetVar(interp, yName, y2, TCL_GLOBAL_ONLY);
}
