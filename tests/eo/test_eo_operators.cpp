/*
 * Checks the selection, variation and replacement operators the run uses, above all how many
 * random numbers each takes from eo::rng: a seeded run can only repeat if every operator draws the
 * same count in the same order. The usual pattern reseeds eo::rng, runs the operator, replays the
 * expected draws on a second eoRng with the same seed, and lets expectInStep compare the next
 * number from both. Recording operators replace the bit operators where only the schedule of calls
 * matters.
 */
#include <cmath>
#include <limits>
#include <gtest/gtest.h>
#include "test_eo_support.h"

namespace
{
// Each selected reference becomes an index by address difference from pop[0], which only works
// because select returns a reference into pop itself.
std::vector<long> selectIndexes(eoSelectOne<Indi>& select, const eoPop<Indi>& pop, int draws)
{
    std::vector<long> indexes;
    for (int i = 0; i < draws; ++i)
        indexes.push_back(&select(pop) - &pop[0]);
    return indexes;
}

// After an operation, eo::rng must stand where a reference generator consumed by hand stands.
void expectInStep(eoRng& reference)
{
    // Equal seeds give equal sequences, so if the next number from each generator matches, both
    // have consumed the same count of draws.
    EXPECT_EQ(eo::rng.rand(), reference.rand()) << "eo::rng used a different number of draws";
}

// Records its calls; consumes no random numbers.
struct RecordingXover : eoQuadOp<Indi>
{
    // The returned value is the changes flag, so tests can see whether the transform invalidates
    // only on a reported change.
    bool operator()(Indi& a, Indi& b) override
    {
        calls.push_back(bitsOf(a) + "/" + bitsOf(b));
        return changes;
    }
    std::vector<std::string> calls;
    bool changes = true;
};

struct RecordingMutation : eoMonOp<Indi>
{
    bool operator()(Indi& indi) override
    {
        calls.push_back(bitsOf(indi));
        return changes;
    }
    std::vector<std::string> calls;
    bool changes = true;
};
}

TEST(EoProportionalSelect, OneDrawPerSelectionOnTheRunningSums)
{
    // Running sums 1 3 6 10; the draws after reseed(42) times 10 are
    // 5.45 9.66 8.96 5.89 7.90 6.95 3.36 3.65 9.86 9.03.
    eoPop<Indi> pop = popOfFitness({1, 2, 3, 4});
    eoProportionalSelect<Indi> select;
    select.setup(pop);
    eo::rng.reseed(42);
    eoRng reference(42);
    // Each draw times 10 is placed among the running sums: 5.45 falls in (3, 6], giving index 2,
    // and 9.66 falls in (6, 10], giving index 3.
    EXPECT_EQ(selectIndexes(select, pop, 10), (std::vector<long>{2, 3, 3, 2, 3, 3, 2, 2, 3, 3}));
    for (int i = 0; i < 10; ++i)
        reference.uniform();
    expectInStep(reference);
}

TEST(EoProportionalSelect, ZeroFitnessIsNeverChosen)
{
    // Zero-fitness individuals have empty intervals among the running sums, so no draw among the
    // thousand can land on them.
    eoPop<Indi> pop = popOfFitness({0, 5, 0, 5, 0});
    eoProportionalSelect<Indi> select(pop);   // set up at construction
    eo::rng.reseed(3);
    for (long index : selectIndexes(select, pop, 1000))
        ASSERT_TRUE(index == 1 || index == 3) << index;
}

TEST(EoProportionalSelect, WithoutAPositiveFiniteTotalTheSameDrawPicksUniformly)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // floor(u * 4) for the draws after reseed(42).
    const std::vector<long> expected{2, 3, 3, 2, 3, 2, 1, 1, 3, 3};
    // A zero total, a NaN, a negative total and infinities each leave no positive finite total;
    // every case takes the same single draw per pick and yields the same indexes, for example
    // 0.545 * 4 = 2.18, giving index 2.
    for (eoPop<Indi> pop : {popOfFitness({0, 0, 0, 0}), popOfFitness({1, nan, 2, 3}),
                            popOfFitness({-1, -2, 0, 1}), popOfFitness({inf, 1, 1, 1}),
                            popOfFitness({inf, -inf, 1, 1})}) {
        eoProportionalSelect<Indi> select;
        select.setup(pop);
        eo::rng.reseed(42);
        eoRng reference(42);
        EXPECT_EQ(selectIndexes(select, pop, 10), expected) << pop;
        for (int i = 0; i < 10; ++i)
            reference.uniform();
        expectInStep(reference);
    }
}

