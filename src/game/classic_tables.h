// Response tables (genomes) for classic strategies that are easy to state as a rule on the
// last rounds, so that they play through the same IndiStrategy as an evolved genome.
#ifndef PRISONER_CLASSIC_TABLES_H
#define PRISONER_CLASSIC_TABLES_H

#include <string>
#include <vector>

#include <ga.h>

// The moves held in a history register (see genome_player.h), 0 cooperate, 1 defect;
// ROUNDS_AGO is 1 for the most recent round, 3 for the oldest.
inline int ownMove(unsigned history, int roundsAgo) { return (history >> (2 * roundsAgo - 1)) & 1u; }
inline int otherMove(unsigned history, int roundsAgo) { return (history >> (2 * roundsAgo - 2)) & 1u; }

// The opening register for three assumed rounds, oldest first: own and other's moves.
unsigned openingOf(int own3, int other3, int own2, int other2, int own1, int other1);

// A genome whose response bit h is RULE(h) and whose bits 64 to 69 spell OPENING.
eoBit<double> tableGenome(int (*rule)(unsigned history), unsigned opening);

struct NamedTable
{
    std::string name;
    eoBit<double> genome;
};

// Win-stay lose-shift, Grim trigger and Suspicious tit for tat; the roster's strategies are
// not repeated here.
const std::vector<NamedTable>& classicTables();

// The classic table of that name; std::invalid_argument for any other name.
const eoBit<double>& classicTable(const std::string& name);

#endif
