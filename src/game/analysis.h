// What a player does, found out by play: its matches against the roster, its behaviour
// against probe opponents and the named strategy it plays most like. Game side only; the
// plain-English report of these facts is analysis_text.h.
#ifndef PRISONER_ANALYSIS_H
#define PRISONER_ANALYSIS_H

#include <bitset>
#include <optional>
#include <string>
#include <vector>

#include <ga.h>
#include <eoPop.h>

#include "game/behaviour_under_game.h"
#include "game/fitness.h"
#include "game/history.h"
#include "game/likeness_under_game.h"
#include "game/mistake.h"
#include "game/property.h"
#include "game/strategy.h"

// A set of table entries: entry h is bit h.
using EntrySet = std::bitset<GenomeShape{GenomeShape::mostMemory}.entries()>;

// One match against a roster opponent.
struct MatchFacts
{
    std::string opponent;
    std::string own;   // the player's moves, one letter a round: C cooperate, D defect
    std::string other; // the opponent's moves
    double score = 0;
    double otherScore = 0;
    EntrySet usedEntries; // genomes only: the table entries that chose a move
};

// How often a named strategy, shown the player's matches round by round, would have made
// the player's move.
struct Likeness
{
    std::string name;
    int agreed = 0;
    int rounds = 0;
    int percent() const { return rounds == 0 ? 0 : static_cast<int>(agreed * 100LL / rounds); }
};

struct Analysis
{
    std::string name;     // the player's name
    bool genome = false;  // the player is a genome's: the shape, the opening and the table entries apply
    GenomeShape shape;
    unsigned opening = 0; // the assumed history register
    int rounds = 0;       // rounds per roster match
    // What the game changes from the standard one (rules.h), "" for none; with chance in the
    // game (noise, a continuation), the scores and their moves are those of the game; whether
    // the game has noise; and whether the scores are expected values (a genome under expected
    // fitness, chance or not).
    std::string game;
    bool chancy = false;
    bool noisy = false;
    bool expected = false;
    int probeRounds = 0;  // rounds per probe match
    std::string firstMoves; // its first ten moves against AlwaysCooperate
    // Against each enabled opponent, in roster order, and their mean score (0 with none). With
    // none enabled and a population given, against the population's other members instead: a
    // row for each distinct genome in the population's order, named by the place of its first
    // copy, its copies and its kind ("#4 (3x) TF2T"), and the mean over every member played.
    std::vector<MatchFacts> matches;
    int populationMembers = 0; // the population's other members played, 0 against the roster
    double average = 0.0;
    EntrySet usedEntries; // the union over the enabled opponents
    // The behaviour, measured over the matches against all roster opponents (enabled or not)
    // and two probes of 1000 rounds, AlwaysCooperate and OneDefection (round 10):
    // nice: no match has a round in which it defects while the other had not defected before;
    Property nice;
    // retaliating: every round in which it cooperated and the other defected is followed by
    // its defection (partly: some are; unseen: it was never exploited);
    Property retaliating;
    // forgiving: against OneDefection it cooperates in rounds 161 to 1000 as often as against
    // AlwaysCooperate (partly: less but not never), each counted over the whole cycles of its
    // moves there;
    Property forgiving;
    // exploiting: against AlwaysCooperate it still defects in rounds 161 to 1000.
    Property exploiting;
    // Genomes under a game with chance (noise, a continuation): the same four words measured
    // under the game's chance (behaviour_under_game.h).
    std::optional<Behaviour> behaviourUnderGame;
    // Every named strategy, nearest first (ties in roster order, then the classic tables).
    std::vector<Likeness> likeness;
    // Genomes under a game with chance (noise, a continuation): every named strategy's likeness
    // expected under the game's chance (likeness_under_game.h), nearest first.
    std::vector<ExpectedLikeness> likenessUnderGame;
    // Genomes only: its answer to a mistake of its own, against itself and against tit for tat.
    std::vector<AfterMistake> afterMistakes;
};

// The round in which the forgiving probe defects.
constexpr int probeDefectionRound = 10;

// The table entries that chose the moves OWN of a genome of SHAPE that opens with OPENING, in a
// match whose other player made the moves OTHER (one letter a round).
EntrySet entriesUsed(GenomeShape shape, unsigned opening, const std::string& own, const std::string& other);

// Analyses PLAYER (any fixed strategy) against ROSTER's opponents.
Analysis analyse(Strategy& player, PrisonerDilemaFitness& roster);

// Analyses the player that GENOME encodes, with its opening and table entries. With no opponent
// enabled, its scores are those of its matches against POPULATION's other members, when given.
Analysis analyseGenome(const eoBit<double>& genome, PrisonerDilemaFitness& roster,
                       const eoPop<eoBit<double>>* population = nullptr);

#endif
