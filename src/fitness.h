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

#include "compete.h"
#include "score_memo.h"
#include "strategy.h"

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
    Compete compete; // plays the players that are not of their entry's class
    ScoreMemo memo;  // sums over memoOpponents
    std::uint32_t memoOpponents;
};

#endif
