// eoRng: the Mersenne Twister generator of the evolution layer, and the global eo::rng.
#ifndef EO_RNG_H
#define EO_RNG_H

#include <cstdint>
#include <ctime>

class eoRng
{
public:
    explicit eoRng(uint32_t seed) { reseed(seed); }

    // The state is seeded from 2*seed (mod 2^32), as EO seeds it: the seeds 0 to 2^31 - 1 each give
    // their own sequence, and seed + 2^31 gives the same sequence as seed.
    void reseed(uint32_t seed) { initialize(2 * seed); }

    uint32_t rand()
    {
        if (next >= N)
            reload();
        return output[next++];
    }

    // In [0, m).
    double uniform(double m = 1.0) { return m * rand() / 4294967296.0; }

    // In [0, n).
    uint32_t random(uint32_t n) { return static_cast<uint32_t>(uniform() * n); }

    bool flip(float p = 0.5f) { return uniform() < p; }

private:
    static constexpr int N = 624;
    static constexpr int M = 397;

    void initialize(uint32_t seed)
    {
        state[0] = seed | 1u;
        for (int i = 1; i < N; ++i)
            state[i] = 69069u * state[i - 1];
        next = N;
    }

    // Twists the whole state at once, then tempers all of it, in loops without a modulo that
    // the compiler can vectorise; a draw is then one read.
    void reload()
    {
        int i = 0;
        for (; i < N - M; ++i)
            state[i] = state[i + M] ^ twist(state[i], state[i + 1]);
        for (; i < N - 1; ++i)
            state[i] = state[i + M - N] ^ twist(state[i], state[i + 1]);
        state[N - 1] = state[M - 1] ^ twist(state[N - 1], state[0]);
        for (i = 0; i < N; ++i) {
            uint32_t y = state[i];
            y ^= y >> 11;
            y ^= (y << 7) & 0x9D2C5680u;
            y ^= (y << 15) & 0xEFC60000u;
            y ^= y >> 18;
            output[i] = y;
        }
        next = 0;
    }

    static uint32_t twist(uint32_t upper, uint32_t lower)
    {
        const uint32_t y = (upper & 0x80000000u) | (lower & 0x7FFFFFFFu);
        return (y >> 1) ^ ((y & 1u) ? 0x9908B0DFu : 0u);
    }

    uint32_t state[N];
    uint32_t output[N]; // the tempered state, drawn in order
    int next = N;
};

namespace eo
{
inline eoRng rng(static_cast<uint32_t>(std::time(nullptr)));
}

#endif
