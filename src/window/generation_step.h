// The control window's work between two generations, after the front (myGui) has shown the
// generation: the whole-run chart, the pace, the wait while the run is paused, and the run's
// commands, each carried out by the member bound to it, with its outcome on the message line.
// Standard output gets what the commands have always printed.
#ifndef PRISONER_GENERATION_STEP_H
#define PRISONER_GENERATION_STEP_H

#include <tcl.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <ga.h>

#include "game/compete.h"
#include "game/fitness.h"
#include "window/best_rules_view.h"
#include "window/chart_saver.h"
#include "window/pace.h"
#include "window/population_view.h"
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
    const eoPop<eoBit<double>>& population; // in the run's order
    std::size_t size;
    std::function<void(std::ostream&)> writePopulation; // sorted, best first, as Print population prints it
};

class GenerationStep
{
public:
    // Binds the run's commands, "c_stop" ... "c_set", "c_save_chart", "c_population_shown" and
    // "c_save_population_chart", to the members that carry them out; the run goes, waits and
    // ends through CONTROL.
    GenerationStep(Tcl_Interp* interp, RunControl& control, RunRates rates, PrisonerDilemaFitness& roster,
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
    PopulationView& population() { return populationView; }

    // Put before the message of the first pause (how the start-up dialog ended, when it says more).
    void setStartNote(const std::string& note) { startNote = note; }

private:
    // The commands of the run's buttons.
    void stopPressed();
    void continuePressed();
    void nextPressed();
    // New rates from the next generation on, whether the run goes or waits.
    void applyRates();
    // These act on the generation on show while the run waits; given while it goes, they wait
    // for its next pause.
    void printPopulation();
    void showBestRules();
    void compete();
    void openOpponents();
    void applyOpponents(); // Nastav of the Opponents dialog
    void saveChartNow();
    // The Population view was opened: it shows the generation on show.
    void populationOpened();
    void savePopulationChart();
    // The chart's title: the settings at the start and their changes, and the game's.
    std::string chartTitle() const;

    using Command = void (GenerationStep::*)();
    // Whether COMMAND (NAME on the message line) must wait rather than be carried out now: while
    // the run goes it is kept for the next pause, once however often it is given, and the
    // message line says so; before the first generation it is dropped.
    bool mustWait(Command command, const char* name);
    // Carries out, in the order given, the commands that waited for the run to wait.
    void carryOutWaiting();
    void announcePause(int generation, bool runEnded);
    RunSettings settingsNow() const;
    // Notes the settings in force from the generation after the one on show: a mark on the
    // chart where they changed.
    void noteSettings();
    void showRunState();
    void handleEventsWhileRunning();

    Tcl_Interp* interp;
    RunControl& control;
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
    PopulationView populationView;
    std::string settings, gameSettings, logFile;
    // The generation on show, while the step runs.
    const GenerationView* shown = nullptr;
    // The commands given while the run went, in the order given.
    struct Waiting
    {
        Command command;
        const char* name;
    };
    std::vector<Waiting> waiting;
    const char* shownState = "";
    // The pause was left by Next generation.
    bool stepping = false;
    std::string startNote;
    std::chrono::steady_clock::time_point lastPolled, lastRedrawn;
};

#endif
