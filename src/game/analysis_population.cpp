/*
 * Plays a genome against each distinct other member of its population and writes one row per
 * distinct member into an Analysis, weighting its score by that member's copies. Members are
 * grouped by bit-for-bit equality. The first member equal to the genome itself is skipped, but any
 * further copies of it are not. Each distinct member is played once with noise and continuation
 * cleared, which gives the table entries. When the game has chance, it is also played under the
 * game's rules, drawing from a generator seeded with SeededRandom::seed.
 */
#include "game/analysis_population.h"

#include <algorithm>

#include "game/analysis_players.h"
#include "game/compete.h"
#include "game/genome_player.h"
#include "game/kinds.h"

void playThePopulation(Analysis& facts, const eoBit<double>& genome, PrisonerDilemaFitness& roster,
                       const eoPop<eoBit<double>>& population)
{
    const auto same = [](const eoBit<double>& a, const eoBit<double>& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    };
    std::vector<std::size_t> distinct; // the place of each one's first copy
    std::vector<int> copies;
    bool itself = false;
    for (std::size_t i = 0; i < population.size(); ++i) {
        const eoBit<double>& member = population[i];
        // Only the first match is taken as the genome itself, so a population holding two copies
        // of it plays the second copy as a member.
        if (!itself && same(member, genome)) {
            itself = true;
            continue;
        }
        const auto found = std::find_if(distinct.begin(), distinct.end(),
                                        [&](std::size_t d) { return same(member, population[d]); });
        if (found == distinct.end()) {
            distinct.push_back(i);
            copies.push_back(1);
        } else
            ++copies[static_cast<std::size_t>(found - distinct.begin())];
    }

    const GameRules& rules = roster.scoring().rules;
    GameRules calm = rules;
    calm.noise = 0;
    calm.continuation = 0;
    Compete calmCompete(calm.rounds, 0), gameCompete(rules.rounds, 0);
    calmCompete.setRules(calm);
    gameCompete.setRules(rules);
    GameRandom chance(SeededRandom::seed);
    gameCompete.drawFrom(chance);
    KindClassifier kinds(roster);
    IndiStrategy player(genome);
    double sum = 0;
    for (std::size_t i = 0; i < distinct.size(); ++i) {
        const eoBit<double>& member = population[distinct[i]];
        IndiStrategy other(member);
        const MatchRecord withoutChance = calmCompete.record(player, other);
        const MatchRecord played = facts.chancy ? gameCompete.record(player, other) : withoutChance;
        // Under expected fitness the score comes from expectedScoreAgainst rather than from the
        // single match, whose moves are still the ones shown.
        const double score = facts.expected ? roster.expectedScoreAgainst(genome, member) : played.totals.first_player;
        const std::string name = "#" + std::to_string(distinct[i] + 1) + " (" + std::to_string(copies[i]) + "x) " +
                                 namedKinds()[static_cast<std::size_t>(kinds.kindOf(packGenome(member)))].shortName;
        MatchFacts row{name, played.firstMoves, played.secondMoves, score, played.totals.second_player,
                       entriesUsed(facts.shape, facts.opening, withoutChance.firstMoves, withoutChance.secondMoves)};
        facts.usedEntries |= row.usedEntries;
        facts.matches.push_back(row);
        facts.populationMembers += copies[i];
        // Example: a member with 3 copies scoring 300 and a lone member scoring 200 give an
        // average of (900 + 200) / 4 = 275.
        sum += copies[i] * score;
    }
    facts.average = facts.populationMembers == 0 ? 0.0 : sum / facts.populationMembers;
}
