// The players that the analysis of a strategy needs besides the roster: a random opponent
// that leaves the run's generator alone, a probe that defects once, and an observer that records a
// player's matches and asks other strategies what they would have played in its place.
#ifndef PRISONER_ANALYSIS_PLAYERS_H
#define PRISONER_ANALYSIS_PLAYERS_H

#include <random>
#include <string>
#include <vector>

#include "game/strategy.h"

// Plays like RandomStrategy (cooperates when a draw in [0, 1) is above 0.5) but from a
// generator of its own, restarted at a fixed seed in every match: the analysis must not
// move the run's random sequence, and it must give the same answer every time.
class SeededRandom final : public Strategy
{
public:
    SeededRandom() { reset(); }
    void reset() override { generator.seed(seed); }
    int operator()() override { return generator() > 0x80000000u ? 0 : 1; }
    std::string getName() override { return "RandomStrategy"; }

    static constexpr std::mt19937::result_type seed = 20261216;

private:
    std::mt19937 generator;
};

// Cooperates in every round except round DEFECTION (counted from 1).
class OneDefection final : public Strategy
{
public:
    explicit OneDefection(int _defection) : defection(_defection) { reset(); }
    void reset() override { round = 0; }
    int operator()() override { return ++round == defection ? 1 : 0; }
    std::string getName() override { return "OneDefection"; }

private:
    int defection;
    int round;
};

// Plays as PLAYER does. Each of the CANDIDATES sees the same rounds as PLAYER (it is told
// PLAYER's rewards); over all matches the observer counts, for each candidate, the rounds
// in which it would have made PLAYER's move.
class Observer final : public Strategy
{
public:
    explicit Observer(Strategy& _player, std::vector<Strategy*> _candidates = {});

    void reset() override;
    int operator()() override;
    void reward(int _reward) override;
    std::string getName() override { return player.getName(); }

    const std::vector<int>& agreements() const { return agreed; }
    int roundsSeen() const { return rounds; }

private:
    Strategy& player;
    std::vector<Strategy*> candidates;
    std::vector<int> agreed;
    int rounds;
};

#endif
