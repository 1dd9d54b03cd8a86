#include "window/run_chart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "window/window_toolkit.h"

namespace {

// Space around the plot, for the axes' labels and titles (on the left at least this much).
const int leastLeft = 54, right = 14, top = 24, bottom = 36;

// A series' generations that fall in one pixel column of the plot.
struct Column
{
    float low = INFINITY, high = -INFINITY;
    double sum = 0;
    std::size_t count = 0;
};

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
    const int width = widgetSize(interp, canvas, "width"), height = widgetSize(interp, canvas, "height");
    const int plotHeight = height - top - bottom;
    if (plotHeight < 10)
        return;

    // Fitness: the data's range with a margin, on whole steps (not below 0 when no value is).
    double low = history.low(), high = history.high();
    if (history.generations() == 0)
        low = 0, high = 500;
    const double margin = std::max((high - low) * 0.08, 2.0);
    // About one label every 24 pixels of height, so that they never overlap.
    const double yStep = niceStep(high - low + 2 * margin, std::clamp(plotHeight / 24, 1, 5));
    const double bottomEnd = std::floor((low - margin) / yStep) * yStep;
    const double yLow = low >= 0 ? std::max(0.0, bottomEnd) : bottomEnd;
    const double yHigh = std::ceil((high + margin) / yStep) * yStep;
    std::vector<std::pair<double, std::string>> yLabels;
    std::string widest;
    for (long long i = std::llround(std::ceil(yLow / yStep - 1e-9)); i * yStep <= yHigh + yStep * 1e-9; ++i) {
        yLabels.push_back({i * yStep, axisNumber(i * yStep)});
        if (yLabels.back().second.size() > widest.size())
            widest = yLabels.back().second;
    }
    // The plot starts right of its widest label.
    int left = leastLeft;
    if (evalScript(interp, "font measure TkSmallCaptionFont ", tclQuote(widest).c_str()) == TCL_OK)
        left = std::max(leastLeft, atoi(Tcl_GetStringResult(interp)) + 12);
    const int plotWidth = width - left - right;
    if (plotWidth < 10)
        return;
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
           << " -outline gray60 -tags frame\n";
    for (const auto& [v, label] : yLabels) {
        script << c << " create line " << left - 4 << " " << py(v) << " " << left + plotWidth << " " << py(v)
               << " -fill gray90 -tags grid\n";
        script << c << " create text " << left - 6 << " " << py(v) << " -anchor e -font TkSmallCaptionFont -text "
               << label << " -tags ylabel\n";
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

    // Each series by pixel column. Where a column holds several generations (a long run, whose
    // best may leap from one generation to the next), a pale band from their lowest to their
    // highest value, and over it the line of their running mean, over the generations of the
    // column and of its neighbours within `reach` columns: the run's course, readable however
    // many generations a pixel holds. Otherwise the line through every generation's value.
    const int reach = 4;
    const std::vector<RunHistory::Bucket>& buckets = history.buckets();
    const std::size_t span = history.span();
    std::vector<Column> columns[2];
    bool banded = false;
    for (const bool mean : {false, true}) {
        columns[mean].resize(plotWidth + 1);
        for (std::size_t i = 0; i < buckets.size(); ++i) {
            const RunHistory::Bucket& b = buckets[i];
            const int x = std::clamp(static_cast<int>(std::lround(px(double(i * span)) - left)), 0, plotWidth);
            Column& col = columns[mean][x];
            col.low = std::min(col.low, mean ? b.meanLow : b.bestLow);
            col.high = std::max(col.high, mean ? b.meanHigh : b.bestHigh);
            col.sum += mean ? b.meanSum : b.bestSum;
            col.count += history.generationsIn(i);
            banded = banded || col.count > 1;
        }
    }
    std::ostringstream lines;
    for (const bool mean : {false, true}) {
        const std::vector<Column>& cols = columns[mean];
        std::ostringstream band, line;
        int points = 0;
        for (int x = 0; x <= plotWidth; ++x) {
            if (cols[x].count == 0)
                continue;
            band << " " << left + x << " " << py(cols[x].high) << " " << left + x << " " << py(cols[x].low);
            double sum = 0;
            std::size_t count = 0;
            for (int n = banded ? std::max(0, x - reach) : x; n <= (banded ? std::min(plotWidth, x + reach) : x); ++n) {
                sum += cols[n].sum;
                count += cols[n].count;
            }
            line << " " << left + x << " " << py(sum / count);
            ++points;
        }
        if (points == 1)
            line << line.str(); // one generation: a dot
        if (banded)
            script << c << " create line" << band.str() << " -fill " << (mean ? "#b3dcb3" : "#f2b8b8")
                   << " -tags {band " << (mean ? "meanBand" : "bestBand") << "}\n";
        if (points > 0)
            lines << c << " create line" << line.str() << " -fill " << (mean ? "green" : "red") << " -width 2 -tags "
                  << (mean ? "mean" : "best") << "\n";
    }
    script << lines.str();
    if (banded)
        script << c << " create text " << left + 44 << " 12 -anchor w -font TkSmallCaptionFont -fill gray40"
               << " -text {lines: running mean over " << 2 * reach + 1
               << " pixels; bands: each pixel's range} -tags bandNote\n";
    if (evalScript(interp, script.str().c_str()) != TCL_OK) {
        printf("Drawing the run chart failed.\n");
        printTclError(interp);
    }
}
