/*
 * Records each generation's best and mean fitness into fixed-size buckets. add opens a bucket at
 * each span boundary or widens the last one, and calls halve to merge pairs once the buckets are
 * full. mark keeps the settings changes beside the buckets, and write prints buckets and marks as
 * text lines.
 */
#include "window/run_history.h"

#include <algorithm>
#include <cstdio>

// The capacity is rounded down to even and raised to at least 2, so 5 gives 4 and 1 gives 2; halve
// needs an even count to pair every bucket.
RunHistory::RunHistory(std::size_t capacity) : capacity(std::max<std::size_t>(2, capacity & ~std::size_t(1)))
{
    kept.reserve(this->capacity);
}

void RunHistory::add(double best, double mean)
{
    const float b = static_cast<float>(best), m = static_cast<float>(mean);
    // Halving happens only when count equals capacity times span, an even multiple of the span, so
    // after bucketSpan doubles the next check still finds a boundary. With capacity 4, the fifth
    // add (count 4) halves to two buckets of span 2 and opens a third.
    if (count % bucketSpan == 0) {
        if (kept.size() == capacity)
            halve();
    }
    if (count % bucketSpan == 0)
        kept.push_back({b, b, m, m, best, mean});
    else {
        Bucket& last = kept.back();
        last.bestLow = std::min(last.bestLow, b);
        last.bestHigh = std::max(last.bestHigh, b);
        last.meanLow = std::min(last.meanLow, m);
        last.meanHigh = std::max(last.meanHigh, m);
        last.bestSum += best;
        last.meanSum += mean;
    }
    // The first value sets the bounds alone, since the 0 they start at may lie outside the data.
    lowest = count ? std::min({lowest, best, mean}) : std::min(best, mean);
    highest = count ? std::max({highest, best, mean}) : std::max(best, mean);
    ++count;
}

// Merges neighbouring buckets: half as many, each twice as long. Called when the buckets
// are full and the last one is complete, so every merged pair covers whole spans.
void RunHistory::halve()
{
    for (std::size_t i = 0; i < kept.size() / 2; ++i) {
        const Bucket& a = kept[2 * i];
        const Bucket& b = kept[2 * i + 1];
        // Writing kept[i] while reading pairs works because each later pair read, at 2i and above,
        // lies past every slot already written.
        kept[i] = {std::min(a.bestLow, b.bestLow), std::max(a.bestHigh, b.bestHigh), std::min(a.meanLow, b.meanLow),
                   std::max(a.meanHigh, b.meanHigh), a.bestSum + b.bestSum, a.meanSum + b.meanSum};
    }
    kept.resize(kept.size() / 2);
    bucketSpan *= 2;
}

void RunHistory::mark(std::size_t generation, const std::string& text)
{
    // Changes made at one pause share one mark.
    if (!notes.empty() && notes.back().generation == generation) {
        notes.back().text += ", " + text;
        return;
    }
    if (notes.size() == maxMarks) {
        ++dropped;
        return;
    }
    notes.push_back({generation, text});
}

void RunHistory::write(std::ostream& out, std::size_t first) const
{
    out << "# prisoner run history\n";
    char line[160];
    for (std::size_t i = 0; i < kept.size(); ++i) {
        // The last bucket may be short: 10 generations at span 4 give buckets 0-3, 4-7 and 8-9.
        const std::size_t from = i * bucketSpan, to = from + generationsIn(i) - 1;
        const Bucket& b = kept[i];
        snprintf(line, sizeof line, "%zu %zu %.9g %.9g %.9g %.9g\n", first + from, first + to, b.bestLow, b.bestHigh,
                 b.meanLow, b.meanHigh);
        out << line;
    }
    for (const Mark& m : notes) {
        std::string text = m.text; // one line each
        std::replace_if(text.begin(), text.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
        out << "# mark " << m.generation << " " << text << "\n";
    }
}
