/*
 * Pins down the behaviour of the bit-string individual Indi and of eoPop that the rest of the
 * program relies on: whether a fitness is set, ordering by fitness, the vector interface, the
 * printed form, and population sorting, best element and swap. Each test builds its own
 * individuals, so none depends on another test or on random numbers.
 */
#include <eo>
#include <ga.h>
#include <gtest/gtest.h>
#include "test_eo_support.h"

TEST(EoIndividual, NewIsInvalidAndFitnessThrows)
{
    Indi indi(3, true);
    EXPECT_TRUE(indi.invalid());
    // The try/catch, rather than EXPECT_THROW, lets the test check the exact message that reading
    // an unset fitness raises.
    try {
        indi.fitness();
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "invalid fitness");
    }
    indi.fitness(2.5);
    EXPECT_FALSE(indi.invalid());
    EXPECT_EQ(indi.fitness(), 2.5);
    indi.invalidate();
    EXPECT_TRUE(indi.invalid());
}

TEST(EoIndividual, ComparesByFitness)
{
    EXPECT_TRUE(makeIndi("0", 1.0) < makeIndi("0", 2.0));
    EXPECT_FALSE(makeIndi("0", 2.0) < makeIndi("0", 2.0));
}

TEST(EoBit, VectorInterfaceAndSizeConstructor)
{
    Indi indi(4, true);
    EXPECT_EQ(bitsOf(indi), "1111");
    indi[1] = false;
    indi.push_back(false);
    EXPECT_EQ(bitsOf(indi), "10110");
    EXPECT_EQ(Indi().size(), 0u);
}

TEST(EoBit, Printed)
{
    // The printed form is fitness, two spaces, bit count, a space, then the bits; 234.6666667
    // shows as 234.667 at the stream's default six significant digits.
    EXPECT_EQ(printed(makeIndi("0111001", 234.6666667)), "234.667  7 0111001");
    // An unset fitness prints as INVALID instead of throwing as fitness() does.
    EXPECT_EQ(printed(Indi(3, true)), "INVALID  3 111");
    EXPECT_EQ(printed(makeIndi("", 5)), "5  0 ");
}

TEST(EoBit, FitnessUsesTheStreamsFormatting)
{
    std::ostringstream os;
    os.precision(2);
    os << std::fixed << makeIndi("10", 1.0 / 3);
    EXPECT_EQ(os.str(), "0.33  2 10");
}

TEST(EoPop, PrintedAsSizeThenOneIndividualPerLine)
{
    eoPop<Indi> pop;
    EXPECT_EQ(printed(pop), "0\n");
    pop.push_back(makeIndi("01", 1.5));
    pop.push_back(makeIndi("10", 2));
    EXPECT_EQ(printed(pop), "2\n1.5  2 01\n2  2 10\n");
}

TEST(EoPop, SortPutsTheBestFirst)
{
    eoPop<Indi> pop;
    for (double f : {3.0, 9.0, 1.0, 5.0})
        pop.push_back(makeIndi("0", f));
    pop.sort();
    std::vector<double> order;
    for (const Indi& i : pop)
        order.push_back(i.fitness());
    EXPECT_EQ(order, (std::vector<double>{9.0, 5.0, 3.0, 1.0}));
}

TEST(EoPop, BestElementIsTheFirstOfEqualMaxima)
{
    eoPop<Indi> pop;
    pop.push_back(makeIndi("00", 1));
    pop.push_back(makeIndi("01", 5));
    pop.push_back(makeIndi("10", 5));
    pop.push_back(makeIndi("11", 2));
    // Two individuals share the maximum 5, and index 1 shows that the earlier of them wins the
    // tie.
    EXPECT_EQ(pop.best_element() - pop.begin(), 1);
}

TEST(EoPop, SwapExchangesContents)
{
    eoPop<Indi> a, b;
    a.push_back(makeIndi("1", 1));
    a.swap(b);
    EXPECT_TRUE(a.empty());
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(bitsOf(b[0]), "1");
}
