// What a player did over one or more matches, counted: its rounds, the rounds in which it
// cooperated, and those in which both players cooperated. Played matches count whole rounds;
// expected matches count each round weighed by its chance.
#ifndef PRISONER_MOVE_COUNTS_H
#define PRISONER_MOVE_COUNTS_H

#include "game/payoffs.h"

struct MoveCounts
{
    double rounds = 0, cooperated = 0, mutual = 0;

    MoveCounts& operator+=(const MoveCounts& more)
    {
        rounds += more.rounds;
        cooperated += more.cooperated;
        mutual += more.mutual;
        return *this;
    }

    // The first player's counts over ROUNDS rounds counted in OUTCOMES.
    static MoveCounts of(PackedOutcomes outcomes, int rounds)
    {
        const PackedOutcomes mask = (PackedOutcomes{1} << 21) - 1;
        const double exploited = static_cast<double>(outcomes & mask),
                     exploiting = static_cast<double>((outcomes >> 21) & mask),
                     bothDefected = static_cast<double>(outcomes >> 42);
        const double bothCooperated = rounds - exploited - exploiting - bothDefected;
        return {static_cast<double>(rounds), bothCooperated + exploited, bothCooperated};
    }
};

// The expected totals of a match, the genome's first, and the genome's expected counts; the
// other player cooperates in OTHER_COOPERATED of the rounds.
struct ExpectedTotals
{
    double own = 0, other = 0;
    MoveCounts moves;
    double otherCooperated = 0;
};

#endif
