#include "window/run_chart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "window/window_toolkit.h"

namespace {

// Space around the plot, for the axes' labels and titles.
const int left = 54, right = 14, top = 24, bottom = 36;

std::string number(double value)
{
    char text[32];
    snprintf(text, sizeof text, "%g", value);
    return text;
}

int canvasSize(Tcl_Interp* interp, const std::string& canvas, const char* dimension)
{
    std::string script = std::string("winfo ") + dimension + " " + canvas;
    if (evalScript(interp, script.c_str()) != TCL_OK)
        return 0;
    int size = atoi(Tcl_GetStringResult(interp));
    if (size <= 1) { // not yet on the screen: its requested size
        script = std::string("winfo req") + dimension + " " + canvas;
        if (evalScript(interp, script.c_str()) == TCL_OK)
            size = atoi(Tcl_GetStringResult(interp));
    }
    return size;
}

} // namespace

RunChart::RunChart(Tcl_Interp* interp, std::string canvas) : interp(interp), canvas(std::move(canvas))
{
    bindCommand<RunChart, &RunChart::draw>(interp, "c_chart_redraw", this);
}

void RunChart::update()
{
    if (std::chrono::steady_clock::now() - lastDrawn >= std::chrono::seconds(1))
        draw();
}

void RunChart::draw()
{
    lastDrawn = std::chrono::steady_clock::now();
    if (!widgetExists(interp, canvas))
        return;
    const int width = canvasSize(interp, canvas, "width"), height = canvasSize(interp, canvas, "height");
    const int plotWidth = width - left - right, plotHeight = height - top - bottom;
    if (plotWidth < 10 || plotHeight < 10)
        return;

    // Fitness: the data's range with a margin, on whole steps, within 0 to 500.
    double low = history.low(), high = history.high();
    if (history.generations() == 0)
        low = 0, high = 500;
    const double margin = std::max((high - low) * 0.08, 2.0);
    // About one label every 24 pixels of height, so that they never overlap.
    const double yStep = niceStep(high - low + 2 * margin, std::clamp(plotHeight / 24, 1, 5));
    const double yLow = std::max(0.0, std::floor((low - margin) / yStep) * yStep);
    const double yHigh = std::min(500.0, std::ceil((high + margin) / yStep) * yStep);
    // Generations: from 0 to the last one (at least 10).
    const double last = std::max<double>(10, static_cast<double>(history.generations()) - 1);
    // About one label every 80 pixels of width.
    const double xStep = std::max(1.0, niceStep(last, std::clamp(plotWidth / 80, 2, 6)));

    auto px = [&](double generation) { return left + generation * plotWidth / last; };
    auto py = [&](double value) { return top + (yHigh - value) * plotHeight / (yHigh - yLow); };

    std::ostringstream script;
    const std::string c = canvas;
    script << c << " delete all\n";
    script << c << " create rectangle " << left << " " << top << " " << left + plotWidth << " " << top + plotHeight
           << " -outline gray60\n";
    for (double v = std::ceil(yLow / yStep) * yStep; v <= yHigh + 1e-9; v += yStep) {
        script << c << " create line " << left - 4 << " " << py(v) << " " << left + plotWidth << " " << py(v)
               << " -fill gray90 -tags grid\n";
        script << c << " create text " << left - 6 << " " << py(v) << " -anchor e -font TkSmallCaptionFont -text "
               << number(v) << " -tags ylabel\n";
    }
    for (double g = 0; g <= last + 1e-9; g += xStep) {
        script << c << " create line " << px(g) << " " << top + plotHeight << " " << px(g) << " "
               << top + plotHeight + 4 << "\n";
        // The last label ends at the plot's edge rather than past the canvas.
        const bool atEnd = px(g) > left + plotWidth - 20;
        script << c << " create text " << px(g) + (atEnd ? 4 : 0) << " " << top + plotHeight + 6
               << " -anchor " << (atEnd ? "ne" : "n") << " -font TkSmallCaptionFont -text "
               << static_cast<long long>(std::llround(g)) << " -tags xlabel\n";
    }
    script << c << " create text " << left + plotWidth << " " << height - 2
           << " -anchor se -font TkSmallCaptionFont -fill gray40 -text generation -tags xtitle\n";
    script << c << " create text 4 4 -anchor nw -font TkSmallCaptionFont -fill gray40 -text fitness -tags ytitle\n";
    script << c << " create line " << left + plotWidth - 150 << " 12 " << left + plotWidth - 128
           << " 12 -fill red -width 2 -tags legend\n";
    script << c << " create text " << left + plotWidth - 124 << " 12 -anchor w -text best -tags legend\n";
    script << c << " create line " << left + plotWidth - 80 << " 12 " << left + plotWidth - 58
           << " 12 -fill green -width 2 -tags legend\n";
    script << c << " create text " << left + plotWidth - 54 << " 12 -anchor w -text mean -tags legend\n";

    // Each series: the lowest and highest value of the generations in each pixel column.
    const std::vector<RunHistory::Bucket>& buckets = history.buckets();
    const std::size_t span = history.span();
    for (const bool mean : {false, true}) {
        std::vector<float> lows(plotWidth + 1, INFINITY), highs(plotWidth + 1, -INFINITY);
        for (std::size_t i = 0; i < buckets.size(); ++i) {
            const int column = static_cast<int>(std::lround(px(double(i * span)) - left));
            const int col = std::clamp(column, 0, plotWidth);
            lows[col] = std::min(lows[col], mean ? buckets[i].meanLow : buckets[i].bestLow);
            highs[col] = std::max(highs[col], mean ? buckets[i].meanHigh : buckets[i].bestHigh);
        }
        std::ostringstream points;
        int count = 0;
        for (int col = 0; col <= plotWidth; ++col) {
            if (lows[col] > highs[col])
                continue;
            points << " " << left + col << " " << py(highs[col]);
            ++count;
            if (lows[col] < highs[col]) {
                points << " " << left + col << " " << py(lows[col]);
                ++count;
            }
        }
        if (count == 1)
            points << points.str(); // one generation: a dot
        if (count > 0)
            script << c << " create line" << points.str() << " -fill " << (mean ? "green" : "red") << " -width 2 -tags "
                   << (mean ? "mean" : "best") << "\n";
    }
    if (evalScript(interp, script.str().c_str()) != TCL_OK) {
        printf("Drawing the run chart failed.\n");
        printTclError(interp);
    }
}
