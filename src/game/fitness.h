// The opponent roster, which scores genomes by their matches against the enabled fixed players.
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
#include "game/score_memo.h"
#include "game/strategy.h"

typedef eoBit<double> Indi;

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
    // reused while the genome and those opponents stay the same (ScoreMemo).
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

    // The generator of every random move of the roster's matches: its random opponent's, and
    // its match engine's. The window's tournament shares it too.
    GameRandom& gameRandom() { return random; }

    // The memory that the reuse of scores takes, in bytes; it never grows.
    std::size_t memoBytes() const { return memo.bytes(); }
    // Forgets the stored scores, so that the next genomes are scored from their matches.
    void forgetScores() { memo.clear(); }

    // When set, operator() calls it after every 65,536 genomes with the number scored so far
    // and the number it was given, so that a long scoring can show its progress.
    std::function<void(std::size_t scored, std::size_t total)> onProgress;

private:
    // Who plays, worked out again whenever an entry changes.
    struct Lineup
    {
        std::uint32_t repeatable = 0; // entries whose total is reused (ScoreMemo), one bit each
        bool othersEnabled = false;   // the random player or foreign players play too
        int enabled = 0;              // the number of enabled entries, the divisor of the mean
    };
    // Works the lineup out, and empties the memo when its repeatable entries change.
    void entriesChanged();
    double score(const Indi& _ind);

    std::vector<std::string> names;
    std::vector<bool> enabled;
    std::vector<Strategy*> players;
    GameRandom random;
    Compete compete; // plays the players that are not of their entry's class
    ScoreMemo memo;  // sums over lineup.repeatable
    Lineup lineup;
};

#endif
