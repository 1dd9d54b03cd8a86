// The roster's fast scoring: a genome's match against a fixed player, or another genome,
// computed from the genomes' bits and the fixed players' state functions (strategy.h),
// without objects. Every function here plays exactly the match that the engine (compete.h)
// plays, with the same draws from the same generator, and counts its outcomes.
#ifndef PRISONER_FAST_SCORING_H
#define PRISONER_FAST_SCORING_H

#include <cstdint>

#include <ga.h>

#include "game/game_random.h"
#include "game/history.h"
#include "game/payoffs.h"
#include "game/rules.h"

// A genome as the fast scoring reads it.
struct PackedGenome
{
    std::uint64_t responses; // bit h: the move after history h (genome bits 0 to 63)
    unsigned opening;        // the history assumed before the first round (bits 64 to 69)

    Move moveAfter(unsigned h) const { return static_cast<Move>((responses >> h) & 1u); }
};

// A genome of another length is refused (history::requireGenomeBits).
PackedGenome packGenome(const eoBit<double>& genome);

// A match's outcomes, seen from the genome (the first player), and its rounds.
struct MatchOutcome
{
    PackedOutcomes outcomes;
    int rounds;
    double total(const Payoffs& payoffs) const { return totalOf(outcomes, rounds, payoffs); }
};

// The opponents the fast scoring plays: a deterministic fixed player of class S, through its
// state functions, or another genome, whose state is its history register.
template <class S>
struct FixedOpponent
{
    static constexpr int stateCount = S::stateCount;
    int start() const { return S::startState; }
    Move moveIn(int state) const { return S::moveIn(state); }
    int stateAfter(int state, Move own, Move other) const { return S::stateAfter(state, own, other); }
};

struct GenomeOpponent
{
    static constexpr int stateCount = static_cast<int>(history::entries);
    PackedGenome genome;
    int start() const { return static_cast<int>(genome.opening); }
    Move moveIn(int state) const { return genome.moveAfter(static_cast<unsigned>(state)); }
    int stateAfter(int state, Move own, Move other) const
    {
        return static_cast<int>(history::next(static_cast<unsigned>(state), own, other));
    }
};

// The genome's match against a newly reset OPPONENT under the rules of CHANCE. Without noise
// or a continuation the match is a pure function of the genome: the joint state (the genome's
// history, the opponent's state) determines the rest of it, so the rounds are played until the
// joint state repeats, and the rest follows from the cycle. With them, the match is the same
// between two chance events (a move turned by noise, the end), and is skipped ahead in the same
// way from one to the next; the chance events are drawn from RANDOM as the engine draws them.
template <class Opponent>
MatchOutcome fastMatch(const PackedGenome& genome, const Opponent& opponent, const MatchChance& chance,
                       GameRandom& random);

// The genome's match against RandomStrategy drawing from RANDOM, played round by round with the
// engine's draws.
MatchOutcome randomMatch(const PackedGenome& genome, const MatchChance& chance, GameRandom& random);

#include "game/fast_scoring_impl.h"

#endif
