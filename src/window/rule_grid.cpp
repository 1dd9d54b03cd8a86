#include "window/rule_grid.h"

#include <sstream>

#include "game/history.h"
#include "window/window_toolkit.h"

namespace {

const int cell = 30, legendWidth = 64, legendHeight = 58;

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
    std::ostringstream script;
    script << c << " delete all\n";
    script << c << " create text " << legendWidth + 4 * cell << " 8 -anchor n -text {its own last 3 moves}"
           << " -font TkSmallCaptionFont -fill gray30\n";
    script << c << " create text 10 " << legendHeight + 4 * cell
           << " -angle 90 -text {the other's last 3 moves} -font TkSmallCaptionFont -fill gray30\n";
    for (int i = 0; i < 8; ++i) {
        script << c << " create text " << legendWidth + i * cell + cell / 2 << " " << legendHeight - 6
               << " -anchor s -font TkFixedFont -text " << history::label(i) << " -tags {column c" << i << "}\n";
        script << c << " create text " << legendWidth - 6 << " " << legendHeight + i * cell + cell / 2
               << " -anchor e -font TkFixedFont -text " << history::label(i) << " -tags {row r" << i << "}\n";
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
    // Wrapped to the grid's width, all of the canvas that the tab shows at its least width.
    script << c << " create text 10 " << legendHeight + 8 * cell + 10 << " -anchor nw -width "
           << legendWidth + 8 * cell - 10 << " -tags opening -text {Opening (assumed before round 1):\n"
           << openingLine(genome) << "}\n";
    script << c << " create text 10 " << legendHeight + 8 * cell + 48
           << " -anchor nw -fill gray30 -font TkSmallCaptionFont"
              " -text {C: cooperate, D: defect (oldest move first)}\n";
    evalReported(interp, script.str().c_str());
}

void showRuleAnalysis(Tcl_Interp* interp, const std::string& text)
{
    const std::string w = ".side.rules.analysis";
    if (!widgetExists(interp, w))
        return;
    evalReported(interp, (w + " configure -state normal\n" + w + " delete 1.0 end\n" + w + " insert end " +
                          tclQuote(text) + "\n" + w + " yview moveto 0\n" + w + " configure -state disabled\n")
                             .c_str());
}
