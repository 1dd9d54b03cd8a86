#include "window/rule_grid.h"

#include <sstream>

#include "window/window_toolkit.h"

namespace {

const char* const labels[8] = {"CCC", "CCD", "CDC", "CDD", "DCC", "DCD", "DDC", "DDD"};
// Where a row's (the other's moves) and a column's (its own) bits fall in the rule's index:
// the history register holds each round as a pair (own, other), the most recent lowest.
const unsigned rowBits[8] = {0, 1, 4, 5, 16, 17, 20, 21};
const unsigned columnBits[8] = {0, 2, 8, 10, 32, 34, 40, 42};

const int cell = 30, legendWidth = 64, legendHeight = 58;

} // namespace

char ruleMove(const eoBit<double>& genome, int row, int column)
{
    return genome[rowBits[row] + columnBits[column]] ? 'D' : 'C';
}

std::string openingText(const eoBit<double>& genome)
{
    std::string own, other;
    for (int round = 0; round < 3; ++round) {
        own += std::string(round ? " " : "") + (genome[64 + 2 * round] ? 'D' : 'C');
        other += std::string(round ? " " : "") + (genome[65 + 2 * round] ? 'D' : 'C');
    }
    return "own " + own + ", other " + other;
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
               << " -anchor s -font TkFixedFont -text " << labels[i] << " -tags {column c" << i << "}\n";
        script << c << " create text " << legendWidth - 6 << " " << legendHeight + i * cell + cell / 2
               << " -anchor e -font TkFixedFont -text " << labels[i] << " -tags {row r" << i << "}\n";
    }
    for (int row = 0; row < 8; ++row)
        for (int column = 0; column < 8; ++column) {
            const char move = ruleMove(genome, row, column);
            const int x = legendWidth + column * cell, y = legendHeight + row * cell;
            const std::string tag = "r" + std::to_string(row) + "c" + std::to_string(column);
            script << c << " create rectangle " << x << " " << y << " " << x + cell << " " << y + cell << " -fill "
                   << (move == 'C' ? "#b9e4b9" : "#f0b4b4") << " -outline white -tags {cell " << tag << "}\n";
            script << c << " create text " << x + cell / 2 << " " << y + cell / 2 << " -text " << move
                   << " -font TkHeadingFont -tags {letter " << tag << "}\n";
        }
    script << c << " create text 10 " << legendHeight + 8 * cell + 10 << " -anchor nw -tags opening -text {Opening, the history assumed before round 1:\n" << openingText(genome)
           << "}\n";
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
