// The game's generator draws what the C library's rand() draws from the same seed: runs made
// when the random opponent drew from rand() repeat exactly.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/game_random.h"

namespace {

struct SeedCase
{
    const char* name;
    bool seeded; // false: rand() as a program that never seeds it finds it
    std::uint32_t seed;
    int draws;
};

void PrintTo(const SeedCase& c, std::ostream* os) { *os << c.name; }

class SameAsRand : public testing::TestWithParam<SeedCase>
{
};

TEST_P(SameAsRand, DrawForDraw)
{
    const SeedCase& c = GetParam();
    std::srand(c.seeded ? c.seed : 1);
    GameRandom random = c.seeded ? GameRandom(c.seed) : GameRandom();
    for (int i = 0; i < c.draws; ++i)
        ASSERT_EQ(random.next(), std::rand()) << "draw " << i;
}

const SeedCase seedCases[] = {
    {"Unseeded", false, 0, 1'000'000},  {"SeedOne", true, 1, 1000},  {"SeedZeroIsOne", true, 0, 1000},
    {"SmallSeed", true, 12345, 10'000}, {"SeedFromTwoToThe31", true, 2147483648u, 10'000},
    {"LargestSeed", true, 4294967295u, 10'000},
};

INSTANTIATE_TEST_SUITE_P(GameRandom, SameAsRand, testing::ValuesIn(seedCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GameRandom, FillGivesTheNextDrawsAndReseedStartsOver)
{
    GameRandom one(9), other(9);
    std::vector<int> block(250);
    one.fill(block.data(), block.size());
    for (int value : block)
        ASSERT_EQ(value, other.next());
    EXPECT_EQ(one, other);
    other.next();
    EXPECT_NE(one, other);
    one.reseed(9);
    other.reseed(9);
    EXPECT_EQ(one, other);
}

TEST(GameRandom, MoveOfADrawCooperatesAboveOneHalf)
{
    EXPECT_EQ(moveOfDraw(1073741825), 0);
    EXPECT_EQ(moveOfDraw(1073741824), 1); // exactly one half defects
    EXPECT_EQ(moveOfDraw(0), 1);
    EXPECT_EQ(moveOfDraw(2147483647), 0);
}

} // namespace
