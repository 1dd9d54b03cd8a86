#include "game/tournament.h"

#include <cmath>

#include "game/genome_player.h"

TournamentResult playTournament(Compete& competition, PrisonerDilemaFitness& roster, const Indi& bestGenome,
                                const RosterMatchShown& show)
{
    IndiStrategy best(bestGenome);
    const std::vector<RosterEntry>& players = roster.entries();
    std::vector<double> sum_results(players.size(), 0);
    double bestResult = 0;
    // Under the roster's game; its standard one has 100 rounds, 30 of them shown in a record.
    competition.setRules(roster.scoring().rules);
    competition.setTrials(roster.scoring().rules.rounds, recordRounds);

    TournamentResult outcome;
    outcome.shownRounds = competition.shownRounds();
    const bool shown = competition.printing();
    // Both totals of a match of the round robin, its record shown when records are.
    auto play = [&](Strategy& first, Strategy& second) {
        if (!shown)
            return competition(first, second);
        const MatchRecord match = competition.record(first, second, outcome.shownRounds);
        if (show)
            show(match);
        return match.totals;
    };
    int n = 0;
    for (size_t i = 0; i < players.size(); ++i) {
        if (!players[i].enabled)
            continue;
        ++n;
        for (size_t j = 0; j < i; ++j) {
            if (!players[j].enabled)
                continue;
            const result totals = play(*players[i].player, *players[j].player);
            sum_results[i] += totals.first_player;
            sum_results[j] += totals.second_player;
        }
    }
    competition.printOn();
    for (size_t i = 0; i < players.size(); ++i) {
        if (!players[i].enabled)
            continue;
        outcome.genomeMatches.push_back(competition.record(best, *players[i].player, outcome.shownRounds));
        bestResult += outcome.genomeMatches.back().totals.first_player;
        sum_results[i] += outcome.genomeMatches.back().totals.second_player;
    }

    // A roster with no enabled player plays nothing; still never divide by zero. The printed
    // average is the whole part of the exact one, as integer division gives it for whole totals.
    auto add = [&outcome, n](const std::string& name, double total, bool played) {
        const double exact = n > 0 ? total / n : 0.0;
        outcome.names.push_back(name);
        outcome.averages.push_back(static_cast<long long>(std::trunc(exact)));
        outcome.exactAverages.push_back(exact);
        outcome.played.push_back(played && n > 0);
    };
    for (size_t i = 0; i < players.size(); ++i)
        add(players[i].player->getName(), sum_results[i], players[i].enabled);
    add(best.getName(), bestResult, true);
    return outcome;
}
