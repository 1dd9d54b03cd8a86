// The census of every generation of a run (census.h), kept at a bounded cost for the window's
// Population view: a row every SPAN generations, SPAN doubling (every other row dropped) when
// the rows are full, and always the latest row. Memory stays fixed however long the run, and
// each kept row is a real generation's census, which a census file holds as it is.
#ifndef PRISONER_CENSUS_HISTORY_H
#define PRISONER_CENSUS_HISTORY_H

#include <cstddef>
#include <ostream>
#include <vector>

#include "game/census.h"

class CensusHistory
{
public:
    struct Entry
    {
        unsigned generation;
        CensusRow row;
    };

    // CAPACITY: the most rows kept besides the latest (even, at least 2).
    explicit CensusHistory(std::size_t capacity = 2048);

    // The census of GENERATION, the one after the last added.
    void add(unsigned generation, const CensusRow& row);

    bool empty() const { return !hasLatest; }
    // Generations between two kept rows (a power of two).
    std::size_t span() const { return every; }
    // The rows kept, oldest first, the latest generation's last.
    std::vector<Entry> rows() const;

    // Writes the rows kept as a census file: its header, then a line per row.
    void write(std::ostream& out) const;

private:
    std::size_t capacity;
    std::size_t every = 1;
    std::vector<Entry> sampled; // generations that are multiples of `every`
    Entry latest{};
    bool hasLatest = false;
};

#endif
