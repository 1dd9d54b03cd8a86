#include "game/rand_block.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// The GNU C library's rand() is random(3) with its default state: an additive feedback
// generator over a table of 31 words, read at a rear and a front position 3 words apart.
// A draw adds the rear word to the front word, returns the new front word shifted right
// by one bit, and moves both positions one word on, from the last word to the first.
//
// setstate() hands the state over. A state is a header word and the table; when
// setstate() leaves a state it writes into its header 5 * rear + type (type 3 is this
// generator), and when it enters one it reads the positions back from there. So,
// between a setstate() that parks rand() on a state of our own and one that returns
// it, the table and the rear position are ours to advance exactly as rand() would.
constexpr int kTypes = 5;
constexpr int kType = 3;
constexpr int kDegree = 31;
constexpr int kSeparation = 3;

// The state that rand() is parked on meanwhile: all zero, which setstate() reads as type 0
// (a generator without positions); it is never drawn from.
std::int32_t parking[kDegree + 1];

// Parks rand() and returns its state, as setstate() hands it over.
std::int32_t* park() { return reinterpret_cast<std::int32_t*>(setstate(reinterpret_cast<char*>(parking))); }

void giveBack(std::int32_t* state) { setstate(reinterpret_cast<char*>(state)); }

// Parks rand() and returns its state; null, with rand() left as it was, if the state is
// not of the generator computed here.
std::int32_t* takeState()
{
    std::int32_t* state = park();
    if (state == nullptr)
        return nullptr;
    if (state[0] < 0 || state[0] % kTypes != kType || state[0] / kTypes >= kDegree) {
        giveBack(state);
        return nullptr;
    }
    return state;
}

void computeDraws(std::int32_t* state, int* values, std::size_t count)
{
    // Signed and unsigned words may alias; the sums wrap as the C library's do.
    auto* table = reinterpret_cast<std::uint32_t*>(state + 1);
    int rear = state[0] / kTypes;
    int front = (rear + kSeparation) % kDegree;
    for (std::size_t i = 0; i < count; ++i) {
        table[front] += table[rear];
        values[i] = static_cast<int>(table[front] >> 1);
        front = front == kDegree - 1 ? 0 : front + 1;
        rear = rear == kDegree - 1 ? 0 : rear + 1;
    }
    state[0] = kTypes * rear + kType;
}

// Whether computeDraws() gives what rand() gives from rand()'s present state, over twice
// the table and one draw more; rand()'s state is the same afterwards.
bool computesLikeRand()
{
    std::int32_t* state = takeState();
    if (state == nullptr)
        return false;
    std::int32_t saved[kDegree + 1];
    std::memcpy(saved, state, sizeof saved);
    int computed[2 * kDegree + 1];
    computeDraws(state, computed, sizeof computed / sizeof computed[0]);
    std::memcpy(state, saved, sizeof saved);
    giveBack(state);

    bool same = true;
    for (int value : computed)
        same = std::rand() == value && same;

    // Back to where the check began: the header written when rand() is parked now tells
    // the later position, and the saved words the earlier one.
    state = park();
    if (state == nullptr)
        return false;
    std::memcpy(state, saved, sizeof saved);
    giveBack(state);
    return same;
}

enum class Method { unchecked, computed, called };
Method method = Method::unchecked;

} // namespace

void randBlock(int* values, std::size_t count)
{
    if (method == Method::unchecked)
        method = computesLikeRand() ? Method::computed : Method::called;
    // A program may switch rand() to another state of its own at any time, so every block
    // looks at the state anew.
    std::int32_t* state = method == Method::computed ? takeState() : nullptr;
    if (state == nullptr) {
        for (std::size_t i = 0; i < count; ++i)
            values[i] = std::rand();
        return;
    }
    computeDraws(state, values, count);
    giveBack(state);
}
