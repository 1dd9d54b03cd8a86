// The run's settings as a saved chart tells them: those at the start, each change (the text
// of a mark on the chart), and those now, in the chart's title.
#ifndef PRISONER_RUN_SETTINGS_H
#define PRISONER_RUN_SETTINGS_H

#include <cstddef>
#include <string>

#include "game/fitness.h"

struct RunSettings
{
    double cross, mut;
    std::string opponents; // "all 11", or the names separated by commas

    bool operator==(const RunSettings& other) const
    {
        return cross == other.cross && mut == other.mut && opponents == other.opponents;
    }
};

// The roster's enabled opponents, as a title names them.
std::string opponentsText(const PrisonerDilemaFitness& roster);

class SettingsHistory
{
public:
    // The settings of the first generation.
    void start(const RunSettings& first);
    bool started() const { return begun; }

    // The settings in force from GENERATION on. Returns the text of the mark for what changed
    // ("crossover 0.90", "opponents: Spite, TF2T"), or "" when nothing did.
    std::string change(std::size_t generation, const RunSettings& now);

    // The chart's title: the run's fixed settings (RUN: seed, population, per-bit mutation),
    // then the settings at the start and, when they changed, those from the last change on.
    std::string title(const std::string& run) const;

private:
    static std::string describe(const RunSettings& settings);

    bool begun = false;
    RunSettings first{}, now{};
    std::size_t changes = 0, lastChange = 0;
};

#endif
