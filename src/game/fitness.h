// The opponent roster, which scores genomes by their matches against the enabled fixed players
// (and, when asked, against members of their own population).
#ifndef PRISONER_FITNESS_H
#define PRISONER_FITNESS_H

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <eo>
#include <ga.h>

#include "game/compete.h"
#include "game/game_random.h"
#include "game/genome_player.h"
#include "game/rules.h"
#include "game/score_memo.h"
#include "game/strategy.h"

typedef eoBit<double> Indi;

// The roster's fixed players, its first entries; genome opponents follow them.
constexpr std::size_t fixedPlayers = 11;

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

// The fixed players' names in roster order, separated by commas: every one an opponent.
std::string fixedPlayerList();

class PrisonerDilemaFitness : public eoPopEvalFunc<eoBit<double>>
{
public:
    PrisonerDilemaFitness();
    ~PrisonerDilemaFitness() override;

    // The roster owns its players through plain pointers.
    PrisonerDilemaFitness(const PrisonerDilemaFitness&) = delete;
    PrisonerDilemaFitness& operator=(const PrisonerDilemaFitness&) = delete;

    // Scores every member of _parents, then every member of _offspring.
    void operator()(eoPop<eoBit<double>>& _parents, eoPop<eoBit<double>>& _offspring) override;

    // A new fixed player for a roster name; the caller owns it.
    Strategy* createStrategy(const std::string& name);

    // The genome player's mean total over one match against each enabled opponent;
    // 0.0 when none is enabled. The same value as the match engine's, computed faster:
    // the deterministic opponents' matches skip ahead (fast_scoring.h) and their sum is
    // reused while the genome and those opponents stay the same (ScoreMemo). Matches against
    // the population (Scoring::selfPlay) count only when a population is scored.
    double compute_fitness(Indi& _ind);

    // The entries, in roster order: names, whether each is an opponent, and the players. They
    // are read here and changed only through the methods below, which keep the reused scores right.
    const std::vector<std::string>& stratNames;
    const std::vector<bool>& stratEnabled;
    const std::vector<Strategy*>& targetStrategies;

    // Makes exactly the entries whose flag is true opponents (one flag per entry).
    void setEnabled(const std::vector<bool>& enabled);
    void setEnabled(std::size_t entry, bool enabled);
    // The number of enabled entries.
    int enabledCount() const { return lineup.enabled; }
    // Puts PLAYER (now owned by the roster) in the place of the entry's player.
    void replaceStrategy(std::size_t entry, std::unique_ptr<Strategy> player);

    // Adds an entry, after the eleven fixed players: the player of GENOME (a copy kept by the
    // roster) under NAME, enabled. Returns its index.
    std::size_t addGenomeOpponent(const std::string& name, const eoBit<double>& genome);

    // A new player that plays as entry ENTRY's does; the caller owns it.
    std::unique_ptr<Strategy> newPlayerLike(std::size_t entry);

    // The genome's exact expected total against entry ENTRY (of its own class) under the
    // scoring's rules.
    double expectedScore(std::size_t entry, const Indi& genome) const;

    // How it scores from now on; the match engine plays under the same rules.
    void setScoring(const Scoring& scoring);
    const Scoring& scoring() const { return how; }

    // The generator of every chance event of the roster's matches: its random opponent's
    // moves, the noise, the continuation, the partners drawn from the population. The
    // window's tournament shares it too.
    GameRandom& gameRandom() { return random; }

    // The memory that the reuse of scores takes, in bytes; it never grows.
    std::size_t memoBytes() const { return memo.bytes(); }
    // Forgets the stored scores, so that the next genomes are scored from their matches.
    void forgetScores() { memo.clear(); }

    // When set, operator() calls it after every 65,536 genomes with the number scored so far
    // and the number it was given, so that a long scoring can show its progress.
    std::function<void(std::size_t scored, std::size_t total)> onProgress;

private:
    // Who plays, worked out again whenever an entry or the scoring changes.
    struct Lineup
    {
        std::vector<std::size_t> repeatable; // enabled entries whose score is reused (ScoreMemo)
        std::vector<std::size_t> others;     // enabled entries scored anew each time
        int enabled = 0;                     // the number of enabled entries
    };
    // How the fast scoring plays each entry: as the fixed player of the roster table's row, as
    // the genome, or (neither, a player put in by replaceStrategy) through the match engine.
    struct Kind
    {
        int row = -1;
        const eoBit<double>* genome = nullptr;
        PackedGenome packed{0, 0};
    };
    // Whether entry I is played by the fast scoring (its player is the one its kind names).
    bool fast(std::size_t i) const;
    // Works the lineup out, and empties the memo when what it holds would change.
    void entriesChanged();
    // The genome's total over its matches against the enabled entries.
    double rosterTotal(const Indi& _ind);
    // The total of entry I's match against the genome, played or expected; PLAYER plays it
    // against a player that the fast scoring does not know.
    double entryTotal(std::size_t i, const PackedGenome& genome, IndiStrategy& player);
    // The exact expected total of the match against an entry of that kind.
    double expectedTotal(const Kind& kind, const PackedGenome& genome) const;
    // Its match by the fast scoring, played with the chance events drawn from the roster's generator.
    MatchOutcome fastEntryMatch(std::size_t i, const PackedGenome& genome);
    void scorePopulation(eoPop<Indi>& pop, std::size_t& scored, std::size_t total);

    std::vector<std::string> names;
    std::vector<bool> enabled;
    std::vector<Strategy*> players;
    std::vector<Kind> kinds;
    std::vector<std::unique_ptr<eoBit<double>>> genomes; // of the genome opponents
    Scoring how;
    MatchChance chance;       // of how.rules
    bool payTogether = true; // the repeatable matches' outcomes counted together (fitness.cpp)
    bool wholePayoffs = true;
    GameRandom random;
    Compete compete; // plays the players that are not of their entry's class
    ScoreMemo memo;  // sums over lineup.repeatable
    Lineup lineup;
};

#endif