TEST(EoProportionalSelect, RefusesAPopulationItWasNotSetUpFor)
{
    eoProportionalSelect<Indi> select;
    eoPop<Indi> pop = popOfFitness({1, 2});
    // Selecting from a population the selector was never set up for throws, including an empty
    // one.
    EXPECT_THROW(select(pop), std::runtime_error);
    EXPECT_THROW(select(eoPop<Indi>()), std::runtime_error);
}

TEST(EoSelectPerc, FloorOfRateTimesSizeInFloat)
{
    struct Case
    {
        float rate;
        std::size_t size;
        std::size_t selected;
    };
    // 0.7f * 10 is 7 in float (6.9999998... in double).
    const Case cases[] = {{1.0f, 5, 5}, {0.5f, 5, 2}, {0.0f, 5, 0}, {1.5f, 3, 4}, {0.7f, 10, 7}, {1.0f, 0, 0}};
    // dest starts with 11 individuals, so its final size shows that it is resized, not appended
    // to; 1.5f * 3 is 4.5, floored to 4, so a rate above 1 selects more than the source holds,
    // with one draw per selected individual.
    for (const Case& c : cases) {
        eoPop<Indi> source;
        for (std::size_t i = 0; i < c.size; ++i)
            source.push_back(makeIndi("0", 1.0 + i));
        eoProportionalSelect<Indi> one;
        eoSelectPerc<Indi> select(one, c.rate);
        eoPop<Indi> dest = popOfFitness({9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9});
        eo::rng.reseed(11);
        eoRng reference(11);
        select(source, dest);
        EXPECT_EQ(dest.size(), c.selected) << c.rate << " " << c.size;
        for (std::size_t i = 0; i < c.selected; ++i)
            reference.uniform();
        expectInStep(reference);
    }
}

TEST(EoSelectPerc, SetsUpOnceThenCopiesEachSelection)
{
    struct Cycling : eoSelectOne<Indi>
    {
        // next starts at 1 and wraps, so the picks are indexes 1, 2 and 0, with fitnesses 2, 3 and
        // 1.
        const Indi& operator()(const eoPop<Indi>& pop) override { return pop[next++ % pop.size()]; }
        void setup(const eoPop<Indi>&) override { ++setups; }
        std::size_t next = 1;
        int setups = 0;
    } one;
    eoPop<Indi> source = popOfFitness({1, 2, 3});
    eoSelectPerc<Indi> select(one);
    eoPop<Indi> dest;
    select(source, dest);
    EXPECT_EQ(one.setups, 1);
    ASSERT_EQ(dest.size(), 3u);
    EXPECT_EQ(dest[0].fitness(), 2);
    EXPECT_EQ(dest[1].fitness(), 3);
    EXPECT_EQ(dest[2].fitness(), 1);
    // dest holds copies, not the source's own objects.
    EXPECT_NE(&dest[0], &source[1]);
}

TEST(EoSelectPerc, RefusesANegativeOrNonFiniteRate)
{
    eoProportionalSelect<Indi> one;
    // Both rates are refused at construction, before any selection.
    EXPECT_THROW(eoSelectPerc<Indi>(one, -0.5f), std::invalid_argument);
    EXPECT_THROW(eoSelectPerc<Indi>(one, std::numeric_limits<float>::quiet_NaN()), std::invalid_argument);
}

TEST(Eo1PtBitXover, ExchangesThePrefixBeforeTheCut)
{
    // The first draw after reseed(42) is 0.54; random(min(6, 4)) is 2.
    eo::rng.reseed(42);
    // With the cut at 2, the first two bits are exchanged: a becomes 00 followed by its own 1111,
    // and b becomes 11 followed by 00, so lengths are kept.
    Indi a = makeIndi("111111", 1), b = makeIndi("0000", 1);
    eo1PtBitXover<Indi> xover;
    EXPECT_TRUE(xover(a, b));
    EXPECT_EQ(bitsOf(a), "001111");
    EXPECT_EQ(bitsOf(b), "1100");
    eoRng reference(42);
    reference.random(4);
    expectInStep(reference);
}

