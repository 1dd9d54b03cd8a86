#include "game/compete.h"

#include <algorithm>

Compete::Compete(int _trials, int _ptrials)
    : rewards{{rewardTable[0][0], rewardTable[0][1]}, {rewardTable[1][0], rewardTable[1][1]}}, trials(_trials),
      ptrials(_ptrials), print(false)
{
    setTrials(_trials, _ptrials);
}

MatchRecord Compete::record(Strategy& pl1, Strategy& pl2)
{
    MatchRecord match;
    match.firstMoves.reserve(std::max(trials, 0));
    match.secondMoves.reserve(std::max(trials, 0));
    match.totals = playRounds(pl1, pl2, [&match](Move move1, Move move2) {
        match.firstMoves += moveLetter(move1);
        match.secondMoves += moveLetter(move2);
    });
    // The names are asked for after the match, as a printed record always has.
    match.first = pl1.getName();
    match.second = pl2.getName();
    return match;
}

void Compete::printOn() { print = true; }
void Compete::printOff() { print = false; }

void Compete::setTrials(int _trials, int _ptrials)
{
    trials = _trials;
    ptrials = _ptrials;
    game.rounds = trials;
    chance = MatchChance(game);
}

void Compete::setRules(const GameRules& rules)
{
    game = rules;
    setTrials(rules.rounds, ptrials);
}

// A record cannot show rounds that were not played, nor fewer than none.
int Compete::shownRounds() const { return std::clamp(ptrials, 0, std::max(trials, 0)); }
