// The compete command's tournament: a round robin of the enabled roster players, then the
// best genome against each of them. It plays and returns what happened; report.h writes it.
// Its memory does not grow with the round robin's matches nor with their rounds: a record keeps
// only the rounds shown, and the round robin's records are handed on as they are played.
#ifndef PRISONER_TOURNAMENT_H
#define PRISONER_TOURNAMENT_H

#include <functional>
#include <string>
#include <vector>

#include "game/compete.h"
#include "game/fitness.h"

struct TournamentResult
{
    // The genome's match against each enabled roster player, in roster order.
    std::vector<MatchRecord> genomeMatches;
    // The leading rounds that a printed record shows.
    int shownRounds = 0;
    // The roster's names in roster order, then "EvolvedStrategy", each with its integer
    // average score per match (0 for a disabled roster player), as the terminal and
    // results.txt show it; its exact average; and whether it played.
    std::vector<std::string> names;
    std::vector<long long> averages;
    std::vector<double> exactAverages;
    std::vector<bool> played;
};

// The records of the round robin's matches, each as it is played: the later player in roster
// order first.
using RosterMatchShown = std::function<void(const MatchRecord&)>;

// Plays through COMPETITION, and switches its printing on for the next tournament: a printed
// tournament shows the round robin's records only when the engine already printed before it
// (from the second tournament on: nothing switches its printing off); they then go to SHOW.
TournamentResult playTournament(Compete& competition, PrisonerDilemaFitness& roster, const Indi& best,
                                const RosterMatchShown& show);

#endif
