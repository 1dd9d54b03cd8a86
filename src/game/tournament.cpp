#include "game/tournament.h"

#include "game/genome_player.h"

TournamentResult playTournament(Compete& competition, PrisonerDilemaFitness& roster, const Indi& bestGenome)
{
    IndiStrategy best(bestGenome);
    const std::vector<Strategy*>& players = roster.targetStrategies;
    std::vector<int> sum_results(players.size(), 0);
    int bestResult = 0;
    competition.setTrials(matchRounds, recordRounds);

    TournamentResult outcome;
    outcome.shownRounds = competition.shownRounds();
    outcome.rosterMatchesShown = competition.printing();
    int n = 0;
    for (size_t i = 0; i < players.size(); ++i) {
        if (!roster.stratEnabled[i])
            continue;
        ++n;
        for (size_t j = 0; j < i; ++j) {
            if (!roster.stratEnabled[j])
                continue;
            outcome.rosterMatches.push_back(competition.record(*players[i], *players[j]));
            sum_results[i] += outcome.rosterMatches.back().totals.first_player;
            sum_results[j] += outcome.rosterMatches.back().totals.second_player;
        }
    }
    competition.printOn();
    for (size_t i = 0; i < players.size(); ++i) {
        if (!roster.stratEnabled[i])
            continue;
        outcome.genomeMatches.push_back(competition.record(best, *players[i]));
        bestResult += outcome.genomeMatches.back().totals.first_player;
        sum_results[i] += outcome.genomeMatches.back().totals.second_player;
    }

    // A roster with no enabled player plays nothing; still never divide by zero.
    auto add = [&outcome, n](const std::string& name, int total, bool played) {
        outcome.names.push_back(name);
        outcome.averages.push_back(n > 0 ? total / n : 0);
        outcome.exactAverages.push_back(n > 0 ? static_cast<double>(total) / n : 0.0);
        outcome.played.push_back(played && n > 0);
    };
    for (size_t i = 0; i < players.size(); ++i)
        add(players[i]->getName(), sum_results[i], roster.stratEnabled[i]);
    add(best.getName(), bestResult, true);
    return outcome;
}
