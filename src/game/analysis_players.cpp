#include "game/analysis_players.h"

#include <stdexcept>
#include <utility>

Observer::Observer(Strategy& _player, std::vector<Strategy*> _candidates)
    : player(_player), candidates(std::move(_candidates)), agreed(candidates.size(), 0), rounds(0)
{
}

void Observer::reset()
{
    player.reset();
    for (Strategy* candidate : candidates)
        candidate->reset();
    own.clear();
    other.clear();
}

int Observer::operator()()
{
    const int move = player();
    for (std::size_t i = 0; i < candidates.size(); ++i)
        if ((*candidates[i])() == move)
            ++agreed[i];
    ++rounds;
    return move;
}

void Observer::reward(int _reward)
{
    // The moves are read from the reward, as the match engine settled them.
    switch (_reward) {
    case 3: own += 'C'; other += 'C'; break;
    case 0: own += 'C'; other += 'D'; break;
    case 5: own += 'D'; other += 'C'; break;
    case 1: own += 'D'; other += 'D'; break;
    default: throw std::runtime_error("Unknown reward.");
    }
    player.reward(_reward);
    for (Strategy* candidate : candidates)
        candidate->reward(_reward);
}
