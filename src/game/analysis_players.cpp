/*
 * Observer plays the wrapped player's move each round, while every candidate plays that same round
 * and gets the same reward, so the candidates follow the player's history; reset restarts them all
 * but keeps the agreement and round counts, which add up over every match.
 */
#include "game/analysis_players.h"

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
    player.reward(_reward);
    for (Strategy* candidate : candidates)
        candidate->reward(_reward);
}
