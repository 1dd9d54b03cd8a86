/*
 * Draws the run's census on a Tk canvas by building one Tcl script of canvas commands and
 * evaluating it once. Kept generations are first binned into pixel columns (Column); each column's
 * sums divided by its counts give the means that are drawn. The upper plot draws cooperation,
 * mutual cooperation and, when some generation played both sorts of matches, each sort's
 * cooperation from those means. The lower plot stacks each kind's mean count. The legend lists the
 * lines, then the kinds held. When there is no census, no rows, or too little room, a centred note
 * replaces the drawing.
 */
#include "window/population_chart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <sstream>
#include <vector>

#include "window/window_toolkit.h"

namespace {

// Kinds take colours by index modulo this table's size, so colours repeat beyond its length.
const char* const kindColours[] = {"#0072B2", "#D55E00", "#009E73", "#CC79A7", "#E69F00", "#56B4E9",
                                   "#F0E442", "#000000", "#999999", "#882255", "#44AA99", "#117733",
                                   "#332288", "#AA4499", "#DDCC77", "#88CCEE", "#661100"};
const char* const cooperationColour = "#c00000";
const char* const mutualColour = "#0072B2";

// Space around the plots, for the axes' labels; the legend's width on the right.
const int left = 48, top = 10, gap = 22, bottom = 34, legendWidth = 190;

// The kept generations that fall in one pixel column: the sums of their values. The
// cooperation of one sort of matches is summed over the generations that played some.
struct Column
{
    // These are sums over the column's generations; dividing by count gives the mean drawn.
    double cooperation = 0, mutual = 0;
    std::vector<double> kinds;
    // Kept generations in the column. A column with 0 is left out of every line and band.
    int count = 0;
    struct Sort
    {
        double cooperation = 0;
        // This count can be below the column's count when some generations did not play this sort,
        // so the sort's mean divides by its own count.
        int count = 0;

        void add(const std::optional<CooperationShares>& shares)
        {
            if (shares) {
                cooperation += shares->cooperation;
                ++count;
            }
        }
    } againstRoster, inSelfPlay;
};

// The further lines of a run whose generations play both sorts of matches: cooperation in each
// sort alone, thinner than the lines of both together.
struct SortLine
{
    // Selects which Sort of a Column a line reads, so one loop draws both lines.
    Column::Sort Column::*sort;
    const char* colour;
    const char* look;
    const char* tag;
    const char* legend;
};
const SortLine sortLines[] = {
    {&Column::againstRoster, "#6a3d9a", "-width 1 -dash {6 3}", "againstRoster", "cooperation against\nthe opponents"},
    {&Column::inSelfPlay, "#E69F00", "-width 1", "inSelfPlay", "cooperation in\nself-play"},
};

void sayInstead(std::ostringstream& script, const std::string& c, int width, int height, const std::string& words)
{
    // Wraps at the canvas width minus 40, but at least 100 pixels. For example, a 300 pixel canvas
    // wraps at 260.
    script << c << " create text " << width / 2 << " " << height / 2 << " -width " << std::max(100, width - 40)
           << " -justify center -fill gray30 -text " << tclQuote(words) << " -tags note\n";
}

} // namespace

