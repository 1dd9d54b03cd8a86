/*
 * Draws progress lines on a terminal. TerminalLine decides whether a text is due and rewrites one
 * line in place; each reporter formats its own text and passes it through due() and then show().
 * ProgressLine counts generations itself, one per call, so it must be called once per generation,
 * and scoring() reports the generation after the last one counted.
 */
#include "app/progress.h"

#include <unistd.h>

#include <algorithm>

// Only a stream that isatty reports as a terminal is kept; otherwise out stays null and due()
// refuses every text.
TerminalLine::TerminalLine(std::FILE* terminal) : out(terminal && isatty(fileno(terminal)) ? terminal : nullptr) {}

bool TerminalLine::due(bool force)
{
    if (!out)
        return false;
    const auto now = std::chrono::steady_clock::now();
    // The first text is always due; later ones wait 100 ms unless forced.
    if (anyShown && !force && now - shown < std::chrono::milliseconds(100))
        return false;
    shown = now;
    return true;
}

void TerminalLine::show(const char* text)
{
    // The carriage return goes back to the line's start, and ESC[K erases whatever a longer
    // earlier text left behind.
    std::fprintf(out, "\r%s\033[K", text);
    std::fflush(out);
    anyShown = true;
}

void TerminalLine::finish()
{
    if (anyShown)
        std::fputc('\n', out);
    anyShown = false;
}

ProgressLine::ProgressLine(unsigned generations, std::FILE* terminal) : line(terminal), total(generations) {}

bool ProgressLine::operator()(const eoPop<Indi>& pop)
{
    ++generation;
    // The last generation (generation == total) is forced, so the final count is always shown; an
    // empty population has no best to print.
    if (pop.empty() || !line.due(generation == total))
        return true;
    double sum = 0.0;
    for (const Indi& indi : pop)
        sum += indi.fitness();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double rate = seconds > 0 ? generation / seconds : 0.0;
    // Time left is the remaining generations at the mean rate, rounded: 400 left at 50 gen/s gives
    // 8 seconds, shown as 0:08.
    const long left = rate > 0 ? static_cast<long>((total - generation) / rate + 0.5) : 0;
    char text[160];
    std::snprintf(text, sizeof text, "generation %u/%u  best %.2f  mean %.2f  %.0f gen/s  %ld:%02ld left", generation,
                  total, pop.best_element()->fitness(), sum / pop.size(), rate, left / 60, left % 60);
    line.show(text);
    return true;
}

void ProgressLine::scoring(std::size_t done, std::size_t total)
{
    if (total == 0 || !line.due())
        return;
    char text[160];
    std::snprintf(text, sizeof text, "generation %u/%u: scoring %.0f%%", generation + 1, this->total,
                  100.0 * done / total);
    line.show(text);
}

void WorkProgress::operator()(std::size_t done, std::size_t total)
{
    if (total == 0 || !line.due())
        return;
    char text[160];
    std::snprintf(text, sizeof text, "%s: %.0f%%", what, 100.0 * done / total);
    line.show(text);
}

void SearchProgress::operator()(const OptimumProgress& progress)
{
    if (!line.due())
        return;
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const long left = static_cast<long>(std::max(0.0, seconds - elapsed) + 0.5);
    char best[32] = "-";
    if (progress.found)
        std::snprintf(best, sizeof best, "%.2f", progress.best);
    char text[160];
    std::snprintf(text, sizeof text, "searched %llu tables  best %s  bound %.2f  %.0f tables/s  %ld:%02ld left",
                  static_cast<unsigned long long>(progress.tables), best, progress.bound,
                  elapsed > 0 ? progress.tables / elapsed : 0.0, left / 60, left % 60);
    line.show(text);
}
