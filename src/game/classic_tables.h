// Response tables (genomes) for classic strategies that are easy to state as a rule on the
// last rounds, so that they play through the same IndiStrategy as an evolved genome. Each is
// written at every memory, and plays alike at each.
#ifndef PRISONER_CLASSIC_TABLES_H
#define PRISONER_CLASSIC_TABLES_H

#include <string>
#include <vector>

#include <ga.h>

#include "game/history.h"

// A genome of SHAPE's memory whose response bit h is RULE(h) (h a history register, history.h)
// and whose opening spells OPENING.
eoBit<double> tableGenome(int (*rule)(unsigned history), unsigned opening, GenomeShape shape = GenomeShape{});

struct NamedTable
{
    std::string name;         // in words, as the analysis names it
    std::string opponentName; // as --opponents names it
    eoBit<double> genome;
};

// Win-stay lose-shift, Grim trigger and Suspicious tit for tat, written at SHAPE's memory; the
// roster's strategies are not repeated here.
const std::vector<NamedTable>& classicTables(GenomeShape shape = GenomeShape{});

// The classic table of that name at SHAPE's memory; std::invalid_argument for any other name.
const eoBit<double>& classicTable(const std::string& name, GenomeShape shape = GenomeShape{});

// Tit for tat written as a table of SHAPE's memory (the roster plays it as TFT_(CopyPartner)):
// at memory 1, 010100.
eoBit<double> titForTatTable(GenomeShape shape);

#endif
