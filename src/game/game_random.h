// The game's own random numbers: the random opponent's coin, and the moves the match engine
// draws for a player that asks for one.
#ifndef PRISONER_GAME_RANDOM_H
#define PRISONER_GAME_RANDOM_H

#include <cstddef>
#include <cstdint>

// An additive feedback generator over a table of 31 words, seeded and stepped as the GNU C
// library's random with its default table, which is also its rand: a generator seeded with 1,
// the default, gives the sequence of a program that never seeds rand. Runs made when the
// random opponent drew from the C library therefore repeat exactly; the generator is an object
// of its own, so that nothing else in the process (the toolkit's font code, another thread)
// can take a draw from the game.
class GameRandom
{
public:
    static constexpr std::uint32_t defaultSeed = 1;

    explicit GameRandom(std::uint32_t seed = defaultSeed) { reseed(seed); }

    // As srandom(seed): 0 is taken as 1.
    void reseed(std::uint32_t seed);

    // The next value, from 0 to 2^31 - 1.
    int next()
    {
        std::uint32_t& word = table[front];
        word += table[rear];
        front = front == size - 1 ? 0 : front + 1;
        rear = rear == size - 1 ? 0 : rear + 1;
        return static_cast<int>(word >> 1);
    }

    // The next COUNT values, in order.
    void fill(int* values, std::size_t count)
    {
        for (std::size_t i = 0; i < count; ++i)
            values[i] = next();
    }

    bool operator==(const GameRandom& other) const;
    bool operator!=(const GameRandom& other) const { return !(*this == other); }

private:
    static constexpr int size = 31;
    static constexpr int separation = 3;

    std::uint32_t table[size];
    int front, rear;
};

// The move of a draw r: cooperate (0) if r / 2^31 is strictly greater than 0.5, else defect (1).
inline int moveOfDraw(int r) { return r / 2147483648.0 > 0.5 ? 0 : 1; }

#endif
