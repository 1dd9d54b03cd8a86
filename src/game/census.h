// What a population does, counted once a generation: how often its genomes cooperate in the
// matches that scored them, how often both players of a round cooperate, how many distinct
// genomes it holds and how far apart they lie, and how many genomes play most like each named
// strategy (kinds.h).
#ifndef PRISONER_CENSUS_H
#define PRISONER_CENSUS_H

#include <optional>
#include <string>
#include <vector>

#include <eo>
#include <ga.h>

#include "game/fitness.h"
#include "game/kinds.h"

// Shares of some rounds: those in which a genome of the population cooperated, and those in
// which both players cooperated.
struct CooperationShares
{
    double cooperation = 0, mutual = 0;
};

struct CensusRow
{
    // The shares of the rounds counted, the roster's matches and the population's own together;
    // a member's rounds count in each match that counts for it (with every other member as
    // partner, both members' rounds of a match; with K partners drawn, each member's own K
    // matches, its side of them). 0 when no match scored.
    double cooperation = 0, mutual = 0;
    int distinct = 0;
    // The mean Hamming distance over the pairs of members, as a share of the genome's length.
    double diversity = 0;
    // For each named kind, in namedKinds()' order, the members that play most like it.
    std::vector<int> kinds;
    // The shares over the roster's matches alone and over the population's own alone; none
    // when no match of that sort scored.
    std::optional<CooperationShares> againstRoster, inSelfPlay;
};

class Census
{
public:
    // Counts the moves of every genome that ROSTER scores from now on, as long as it lives; the
    // kinds are measured against ROSTER's entries as they are now.
    explicit Census(PrisonerDilemaFitness& roster);
    ~Census();
    Census(const Census&) = delete;
    Census& operator=(const Census&) = delete;

    // The census of POP, its shares over the moves counted since the last census.
    CensusRow take(const eoPop<eoBit<double>>& pop);

    // The CSV header, "generation,cooperation,mutual,distinct,diversity," then each kind's
    // name as --opponents writes it; and a row of it.
    static std::string header();
    static std::string line(unsigned generation, const CensusRow& row);
    // The CSV of the two sorts apart, "generation,roster_cooperation,roster_mutual,
    // selfplay_cooperation,selfplay_mutual", and a row of it: empty cells for a sort with no match.
    static std::string bySortHeader();
    static std::string bySortLine(unsigned generation, const CensusRow& row);

private:
    PrisonerDilemaFitness& roster;
    ScoredMoves counted;
    KindClassifier classifier;
    // The distinct genomes among MEMBERS.
    int distinctOf(const std::vector<PackedGenome>& members);

    // Kept from one census to the next: the members packed, and the slots of distinctOf.
    std::vector<PackedGenome> genomes;
    std::vector<int> slots;
};

// The mean pairwise Hamming distance of GENOMES (of one shape) over the genome's length (0 for
// fewer than two).
double diversityOf(const std::vector<PackedGenome>& genomes);

#endif
