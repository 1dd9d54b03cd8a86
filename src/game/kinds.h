// The kinds of player: the named strategies that the analysis compares a player with
// (analysis.h), and the classification of a genome as the one it plays most like, fast enough
// for a census to classify every new genome of a run (census.h).
//
// The likeness is measured as the analysis measures it: the genome plays each roster opponent
// (every entry, enabled or not; the random one as a fixed sequence of its own, SeededRandom)
// under the game's rules, with chance drawn from a sequence of its own; under a continuation it
// plays each opponent again until its matches add up to the rules' rounds. Each named strategy
// is shown those rounds as the genome saw them and agrees where it would have made the move the
// genome meant; the nearest agrees most often, the first of equals in this order.
#ifndef PRISONER_KINDS_H
#define PRISONER_KINDS_H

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

// Whether a genome that has played ROUNDS rounds against an opponent plays it again to measure
// its likeness: under a continuation, until its matches add up to the rules' rounds.
inline bool playsAgain(const GameRules& rules, long rounds) { return rules.continuation > 0 && rounds < rules.rounds; }

class KindClassifier
{
public:
    // Against ROSTER's entries under its scoring's rules, as they are now.
    explicit KindClassifier(const PrisonerDilemaFitness& roster);

    // For each named kind, in namedKinds()' order, the rounds in which it agrees with GENOME's
    // meant move; ROUNDS: the rounds seen.
    std::vector<long> agreements(const eoBit<double>& genome, long& rounds);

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

    // Adds the agreements of one match of LENGTH rounds against OPPONENT, its moves turned by
    // noise as CHANCE draws from RANDOM.
    void play(const StateMachine& genome, const Opponent& opponent, int length, const MatchChance& chance,
              GameRandom& random);
    // The same match when nothing can turn a move and the opponent is deterministic: played
    // until the joint state of every player comes back, the rest added from that cycle.
    void playSkipping(const StateMachine& genome, const StateMachine& opponent, int length);
    const std::vector<Move>& randomMoves(int length);

    GameRules rules;
    std::vector<Opponent> opponents;
    SeededRandom randomSource;
    std::vector<Move> randomSequence; // the random opponent's moves from a match's start
    std::vector<long> agreed;
    std::vector<int> states; // the named kinds' states in the match under way
    // Scratch of playSkipping: the agreements before each round, and the rounds by joint state.
    std::vector<long> before;
    std::vector<std::uint64_t> seenKey;
    std::vector<std::uint32_t> seenStamp;
    std::vector<int> seenRound;
    std::uint32_t stamp = 0;
    // Kinds of the genomes classified lately: one slot per genome, chosen by a hash of its bits.
    struct Slot
    {
        std::uint64_t responses = 0;
        unsigned opening = 0;
        int kind = -1;
    };
    std::vector<Slot> remembered;
};

#endif