void drawPopulationChart(Tcl_Interp* interp, const std::string& canvas, const CensusHistory& history,
                         const std::string& noCensus)
{
    if (!widgetExists(interp, canvas))
        return;
    const int width = widgetSize(interp, canvas, "width"), height = widgetSize(interp, canvas, "height");
    const std::string& c = canvas;
    std::ostringstream script;
    script << c << " delete all\n";
    // For example, a canvas 600 wide gives a plot width of 600 - 48 - 190 = 362.
    const int plotWidth = width - left - legendWidth;
    const int plotsHeight = height - top - gap - bottom;
    // The note's reason is chosen in this order: no census, then no rows yet, then a plot narrower
    // than 20 or plots lower than 40 pixels.
    if (!noCensus.empty() || history.empty() || plotWidth < 20 || plotsHeight < 40) {
        sayInstead(script, c, width, height,
                   !noCensus.empty()   ? noCensus
                   : history.empty()   ? std::string("The census comes with the first population.")
                                       : std::string("Too small to draw the census: make the window larger."));
        evalReported(interp, script.str().c_str());
        return;
    }
    const std::vector<CensusHistory::Entry> rows = history.rows();
    // Every row is read with the first row's number of kinds.
    const std::size_t kindCount = rows.front().row.kinds.size();
    // The axis spans at least 10 generations, so an early run is not stretched. On a 362 pixel
    // plot, generation 3 falls at 48 + 3*362/10 ≈ 156.6.
    const double last = std::max<double>(10, rows.back().generation);
    auto px = [&](double generation) { return left + generation * plotWidth / last; };

    // The columns, and the population's size (the kinds' sum) for the area's scale.
    std::vector<Column> columns(static_cast<std::size_t>(plotWidth) + 1);
    std::vector<bool> held(kindCount, false);
    double size = 1;
    bool bothSorts = false;
    for (const CensusHistory::Entry& entry : rows) {
        Column& col = columns[static_cast<std::size_t>(std::clamp(
            static_cast<int>(std::lround(px(entry.generation))) - left, 0, plotWidth))];
        col.kinds.resize(kindCount, 0);
        col.cooperation += entry.row.cooperation;
        col.mutual += entry.row.mutual;
        col.againstRoster.add(entry.row.againstRoster);
        col.inSelfPlay.add(entry.row.inSelfPlay);
        // Set once any single generation played both sorts; only then are the sort lines drawn.
        bothSorts = bothSorts || (entry.row.againstRoster && entry.row.inSelfPlay);
        double sum = 0;
        for (std::size_t k = 0; k < kindCount; ++k) {
            col.kinds[k] += entry.row.kinds[k];
            // Kinds never above 0 get no band and no legend entry.
            held[k] = held[k] || entry.row.kinds[k] > 0;
            sum += entry.row.kinds[k];
        }
        // The largest population over all rows, at least 1, sets the lower plot's scale for the
        // whole chart and is never 0 as a divisor.
        size = std::max(size, sum);
        ++col.count;
    }
    std::vector<int> xs;
    // Only filled columns become points, so the lines and bands bridge empty columns.
    for (int x = 0; x <= plotWidth; ++x)
        if (columns[static_cast<std::size_t>(x)].count > 0)
            xs.push_back(x);
    // One generation: a column a few pixels wide.
    const bool single = xs.size() == 1;

    // The upper plot takes 2/5 of the height by integer division. For example, 300 gives 120 above
    // and 180 below.
    const int sharesHeight = plotsHeight * 2 / 5, kindsTop = top + sharesHeight + gap;
    const int kindsHeight = plotsHeight - sharesHeight;
    auto shareY = [&](double share) { return top + (1 - share) * sharesHeight; };
    // Maps count 0 to the lower plot's bottom and size to its top.
    auto kindY = [&](double count) { return kindsTop + (size - count) * kindsHeight / size; };

    // Frames, grid lines and the axes' labels.
    for (const auto& [y0, h] : {std::pair<int, int>{top, sharesHeight}, {kindsTop, kindsHeight}})
        script << c << " create rectangle " << left << " " << y0 << " " << left + plotWidth << " " << y0 + h
               << " -outline gray60 -tags frame\n";
    for (double share : {0.0, 0.5, 1.0}) {
        script << c << " create line " << left - 4 << " " << shareY(share) << " " << left + plotWidth << " "
               << shareY(share) << " -fill gray90 -tags grid\n";
        script << c << " create text " << left - 6 << " " << shareY(share)
               << " -anchor e -font TkSmallCaptionFont -text " << axisNumber(share) << " -tags ylabel\n";
    }
    // Asks for 1 to 5 label steps by height, at least 1 apart. The 1e-9 keeps the label at size
    // despite rounding in the sums.
    const double countStep = std::max(1.0, niceStep(size, std::clamp(kindsHeight / 30, 1, 5)));
    for (double count = 0; count <= size + 1e-9; count += countStep)
        script << c << " create text " << left - 6 << " " << kindY(count)
               << " -anchor e -font TkSmallCaptionFont -text " << axisNumber(count) << " -tags ylabel\n";
    // The generation ticks take 2 to 6 steps by width, at least one generation apart.
    const double xStep = std::max(1.0, niceStep(last, std::clamp(plotWidth / 80, 2, 6)));
    for (double g = 0; g <= last + 1e-9; g += xStep) {
        const int y = kindsTop + kindsHeight;
        script << c << " create line " << px(g) << " " << y << " " << px(g) << " " << y + 4 << "\n";
        script << c << " create text " << px(g) << " " << y + 6 << " -anchor n -font TkSmallCaptionFont -text "
               << axisNumber(g) << " -tags xlabel\n";
    }
    // The title tells when history keeps only one generation in every span.
    script << c << " create text " << left + plotWidth << " " << height - 2
           << " -anchor se -font TkSmallCaptionFont -fill gray40 -text "
           << tclQuote(history.span() > 1 ? "generation (one in every " + std::to_string(history.span()) + " kept)"
                                          : std::string("generation"))
           << " -tags xtitle\n";

    // The kinds' stacked bands: each the polygon along its top, left to right, and back along
    // its bottom.
    std::vector<double> below(xs.size(), 0);
    // below[i] holds the column's mean counts of the earlier kinds, and each band rises from
    // there. For example, means 30 and 20 give bands 0..30 and 30..50.
    for (std::size_t k = 0; k < kindCount; ++k) {
        if (!held[k])
            continue;
        std::vector<std::pair<double, double>> upper, lower;
        for (std::size_t i = 0; i < xs.size(); ++i) {
            const Column& col = columns[static_cast<std::size_t>(xs[i])];
            const double bottomCount = below[i];
            below[i] += col.kinds[k] / col.count;
            // With a single column, each point is doubled 6 pixels to the right so the band has a
            // width.
            for (int x : single ? std::vector<int>{left + xs[i], left + xs[i] + 6} : std::vector<int>{left + xs[i]}) {
                upper.push_back({x, kindY(below[i])});
                lower.push_back({x, kindY(bottomCount)});
            }
        }
        script << c << " create polygon";
        for (const auto& [x, y] : upper)
            script << " " << x << " " << y;
        // The lower edge is walked backwards, so the outline runs right along the top and left
        // along the bottom.
        for (auto point = lower.rbegin(); point != lower.rend(); ++point)
            script << " " << point->first << " " << point->second;
        // The tag k<index> lets a band be found by its kind.
        script << " -fill " << kindColours[k % std::size(kindColours)] << " -outline {} -tags {kind k" << k << "}\n";
    }
    // The lines of cooperation and mutual cooperation.
    for (const bool mutual : {false, true}) {
        std::ostringstream line;
        for (int x : xs) {
            const Column& col = columns[static_cast<std::size_t>(x)];
            // This is the mean share over the column's generations.
            const double share = (mutual ? col.mutual : col.cooperation) / col.count;
            line << " " << left + x << " " << shareY(share);
            if (single)
                line << " " << left + x + 6 << " " << shareY(share);
        }
        script << c << " create line" << line.str() << " -width 2 -fill " << (mutual ? mutualColour : cooperationColour)
               << " -tags " << (mutual ? "mutual" : "cooperation") << "\n";
    }
    // Each sort's line, broken where a column has no match of its sort (the opponents changed).
    for (const SortLine& sortLine : sortLines) {
        if (!bothSorts)
            continue;
        std::vector<std::pair<double, double>> points;
        // Flushes the gathered points as one line. A lone point gets a second point 1 pixel right
        // (6 when single), since a canvas line needs two points.
        auto drawPoints = [&] {
            if (points.size() == 1)
                points.push_back({points[0].first + (single ? 6 : 1), points[0].second});
            if (!points.empty()) {
                script << c << " create line";
                for (const auto& [x, y] : points)
                    script << " " << x << " " << y;
                script << " " << sortLine.look << " -fill " << sortLine.colour << " -tags " << sortLine.tag << "\n";
            }
            points.clear();
        };
        for (int x : xs) {
            const Column::Sort& sort = columns[static_cast<std::size_t>(x)].*sortLine.sort;
            // A column without this sort ends the current piece, breaking the line there.
            if (sort.count == 0)
                drawPoints();
            else
                points.push_back({left + x, shareY(sort.cooperation / sort.count)});
        }
        // Draws the piece still open after the last column.
        drawPoints();
    }

    // The legend: the lines, then the kinds held, in the stack's order from the bottom.
    const int lx = left + plotWidth + 14;
    int ly = top + 6;
    // A line's sample, then its text of one line, or of two, whose first faces the sample.
    auto legendLine = [&](const char* colour, const std::string& text, const char* look = "-width 2") {
        // Two-line text is centred 7 pixels lower, so its first line faces the sample. The next
        // entry then moves 30 pixels down instead of 16.
        const int lines = text.find('\n') == std::string::npos ? 1 : 2;
        script << c << " create line " << lx << " " << ly << " " << lx + 18 << " " << ly << " " << look << " -fill "
               << colour << " -tags legend\n";
        script << c << " create text " << lx + 24 << " " << ly + (lines - 1) * 7
               << " -anchor w -font TkSmallCaptionFont -text " << tclQuote(text) << " -tags {legend legendText}\n";
        ly += 16 + (lines - 1) * 14;
    };
    legendLine(cooperationColour, "cooperation");
    legendLine(mutualColour, "mutual cooperation");
    if (bothSorts)
        for (const SortLine& sortLine : sortLines)
            legendLine(sortLine.colour, sortLine.legend, sortLine.look);
    ly += 6;
    script << c << " create text " << lx << " " << ly << " -anchor w -font TkSmallCaptionFont -fill gray40"
           << " -text {genomes of each kind:} -tags legend\n";
    // The kinds held, closer together where the canvas is short; those that find no room are
    // counted on the last line.
    std::vector<std::size_t> kinds;
    for (std::size_t k = 0; k < kindCount; ++k)
        if (held[k])
            kinds.push_back(k);
    const int room = height - ly - 8;
    // The spacing is room per kind, clamped to 11..15. For example, room 100 and 12 kinds gives 8,
    // taken as 11, so 9 lines fit.
    const int step = std::clamp(room / std::max<int>(1, static_cast<int>(kinds.size())), 11, 15);
    const std::size_t fits = static_cast<std::size_t>(std::max(0, room / step));
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        ly += step;
        // When not all fit, the last line that fits counts the rest, itself included. With 12
        // kinds and 9 fitting, 8 kinds are shown and then "and 4 more".
        if (i + 1 == fits && fits < kinds.size()) {
            script << c << " create text " << lx << " " << ly << " -anchor w -font TkSmallCaptionFont -fill gray40"
                   << " -text {and " << kinds.size() - i << " more} -tags legend\n";
            break;
        }
        const std::size_t k = kinds[i];
        script << c << " create rectangle " << lx << " " << ly - 5 << " " << lx + 18 << " " << ly + 5 << " -fill "
               << kindColours[k % std::size(kindColours)] << " -outline {} -tags legend\n";
        script << c << " create text " << lx + 24 << " " << ly << " -anchor w -font TkSmallCaptionFont -text "
               << tclQuote(namedKinds()[k].shortName) << " -tags {legend legendText}\n";
    }
    // The whole drawing is a single evaluation; a failure is printed with Tcl's error.
    if (evalScript(interp, script.str().c_str()) != TCL_OK) {
        printf("Drawing the population's census failed.\n");
        printTclError(interp);
    }
}
