/*
 * Tests eoRng against fixed test vectors and against std::mt19937 loaded with the same state. They
 * also check that constructing with a seed equals reseeding, and that the seed is doubled modulo
 * 2^32, so seeds that differ by 2^31 coincide. Finally they check that uniform, random and flip
 * each use exactly one rand(), mapped as r / 2^32.
 */
#include <eo>
#include <gtest/gtest.h>

#include <random>
#include <sstream>

TEST(EoRng, FirstRandsAfterReseedMatchTheTestVector)
{
    // reseed must replace the whole state left by the seed 1.
    eoRng rng(1);
    rng.reseed(42);
    const uint32_t expected[] = {2338654294u, 4148314147u, 3846275567u, 2531561209u, 3391120715u,
                                 2986860451u, 1442509653u, 1568662622u, 4236382307u, 3877026435u};
    for (uint32_t e : expected)
        EXPECT_EQ(rng.rand(), e);
}

TEST(EoRng, FlipsAfterReseedMatchTheTestVector)
{
    eo::rng.reseed(42);
    // flip(0.5) is r / 2^32 < 0.5; the seventh draw, 1442509653, is .3359 of 2^32, so it gives
    // true.
    const bool expected[] = {0, 0, 0, 0, 0, 0, 1, 1, 0, 0};
    for (bool e : expected)
        EXPECT_EQ(eo::rng.flip(0.5), e);
}

// The standard library's Mersenne Twister, given the same starting state as text (EO fills
// it from 2 * seed | 1 by the multiplier 69069), must draw the same numbers through several
// reloads of the state.
TEST(EoRng, DrawsLikeTheStandardMersenneTwisterFromTheSameState)
{
    std::ostringstream text;
    // The first word is 2 * 42 | 1 = 85; each next word is the previous times 69069, wrapping
    // modulo 2^32, which gives 624 words of state.
    uint32_t word = (2u * 42u) | 1u;
    for (int i = 0; i < 624; ++i, word *= 69069u)
        text << word << ' ';
    std::mt19937 reference;
    std::istringstream(text.str()) >> reference;
    eoRng rng(42);
    // 5 * 624 + 7 draws run through five full reloads of the state and into a sixth.
    for (int i = 0; i < 5 * 624 + 7; ++i)
        ASSERT_EQ(rng.rand(), reference()) << "draw " << i;
}

TEST(EoRng, ConstructorSeedsLikeReseed)
{
    eoRng a(7);
    eoRng b(1);
    b.reseed(7);
    for (int i = 0; i < 1000; ++i)   // past one reload of the state
        ASSERT_EQ(a.rand(), b.rand());
}

TEST(EoRng, SeedIsDoubledModulo2To32)
{
    // 2*s and 2*(s + 2^31) are the same word.
    eoRng a(5);
    // 2 * (5 + 2^31) wraps to 10, the same word as 2 * 5.
    eoRng b(5u + 0x80000000u);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(a.rand(), b.rand());
    // Neighbouring seeds give different words, so the match above is not trivial.
    eoRng c(6);
    eoRng d(5);
    EXPECT_NE(c.rand(), d.rand());
}

TEST(EoRng, DerivedDrawsUseOneRandEach)
{
    eoRng rng(42);
    eoRng ref(42);
    uint32_t r = ref.rand();
    EXPECT_EQ(rng.uniform(), r / 4294967296.0);
    r = ref.rand();
    EXPECT_EQ(rng.uniform(3.0), 3.0 * r / 4294967296.0);
    r = ref.rand();
    // The third draw, 3846275567, is .8955 of 2^32, and .8955 * 70 = 62.69 truncates to 62.
    EXPECT_EQ(rng.random(70), static_cast<uint32_t>(r / 4294967296.0 * 70));
    r = ref.rand();
    EXPECT_EQ(rng.flip(0.3f), r / 4294967296.0 < 0.3f);
    // The streams still agree here only if each derived call took exactly one draw.
    EXPECT_EQ(rng.rand(), ref.rand());
}

TEST(EoRng, RangesHold)
{
    eoRng rng(3);
    for (int i = 0; i < 10000; ++i) {
        double u = rng.uniform();
        ASSERT_GE(u, 0.0);
        ASSERT_LT(u, 1.0);
        ASSERT_LT(rng.random(70), 70u);
    }
    // r / 2^32 is never below 0 and always below 1.
    EXPECT_FALSE(rng.flip(0.0f));
    EXPECT_TRUE(rng.flip(1.0f));
}

TEST(EoRng, SeedsThatDifferBy2To31GiveTheSameSequence)
{
    struct Case
    {
        uint32_t a, b;
        bool same;
    };
    // Doubled, 0 and 2^31 both wrap to 0, and 2^31 - 1 and 2^32 - 1 both wrap to 2^32 - 2. The
    // seeds 5 and 5 + 2^30 double to words 2^31 apart, so they differ.
    const Case cases[] = {
        {5, 5u + 2147483648u, true},
        {0, 2147483648u, true},
        {2147483647u, 4294967295u, true},
        {5, 6, false},
        {0, 1, false},
        {5, 5u + 1073741824u, false},
    };
    for (const Case& c : cases) {
        eoRng a(c.a), b(c.b);
        bool same = true;
        for (int i = 0; i < 10; ++i)
            same = same && a.rand() == b.rand();
        EXPECT_EQ(same, c.same) << c.a << " and " << c.b;
    }
}
