/*
 * Turns run settings into text for the saved chart. opponentsText names the enabled roster, and
 * SettingsHistory keeps the first and current settings. change, called with each generation's
 * settings, compares them to the current ones, returns the mark's text and counts the changes that
 * title reports.
 */
#include "window/run_settings.h"

#include "app/rates.h"

std::string opponentsText(const PrisonerDilemaFitness& roster)
{
    std::string names;
    std::size_t active = 0;
    for (const RosterEntry& entry : roster.entries())
        if (entry.enabled)
            names += (active++ ? ", " : "") + entry.name;
    // When every entry is enabled, the result is "all N" instead of the list.
    return active == roster.entries().size() ? "all " + std::to_string(active) : names;
}

void SettingsHistory::start(const RunSettings& settings)
{
    first = now = settings;
    begun = true;
}

std::string SettingsHistory::change(std::size_t generation, const RunSettings& settings)
{
    if (!begun)
        start(settings);
    std::string mark;
    auto add = [&mark](const std::string& part) { mark += (mark.empty() ? "" : ", ") + part; };
    if (settings.cross != now.cross)
        add("crossover " + rateText(settings.cross));
    if (settings.mut != now.mut)
        add("mutation " + rateText(settings.mut));
    if (settings.opponents != now.opponents) {
        // A mark's label is short: a long list is given by its length (the title names them).
        std::size_t count = 1;
        // The names are counted by their ", " separators: "Spite, TF2T, Grudger" holds two and
        // counts 3. A list over 24 characters that is not "all N" is labelled by that count.
        for (std::size_t at = settings.opponents.find(", "); at != std::string::npos;
             at = settings.opponents.find(", ", at + 2))
            ++count;
        const bool all = settings.opponents.rfind("all ", 0) == 0;
        add("opponents: " + (all || settings.opponents.size() <= 24 ? settings.opponents : std::to_string(count)));
    }
    // Only a real change replaces the current settings, so a call with the same settings leaves
    // changes and lastChange as they were.
    if (!mark.empty()) {
        now = settings;
        ++changes;
        lastChange = generation;
    }
    return mark;
}

std::string SettingsHistory::describe(const RunSettings& settings)
{
    return "crossover " + rateText(settings.cross) + ", mutation " + rateText(settings.mut) +
           "; opponents: " + settings.opponents;
}

std::string SettingsHistory::title(const std::string& run) const
{
    const std::string head = "prisoner: " + run;
    if (changes == 0)
        return head + (run.empty() ? "" : ", ") + describe(now);
    return head + (run.empty() ? "" : "; ") + "at the start " + describe(first) + "; from generation " +
           std::to_string(lastChange) + " " + describe(now) + " (" + std::to_string(changes) +
           (changes == 1 ? " change" : " changes") + ", marked)";
}
