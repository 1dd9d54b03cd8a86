// The kinds of player: the named strategies that the analysis compares a player with
// (analysis.h), and the classification of a genome as the one it plays most like, fast enough
// for a census to classify every new genome of a run (census.h).
//
// The likeness is measured as the analysis measures it: the genome plays one match against
// each roster opponent (every entry, enabled or not; the random one as a fixed sequence of its
// own, SeededRandom) of the rules' rounds, without noise or a continuation. Each named strategy
// is shown those rounds as the genome saw them and agrees where it would have made the
// genome's move; the nearest agrees most often, the first of equals in this order.
#ifndef PRISONER_KINDS_H
#define PRISONER_KINDS_H

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <ga.h>

#include "game/analysis_players.h"
#include "game/fitness.h"
#include "game/rules.h"
#include "game/state_machine.h"
#include "game/strategy.h"

// A named strategy: the deterministic fixed strategies of the roster, then the classic tables.
struct NamedKind
{
    std::string name;      // as the analysis names it ("Win-stay lose-shift")
    std::string shortName; // as --opponents names it ("WinStayLoseShift"): a census file's column
    StateMachine machine;
    std::function<std::unique_ptr<Strategy>()> create;
};

const std::vector<NamedKind>& namedKinds();

class KindClassifier
{
public:
    // Against ROSTER's entries in matches of its scoring's rounds, as they are now.
    explicit KindClassifier(const PrisonerDilemaFitness& roster);

    // For each named kind, in namedKinds()' order, the rounds in which it agrees with GENOME.
    std::vector<long> agreements(const eoBit<double>& genome);

    // The index in namedKinds() of the kind GENOME plays most like, remembered for the genomes
    // classified lately (a fixed table, as the scores are remembered: score_memo.h).
    int kindOf(const eoBit<double>& genome);

private:
    // An opponent: a deterministic one's tables, or the random one's fixed sequence.
    struct Opponent
    {
        bool random;
        StateMachine machine;
    };

    // Adds the agreements of one match against OPPONENT, round by round.
    void play(const StateMachine& genome, const Opponent& opponent);
    // The same match against a deterministic opponent: played until the joint state of every
    // player comes back, the rest added from that cycle.
    void playSkipping(const StateMachine& genome, const StateMachine& opponent);
    const std::vector<Move>& randomMoves(int length);

    int rounds;
    std::vector<Opponent> opponents;
    SeededRandom randomSource;
    std::vector<Move> randomSequence; // the random opponent's moves from a match's start
    std::vector<long> agreed;
    std::vector<int> states; // the named kinds' states in the match under way
    // Scratch of playSkipping: the agreements and the kinds' states at the start of a period,
    // and the round in which each joint state of the genome and the opponent was first met
    // (in this match when its stamp is the match's).
    std::vector<long> before;
    std::vector<int> startStates;
    std::vector<std::uint32_t> seenStamp;
    std::vector<int> seenRound;
    std::uint32_t stamp = 0;
    // Kinds of the genomes classified lately: one slot per genome, chosen by a hash of its bits.
    struct Slot
    {
        std::array<std::uint64_t, 4> responses{};
        unsigned opening = 0;
        int memory = 0;
        int kind = -1;
    };
    std::vector<Slot> remembered;
};

#endif
