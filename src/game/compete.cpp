#include "game/compete.h"

#include <algorithm>

Compete::Compete(int _trials, int _ptrials)
    : rewards{{rewardTable[0][0], rewardTable[0][1]}, {rewardTable[1][0], rewardTable[1][1]}}, trials(_trials),
      ptrials(_ptrials), print(false)
{
    setTrials(_trials, _ptrials);
}

MatchRecord Compete::record(Strategy& pl1, Strategy& pl2, int kept)
{
    MatchRecord match;
    const std::size_t most = static_cast<std::size_t>(std::clamp(kept, 0, std::max(trials, 0)));
    match.firstMoves.reserve(most);
    match.secondMoves.reserve(most);
    match.totals = playRounds(pl1, pl2, [&match, most](Move move1, Move move2) {
        if (match.firstMoves.size() == most)
            return;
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
