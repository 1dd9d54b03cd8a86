// The player decoded from a genome of memory N (history.h): a response for every history of the
// last N rounds and the history assumed before the first round.
#ifndef PRISONER_GENOME_PLAYER_H
#define PRISONER_GENOME_PLAYER_H

#include <string>
#include <utility>

#include <ga.h>

#include "game/history.h"
#include "game/strategy.h"

class IndiStrategy final : public Strategy
{
public:
    // Reads the genome in place: it must outlive the player and keep its length.
    // A genome of a length that is no memory's is refused (GenomeShape::of).
    explicit IndiStrategy(const eoBit<double>& _bitmap)
        : bitmap(_bitmap), shape(GenomeShape::of(_bitmap)), first(true), record(0)
    {
    }

    void reset() override
    {
        record = 0;
        first = true;
    }
    int operator()() override;
    void reward(int _reward) override;
    std::string getName() override { return "EvolvedStrategy"; }

private:
    void loadOpening();

    const eoBit<double>& bitmap;
    const GenomeShape shape;
    bool first;
    // Both players' moves in the last N rounds, two bits a round (own, other),
    // the most recent round lowest; always below shape.entries().
    unsigned int record;
};

// A genome's player under a name of its own, as an opponent: a classic table, or a genome given
// as genome:BITS. Reads the genome in place, as IndiStrategy does.
class NamedGenomePlayer final : public Strategy
{
public:
    NamedGenomePlayer(const eoBit<double>& genome, std::string name) : player(genome), name(std::move(name)) {}

    void reset() override { player.reset(); }
    int operator()() override { return player(); }
    void reward(int _reward) override { player.reward(_reward); }
    std::string getName() override { return name; }

private:
    IndiStrategy player;
    std::string name;
};

#endif
