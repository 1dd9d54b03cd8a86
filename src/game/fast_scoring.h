// The roster's fast scoring: a genome's match against a fixed player, or another genome,
// computed from the genomes' bits and the fixed players' state functions (strategy.h),
// without objects. Every function here plays exactly the match that the engine (compete.h)
// plays, with the same draws from the same generator, and counts its outcomes.
#ifndef PRISONER_FAST_SCORING_H
#define PRISONER_FAST_SCORING_H

#include <array>
#include <cstdint>
#include <type_traits>

#include <ga.h>

#include "game/game_random.h"
#include "game/history.h"
#include "game/payoffs.h"
#include "game/rules.h"

// A genome as the fast scoring reads it.
struct PackedGenome
{
    // Bit h of the table, the move after history h, is bit h % 64 of word h / 64.
    std::array<std::uint64_t, 4> responses{};
    unsigned opening = 0; // the history assumed before the first round
    GenomeShape shape;

    Move moveAfter(unsigned h) const { return static_cast<Move>((responses[h / 64] >> (h % 64)) & 1u); }
};

// A genome of a length that is no memory's is refused (GenomeShape::of).
PackedGenome packGenome(const eoBit<double>& genome);

// A slot for GENOME among SLOTS (a power of two), chosen by a hash of its table and opening.
// Multiplicative hashing: the top bits of the product depend on every bit of the key; a table
// of memory 3 or less fills the first word alone, and only it is read.
inline std::size_t hashSlot(const PackedGenome& genome, std::size_t slots)
{
    std::uint64_t key = genome.responses[0] ^ (static_cast<std::uint64_t>(genome.opening) * 0xc2b2ae3d27d4eb4fu);
    if (genome.shape.entries() > 64)
        key ^= genome.responses[1] * 0xff51afd7ed558ccdu ^ genome.responses[2] * 0xc4ceb9fe1a85ec53u ^
               genome.responses[3] * 0x94d049bb133111ebu;
    return static_cast<std::size_t>((key * 0x9e3779b97f4a7c15u) >> 40) & (slots - 1);
}

// Calls F with MEMORY as a constant, std::integral_constant<int, MEMORY>, so that the loops of a
// match know the size of the genome's register.
template <class F>
decltype(auto) withMemory(int memory, F&& f)
{
    static_assert(GenomeShape::leastMemory == 1 && GenomeShape::mostMemory == 4, "one case for each memory");
    switch (memory) {
    case 1: return f(std::integral_constant<int, 1>{});
    case 2: return f(std::integral_constant<int, 2>{});
    case 4: return f(std::integral_constant<int, 4>{});
    default: return f(std::integral_constant<int, 3>{});
    }
}

// The move of a genome of memory MEMORY after history H (a table of one word up to memory 3).
template <int memory>
Move responseOf(const PackedGenome& genome, unsigned h)
{
    if constexpr (memory <= 3)
        return static_cast<Move>((genome.responses[0] >> h) & 1u);
    else
        return genome.moveAfter(h);
}

// A match's outcomes, seen from the genome (the first player), and its rounds.
struct MatchOutcome
{
    PackedOutcomes outcomes;
    int rounds;
    double total(const Payoffs& payoffs) const { return totalOf(outcomes, rounds, payoffs); }
};

// The opponents the fast scoring plays: a deterministic fixed player of class S, through its
// state functions, or another genome of memory MEMORY, whose state is its history register.
template <class S>
struct FixedOpponent
{
    static constexpr int stateCount = S::stateCount;
    int start() const { return S::startState; }
    Move moveIn(int state) const { return S::moveIn(state); }
    int stateAfter(int state, Move own, Move other) const { return S::stateAfter(state, own, other); }
};

template <int memory>
struct GenomeOpponent
{
    static constexpr GenomeShape shape{memory};
    static constexpr int stateCount = static_cast<int>(shape.entries());
    PackedGenome genome;
    int start() const { return static_cast<int>(genome.opening); }
    Move moveIn(int state) const { return responseOf<memory>(genome, static_cast<unsigned>(state)); }
    int stateAfter(int state, Move own, Move other) const
    {
        return static_cast<int>(shape.next(static_cast<unsigned>(state), own, other));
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

// The genome's match against the genome OTHER, of any memory, as fastMatch plays it.
MatchOutcome genomeMatch(const PackedGenome& genome, const PackedGenome& other, const MatchChance& chance,
                         GameRandom& random);

// The genome's match against RandomStrategy drawing from RANDOM, played round by round with the
// engine's draws.
MatchOutcome randomMatch(const PackedGenome& genome, const MatchChance& chance, GameRandom& random);

#include "game/fast_scoring_impl.h"

#endif