TEST(Eo1PtBitXover, EqualPrefixesChangeNothingButStillCostOneDraw)
{
    struct Case
    {
        const char* a;
        const char* b;
    };
    // With the cut at 2, "110000" and "1111" share the prefix 11; "1" and "0" can only be cut at
    // 0; an empty individual has no prefix. Each case returns false and changes nothing, yet still
    // uses exactly one draw.
    for (Case c : {Case{"110000", "1111"}, Case{"1", "0"}, Case{"", "101"}}) {
        eo::rng.reseed(42);
        Indi a = makeIndi(c.a, 1), b = makeIndi(c.b, 1);
        eo1PtBitXover<Indi> xover;
        EXPECT_FALSE(xover(a, b)) << c.a << " " << c.b;
        EXPECT_EQ(bitsOf(a), c.a);
        EXPECT_EQ(bitsOf(b), c.b);
        eoRng reference(42);
        reference.rand();
        expectInStep(reference);
    }
}

TEST(EoBitMutation, OneFlipPerBitInOrder)
{
    // flip(0.5) after reseed(42): 0 0 0 0 0 0 1 1 0 0.
    struct Case
    {
        double rate;
        bool normalize;
        const char* after;
        bool changed;
    };
    // Rate 5 normalised over 10 bits is 0.5, so it matches the first case flip for flip; rates 0
    // and 1 still draw one number per bit, as the reference's ten rand calls show.
    const Case cases[] = {
        {0.5, false, "0000001100", true},
        {5.0, true, "0000001100", true},   // 5 / 10 bits
        {0.0, false, "0000000000", false},
        {1.0, false, "1111111111", true},
    };
    for (const Case& c : cases) {
        eo::rng.reseed(42);
        Indi indi = makeIndi("0000000000", 1);
        eoBitMutation<Indi> mutation(c.rate, c.normalize);
        EXPECT_EQ(mutation(indi), c.changed) << c.rate;
        EXPECT_EQ(bitsOf(indi), c.after) << c.rate;
        EXPECT_FALSE(indi.invalid()) << "invalidating is the caller's affair";
        eoRng reference(42);
        for (int i = 0; i < 10; ++i)
            reference.rand();
        expectInStep(reference);
    }
}

TEST(EoDynSGATransform, DrawScheduleWithRecordingOperators)
{
    // Pairs (0,1) and (2,3); the fifth has no partner. Then one flip per individual.
    eoPop<Indi> pop;
    for (const char* bits : {"000", "001", "010", "011", "100"})
        pop.push_back(makeIndi(bits, 1));
    RecordingXover xover;
    RecordingMutation mutation;
    double pCross = 0.5, pMut = 0.5;
    // The transform holds pointers to the rates, so the values set after construction are the ones
    // it uses.
    eoDynSGATransform<Indi> transform(xover, &pCross, mutation, &pMut);
    eo::rng.reseed(42);   // flips: 0 0 0 0 0 0 1 1 0 0 ...
    pCross = 0.6;         // read at the call: draws 0.54 and 0.97 -> first pair only
    pMut = 0.7;           // draws 0.90 0.59 0.79 0.70 0.34 -> the second, fourth and fifth
    transform(pop);
    EXPECT_EQ(xover.calls, (std::vector<std::string>{"000/001"}));
    EXPECT_EQ(mutation.calls, (std::vector<std::string>{"001", "011", "100"}));
    std::vector<bool> invalid;
    for (const Indi& indi : pop)
        invalid.push_back(indi.invalid());
    // The crossed pair and the mutated individuals are invalid; the third, touched by neither
    // operator, keeps its fitness.
    EXPECT_EQ(invalid, (std::vector<bool>{true, true, false, true, true}));
    eoRng reference(42);
    // Two crossover flips for the two pairs plus five mutation flips, one per individual; the
    // recording operators draw nothing themselves.
    for (int i = 0; i < 2 + 5; ++i)
        reference.rand();
    expectInStep(reference);
}

TEST(EoDynSGATransform, InvalidatesOnlyWhenTheOperatorReportsAChange)
{
    eoPop<Indi> pop = popOfFitness({1, 2, 3});
    RecordingXover xover;
    RecordingMutation mutation;
    xover.changes = false;
    mutation.changes = false;
    double pCross = 1.0, pMut = 1.0;
    eoDynSGATransform<Indi> transform(xover, &pCross, mutation, &pMut);
    // At rate 1 the only pair of three is crossed and all three are mutated, but with no change
    // reported nothing is invalidated.
    transform(pop);
    EXPECT_EQ(xover.calls.size(), 1u);
    EXPECT_EQ(mutation.calls.size(), 3u);
    for (const Indi& indi : pop)
        EXPECT_FALSE(indi.invalid());
    xover.changes = true;
    pMut = 0.0;
    // Only the crossover now reports a change, so just the pair 0 and 1 becomes invalid, and pMut
    // 0 leaves the mutation call count at 3.
    transform(pop);
    EXPECT_TRUE(pop[0].invalid());
    EXPECT_TRUE(pop[1].invalid());
    EXPECT_FALSE(pop[2].invalid());
    EXPECT_EQ(mutation.calls.size(), 3u);
}

