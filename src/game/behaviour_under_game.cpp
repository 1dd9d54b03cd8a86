/*
 * Turns a genome's play under the game's chance into the four behaviour words. It hands carryChain
 * a small per-round state, a step that advances it, and a callback that adds the weight of each
 * state into BehaviourFigures. behaviourFigures runs two chains per roster opponent, one for
 * niceness and one tracking the last rounds, plus one chain against AlwaysCooperate for the
 * exploiting probe. behaviourOf then turns these weighted sums into Property verdicts and
 * sentences, and behaviourUnderGame chains the two.
 */
#include "game/behaviour_under_game.h"

#include <cmath>
#include <string>

#include "game/chance_chain.h"
#include "game/strategies.h"

namespace {

// PART of WHOLE as a whole percentage, never 0% or 100% for a part that is neither none nor all.
std::string percentText(double part, double whole)
{
    // Rounds to the nearest whole number, then replaces 0 or 100 for a part strictly between none
    // and all; e.g. 0.004 of 1 rounds to 0 and reads "less than 1%".
    const long percent = std::lround(part * 100 / whole);
    if (part > 0 && percent == 0)
        return "less than 1%";
    if (part < whole && percent == 100)
        return "more than 99%";
    return std::to_string(percent) + "%";
}

// The last rounds as played, that the retaliating, forgiving and exploiting figures look back
// on: a bit each, set for a defection. Before the first round everyone counts as cooperating.
constexpr int ownLastDefected = 1, otherLastDefected = 2, otherBeforeDefected = 4, lastRoundsStates = 8;

int afterRound(int last, Move own, Move other)
{
    // The new state moves the other's last defection into the "before" bit and records this
    // round's moves; e.g. last = 2 (the other defected) followed by a round where both cooperate
    // gives 4.
    return (own == defect ? ownLastDefected : 0) | (other == defect ? otherLastDefected : 0) |
           (last & otherLastDefected ? otherBeforeDefected : 0);
}

// The nice figure follows a match only while the other has cooperated in every round so far
// and the genome has meant to cooperate, and tells apart whether the genome slipped (its
// table's cooperation came out as a defection); the rest of the chance is let go.
constexpr int clean = 0, cleanAfterSlip = 1;

void addMatch(BehaviourFigures& figures, const StateMachine& genome, const ChainPlayer& opponent, const GameRules& rules)
{
    const ChainGame game{rules.rounds, rules.goesOn(), rules.noise};
    carryChain(
        genome, opponent, 2, clean, game,
        [&](int, double weight, int g, int state) {
            if (genome.moveIn(g) == defect) {
                figures.rude += weight;
                if (state == cleanAfterSlip)
                    figures.rudeAfterSlip += weight;
            }
        },
        [](int state, Move meant, Move own, Move other) {
            if (other == defect || meant == defect)
                return -1;
            return own != meant ? cleanAfterSlip : state;
        });
    carryChain(
        genome, opponent, lastRoundsStates, 0, game,
        [&](int, double weight, int g, int last) {
            const Move meant = genome.moveIn(g);
            // Exploited means that last round it cooperated and the other defected: bits 1 and 2
            // masked equal 2. The move it means now counts toward retaliating.
            if ((last & (ownLastDefected | otherLastDefected)) == otherLastDefected) {
                figures.exploited += weight;
                if (meant == defect)
                    figures.answered += weight;
            }
            // Forgivable means the other defected two rounds ago and cooperated last round;
            // meaning to cooperate now counts as forgiving.
            if ((last & (otherLastDefected | otherBeforeDefected)) == otherBeforeDefected) {
                figures.forgivable += weight;
                if (meant == cooperate)
                    figures.forgiven += weight;
            }
        },
        [](int last, Move, Move own, Move other) { return afterRound(last, own, other); });
}

void addProbe(BehaviourFigures& figures, const StateMachine& genome, double noise, Probe probe)
{
    const ChainPlayer cooperator{StateMachine::of<AlwaysCooperate>()};
    carryChain(
        genome, cooperator, lastRoundsStates, 0, {probe.rounds, 1.0, noise},
        [&](int round, double weight, int g, int last) {
            // Only rounds from probe.settledFrom on that follow a cooperation by the other are
            // counted.
            if (round < probe.settledFrom || last & otherLastDefected)
                return;
            figures.courted += weight;
            if (genome.moveIn(g) == defect)
                figures.exploits += weight;
        },
        [](int last, Move, Move own, Move other) { return afterRound(last, own, other); });
}

// How often it means MOVE right after the SEEN rounds AFTER: yes after all, no after none,
// partly between; UNSEEN says that there are none.
Property share(double seen, double meant, const std::string& move, const std::string& after, const std::string& unseen)
{
    // Example: exploited 0.5 and answered 0.25 give partly, worded as 50% of the rounds.
    if (seen <= 0)
        return {Verdict::unseen, unseen};
    if (meant >= seen)
        return {Verdict::yes, "It means to " + move + " right after every round " + after + "."};
    if (meant <= 0)
        return {Verdict::no, "It never means to " + move + " right after a round " + after + "."};
    return {Verdict::partly, "It means to " + move + " right after " + percentText(meant, seen) + " of the rounds " +
                                 after + "."};
}

} // namespace

