// The opponent roster, which scores genomes by their matches against the enabled fixed players.
#ifndef PRISONER_FITNESS_H
#define PRISONER_FITNESS_H

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <eo>
#include <ga.h>

#include "game/compete.h"
#include "game/score_memo.h"
#include "game/strategy.h"

typedef eoBit<double> Indi;

class PrisonerDilemaFitness : public eoPopEvalFunc<eoBit<double>>
{
public:
    PrisonerDilemaFitness();
    ~PrisonerDilemaFitness() override;

    // The roster owns its players through plain pointers.
    PrisonerDilemaFitness(const PrisonerDilemaFitness&) = delete;
    PrisonerDilemaFitness& operator=(const PrisonerDilemaFitness&) = delete;

    // Scores every member of _parents, then every member of _offspring.
    void operator()(eoPop<eoBit<double>>& _parents, eoPop<eoBit<double>>& _offspring) override;

    // A new fixed player for a roster name; the caller owns it.
    Strategy* createStrategy(const std::string& name);

    // The genome player's mean total over one match against each enabled opponent;
    // 0.0 when none is enabled. The same value as the match engine's, computed faster:
    // the deterministic opponents' matches skip ahead (fast_scoring.h) and their sum is
    // reused while the genome and those opponents stay the same (ScoreMemo).
    double compute_fitness(Indi& _ind);

    // The memory that the reuse of scores takes, in bytes; it never grows.
    std::size_t memoBytes() const { return memo.bytes(); }
    // Forgets the stored scores, so that the next genomes are scored from their matches.
    void forgetScores() { memo.clear(); }

    // When set, operator() calls it after every 65,536 genomes with the number scored so far
    // and the number it was given, so that a long scoring can show its progress.
    std::function<void(std::size_t scored, std::size_t total)> onProgress;

    std::vector<std::string> stratNames;
    std::vector<bool> stratEnabled;
    std::vector<Strategy*> targetStrategies;

private:
    // Who plays, worked out from the flags and the players once per scoring call.
    struct Lineup
    {
        std::uint32_t repeatable; // entries whose total is reused (ScoreMemo), one bit each
        bool othersEnabled;       // the random player or foreign players play too
        int enabled;              // the number of enabled entries, the divisor of the mean
        std::size_t entries;      // the entries there are, flags and players both
    };
    // Also empties the memo when the repeatable entries have changed since the last call.
    Lineup lineup();
    double score(const Indi& _ind, const Lineup& lineup);

    Compete compete; // plays the players that are not of their entry's class
    ScoreMemo memo;  // sums over memoOpponents
    std::uint32_t memoOpponents;
};

#endif
