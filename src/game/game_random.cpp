#include "game/game_random.h"

void GameRandom::reseed(std::uint32_t seed)
{
    if (seed == 0)
        seed = 1;
    // The table is filled by the Park-Miller "minimal standard" generator (16807 x mod 2^31 - 1,
    // in Schrage's form), and the first ten rounds of the table are thrown away.
    // The words are signed 32-bit, as the C library keeps them: a seed from 2^31 on starts negative.
    std::int32_t word = static_cast<std::int32_t>(seed);
    table[0] = seed;
    for (int i = 1; i < size; ++i) {
        const std::int64_t hi = word / 127773, lo = word % 127773;
        word = static_cast<std::int32_t>(16807 * lo - 2836 * hi);
        if (word < 0)
            word += 2147483647;
        table[i] = static_cast<std::uint32_t>(word);
    }
    front = separation;
    rear = 0;
    for (int i = 0; i < 10 * size; ++i)
        next();
}

bool GameRandom::operator==(const GameRandom& other) const
{
    if (front != other.front || rear != other.rear)
        return false;
    for (int i = 0; i < size; ++i)
        if (table[i] != other.table[i])
            return false;
    return true;
}
