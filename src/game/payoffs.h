// What a round pays, and what a player is told after it.
#ifndef PRISONER_PAYOFFS_H
#define PRISONER_PAYOFFS_H

#include <cstdint>
#include <string>

#include "game/move.h"

// After each round a player is told its reward in the standard game, and reads both moves
// from it: 3 both cooperated, 0 it cooperated and the other defected, 5 the reverse, 1 both
// defected. It is told this whatever the game pays, so that it learns what both sides played.
constexpr int rewardTable[2][2] = {{3, 0}, {5, 1}};

constexpr int rewardOf(Move own, Move other) { return rewardTable[own][other]; }

// The moves that a reward tells; false for a value that no round gives.
constexpr bool movesOfReward(int reward, Move& own, Move& other)
{
    for (Move o : {cooperate, defect})
        for (Move x : {cooperate, defect})
            if (rewardOf(o, x) == reward) {
                own = o;
                other = x;
                return true;
            }
    return false;
}

// What a round pays a player: T when it defected and the other cooperated (the temptation), R
// when both cooperated (the reward), P when both defected (the punishment), S when it
// cooperated and the other defected (the sucker's payoff). The standard game pays 5, 3, 1, 0.
struct Payoffs
{
    double temptation = 5, reward = 3, punishment = 1, sucker = 0;

    double operator()(Move own, Move other) const
    {
        return own == cooperate ? (other == cooperate ? reward : sucker) : (other == cooperate ? temptation : punishment);
    }
    bool standard() const { return temptation == 5 && reward == 3 && punishment == 1 && sucker == 0; }
    // T > R > P > S, and mutual cooperation pays more than taking turns at exploiting (2R > T + S).
    bool prisonersDilemma() const
    {
        return temptation > reward && reward > punishment && punishment > sucker && 2 * reward > temptation + sucker;
    }
    // "T,R,P,S" as the option --payoffs takes it, each number with the fewest digits that read back.
    std::string text() const;
    // The largest of |T|, |R|, |P|, |S|: what a round can add to a total, or take from it.
    double largest() const;
    // The least of T, R, P, S.
    double least() const;
};

// Every whole number up to 2^53 is a double of its own: totals below it that are sums of whole
// payoffs are exact, whatever the order of their sums.
constexpr double exactWholeNumbers = 9007199254740992.0;

// The shortest decimal text that reads back as VALUE ("0.1", "5", "1e-05").
std::string shortestText(double value);

// The rounds of a match by outcome, seen from one player, packed in one word so that the loops
// that play many rounds count an outcome with one addition: 21 bits for each of the rounds in
// which it cooperated and the other defected, it defected and the other cooperated, both
// defected; the rounds in which both cooperated are the rest. A match has at most
// maxCountedRounds rounds.
using PackedOutcomes = std::uint64_t;
constexpr int maxCountedRounds = (1 << 21) - 1;

// The word that counts one round of the outcome (own, other): for 2 own + other = 0, 1, 2, 3,
// nothing, or a 1 in the first, second or third field. A look-up rather than branches, which
// the random moves of a match would mispredict.
constexpr PackedOutcomes outcomeUnits[4] = {0, PackedOutcomes{1}, PackedOutcomes{1} << 21, PackedOutcomes{1} << 42};
constexpr PackedOutcomes outcomeUnit(Move own, Move other) { return outcomeUnits[2 * own + other]; }

// A player's total over ROUNDS rounds counted in OUTCOMES: the same sum, in the same order, for
// every way of playing the match, so that its value does not depend on how it was found.
inline double totalOf(PackedOutcomes outcomes, int rounds, const Payoffs& payoffs)
{
    const PackedOutcomes mask = (PackedOutcomes{1} << 21) - 1;
    const double exploited = static_cast<double>(outcomes & mask), exploiting = static_cast<double>((outcomes >> 21) & mask),
                 bothDefected = static_cast<double>(outcomes >> 42);
    const double bothCooperated = rounds - exploited - exploiting - bothDefected;
    return payoffs.reward * bothCooperated + payoffs.sucker * exploited + payoffs.temptation * exploiting +
           payoffs.punishment * bothDefected;
}

// The same rounds seen from the other player.
constexpr PackedOutcomes otherSide(PackedOutcomes outcomes)
{
    const PackedOutcomes mask = (PackedOutcomes{1} << 21) - 1;
    return ((outcomes & mask) << 21) | ((outcomes >> 21) & mask) | (outcomes & (mask << 42));
}

#endif
