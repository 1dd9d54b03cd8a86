// The analysis's four behaviour words (analysis.h) measured under a game with chance: the
// genome meets every roster opponent (enabled or not; the random one as its coin) under the
// game's noise and continuation, and a partner who always cooperates in a long probe under the
// noise. The words read the genome's meant moves (its table's) against the moves as played
// (after noise: the other's, and its own). Every figure is an exact expected value over the
// game's chance, each round counted with the chance that its match lasts that long
// (chance_chain.h), so it is the same every time and needs no sampling.
#ifndef PRISONER_BEHAVIOUR_UNDER_GAME_H
#define PRISONER_BEHAVIOUR_UNDER_GAME_H

#include <ga.h>

#include "game/fitness.h"
#include "game/property.h"

// The long probe: its rounds, and the rounds before the later ones that it counts.
struct Probe
{
    int rounds;
    int settledFrom;
};

// The expected figures that the words are made of.
struct BehaviourFigures
{
    int matches = 0;    // the roster's entries: one match against each
    bool noisy = false; // whether the game has noise
    // Nice: the expected matches in which it means to defect in a round while the other has
    // played C in every earlier round; of them, those in which it had slipped before (noise
    // turned its cooperation into a defection).
    double rude = 0, rudeAfterSlip = 0;
    // Retaliating: the rounds that follow one in which it played C and the other D; of them,
    // those in which it means D.
    double exploited = 0, answered = 0;
    // Forgiving: the rounds that follow one in which the other played C, the round before that
    // one a D of the other's; of them, those in which it means C.
    double forgivable = 0, forgiven = 0;
    // Exploiting: in the probe against AlwaysCooperate, the later rounds that follow one in
    // which the other played C; of them, those in which it means D.
    double courted = 0, exploits = 0;
};

BehaviourFigures behaviourFigures(const eoBit<double>& genome, const PrisonerDilemaFitness& roster, Probe probe);

// The four words of the analysis, each with what the figures show.
struct Behaviour
{
    Property nice, retaliating, forgiving, exploiting;
};

// The words of GENOME's figures under ROSTER's game, its long probe PROBE.
Behaviour behaviourUnderGame(const eoBit<double>& genome, const PrisonerDilemaFitness& roster, Probe probe);

// The words of FIGURES, the long probe PROBE.
Behaviour behaviourOf(const BehaviourFigures& figures, Probe probe);

#endif
