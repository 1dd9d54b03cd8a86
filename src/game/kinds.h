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
#include "game/fast_scoring.h"
#include "game/fitness.h"
#include "game/match_tree.h"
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
    int kindOf(const PackedGenome& genome);

private:
    // All named kinds as one machine, built once: its states are the kinds' states side by side
    // that some rounds reach from their starts, and in each it names the kinds that would make
    // either move.
    struct Kinds
    {
        std::vector<int> next; // by 4 * state + 2 * the observed player's move + the other's
        // A 4-bit lane per kind, 1 where it would have made the observed player's move: by
        // 2 * state + that move.
        std::vector<std::uint64_t> agreeing;
    };
    // The agreements of the rounds played so far: the 4-bit lanes of up to 15 rounds added in a
    // word, those words gathered in 8-bit lanes, the even kinds' in one word and the odd kinds'
    // in another, for up to 255 rounds, and those added to the counts.
    struct Tally
    {
        std::uint64_t even = 0, odd = 0;
        int gathered = 0;
        std::array<long, 16> counts{};
        // A 4-bit lane holds the agreements of this many rounds.
        static constexpr int roundsPerWord = 15;
        // Adds the agreements AGREED of roundsPerWord rounds at most, in 4-bit lanes.
        void addRounds(std::uint64_t agreed)
        {
            constexpr std::uint64_t lowNibbles = 0x0f0f0f0f0f0f0f0fu;
            even += agreed & lowNibbles;
            odd += (agreed >> 4) & lowNibbles;
            if (++gathered == 17)
                flush();
        }
        // Adds the agreements AGREED[0] to AGREED[COUNT - 1] of as many rounds.
        void addEach(const std::uint64_t* agreed, int count);
        void flush();
    };
    // A start of the genome's and the opponent's repeating rounds, and the kinds' state there.
    struct PeriodStart
    {
        int round;
        int kinds;
    };

    // The machine of namedKinds(), built at its first use.
    static const Kinds& allKinds();
    // The agreements of GENOME, in the first namedKinds().size() counts.
    const std::array<long, 16>& agreementsOf(const PackedGenome& genome);
    // Adds the agreements of GENOME's match against the random opponent's fixed sequence.
    void playRandom(const PackedGenome& genome);
    // The agreements of GENOME's match against OPPONENT: played until the joint state of the
    // genome, the opponent and the kinds comes back, the rest added from that cycle. The table
    // entries it reads are left in entriesRead.
    MatchTree::Counts playDeterministic(const PackedGenome& genome, const StateMachine& opponent);

    int rounds;
    const Kinds& kinds;
    // A deterministic entry of the roster, and the genomes' matches against it.
    struct Opponent
    {
        StateMachine machine;
        MatchTree played;
    };
    std::vector<Opponent> opponents;
    int randomEntries = 0;            // the entries that play the random opponent
    std::vector<Move> randomSequence; // its moves from a match's start
    Tally tally;
    // Scratch of playDeterministic: the round in which each joint state of the genome and the
    // opponent was first met (in this match when its stamp is the match's), the starts of their
    // period met so far, the agreements of each round played, and the entries read (each once:
    // read in this match when its stamp is the match's).
    std::vector<std::uint32_t> seenStamp;
    std::vector<int> seenRound;
    std::uint32_t stamp = 0;
    std::vector<PeriodStart> periodStarts;
    std::vector<std::uint64_t> agreedIn;
    std::vector<unsigned> entriesRead;
    std::vector<std::uint32_t> readStamp;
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
