// The opponents of a run named as text, separated by commas: the roster's names, the classic
// tables' (WinStayLoseShift, GrimTrigger, SuspiciousTitForTat) and genomes of any memory written
// as genome:BITS, which join the roster after its eleven fixed players.
#ifndef PRISONER_OPPONENTS_H
#define PRISONER_OPPONENTS_H

#include <string>

#include "game/fitness.h"
#include "game/history.h"

// Enables exactly the roster entries that LIST names, in any order, adding the classic tables
// (written at SHAPE's memory, the run's) and genomes it names as entries of their own. Returns
// "" on success; otherwise a message that names the bad word and lists the valid names, and the
// roster is left unchanged. An unknown or repeated name is refused, and so is an empty list
// unless EMPTY_ALLOWED (when the genomes play their own population instead).
std::string chooseOpponents(PrisonerDilemaFitness& roster, const std::string& list, bool emptyAllowed = false,
                            GenomeShape shape = GenomeShape{});

// The number of the roster's entries once LIST is chosen (valid or not): the fixed strategies,
// and an entry of its own for each other name.
std::size_t rosterSizeFor(const std::string& list);

// The enabled roster entries as such a list, in roster order; SEPARATOR between the names.
std::string opponentList(const PrisonerDilemaFitness& roster, const std::string& separator = ",");

#endif
