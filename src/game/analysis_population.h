// The analysis of a genome in pure co-evolution, where no roster opponent is enabled: its
// matches against the other members of its population stand in for the roster's.
#ifndef PRISONER_ANALYSIS_POPULATION_H
#define PRISONER_ANALYSIS_POPULATION_H

#include <ga.h>
#include <eoPop.h>

#include "game/analysis.h"
#include "game/fitness.h"

// Fills FACTS' matches, table entries and average with GENOME's matches against the other
// members of POPULATION: a row for each distinct genome in the population's order, named by the
// place of its first copy there (1 the first), its copies and the kind it plays most like
// ("#4 (3x) TF2T"); the average is over every other member. As against the roster: the table
// entries from the match without chance, the moves and scores under ROSTER's game.
void playThePopulation(Analysis& facts, const eoBit<double>& genome, PrisonerDilemaFitness& roster,
                       const eoPop<eoBit<double>>& population);

#endif
