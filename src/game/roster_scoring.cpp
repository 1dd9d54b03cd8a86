/*
 * Scores a genome against the roster's enabled entries, which split() divides into a memoised
 * group and a group played anew. lineUp and setScoring both re-run split(), and split() clears the
 * memo when the memoised set changes. setScoring also rebuilds the chance tables and always clears
 * the memo. total() looks the genome up in the memo and, on a miss, scores the memoised entries
 * and stores their sum. It then adds the other entries in roster order, each drawing its chance
 * events from the one shared generator.
 */
#include "game/roster_scoring.h"

#include <algorithm>
#include <cmath>

#include "game/expected_score.h"
#include "game/self_play.h"

void RosterScoring::lineUp(const std::vector<LineupEntry>& now)
{
    enabled = now;
    split();
}

void RosterScoring::setScoring(const Scoring& scoring)
{
    how = scoring;
    chance = MatchChance(how.rules);
    const Payoffs& p = how.rules.payoffs;
    // Whole payoffs below 1e6 keep every round's pay an integer. Summing the counted outcomes and
    // paying once then gives the same double as paying match by match.
    auto whole = [](double x) { return x == std::trunc(x) && std::fabs(x) < 1e6; };
    wholePayoffs = whole(p.temptation) && whole(p.reward) && whole(p.punishment) && whole(p.sucker);
    // What the memo holds was scored under the old rules.
    memo.clear();
    split();
}

void RosterScoring::split()
{
    // The entries whose score is a pure function of the genome: the deterministic ones in a game
    // without chance events, and with expected scores every one.
    std::vector<LineupEntry> kept, rest;
    for (const LineupEntry& e : enabled) {
        const bool deterministic = e.fixed == nullptr || e.fixed->deterministic;
        (how.expected || (deterministic && !how.rules.chancy()) ? kept : rest).push_back(e);
    }
    auto sameEntry = [](const LineupEntry& a, const LineupEntry& b) { return a.entry == b.entry; };
    // Only roster places are compared. A repeatable set with the same places in the same order
    // keeps the memo, even when split() runs again.
    if (!std::equal(kept.begin(), kept.end(), repeatable.begin(), repeatable.end(), sameEntry))
        memo.clear();
    repeatable = kept;
    others = rest;
    // Paying together needs exact sums, and it needs the rounds of all repeatable matches to fit
    // the outcome counters. For example, 100 rounds against 50 entries counts 5000 rounds.
    payTogether = !how.expected && wholePayoffs &&
                  static_cast<long>(how.rules.rounds) * static_cast<long>(repeatable.size()) <= maxCountedRounds;
}

MatchOutcome RosterScoring::match(const LineupEntry& entry, const PackedGenome& genome)
{
    if (entry.fixed)
        return entry.fixed->match(genome, chance, random);
    return genomeMatch(genome, entry.genome, chance, random);
}

ExpectedTotals RosterScoring::expectedMatch(const LineupEntry& entry, const PackedGenome& genome) const
{
    if (entry.fixed)
        return entry.fixed->expected(genome, how.rules);
    return expectedAgainstGenome(genome, entry.genome, how.rules);
}

double RosterScoring::expectedTotal(const LineupEntry& entry, const PackedGenome& genome) const
{
    return expectedMatch(entry, genome).own;
}

void RosterScoring::checkStop() const
{
    if (stopTest && stopTest())
        throw ScoringStopped();
}

double RosterScoring::entryTotal(const LineupEntry& entry, const PackedGenome& genome, MoveCounts& moves)
{
    checkStop();
    if (how.expected) {
        const ExpectedTotals expected = expectedMatch(entry, genome);
        moves += expected.moves;
        return expected.own;
    }
    const MatchOutcome played = match(entry, genome);
    moves += MoveCounts::of(played.outcomes, played.rounds);
    return played.total(how.rules.payoffs);
}

double RosterScoring::total(const PackedGenome& genome)
{
    checkStop();
    double repeatableTotal = 0;
    MoveCounts moves;
    // An empty repeatable set skips the memo entirely, leaving the sum at 0 and the moves empty.
    if (!repeatable.empty() && !memo.find(genome, repeatableTotal, moves)) {
        repeatableTotal = 0;
        if (payTogether) {
            PackedOutcomes together = 0;
            int rounds = 0;
            for (const LineupEntry& entry : repeatable) {
                const MatchOutcome outcome = match(entry, genome);
                together += outcome.outcomes;
                rounds += outcome.rounds;
            }
            // The outcomes of every kept match were added into one packed count, so the whole sum
            // is paid in a single step.
            repeatableTotal = totalOf(together, rounds, how.rules.payoffs);
            moves = MoveCounts::of(together, rounds);
        } else
            for (const LineupEntry& entry : repeatable)
                repeatableTotal += entryTotal(entry, genome, moves);
        // The stored moves are those of the repeatable entries alone. The other entries' moves are
        // added below, so a later hit starts from the same point.
        memo.store(genome, repeatableTotal, moves);
    }
    double sum = repeatableTotal;
    for (const LineupEntry& entry : others)
        sum += entryTotal(entry, genome, moves);
    if (counted)
        counted->roster += moves;
    return sum;
}

void RosterScoring::playPopulation(const std::vector<PackedGenome>& genomes, std::vector<double>& totals,
                                   std::vector<int>& matches)
{
    ::playPopulation(genomes, how, chance, random, totals, matches, counted ? &counted->population : nullptr,
                     stopTest);
}
