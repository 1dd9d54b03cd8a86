#include "game/tournament.h"

#include <fstream>
#include <iomanip>
#include <iostream>

#include "game/genome_player.h"

TournamentResult playTournament(Compete& competition, PrisonerDilemaFitness& roster, const Indi& bestGenome)
{
    IndiStrategy best(bestGenome);
    const std::vector<Strategy*>& players = roster.targetStrategies;
    std::vector<int> sum_results(players.size(), 0);
    int bestResult = 0;
    competition.setTrials(100, 30);
    int n = 0;
    for (size_t i = 0; i < players.size(); ++i) {
        if (!roster.stratEnabled[i])
            continue;
        ++n;
        for (size_t j = 0; j < i; ++j) {
            if (!roster.stratEnabled[j])
                continue;
            const result r = competition(*players[i], *players[j]);
            sum_results[i] += r.first_player;
            sum_results[j] += r.second_player;
        }
    }
    competition.printOn();
    std::cout << "Competitions: " << std::endl;
    for (size_t i = 0; i < players.size(); ++i) {
        if (!roster.stratEnabled[i])
            continue;
        const result r = competition(best, *players[i]);
        bestResult += r.first_player;
        sum_results[i] += r.second_player;
    }

    // The roster is never left empty; still never divide by zero.
    auto average = [n](int total) { return n > 0 ? total / n : 0; };
    TournamentResult outcome;
    for (size_t i = 0; i < players.size(); ++i) {
        outcome.names.push_back(players[i]->getName());
        outcome.averages.push_back(average(sum_results[i]));
    }
    outcome.names.push_back(best.getName());
    outcome.averages.push_back(average(bestResult));

    for (size_t i = 0; i < outcome.names.size(); ++i)
        std::cout << std::setw(30) << outcome.names[i] << ":  " << outcome.averages[i] << std::endl;

    std::ofstream results("results.txt");
    for (size_t i = 0; i < outcome.names.size(); ++i)
        results << outcome.averages[i] << " " << outcome.names[i] << "\n";
    results.close();
    outcome.written = static_cast<bool>(results);
    return outcome;
}
