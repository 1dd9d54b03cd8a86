#include "window/rule_grid.h"

#include <algorithm>
#include <sstream>

#include "game/history.h"
#include "window/window_toolkit.h"

namespace {

// Room left of the grid (the rows' title and labels) and above it (the title and the
// columns' labels), and under it for the opening and the key.
const int legendWidth = 64, legendHeight = 58, underneath = 76;
// A cell's side: at most 30 pixels; at least 22, where the labels still stand apart.
const int largestCell = 30, smallestCell = 22;

// "CDC" as "C D C".
std::string spaced(const std::string& letters)
{
    std::string text;
    for (char letter : letters)
        text += std::string(text.empty() ? "" : " ") + letter;
    return text;
}

} // namespace

std::string openingLine(const eoBit<double>& genome)
{
    const unsigned opening = history::openingOf(genome);
    return "own " + spaced(history::ownLetters(opening)) + ", other " + spaced(history::otherLetters(opening));
}

void showRuleGrid(Tcl_Interp* interp, const eoBit<double>& genome)
{
    const std::string c = ".side.rules.c";
    if (!widgetExists(interp, c))
        return;
    // The largest cells for which the grid, its labels and what is under it fit the canvas.
    const int width = widgetSize(interp, c, "width");
    const int fitsWidth = (width - legendWidth - 4) / 8;
    const int fitsHeight = (widgetSize(interp, c, "height") - legendHeight - underneath) / 8;
    const int cell = std::clamp(std::min(fitsWidth, fitsHeight), smallestCell, largestCell);
    const int gridRight = legendWidth + 8 * cell;
    // Labels in the fixed font, a size smaller where the cells are too narrow for it.
    const std::string labelFont = cell >= 28 ? "TkFixedFont" : "[list [font actual TkFixedFont -family] 8]";
    std::ostringstream script;
    script << c << " delete all\n";
    script << c << " create text " << legendWidth + 4 * cell << " 8 -anchor n -text {its own last 3 moves}"
           << " -font TkSmallCaptionFont -fill gray30\n";
    script << c << " create text 10 " << legendHeight + 4 * cell
           << " -angle 90 -text {the other's last 3 moves} -font TkSmallCaptionFont -fill gray30\n";
    for (int i = 0; i < 8; ++i) {
        script << c << " create text " << legendWidth + i * cell + cell / 2 << " " << legendHeight - 6
               << " -anchor s -font " << labelFont << " -text " << history::label(i) << " -tags {column c" << i
               << "}\n";
        script << c << " create text " << legendWidth - 6 << " " << legendHeight + i * cell + cell / 2
               << " -anchor e -font " << labelFont << " -text " << history::label(i) << " -tags {row r" << i
               << "}\n";
    }
    for (int row = 0; row < 8; ++row)
        for (int column = 0; column < 8; ++column) {
            const char move = moveLetter(genome[history::entry(row, column)] ? defect : cooperate);
            const int x = legendWidth + column * cell, y = legendHeight + row * cell;
            const std::string tag = "r" + std::to_string(row) + "c" + std::to_string(column);
            script << c << " create rectangle " << x << " " << y << " " << x + cell << " " << y + cell << " -fill "
                   << (move == 'C' ? "#b9e4b9" : "#f0b4b4") << " -outline white -tags {cell " << tag << "}\n";
            script << c << " create text " << x + cell / 2 << " " << y + cell / 2 << " -text " << move
                   << " -font TkHeadingFont -tags {letter " << tag << "}\n";
        }
    // Under the grid, wrapped to the canvas's width, one under the other.
    const int wrap = std::max(gridRight, width) - 14;
    script << c << " create text 10 " << legendHeight + 8 * cell + 10 << " -anchor nw -width " << wrap
           << " -tags opening -text {Opening (assumed before round 1):\n"
           << openingLine(genome) << "}\n";
    script << c << " create text 10 [expr {[lindex [" << c << " bbox opening] 3] + 4}] -anchor nw -width " << wrap
           << " -fill gray30 -font TkSmallCaptionFont -tags key"
              " -text {C: cooperate, D: defect (oldest move first)}\n";
    evalReported(interp, script.str().c_str());
}

void showRuleAnalysis(Tcl_Interp* interp, const std::string& text)
{
    const std::string w = ".side.rules.analysis";
    if (!widgetExists(interp, w))
        return;
    // A table's rows have columns set apart by two blanks or more after their indentation:
    // they are tagged "row", which the window does not wrap.
    std::string insert = w + " insert end";
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        const std::string::size_type first = line.find_first_not_of(' ');
        const bool row = first != std::string::npos && line.find("  ", first) != std::string::npos;
        insert += " " + tclQuote(line + "\n") + (row ? " row" : " {}");
    }
    evalReported(interp, (w + " configure -state normal\n" + w + " delete 1.0 end\n" + insert + "\n" + w +
                          " yview moveto 0\n" + w + " xview moveto 0\n" + w + " configure -state disabled\n")
                             .c_str());
}
