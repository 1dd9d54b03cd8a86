// How a player answers one mistake of its own: a match without noise in which its move of one
// round comes out as the other move, played against itself and against tit for tat; the rounds
// from the mistake on, how many rounds pass until both cooperate again, and what they show, in
// words.
#ifndef PRISONER_MISTAKE_H
#define PRISONER_MISTAKE_H

#include <string>
#include <vector>

#include <ga.h>

#include "game/strategy.h"

// The round whose move comes out wrong: late enough for any opening pattern to be over.
constexpr int mistakeRound = 30;

struct AfterMistake
{
    std::string partner; // "itself", "tit for tat"
    // Each round as its move and the other's, its own first ("DC": it defected, the other
    // cooperated): the round before the mistake, then the rounds from the mistake's on, up to
    // the first in which both cooperate again or, when they never do, until the pattern that
    // they repeat has been shown twice.
    std::string before;
    std::vector<std::string> rounds;
    // The rounds after the mistake's until both cooperate again: -1 when they never do, or
    // when they did not cooperate in the round before it.
    int untilCooperation = -1;
    std::vector<std::string> repeated; // when they never do: the rounds they repeat without end
    std::string words;                 // what the rounds show, one sentence
};

// The rounds as the analysis shows them: "DC CD CC", or "DC CD DC CD ..." when mutual
// cooperation never returns.
std::string roundsText(const AfterMistake& answer);

// PLAYER's answer to its own mistake against PARTNER (named PARTNER_NAME). Both are
// deterministic and together take at most STATES joint states, so that a match that long after
// the mistake shows whatever they repeat.
AfterMistake afterMistake(Strategy& player, Strategy& partner, const std::string& partnerName, int states);

// The answer of GENOME's player against itself, then against tit for tat.
std::vector<AfterMistake> afterMistakes(const eoBit<double>& genome);

#endif
