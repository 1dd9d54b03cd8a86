// How much a genome plays like each named strategy (kinds.h) under a game with chance: the
// genome meets every roster opponent under the game's noise and continuation, and each named
// strategy, told the rounds as they were played, agrees where it would have meant the genome's
// move. The shares are exact expected values over the game's chance (the noise, a match's
// length, the random opponent's coin), so they are the same every time and need no sampling.
#ifndef PRISONER_LIKENESS_UNDER_GAME_H
#define PRISONER_LIKENESS_UNDER_GAME_H

#include <string>
#include <vector>

#include <ga.h>

#include "game/fitness.h"

// For each named kind, in namedKinds()' order, the expected share of GENOME's rounds against
// all of ROSTER's opponents (enabled or not) in which it would have meant GENOME's move, under
// ROSTER's rules. Each round counts with the chance that its match lasts that long.
std::vector<double> likenessUnderGame(const eoBit<double>& genome, const PrisonerDilemaFitness& roster);

// The expected share of a genome's moves that a named strategy would have meant, under the
// game's chance.
struct ExpectedLikeness
{
    std::string name;
    double share = 0.0;
    int percent() const; // rounded down, as the noise-free likeness is
};

// Every named strategy's likeness to GENOME under ROSTER's game, nearest first (ties in
// namedKinds()' order).
std::vector<ExpectedLikeness> nearestUnderGame(const eoBit<double>& genome, const PrisonerDilemaFitness& roster);

#endif
