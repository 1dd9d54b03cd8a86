// The baseline of the scoring benchmarks: the roster's score computed by the fastest plain
// round-by-round loop, every round of every match played, for genomes of memory 3. The 64
// responses are one word, indexed by the history; each opponent's state is a local variable;
// no objects, no virtual calls. The ten deterministic matches run side by side in one loop over the
// rounds, so that their independent chains from one round to the next overlap in the
// processor. (One loop per opponent, and the side-by-side loop unrolled over the six
// phases of Alternate, CCD and DDC, both measured slower.)
#ifndef BENCH_BASELINE_SCORING_H
#define BENCH_BASELINE_SCORING_H

#include <cstdint>
#include <cstdlib>
#include <random>
#include <vector>

#include "game/fast_scoring.h"
#include "game/fitness.h"
#include "game/game_random.h"

namespace baseline {

constexpr int kRounds = 100;

// The genome player's reward for (own, other): 3, 0, 5, 1.
inline int reward(unsigned own, unsigned other)
{
    return static_cast<int>((0x01050003u >> (16 * own + 8 * other)) & 0xffu);
}

struct Player
{
    unsigned record;
    int total;
    // Plays one round against a move already chosen; returns the genome's move.
    inline unsigned play(std::uint64_t responses, unsigned other)
    {
        const unsigned own = static_cast<unsigned>(responses >> record) & 1u;
        total += reward(own, other);
        record = (record * 4 + 2 * own + other) & 63u;
        return own;
    }
};

inline int deterministicTotal(const PackedGenome& g)
{
    const std::uint64_t r = g.responses[0];
    Player cooperate{g.opening, 0}, deceive{g.opening, 0}, tft{g.opening, 0}, alternate{g.opening, 0},
        pavlov{g.opening, 0}, spite{g.opening, 0}, ccd{g.opening, 0}, ddc{g.opening, 0}, fquick{g.opening, 0},
        tf2t{g.opening, 0};
    unsigned tftLast = 0, pavlovResponse = 0, spiteResponse = 0, fquickDeceive = 0, tf2tDeceived = 0;
    unsigned position = 0; // in the cycles of CCD and DDC
    for (int round = 0; round < kRounds; ++round) {
        cooperate.play(r, 0);
        deceive.play(r, 1);
        tftLast = tft.play(r, tftLast);
        alternate.play(r, static_cast<unsigned>(round) & 1u);
        const unsigned pavlovOwn = pavlov.play(r, pavlovResponse);
        pavlovResponse = pavlovResponse != pavlovOwn ? pavlovOwn : pavlovResponse;
        spiteResponse |= spite.play(r, spiteResponse);
        ccd.play(r, position == 2);
        ddc.play(r, position != 2);
        position = position == 2 ? 0 : position + 1;
        fquickDeceive = fquick.play(r, fquickDeceive) & (fquickDeceive ^ 1u);
        const unsigned tf2tOwn = tf2t.play(r, tf2tDeceived > 1 ? 1u : 0u);
        tf2tDeceived = tf2tOwn ? tf2tDeceived + 1 : 0;
    }
    return cooperate.total + deceive.total + tft.total + alternate.total + pavlov.total + spite.total + ccd.total +
           ddc.total + fquick.total + tf2t.total;
}

// One rand() call a round, the plain way to draw; or, given blockDraws, the same draws taken
// in one block first from a generator of the roster's kind, which computes the same sequence.
inline int randomTotal(const PackedGenome& g, bool blockDraws)
{
    static GameRandom sameAsRand;
    int draws[kRounds];
    if (blockDraws)
        sameAsRand.fill(draws, kRounds);
    Player player{g.opening, 0};
    for (int round = 0; round < kRounds; ++round)
        player.play(g.responses[0], static_cast<unsigned>(moveOfDraw(blockDraws ? draws[round] : std::rand())));
    return player.total;
}

// The roster's score with the ten deterministic opponents, and the random one first if asked.
inline double fitness(const Indi& genome, bool withRandom, bool blockDraws = false)
{
    const PackedGenome moves = packGenome(genome);
    const int random = withRandom ? randomTotal(moves, blockDraws) : 0;
    return (random + deterministicTotal(moves)) / (withRandom ? 11.0 : 10.0);
}

// COUNT random genomes of SHAPE's memory.
inline std::vector<Indi> randomGenomes(std::size_t count, unsigned seed, GenomeShape shape = GenomeShape{})
{
    std::mt19937 gen(seed);
    std::vector<Indi> genomes(count, Indi(shape.bits()));
    for (Indi& genome : genomes)
        for (std::size_t i = 0; i < genome.size(); ++i)
            genome[i] = (gen() & 1) != 0;
    return genomes;
}

// Whether the baseline and the roster agree on these genomes, the random opponent included
// when they start from the same seed (the roster's generator draws what rand() draws).
inline bool agrees(PrisonerDilemaFitness& roster, const std::vector<Indi>& genomes, bool withRandom)
{
    for (Indi genome : genomes) {
        roster.gameRandom().reseed(7);
        const double designed = roster.compute_fitness(genome);
        std::srand(7);
        if (fitness(genome, withRandom) != designed)
            return false;
    }
    return true;
}

} // namespace baseline

#endif
