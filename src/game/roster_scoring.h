// How the roster scores a genome against its enabled entries: who plays (the line-up), which
// sums are kept for the next time the same genome comes (ScoreMemo), and how each match is
// found: played by the fast scoring (fast_scoring.h) or as its exact expected value
// (expected_score.h).
#ifndef PRISONER_ROSTER_SCORING_H
#define PRISONER_ROSTER_SCORING_H

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

#include "game/fast_scoring.h"
#include "game/game_random.h"
#include "game/move_counts.h"
#include "game/rules.h"
#include "game/score_memo.h"
#include "game/strategies.h"

// How the roster scores: the game's rules; each match's score as played (sampled) or its exact
// expected value (expected); and how many members of its own population each genome also plays.
struct Scoring
{
    static constexpr int allOthers = -1;

    GameRules rules;
    bool expected = false;
    // 0: none; allOthers: every other member; else that many, drawn without replacement.
    int selfPlay = 0;
};

// The moves of the genomes scored, against the roster and against their own population.
struct ScoredMoves
{
    MoveCounts roster, population;
};

// Thrown when a scoring is asked to stop part-way (a signal ends the run). Not a std::exception,
// so that no handler of failures on its way takes it for one.
struct ScoringStopped
{
};

// An enabled roster entry as the scoring plays it: a fixed strategy of the table, or a genome.
struct LineupEntry
{
    std::size_t entry;             // its place in the roster
    const FixedStrategyRow* fixed; // its row of the table; null for a genome
    PackedGenome genome;           // the genome, when it is one
};

class RosterScoring
{
public:
    // Plays ENABLED, the enabled entries in roster order, from now on.
    void lineUp(const std::vector<LineupEntry>& enabled);
    int enabledCount() const { return static_cast<int>(enabled.size()); }

    // How it scores from now on.
    void setScoring(const Scoring& scoring);
    const Scoring& scoring() const { return how; }

    // The genome's total over its matches against the enabled entries: the sum over those whose
    // match is a pure function of the genome is kept for the next time (ScoreMemo); the others
    // play in roster order, so that their chance events are drawn at the same points of the
    // generator's sequence as the match engine would draw them.
    double total(const PackedGenome& genome);
    // The genome's exact expected total against ENTRY under the scoring's rules.
    double expectedTotal(const LineupEntry& entry, const PackedGenome& genome) const;
    // While COUNTED is set, the moves of every genome scored are added to it; null stops it.
    void countMoves(ScoredMoves* counted) { this->counted = counted; }
    // Adds to TOTALS[i] and MATCHES[i] genome i's totals and matches against its population, as
    // Scoring::selfPlay asks (self_play.h).
    void playPopulation(const std::vector<PackedGenome>& genomes, std::vector<double>& totals,
                        std::vector<int>& matches);
    // When set, asked before every genome's matches and before every match but those too short
    // to matter: true throws ScoringStopped.
    void stopWhen(std::function<bool()> test) { stopTest = std::move(test); }

    // The generator of every chance event of its matches.
    GameRandom& gameRandom() { return random; }
    std::size_t memoBytes() const { return memo.bytes(); }
    void forgetScores() { memo.clear(); }

private:
    // Works out which entries' sum is kept, and forgets the kept sums when that changes.
    void split();
    // The total of the genome's match against ENTRY, played or expected; its moves added to MOVES.
    double entryTotal(const LineupEntry& entry, const PackedGenome& genome, MoveCounts& moves);
    ExpectedTotals expectedMatch(const LineupEntry& entry, const PackedGenome& genome) const;
    // Its match by the fast scoring, with the chance events drawn from the generator.
    MatchOutcome match(const LineupEntry& entry, const PackedGenome& genome);
    // Throws ScoringStopped when the stop test answers true.
    void checkStop() const;

    std::function<bool()> stopTest;
    Scoring how;
    MatchChance chance; // of how.rules
    bool wholePayoffs = true;
    // The kept matches' outcomes are counted together and paid once (with whole payoffs every
    // sum is exact, whatever its order).
    bool payTogether = true;
    std::vector<LineupEntry> enabled;
    std::vector<LineupEntry> repeatable; // the enabled entries whose sum is kept
    std::vector<LineupEntry> others;     // the enabled entries played anew each time
    GameRandom random;
    ScoreMemo memo; // sums over `repeatable`
    ScoredMoves* counted = nullptr;
};

#endif
