// Response tables (genomes) for classic strategies that are easy to state as a rule on the
// last rounds, so that they play through the same IndiStrategy as an evolved genome.
#ifndef PRISONER_CLASSIC_TABLES_H
#define PRISONER_CLASSIC_TABLES_H

#include <string>
#include <vector>

#include <ga.h>

// A genome whose response bit h is RULE(h) (h a history register, history.h) and whose bits
// 64 to 69 spell OPENING.
eoBit<double> tableGenome(int (*rule)(unsigned history), unsigned opening);

struct NamedTable
{
    std::string name;         // in words, as the analysis names it
    std::string opponentName; // as --opponents names it
    eoBit<double> genome;
};

// Win-stay lose-shift, Grim trigger and Suspicious tit for tat; the roster's strategies are
// not repeated here.
const std::vector<NamedTable>& classicTables();

// The classic table of that name; std::invalid_argument for any other name.
const eoBit<double>& classicTable(const std::string& name);

#endif
