// The opponent roster, which scores genomes by their matches against its enabled entries (and,
// when asked, against members of their own population).
#ifndef PRISONER_FITNESS_H
#define PRISONER_FITNESS_H

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <eo>
#include <ga.h>

#include "game/roster_scoring.h"
#include "game/strategies.h"

typedef eoBit<double> Indi;

// One entry of the roster: a fixed strategy of the table (strategies.h), or a genome opponent.
struct RosterEntry
{
    std::string name;
    // Whether it is an opponent: of every genome scored, and in the tournament.
    bool enabled = true;
    // Its player, which the tournament plays through the match engine.
    std::unique_ptr<Strategy> player;
    // A fixed strategy's row of the table; null for a genome opponent.
    const FixedStrategyRow* fixed = nullptr;
    // A genome opponent's genome, which its player reads in place; null for a fixed strategy.
    std::unique_ptr<eoBit<double>> genome;
};

class PrisonerDilemaFitness : public eoPopEvalFunc<eoBit<double>>
{
public:
    // The fixed strategies of the table, in its order, every one enabled.
    PrisonerDilemaFitness();

    // Its random player draws from its generator, and its genome players read its genomes.
    PrisonerDilemaFitness(const PrisonerDilemaFitness&) = delete;
    PrisonerDilemaFitness& operator=(const PrisonerDilemaFitness&) = delete;

    // Scores every member of _parents, then every member of _offspring. A stop asked for
    // (stopWhen) throws ScoringStopped, as a genome that cannot be scored throws: the members
    // scored before it hold their new scores, the others their old ones.
    void operator()(eoPop<eoBit<double>>& _parents, eoPop<eoBit<double>>& _offspring) override;

    // The genome player's mean total over one match against each enabled opponent; 0.0 when none
    // is enabled. The same value as the match engine's, computed faster (roster_scoring.h).
    // Matches against the population (Scoring::selfPlay) count only when a population is scored.
    double compute_fitness(Indi& _ind);

    // A new player of the fixed strategy of that name; std::runtime_error for any other name.
    static std::unique_ptr<Strategy> createStrategy(const std::string& name);

    // The entries in roster order: the fixed strategies, then the genome opponents. They change
    // only through the methods below, which keep the scoring's line-up right.
    const std::vector<RosterEntry>& entries() const { return entryList; }
    // Whether each entry is an opponent, in roster order.
    std::vector<bool> enabledFlags() const;
    // Makes exactly the entries whose flag is true opponents (one flag per entry).
    void setEnabled(const std::vector<bool>& enabled);
    void setEnabled(std::size_t entry, bool enabled);
    int enabledCount() const { return scorer.enabledCount(); }

    // Adds an entry after the others: the player of GENOME (a copy kept by the roster) under
    // NAME, enabled. Returns its index.
    std::size_t addGenomeOpponent(const std::string& name, const eoBit<double>& genome);

    // A new player that plays as entry ENTRY's does, with a generator of its own if it draws.
    std::unique_ptr<Strategy> newPlayerLike(std::size_t entry) const;

    // The genome's exact expected total against entry ENTRY under the scoring's rules.
    double expectedScore(std::size_t entry, const Indi& genome) const;
    // The genome's exact expected total against PARTNER, a genome, under the scoring's rules.
    double expectedScoreAgainst(const Indi& genome, const Indi& partner) const;

    // How it scores from now on.
    void setScoring(const Scoring& scoring) { scorer.setScoring(scoring); }
    const Scoring& scoring() const { return scorer.scoring(); }

    // The generator of every chance event of the roster's matches: its random opponent's
    // moves, the noise, the continuation, the partners drawn from the population. The
    // tournament shares it too.
    GameRandom& gameRandom() { return scorer.gameRandom(); }

    // While COUNTED is set, the moves of every genome scored are added to it; null stops it.
    void countMoves(ScoredMoves* counted) { scorer.countMoves(counted); }

    // The memory that the reuse of scores takes, in bytes; it never grows.
    std::size_t memoBytes() const { return scorer.memoBytes(); }
    // Forgets the stored scores, so that the next genomes are scored from their matches.
    void forgetScores() { scorer.forgetScores(); }

    // When set, operator() calls it after every genome with the number scored so far and the
    // number it was given, so that a long scoring can show its progress.
    std::function<void(std::size_t scored, std::size_t total)> onProgress;
    // Asked all through a scoring (RosterScoring::stopWhen): true stops it (ScoringStopped).
    void stopWhen(std::function<bool()> test) { scorer.stopWhen(std::move(test)); }

private:
    // Entry I as the scoring plays it.
    LineupEntry lineupEntry(std::size_t i) const;
    // Tells the scoring the enabled entries.
    void entriesChanged();
    // The genome's total over its matches against the enabled entries.
    double rosterTotal(const Indi& genome);
    void scorePopulation(eoPop<Indi>& pop, std::size_t& scored, std::size_t total);

    RosterScoring scorer;
    std::vector<RosterEntry> entryList;
};

#endif
