// The best and mean fitness of every generation of a run, kept at a bounded cost: the run is
// cut into at most a fixed number of buckets of equal length, each holding the lowest and
// highest value of both series in its generations. When the buckets are full, neighbours are
// merged and each covers twice as many generations. Memory stays fixed however long the run,
// and a chart of the whole run draws from the buckets, not from every generation.
#ifndef PRISONER_RUN_HISTORY_H
#define PRISONER_RUN_HISTORY_H

#include <cstddef>
#include <vector>

class RunHistory
{
public:
    // 16 bytes: the lowest and highest best and mean fitness of the bucket's generations.
    struct Bucket
    {
        float bestLow, bestHigh, meanLow, meanHigh;
    };

    // CAPACITY: the most buckets kept (even, at least 2).
    explicit RunHistory(std::size_t capacity = 2048);

    void add(double best, double mean);

    // Generations added.
    std::size_t generations() const { return count; }
    // Generations per bucket (a power of two); the last bucket may hold fewer.
    std::size_t span() const { return bucketSpan; }
    const std::vector<Bucket>& buckets() const { return kept; }

    // The lowest and highest value of both series; 0 and 0 while empty.
    double low() const { return count ? lowest : 0; }
    double high() const { return count ? highest : 0; }

private:
    void halve();

    std::size_t capacity;
    std::size_t count = 0;
    std::size_t bucketSpan = 1;
    std::vector<Bucket> kept;
    double lowest = 0, highest = 0;
};

#endif
