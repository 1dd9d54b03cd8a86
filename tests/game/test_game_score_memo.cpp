// The table of stored scores: what it finds, what it forgets, and its fixed size.
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <vector>

#include "game/fitness.h"
#include "game/score_memo.h"

namespace {

// Any response word not given is zero, since std::array aggregate initialisation fills the rest;
// packed({x}, 5) gives responses {x, 0, 0, 0} with opening 5.
PackedGenome packed(std::array<std::uint64_t, 4> responses, unsigned opening, GenomeShape shape = GenomeShape{})
{
    PackedGenome genome;
    genome.responses = responses;
    genome.opening = opening;
    genome.shape = shape;
    return genome;
}

// The total stored for GENOME, or -1.
double stored(const ScoreMemo& memo, const PackedGenome& genome)
{
    // -1 can mark a miss because every total stored in these tests is zero or more.
    double total = 0;
    return memo.find(genome, total) ? total : -1;
}

// The key must cover the opening and the shape as well as the table words, and a second store for
// the same genome replaces the first.
TEST(ScoreMemo, FindsWhatWasStoredForThatGenomeOnlyUntilCleared)
{
    ScoreMemo memo;
    const PackedGenome a = packed({0x0123456789abcdefu}, 5);
    const PackedGenome sameTableOtherOpening = packed({0x0123456789abcdefu}, 6);
    // A genome of memory 2 has its table in the same word's low bits.
    const PackedGenome otherMemory = packed({0x0123456789abcdefu}, 5, GenomeShape{2});
    EXPECT_EQ(stored(memo, a), -1);
    memo.store(a, 4321.25);
    EXPECT_EQ(stored(memo, a), 4321.25);
    EXPECT_EQ(stored(memo, sameTableOtherOpening), -1);
    EXPECT_EQ(stored(memo, otherMemory), -1);
    // A stored total of zero must still count as found, not be taken for an empty slot.
    memo.store(a, 0);
    EXPECT_EQ(stored(memo, a), 0);
    memo.clear();
    EXPECT_EQ(stored(memo, a), -1);
    memo.store(a, 5000);
    EXPECT_EQ(stored(memo, a), 5000);
}

// With 100,000 genomes, far more than the slots, stores overwrite one another.
TEST(ScoreMemo, AGenomeFindsItsOwnTotalOrNothingWhenOthersTookItsSlot)
{
    ScoreMemo memo;
    std::mt19937_64 gen(3);
    std::vector<PackedGenome> genomes;
    for (int i = 0; i < 100000; ++i)
        genomes.push_back(packed({gen()}, static_cast<unsigned>(gen() % 64)));
    // Totals cycle through 0 to 5000, so two genomes sharing a slot usually carry different
    // totals, and a hit on the wrong entry shows up.
    for (std::size_t i = 0; i < genomes.size(); ++i)
        memo.store(genomes[i], static_cast<double>(i % 5001));
    std::size_t found = 0;
    for (std::size_t i = 0; i < genomes.size(); ++i) {
        const double total = stored(memo, genomes[i]);
        // A lookup may miss, but it must never return another genome's total.
        ASSERT_TRUE(total == -1 || total == static_cast<double>(i % 5001)) << "genome " << i << " found " << total;
        found += total != -1;
    }
    // The most recent genomes are still there.
    EXPECT_GT(found, ScoreMemo::slotCount / 2);
    // No later store can have evicted the last one.
    EXPECT_EQ(stored(memo, genomes.back()), static_cast<double>((genomes.size() - 1) % 5001));
}

TEST(ScoreMemo, GenomesOfMemory4DifferInEveryWord)
{
    ScoreMemo memo;
    const GenomeShape memory4{4};
    const PackedGenome a = packed({1, 2, 3, 4}, 200, memory4);
    memo.store(a, 77);
    EXPECT_EQ(stored(memo, a), 77);
    for (std::size_t word = 1; word < 4; ++word) {
        PackedGenome other = a;
        // Word 1 becomes 2 ^ 2 = 0, word 2 becomes 3 ^ 4 = 7 and word 3 becomes 4 ^ 8 = 12, so
        // each variant differs from A only beyond the first word.
        other.responses[word] ^= 1u << word;
        memo.store(other, 88);
        EXPECT_EQ(stored(memo, other), 88) << word;
        // The first word alike: a slot shared with A must not give A's total.
        const double total = stored(memo, a);
        EXPECT_TRUE(total == 77 || total == -1) << word;
    }
}

// The memo may take at most 4 << 20 = 4,194,304 bytes, and scoring 20,000 random genomes must not
// grow it.
TEST(ScoreMemo, SizeIsFixedAndSmall)
{
    PrisonerDilemaFitness roster;
    const std::size_t bytes = roster.memoBytes();
    EXPECT_LE(bytes, std::size_t(4) << 20);
    roster.setEnabled(0, false);
    std::mt19937 gen(1);
    Indi genome(70);
    for (int i = 0; i < 20000; ++i) {
        for (std::size_t b = 0; b < genome.size(); ++b)
            genome[b] = (gen() & 1u) != 0;
        roster.compute_fitness(genome);
    }
    EXPECT_EQ(roster.memoBytes(), bytes);
}

} // namespace
