// The best genome's rules in the window, on the script's canvas .side.rules.c (when it has
// one): a grid of C and D (letter and colour), 2^N x 2^N for a genome of memory N (8 x 8 at
// memory 3), rows for the other player's last N moves and columns for the genome's own, oldest
// first, as in the printed rule table; under it
// the opening, the history the genome assumes before the first round; beside it, what the
// genome does in words.
#ifndef PRISONER_RULE_GRID_H
#define PRISONER_RULE_GRID_H

#include <tcl.h>

#include <string>

#include <ga.h>

// The opening under the grid: "own C D C, other D D C", oldest round first.
std::string openingLine(const eoBit<double>& genome);

void showRuleGrid(Tcl_Interp* interp, const eoBit<double>& genome);

// Shows TEXT, what the genome does in words, beside the grid (in the text .side.rules.analysis).
void showRuleAnalysis(Tcl_Interp* interp, const std::string& text);

#endif
