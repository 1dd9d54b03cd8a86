#include "window/rule_grid.h"

#include <algorithm>
#include <sstream>

#include "game/history.h"
#include "window/window_toolkit.h"

namespace {

// Room left of the grid (the rows' title and labels) and above it (the title and the
// columns' labels), and under it for the opening and the key.
const int legendWidth = 64, legendHeight = 58, underneath = 76;
// A cell's side, for a grid of SIDES rows: at most 240 / SIDES pixels (30 at memory 3, the grid
// as wide at every memory but 1), and no more than 60; at least 176 / SIDES (22 at memory 3,
// where the labels still stand apart), and no more than 22.
int largestCell(int sides) { return std::min(60, 240 / sides); }
int smallestCell(int sides) { return std::min(22, 176 / sides); }

// "3 moves", at memory 1 "move".
std::string movesText(const GenomeShape& shape)
{
    return shape.memory == 1 ? "move" : std::to_string(shape.memory) + " moves";
}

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
    const GenomeShape shape = GenomeShape::of(genome);
    const unsigned opening = shape.openingOf(genome);
    return "own " + spaced(shape.ownLetters(opening)) + ", other " + spaced(shape.otherLetters(opening));
}

void showRuleGrid(Tcl_Interp* interp, const eoBit<double>& genome)
{
    const std::string c = ".side.rules.c";
    if (!widgetExists(interp, c))
        return;
    const GenomeShape shape = GenomeShape::of(genome);
    const int sides = shape.sides();
    // The largest cells for which the grid, its labels and what is under it fit the canvas.
    const int width = widgetSize(interp, c, "width");
    const int fitsWidth = (width - legendWidth - 4) / sides;
    const int fitsHeight = (widgetSize(interp, c, "height") - legendHeight - underneath) / sides;
    const int cell = std::clamp(std::min(fitsWidth, fitsHeight), smallestCell(sides), largestCell(sides));
    const int gridRight = legendWidth + sides * cell;
    // Labels in the fixed font, a size smaller where the cells are too narrow for it; the
    // columns' labels stand upright where they are wider than a cell.
    const std::string labelFont = cell >= 28 ? "TkFixedFont" : "[list [font actual TkFixedFont -family] 8]";
    const bool upright = shape.memory * 7 > cell;
    const std::string letterFont = cell >= 18 ? "TkHeadingFont" : "[list [font actual TkHeadingFont -family] 7 bold]";
    std::ostringstream script;
    script << c << " delete all\n";
    script << c << " create text " << legendWidth + sides / 2 * cell << " 8 -anchor n -text {its own last "
           << movesText(shape) << "} -font TkSmallCaptionFont -fill gray30\n";
    script << c << " create text 10 " << legendHeight + sides / 2 * cell << " -angle 90 -text {the other's last "
           << movesText(shape) << "} -font TkSmallCaptionFont -fill gray30\n";
    for (int i = 0; i < sides; ++i) {
        script << c << " create text " << legendWidth + i * cell + cell / 2 << " " << legendHeight - 6
               << (upright ? " -angle 90 -anchor w" : " -anchor s") << " -font " << labelFont << " -text "
               << shape.label(i) << " -tags {column c" << i << "}\n";
        script << c << " create text " << legendWidth - 6 << " " << legendHeight + i * cell + cell / 2
               << " -anchor e -font " << labelFont << " -text " << shape.label(i) << " -tags {row r" << i << "}\n";
    }
    for (int row = 0; row < sides; ++row)
        for (int column = 0; column < sides; ++column) {
            const char move = moveLetter(genome[shape.entry(row, column)] ? defect : cooperate);
            const int x = legendWidth + column * cell, y = legendHeight + row * cell;
            const std::string tag = "r" + std::to_string(row) + "c" + std::to_string(column);
            script << c << " create rectangle " << x << " " << y << " " << x + cell << " " << y + cell << " -fill "
                   << (move == 'C' ? "#b9e4b9" : "#f0b4b4") << " -outline white -tags {cell " << tag << "}\n";
            script << c << " create text " << x + cell / 2 << " " << y + cell / 2 << " -text " << move
                   << " -font " << letterFont << " -tags {letter " << tag << "}\n";
        }
    // Under the grid, wrapped to the canvas's width, one under the other.
    const int wrap = std::max(gridRight, width) - 14;
    script << c << " create text 10 " << legendHeight + sides * cell + 10 << " -anchor nw -width " << wrap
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
