// The best genome against deterministic opponents in a game without chance, and the proof that
// no genome scores more: an exact search over the table entries and openings that the matches
// reach.
//
// Without chance a genome's matches are fixed by the entries they reach, so the search fixes
// entries one at a time, as the matches reach them (a branch and bound). A partial table's
// matches are played as far as its fixed entries go; what is left of each match is bounded by
// the most it could still score were every open entry free to answer anew at each visit (a
// dynamic programme over the genome's history register, the opponent's state and the rounds
// left, in which the fixed entries answer as fixed). A partial table whose bound is no higher
// than the best genome found is dropped. Open tables are taken highest bound first, each
// followed down to a whole genome along its better branch, so that good genomes come early.
#ifndef PRISONER_OPTIMUM_H
#define PRISONER_OPTIMUM_H

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include <ga.h>

#include "game/fitness.h"
#include "game/history.h"
#include "game/opponent_machine.h"
#include "game/payoffs.h"
#include "game/rules.h"

// What the search plays: one match of ROUNDS rounds against each opponent, paid by PAYOFFS,
// with tables of SHAPE's memory.
struct OptimumGame
{
    GenomeShape shape;
    std::vector<OpponentMachine> opponents;
    int rounds = matchRounds;
    Payoffs payoffs;
};

// The game that ROSTER scores, for tables of SHAPE: its enabled entries as machines, its rules'
// rounds and payoffs. Nothing when an enabled entry plays at random, or when the rules have
// chance events.
std::optional<OptimumGame> optimumGame(const PrisonerDilemaFitness& roster, GenomeShape shape = GenomeShape{});

// How far a search has got; fitness as the program's, the mean total per opponent.
struct OptimumProgress
{
    std::uint64_t tables = 0; // partial tables examined
    bool found = false;       // whether a whole genome has been found yet
    double best = 0;          // the best one's fitness
    double bound = 0;         // no genome's fitness is above it
};

struct OptimumResult
{
    // The best genome found; the table entries that no match reaches are 0.
    eoBit<double> genome;
    double fitness = 0;
    // No genome's fitness is above the bound: when proven, the bound is the fitness.
    double bound = 0;
    bool proven = false;
    // The genome's table entries that no match reaches: any move there scores the same.
    std::vector<unsigned> unreached;
    std::uint64_t tables = 0;
};

// Searches GAME (at least one opponent, at least one round) for the genome of the highest
// fitness. GO_ON is asked before every step with the progress so far: when it answers false,
// the search ends with the best genome found and the bound it has not closed.
OptimumResult searchOptimum(const OptimumGame& game, const std::function<bool(const OptimumProgress&)>& goOn);

#endif
