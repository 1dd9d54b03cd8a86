// Progress shown on a terminal while a long piece of work goes on: one line on standard error,
// rewritten in place; nothing where standard error is no terminal.
#ifndef PRISONER_PROGRESS_H
#define PRISONER_PROGRESS_H

#include <chrono>
#include <cstdio>

#include <eo>

#include "game/fitness.h"
#include "game/optimum.h"

// One line on a terminal, rewritten in place at most ten times a second; on anything else
// nothing is written.
class TerminalLine
{
public:
    explicit TerminalLine(std::FILE* terminal);
    ~TerminalLine() { finish(); }
    TerminalLine(const TerminalLine&) = delete;
    TerminalLine& operator=(const TerminalLine&) = delete;

    // Whether a new text is due: on a terminal, the first one, or a tenth of a second after
    // the last, or at once when FORCE. A true answer counts as shown.
    bool due(bool force = false);
    void show(const char* text);
    // Ends the line, so that what is printed next starts on a line of its own.
    void finish();

private:
    std::FILE* out; // null when not a terminal
    std::chrono::steady_clock::time_point shown = {};
    bool anyShown = false;
};

// On a terminal, one line on standard error, rewritten in place at most ten times a second:
// generation / limit, best and mean fitness, generations per second, time left. Elsewhere
// it prints nothing.
class ProgressLine : public eoContinue<Indi>
{
public:
    explicit ProgressLine(unsigned generations, std::FILE* terminal = stderr);

    bool operator()(const eoPop<Indi>& pop) override;
    // Shows how far the scoring of the next generation has got: DONE of TOTAL genomes.
    void scoring(std::size_t done, std::size_t total);

    // Ends the line, so that what is printed next starts on a line of its own.
    void finish() { line.finish(); }

private:
    TerminalLine line;
    unsigned total;
    unsigned generation = 0;
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
};

// On a terminal, the progress of one long piece of work on standard error ("scoring the first
// population: 40%"), rewritten in place at most ten times a second; elsewhere nothing.
class WorkProgress
{
public:
    explicit WorkProgress(const char* what, std::FILE* terminal = stderr) : what(what), line(terminal) {}

    void operator()(std::size_t done, std::size_t total);

private:
    const char* what;
    TerminalLine line;
};

// On a terminal, the progress of the search for the best genome on standard error: partial
// tables examined, the best fitness found, the bound not yet closed, tables a second, and the
// time left of SECONDS; rewritten in place at most ten times a second; elsewhere nothing.
class SearchProgress
{
public:
    explicit SearchProgress(double seconds, std::FILE* terminal = stderr) : seconds(seconds), line(terminal) {}

    void operator()(const OptimumProgress& progress);
    void finish() { line.finish(); }

private:
    double seconds;
    TerminalLine line;
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
};

#endif
