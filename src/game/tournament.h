// The compete command: a round robin of the enabled roster players, then the best genome
// against each of them, with the match records, the averages on standard output and the
// averages in results.txt.
#ifndef PRISONER_TOURNAMENT_H
#define PRISONER_TOURNAMENT_H

#include <string>
#include <vector>

#include "game/compete.h"
#include "game/fitness.h"

struct TournamentResult
{
    // The roster's names in roster order, then "EvolvedStrategy", each with its integer
    // average score per match (0 for a disabled roster player).
    std::vector<std::string> names;
    std::vector<int> averages;
    // Whether results.txt was written.
    bool written = false;
};

// Plays through COMPETITION, which prints the records of the genome's matches (and, from the
// second tournament on, of every match: nothing switches its printing off).
TournamentResult playTournament(Compete& competition, PrisonerDilemaFitness& roster, const Indi& best);

#endif
