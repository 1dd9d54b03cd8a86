/*
 * Implements the batch continuation tests and two progress lines, which print only when the given
 * stream is a terminal (otherwise out stays null). Each redraw starts with a carriage return and
 * ends with an erase-to-end-of-line escape, so a shorter line leaves no remnant.
 */
#include "batch.h"

#include <unistd.h>

#include "interrupt.h"

bool StopOnSignal::operator()(const eoPop<Indi>&) { return interrupt::received() == 0; }

ProgressLine::ProgressLine(unsigned generations, std::FILE* terminal)
    : out(terminal && isatty(fileno(terminal)) ? terminal : nullptr), total(generations)
{
}

ProgressLine::~ProgressLine() { finish(); }

void ProgressLine::finish()
{
    // anyShown is set only after out was checked, so out is non-null here.
    if (anyShown)
        std::fputc('\n', out);
    anyShown = false;
}

bool ProgressLine::operator()(const eoPop<Indi>& pop)
{
    ++generation;
    if (!out || pop.empty())
        return true;
    const Clock::time_point now = Clock::now();
    // Redraws are throttled to one per 100 ms, but the last generation always draws.
    if (anyShown && now - shown < std::chrono::milliseconds(100) && generation != total)
        return true;
    shown = now;
    anyShown = true;

    double sum = 0.0;
    for (const Indi& indi : pop)
        sum += indi.fitness();
    const double seconds = std::chrono::duration<double>(now - start).count();
    const double rate = seconds > 0 ? generation / seconds : 0.0;
    // Example: total 500, generation 100 after 20 s gives 5 gen/s, and left = 400/5 + 0.5 → 80,
    // printed as 1:20.
    const long left = rate > 0 ? static_cast<long>((total - generation) / rate + 0.5) : 0;
    std::fprintf(out, "\rgeneration %u/%u  best %.2f  mean %.2f  %.0f gen/s  %ld:%02ld left\033[K", generation,
                 total, pop.best_element()->fitness(), sum / pop.size(), rate, left / 60, left % 60);
    std::fflush(out);
    return true;
}

WorkProgress::WorkProgress(const char* what, std::FILE* terminal)
    : what(what), out(terminal && isatty(fileno(terminal)) ? terminal : nullptr)
{
}

WorkProgress::~WorkProgress()
{
    if (anyShown)
        std::fputc('\n', out);
}

void WorkProgress::operator()(std::size_t done, std::size_t total)
{
    const auto now = std::chrono::steady_clock::now();
    if (!out || total == 0 || (anyShown && now - shown < std::chrono::milliseconds(100)))
        return;
    shown = now;
    anyShown = true;
    std::fprintf(out, "\r%s: %.0f%%\033[K", what, 100.0 * done / total);
    std::fflush(out);
}