TEST(EoDynSGATransform, DrawScheduleWithTheBitOperators)
{
    // Each crossover that fires draws its cut right after its flip; each mutation that fires
    // draws one flip per bit right after the individual's flip.
    eoPop<Indi> pop;
    // The bits come from a separate seed and are fixed before the transform's own draws start at
    // seed 77.
    eo::rng.reseed(5);
    for (int i = 0; i < 7; ++i) {
        Indi indi;
        for (int b = 0; b < 12; ++b)
            indi.push_back(eo::rng.flip(0.5));
        indi.fitness(i);
        pop.push_back(indi);
    }
    eoPop<Indi> expected = pop;
    double pCross = 0.6, pMut = 0.4;
    const double pBit = 0.2;
    eo1PtBitXover<Indi> xover;
    eoBitMutation<Indi> mutation(pBit);
    eoDynSGATransform<Indi> transform(xover, &pCross, mutation, &pMut);

    eo::rng.reseed(77);
    transform(pop);

    eoRng reference(77);
    // The schedule is replayed by hand: first a flip for each pair, each followed by its cut when
    // it fires; then, for each individual, a flip followed by one flip per bit when it fires. The
    // odd seventh individual is never crossed.
    for (std::size_t i = 0; i < expected.size() / 2; ++i)
        if (reference.flip(static_cast<float>(pCross))) {
            uint32_t cut = reference.random(12);
            for (uint32_t k = 0; k < cut; ++k) {
                bool bit = expected[2 * i][k];
                expected[2 * i][k] = expected[2 * i + 1][k];
                expected[2 * i + 1][k] = bit;
            }
        }
    for (Indi& indi : expected)
        if (reference.flip(static_cast<float>(pMut)))
            for (std::size_t k = 0; k < indi.size(); ++k)
                if (reference.flip(static_cast<float>(pBit)))
                    indi[k] = !indi[k];
    for (std::size_t i = 0; i < pop.size(); ++i)
        EXPECT_EQ(bitsOf(pop[i]), bitsOf(expected[i])) << i;
    expectInStep(reference);
}

TEST(EoDynSGATransform, RefusesNullRates)
{
    eo1PtBitXover<Indi> xover;
    eoBitMutation<Indi> mutation(0.1);
    double rate = 0.5;
    // A null pointer for either rate is refused at construction.
    EXPECT_THROW(eoDynSGATransform<Indi>(xover, nullptr, mutation, &rate), std::invalid_argument);
    EXPECT_THROW(eoDynSGATransform<Indi>(xover, &rate, mutation, nullptr), std::invalid_argument);
}

TEST(EoSelectTransform, SelectsThenTransforms)
{
    std::vector<std::string> calls;
    struct Select : eoSelect<Indi>
    {
        explicit Select(std::vector<std::string>& calls) : calls(calls) {}
        void operator()(const eoPop<Indi>& source, eoPop<Indi>& dest) override
        {
            calls.push_back("select");
            dest = source;
        }
        std::vector<std::string>& calls;
    } select(calls);
    struct Transform : eoTransform<Indi>
    {
        explicit Transform(std::vector<std::string>& calls) : calls(calls) {}
        void operator()(eoPop<Indi>& pop) override { calls.push_back("transform " + std::to_string(pop.size())); }
        std::vector<std::string>& calls;
    } transform(calls);
    eoSelectTransform<Indi> breed(select, transform);
    eoPop<Indi> parents = popOfFitness({1, 2}), offspring;
    // The offspring selected from the two parents is transformed after selection, so the transform
    // sees size 2.
    breed(parents, offspring);
    EXPECT_EQ(calls, (std::vector<std::string>{"select", "transform 2"}));
}

TEST(EoGenerationalReplacement, SwapsParentsAndOffspring)
{
    eoPop<Indi> parents = popOfFitness({1, 2}), offspring = popOfFitness({7, 8, 9});
    eoGenerationalReplacement<Indi> replace;
    // Swapped, not copied: the parents take the three offspring, and the offspring are left
    // holding the two old parents.
    replace(parents, offspring);
    EXPECT_EQ(parents.size(), 3u);
    EXPECT_EQ(parents[0].fitness(), 7);
    EXPECT_EQ(offspring.size(), 2u);
}
