/*
 * Samples a run's census rows at a doubling span, so that at most capacity rows plus the latest
 * are held.
 */
#include "window/census_history.h"

#include <algorithm>

// Rounds down to even, with a floor of 2: 7 gives 6, 1 gives 2.
CensusHistory::CensusHistory(std::size_t capacity) : capacity(std::max<std::size_t>(2, capacity & ~std::size_t(1)))
{
    sampled.reserve(this->capacity);
}

void CensusHistory::add(unsigned generation, const CensusRow& row)
{
    latest = {generation, row};
    hasLatest = true;
    if (generation % every != 0)
        return;
    if (sampled.size() == capacity) {
        // Keep the rows of the generations that are multiples of twice the span.
        for (std::size_t i = 1; 2 * i < sampled.size(); ++i)
            sampled[i] = std::move(sampled[2 * i]);
        sampled.resize((sampled.size() + 1) / 2);
        every *= 2;
        if (generation % every != 0)
            return;
    }
    sampled.push_back(latest);
}

std::vector<CensusHistory::Entry> CensusHistory::rows() const
{
    std::vector<Entry> all = sampled;
    // The latest is added only when it was not sampled, so no generation appears twice.
    if (hasLatest && (all.empty() || all.back().generation != latest.generation))
        all.push_back(latest);
    return all;
}

void CensusHistory::write(std::ostream& out) const
{
    out << Census::header() << '\n';
    for (const Entry& entry : rows())
        out << Census::line(entry.generation, entry.row) << '\n';
}