BehaviourFigures behaviourFigures(const eoBit<double>& genome, const PrisonerDilemaFitness& roster, Probe probe)
{
    const StateMachine player = StateMachine::ofGenome(genome);
    const GameRules& rules = roster.scoring().rules;
    BehaviourFigures figures;
    for (const ChainPlayer& opponent : chainOpponents(roster)) {
        addMatch(figures, player, opponent, rules);
        ++figures.matches;
    }
    addProbe(figures, player, rules.noise, probe);
    figures.noisy = rules.noise > 0;
    return figures;
}

Behaviour behaviourOf(const BehaviourFigures& figures, Probe probe)
{
    Behaviour words;
    const std::string matches = "its matches against the " + std::to_string(figures.matches) + " roster opponents";
    const std::string first = "means to defect while the other has cooperated in every round so far";
    const std::string slip = "only after a slip of its own (noise turned its cooperation into a defection)";
    // Each match adds at most its probability to rude, so percentText(rude, matches) reads as a
    // share of matches; e.g. rude 0.5 over 4 matches is 12.5, shown as "13%".
    if (figures.rude <= 0)
        words.nice = {Verdict::yes, "In " + matches + " it never " + first + "."};
    else {
        std::string slips;
        // rudeAfterSlip is part of rude: all of it gives "each time", some of it gives a separate
        // share of matches.
        if (figures.rudeAfterSlip >= figures.rude)
            slips = ", each time " + slip;
        else if (figures.rudeAfterSlip > 0)
            slips = "; in " + percentText(figures.rudeAfterSlip, figures.matches) + " " + slip;
        words.nice = {Verdict::no,
                      "In " + percentText(figures.rude, figures.matches) + " of " + matches + " it " + first + slips + "."};
    }
    words.retaliating = share(figures.exploited, figures.answered, "defect",
                              "in which it was exploited (it cooperated, the other defected)",
                              "It is never exploited: it never cooperates while the other defects.");
    words.forgiving = share(figures.forgivable, figures.forgiven, "cooperate",
                            "in which the other cooperated again after a defection",
                            "The other never cooperates again after a defection.");
    const std::string match = std::string("Against AlwaysCooperate, in a long match") +
                              (figures.noisy ? " under this game's noise" : "") + ", it ";
    const std::string later = "the later rounds (" + std::to_string(probe.settledFrom + 1) + " to " +
                              std::to_string(probe.rounds) + ") that follow a round in which the other cooperated";
    // Exploiting has no partly: any positive weight of meant defections gives yes, and only none
    // at all gives no.
    if (figures.exploits <= 0)
        words.exploiting = {Verdict::no, match + "never means to defect in " + later + "."};
    else
        words.exploiting = {Verdict::yes, match + "means to defect in " + percentText(figures.exploits, figures.courted) +
                                              " of " + later + "."};
    return words;
}

Behaviour behaviourUnderGame(const eoBit<double>& genome, const PrisonerDilemaFitness& roster, Probe probe)
{
    return behaviourOf(behaviourFigures(genome, roster, probe), probe);
}
