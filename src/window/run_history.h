// The best and mean fitness of every generation of a run, kept at a bounded cost: the run is
// cut into at most a fixed number of buckets of equal length, each holding the lowest and
// highest value of both series in its generations. When the buckets are full, neighbours are
// merged and each covers twice as many generations. Memory stays fixed however long the run,
// and a chart of the whole run draws from the buckets, not from every generation.
#ifndef PRISONER_RUN_HISTORY_H
#define PRISONER_RUN_HISTORY_H

#include <algorithm>
#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

class RunHistory
{
public:
    // 32 bytes: the lowest and highest best and mean fitness of the bucket's generations, and
    // their sums (for the mean over a stretch of generations).
    struct Bucket
    {
        float bestLow, bestHigh, meanLow, meanHigh;
        double bestSum, meanSum;
    };

    // CAPACITY: the most buckets kept (even, at least 2).
    explicit RunHistory(std::size_t capacity = 2048);

    void add(double best, double mean);

    // Generations added.
    std::size_t generations() const { return count; }
    // Generations per bucket (a power of two); the last bucket may hold fewer.
    std::size_t span() const { return bucketSpan; }
    // The generations in bucket I.
    std::size_t generationsIn(std::size_t i) const { return std::min(count, (i + 1) * bucketSpan) - i * bucketSpan; }
    const std::vector<Bucket>& buckets() const { return kept; }

    // The lowest and highest value of both series; 0 and 0 while empty.
    double low() const { return count ? lowest : 0; }
    double high() const { return count ? highest : 0; }

    // A generation where the run's settings changed, and what they became.
    struct Mark
    {
        std::size_t generation;
        std::string text;
    };
    static constexpr std::size_t maxMarks = 200;

    // Notes that the settings changed at GENERATION (the first generation run with them). The
    // first maxMarks are kept; later ones are only counted.
    void mark(std::size_t generation, const std::string& text);
    const std::vector<Mark>& marks() const { return notes; }
    std::size_t marksDropped() const { return dropped; }

    // Writes the history as the chart tool reads it: the line "# prisoner run history", a line
    // "FIRST_GEN LAST_GEN BEST_LOW BEST_HIGH MEAN_LOW MEAN_HIGH" per bucket (generations
    // numbered from FIRST, the first one added), and a line "# mark GEN TEXT" per mark.
    void write(std::ostream& out, std::size_t first = 0) const;

private:
    void halve();

    std::size_t capacity;
    std::size_t count = 0;
    std::size_t bucketSpan = 1;
    std::vector<Bucket> kept;
    double lowest = 0, highest = 0;
    std::vector<Mark> notes;
    std::size_t dropped = 0;
};

#endif
