// The roster's fast scoring: a genome's match against a fixed player computed from the
// genome's bits and the player's state functions (strategy.h), without objects.
#ifndef PRISONER_FAST_SCORING_H
#define PRISONER_FAST_SCORING_H

#include <cstdint>

#include <ga.h>

#include "game/compete.h"
#include "game/game_random.h"

// A genome as the fast scoring reads it.
struct PackedGenome
{
    std::uint64_t responses; // bit h: the move after history h (genome bits 0 to 63)
    unsigned opening;        // the history assumed before the first round (bits 64 to 69)
};

// The genome must be 70 bits long (the caller has checked).
PackedGenome packGenome(const eoBit<double>& genome);

// The genome player's total over one match against a newly reset player of class S.
// The match is a pure function of the genome: the joint state (the genome's history and
// S's state) determines the rest of it. The rounds are played until the joint state
// repeats; from there the match runs in a cycle, and its total follows from the rounds
// before the cycle, the cycle's length and its sum. Defined for the ten deterministic
// fixed players.
template <class S>
int deterministicMatchTotal(const PackedGenome& genome);

// The genome player's total over one match against RandomStrategy drawing from RANDOM, played
// round by round with one draw a round, as the match engine plays it.
int randomMatchTotal(const PackedGenome& genome, GameRandom& random);

#endif
