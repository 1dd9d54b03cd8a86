// The continuation tests of a run without a window: a generation limit, the signals that
// end a run cleanly, and a progress line on a terminal.
#ifndef PRISONER_BATCH_H
#define PRISONER_BATCH_H

#include <chrono>
#include <cstdio>

#include <eo>

#include "fitness.h"

// Answers false after the given number of generations.
class GenerationLimit : public eoContinue<Indi>
{
public:
    explicit GenerationLimit(unsigned generations) : left(generations) {}
    bool operator()(const eoPop<Indi>&) override { return --left > 0; }

private:
    unsigned left;
};

// Answers false once SIGINT, SIGTERM or SIGHUP has arrived, so the generation under way is
// the last one and the run still ends with its reports.
class StopOnSignal : public eoContinue<Indi>
{
public:
    bool operator()(const eoPop<Indi>&) override;
};

// On a terminal, one line on standard error, rewritten in place at most ten times a second:
// generation / limit, best and mean fitness, generations per second, time left. Elsewhere
// it prints nothing.
class ProgressLine : public eoContinue<Indi>
{
public:
    explicit ProgressLine(unsigned generations, std::FILE* terminal = stderr);
    ~ProgressLine() override;
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    bool operator()(const eoPop<Indi>& pop) override;

    // Ends the line, so that what is printed next starts on a line of its own.
    void finish();

private:
    using Clock = std::chrono::steady_clock;

    std::FILE* out; // null when standard error is not a terminal
    unsigned total;
    unsigned generation = 0;
    Clock::time_point start = Clock::now();
    Clock::time_point shown = {};
    bool anyShown = false;
};

// On a terminal, the progress of one long piece of work on standard error ("scoring the first
// population: 40%"), rewritten in place at most ten times a second; elsewhere nothing.
class WorkProgress
{
public:
    WorkProgress(const char* what, std::FILE* terminal = stderr);
    ~WorkProgress();
    WorkProgress(const WorkProgress&) = delete;
    WorkProgress& operator=(const WorkProgress&) = delete;

    void operator()(std::size_t done, std::size_t total);

private:
    const char* what;
    std::FILE* out;
    std::chrono::steady_clock::time_point shown = {};
    bool anyShown = false;
};

#endif
