// The compete command's tournament: a round robin of the enabled roster players, then the
// best genome against each of them. It plays and returns what happened; report.h writes it.
#ifndef PRISONER_TOURNAMENT_H
#define PRISONER_TOURNAMENT_H

#include <string>
#include <vector>

#include "game/compete.h"
#include "game/fitness.h"

struct TournamentResult
{
    // The round robin's matches, the later player in roster order first; a printed tournament
    // shows them only when the engine already printed before it (from the second tournament
    // on: nothing switches its printing off).
    std::vector<MatchRecord> rosterMatches;
    bool rosterMatchesShown = false;
    // The genome's match against each enabled roster player, in roster order.
    std::vector<MatchRecord> genomeMatches;
    // The leading rounds that a printed record shows.
    int shownRounds = 0;
    // The roster's names in roster order, then "EvolvedStrategy", each with its integer
    // average score per match (0 for a disabled roster player), as the terminal and
    // results.txt show it; its exact average; and whether it played.
    std::vector<std::string> names;
    std::vector<int> averages;
    std::vector<double> exactAverages;
    std::vector<bool> played;
};

// Plays through COMPETITION (whose printing it switches on, for the next tournament's round robin).
TournamentResult playTournament(Compete& competition, PrisonerDilemaFitness& roster, const Indi& best);

#endif
