#include "game/genome_player.h"

#include <stdexcept>

#include "game/history.h"
#include "game/payoffs.h"

void IndiStrategy::loadOpening()
{
    record = shape.openingOf(bitmap);
    first = false;
}

int IndiStrategy::operator()()
{
    if (first)
        loadOpening();
    return bitmap[record] ? 1 : 0;
}

void IndiStrategy::reward(int _reward)
{
    // A round recorded before the first move of a match still follows the opening.
    if (first)
        loadOpening();
    // The register moves on by a round before the reward is read, so that an unknown reward
    // leaves it shifted.
    const unsigned before = record;
    record = shape.next(before, cooperate, cooperate);
    Move own, other;
    if (!movesOfReward(_reward, own, other))
        throw std::runtime_error("Unknown reward.");
    record = shape.next(before, own, other);
}
