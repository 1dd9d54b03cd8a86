// The control window's work between two generations, after the front (myGui) has shown the
// generation: the whole-run chart, the pace, and, while the run is paused, the user's
// commands, with their outcome on the message line. Standard output gets what the commands
// have always printed.
#ifndef PRISONER_GENERATION_STEP_H
#define PRISONER_GENERATION_STEP_H

#include <tcl.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>

#include <ga.h>

#include "game/compete.h"
#include "game/fitness.h"
#include "window/best_rules_view.h"
#include "window/chart_saver.h"
#include "window/pace.h"
#include "window/rate_boxes.h"
#include "window/roster_dialog.h"
#include "window/run_chart.h"
#include "window/run_settings.h"
#include "window/tournament_view.h"
#include "window/window_commands.h"

// What the step needs of the generation just bred.
struct GenerationView
{
    int number;
    double best, mean;
    const eoBit<double>& bestGenome;
    std::size_t size;
    std::function<void()> printPopulation; // sorted, best first, to standard output
};

class GenerationStep
{
public:
    // Registers "c_save_chart"; carries out the requests raised in COMMANDS.
    GenerationStep(Tcl_Interp* interp, CommandFlags& commands, RunRates rates, PrisonerDilemaFitness& roster,
                   Compete& competition, RosterDialog& dialog);

    // After the generation has been shown: returns false when the run is to end.
    bool operator()(const GenerationView& generation);

    // What "Save chart" puts in the chart's title besides the rates and opponents, the game's
    // settings that differ from the standard game's (shown in the window too; "" for none), and
    // the log that names its files.
    void describeRun(const std::string& settings, const std::string& game, const std::string& logFile);

    // The run's best genome seen, for the Best rules tab.
    void followBestSoFar(const BestSoFar<eoBit<double>>& bestSoFar) { rulesView.follow(bestSoFar); }

    RunChart& chart() { return runChart; }

    // Put before the message of the first pause (how the start-up dialog ended, when it says more).
    void setStartNote(const std::string& note) { startNote = note; }

private:
    void saveChartNow();
    void stopPressed();
    void continuePressed();
    void nextPressed();
    void announcePause(int generation, bool runEnded);
    RunSettings settingsNow() const;
    // Notes the settings in force from the generation after GENERATION: a mark on the chart
    // where they changed.
    void noteSettings(int generation);
    // Puts the rates of the boxes in force after GENERATION (the Apply that was pressed).
    void applyRates(int generation);
    void carryOutCommands(const GenerationView& generation);
    void announcePending();
    void showRunState();
    void handleEventsWhileRunning();

    Tcl_Interp* interp;
    CommandFlags& commands;
    PrisonerDilemaFitness& roster;
    Compete& competition;
    RosterDialog& dialog;
    RateBoxes rateBoxes;
    RunChart runChart;
    Pace pace;
    TournamentView tournament;
    ChartSaver chartSaver;
    SettingsHistory settingsHistory;
    BestRulesView rulesView;
    std::string settings, gameSettings, logFile;
    // The pending commands already announced on the message line, one bit each.
    unsigned announced = 0;
    const char* shownState = "";
    int shownGeneration = 0;
    // The pause was left by Next generation.
    bool stepping = false;
    std::string startNote;
    std::chrono::steady_clock::time_point lastPolled, lastRedrawn;
};

#endif
