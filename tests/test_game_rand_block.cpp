// Draws taken in blocks against draws taken one by one from rand(): the same values, and
// rand() left at the same point, from the default state and from states of other sizes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "game/rand_block.h"

namespace {

struct BlockCase
{
    std::size_t stateBytes; // 0: rand()'s default state, seeded by srand()
    unsigned seed;
    std::size_t count;
};

void PrintTo(const BlockCase& c, std::ostream* os)
{
    *os << (c.stateBytes == 0 ? std::string("default state") : std::to_string(c.stateBytes) + "-byte state")
        << ", seed " << c.seed << ", " << c.count << " draws";
}

class RandBlock : public testing::TestWithParam<BlockCase>
{
protected:
    void TearDown() override
    {
        if (previous != nullptr)
            setstate(previous);
    }

    // Seeds rand() as the case says, on the case's own state if it has one.
    void seed()
    {
        const BlockCase& c = GetParam();
        if (c.stateBytes == 0) {
            std::srand(c.seed);
            return;
        }
        state.resize(c.stateBytes);
        char* left = initstate(c.seed, state.data(), state.size());
        if (previous == nullptr)
            previous = left;
    }

    std::vector<char> state;
    char* previous = nullptr;
};

TEST_P(RandBlock, GivesTheValuesOfAsManyCallsAndLeavesRandAfterThem)
{
    const std::size_t count = GetParam().count;
    const std::size_t after = 40; // more than the 31 words of the default generator's table

    seed();
    std::vector<int> called(count + after);
    for (int& value : called)
        value = std::rand();

    seed();
    std::vector<int> drawn(count + after);
    randBlock(drawn.data(), count);
    for (std::size_t i = count; i < drawn.size(); ++i)
        drawn[i] = std::rand();
    EXPECT_EQ(drawn, called);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RandBlock,
    testing::Values(BlockCase{0, 1, 100}, BlockCase{0, 1, 0}, BlockCase{0, 1, 1}, BlockCase{0, 7, 30},
                    BlockCase{0, 7, 31}, BlockCase{0, 7, 32}, BlockCase{0, 12345, 1000},
                    BlockCase{0, 4294967295u, 100}, BlockCase{128, 3, 100}, BlockCase{8, 3, 100},
                    BlockCase{32, 3, 100}, BlockCase{256, 3, 100}),
    [](const testing::TestParamInfo<BlockCase>& info) {
        const BlockCase& c = info.param;
        return (c.stateBytes == 0 ? std::string("Default") : "Own" + std::to_string(c.stateBytes) + "Bytes") +
               "Seed" + std::to_string(c.seed) + "Draws" + std::to_string(c.count);
    });

// Blocks taken one after another, with single calls between them, follow one sequence.
TEST(RandBlockSequence, BlocksAndCallsInterleavedFollowOneSequence)
{
    std::srand(99);
    std::vector<int> called(3 * 100 + 2);
    for (int& value : called)
        value = std::rand();

    std::srand(99);
    std::vector<int> drawn(called.size());
    randBlock(&drawn[0], 100);
    drawn[100] = std::rand();
    randBlock(&drawn[101], 100);
    drawn[201] = std::rand();
    randBlock(&drawn[202], 100);
    EXPECT_EQ(drawn, called);
}

} // namespace
