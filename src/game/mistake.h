// How a player answers one mistake: a match without noise in which its move of one round comes
// out as the other move, played against itself and against tit for tat; the rounds from the
// mistake on, until both cooperate again, and what they show, in words.
#ifndef PRISONER_MISTAKE_H
#define PRISONER_MISTAKE_H

#include <string>
#include <vector>

#include <ga.h>

// The round whose move comes out wrong: late enough for the opening to be over.
constexpr int mistakeRound = 30;

struct AfterMistake
{
    std::string partner; // "itself", "tit for tat"
    // Each round as its move and the other's, its own first ("DC": it defected, the other
    // cooperated): the round before the mistake, then from the mistake's round up to the first
    // round in which both cooperate again, or the first few when they never do.
    std::string before;
    std::vector<std::string> rounds;
    // The rounds after the mistake's until both cooperate again; -1 when they never do, or did
    // not cooperate before it.
    int untilCooperation = -1;
    std::string name; // what the rounds show, in words
};

// The genome's answer to its own mistake against itself, then against tit for tat.
std::vector<AfterMistake> afterMistakes(const eoBit<double>& genome);

#endif
