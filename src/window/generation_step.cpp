/*
 * Runs the control window between two generations. operator() adds the generation to the whole-run
 * chart and lets the pace decide whether the run waits. While it waits, operator() spins the Tcl
 * event loop and carries out commands that were given while the run went. The constructor binds
 * the button commands. Each command either acts on the generation on show at once or, through
 * mustWait, is queued in waiting and replayed in order at the next pause. Rate and opponent
 * changes go to the settings history through noteSettings, and chartTitle reads that history when
 * a chart is saved.
 */
#include "window/generation_step.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <sstream>

#include "app/run_files.h"
#include "game/report.h"
#include "window/chart_export.h"
#include "window/window_toolkit.h"

GenerationStep::GenerationStep(Tcl_Interp* interp, RunControl& control, RunRates rates,
                               PrisonerDilemaFitness& roster, Compete& competition, RosterDialog& dialog)
    : interp(interp), control(control), roster(roster), competition(competition), dialog(dialog),
      rateBoxes(interp, rates), runChart(interp), pace(interp, control), tournament(interp), chartSaver(interp),
      rulesView(interp, roster), populationView(interp)
{
    bindCommand<GenerationStep, &GenerationStep::stopPressed>(interp, "c_stop", this);
    bindCommand<GenerationStep, &GenerationStep::continuePressed>(interp, "c_continue", this);
    // Exit goes straight to RunControl::end rather than through a member of this class.
    bindCommand<RunControl, &RunControl::end>(interp, "c_exit", &control);
    bindCommand<GenerationStep, &GenerationStep::nextPressed>(interp, "c_next", this);
    bindCommand<GenerationStep, &GenerationStep::printPopulation>(interp, "c_print", this);
    bindCommand<GenerationStep, &GenerationStep::applyRates>(interp, "c_config", this);
    bindCommand<GenerationStep, &GenerationStep::compete>(interp, "c_compete", this);
    bindCommand<GenerationStep, &GenerationStep::showBestRules>(interp, "c_print_bestindi", this);
    bindCommand<GenerationStep, &GenerationStep::openOpponents>(interp, "c_select", this);
    bindCommand<GenerationStep, &GenerationStep::applyOpponents>(interp, "c_set", this);
    bindCommand<GenerationStep, &GenerationStep::saveChartNow>(interp, "c_save_chart", this);
    bindCommand<GenerationStep, &GenerationStep::populationOpened>(interp, "c_population_shown", this);
    bindCommand<GenerationStep, &GenerationStep::savePopulationChart>(interp, "c_save_population_chart", this);
}

void GenerationStep::stopPressed()
{
    // Before the first generation shown is null, so the message names generation 0. The run is
    // paused again either way.
    if (control.paused)
        showMessage(interp, "Stop: the run is paused already, at generation " +
                                std::to_string(shown ? shown->number : 0));
    control.pause();
}

void GenerationStep::continuePressed()
{
    // The message is chosen before go(), so it reflects whether the run was paused when the button
    // was pressed.
    showMessage(interp, control.paused ? "Running: Stop pauses the run" : "Continue: the run is going already");
    control.go();
}

void GenerationStep::nextPressed()
{
    if (!control.paused) {
        showMessage(interp, "Next generation: the run is going; Stop pauses it");
        return;
    }
    // stepping makes the next announcePause say "Next generation". stepOnce is cleared again when
    // the next generation arrives (operator()).
    control.stepOnce = stepping = true;
}

// Why the run waits now, on the message line, unless a Run N generations that just ended has
// said so.
void GenerationStep::announcePause(int generation, bool runEnded)
{
    const std::string at = "paused at generation " + std::to_string(generation);
    // Generation 0 takes precedence over stepping. stepping is reset below in every branch, so a
    // later plain Stop is not reported as a step.
    if (generation == 0)
        showMessage(interp, startNote + "Paused at generation 0, the first population as printed: Next generation, "
                                        "Continue or Run go on");
    else if (stepping)
        showMessage(interp, "Next generation: " + at);
    else if (!runEnded)
        showMessage(interp, "Stopped: " + at);
    stepping = false;
}

void GenerationStep::describeRun(const std::string& runSettings, const std::string& game, const std::string& log)
{
    settings = runSettings;
    gameSettings = game;
    logFile = log;
    Tcl_SetVar(interp, "gameSettings", game.empty() ? "" : ("Game: " + game).c_str(), TCL_GLOBAL_ONLY);
}

bool GenerationStep::operator()(const GenerationView& generation)
{
    shown = &generation;
    // shown must be set before any command below can run. Those commands read the generation
    // through it.
    control.stepOnce = false; // a Next generation given while the run went is dropped
    rateBoxes.showAtStart();
    // The history starts with the rates and opponents in force at the first generation. Later
    // changes are marked against this.
    if (!settingsHistory.started())
        settingsHistory.start(settingsNow());
    runChart.add(generation.best, generation.mean);
    // runEnded tells announcePause that a Run N generations that just finished has written its own
    // message.
    const bool runEnded = pace.generationDone(generation.number);
    pace.waitForTurn();
    // Entering a wait: the pace's pending turn is cancelled, and the chart, population view and
    // state are brought up to date. Commands queued while the run went then act on this generation
    // before any new input.
    if (control.waiting()) {
        pace.cancel();
        runChart.draw();
        populationView.show(generation.number, generation.writePopulation);
        showRunState();
        announcePause(generation.number, runEnded);
        carryOutWaiting();
    }
    // Tcl_DoOneEvent with TCL_ALL_EVENTS blocks until an event arrives. Each event may be a button
    // that queues or releases work. A closed main window ends the run instead of looping forever.
    while (control.waiting()) {
        if (mainWindowGone()) {
            control.end();
            break;
        }
        Tcl_DoOneEvent(TCL_ALL_EVENTS);
        carryOutWaiting();
    }
    showRunState();
    handleEventsWhileRunning();
    runChart.update();
    populationView.update(generation.number, generation.writePopulation);
    if (mainWindowGone())
        control.end();
    // shown points into the caller's GenerationView, which does not outlive this call.
    shown = nullptr;
    return !control.ended;
}

// While the run goes: one pending event at most every 5 ms (a person notices no delay, and a
// fast run does not ask the event loop, a round trip to its notifier thread, after every
// generation), and the window's redrawing (Tk's idle work, the live graph's new points
// among it) at most every 40 ms: a fast run would otherwise spend much of its time redrawing
// what nobody can see change.
void GenerationStep::handleEventsWhileRunning()
{
    const auto now = std::chrono::steady_clock::now();
    // Within 5 ms of the last poll nothing is done, so the redraw check below is skipped too.
    if (now - lastPolled < std::chrono::milliseconds(5))
        return;
    lastPolled = now;
    // Idle events are excluded here so that redrawing happens only in the 40 ms drain below.
    Tcl_DoOneEvent((TCL_ALL_EVENTS & ~TCL_IDLE_EVENTS) | TCL_DONT_WAIT);
    if (now - lastRedrawn >= std::chrono::milliseconds(40)) {
        lastRedrawn = now;
        // The drain runs every idle handler pending, including the live graph's flush, until none
        // is left.
        while (Tcl_DoOneEvent(TCL_IDLE_EVENTS | TCL_DONT_WAIT))
            ;
    }
}

bool GenerationStep::mustWait(Command command, const char* name)
{
    if (shown == nullptr) // the start-up dialog holds the window
        return true;
    if (control.waiting())
        return false;
    // A command already queued is not added twice, so pressing a button repeatedly while running
    // gives one run of it at the pause.
    if (std::none_of(waiting.begin(), waiting.end(), [command](const Waiting& w) { return w.command == command; })) {
        waiting.push_back({command, name});
        showMessage(interp, std::string(name) + ": waits for the pause");
    }
    return true;
}

void GenerationStep::carryOutWaiting()
{
    if (waiting.empty() || !control.waiting())
        return;
    // A moved-from vector is in an unspecified state, so it is cleared explicitly before the
    // queued commands run.
    const std::vector<Waiting> given = std::move(waiting);
    waiting.clear();
    for (const Waiting& command : given)
        (this->*command.command)();
}

void GenerationStep::printPopulation()
{
    if (mustWait(&GenerationStep::printPopulation, "Print population"))
        return;
    shown->writePopulation(std::cout);
    std::cout.flush();
    showMessage(interp, "Population printed to the terminal: " + std::to_string(shown->size) + " genomes, best first");
}

void GenerationStep::showBestRules()
{
    if (mustWait(&GenerationStep::showBestRules, "Best rules"))
        return;
    writeRuleTable(std::cout, shown->bestGenome);
    // The sort is done on a copy so the population passed in, in the run's order, is left
    // unchanged.
    eoPop<eoBit<double>> sorted = shown->population;
    sorted.sort();
    rulesView.show(shown->bestGenome, shown->number, sorted);
    // catch keeps a missing tab widget from raising a script error.
    evalScript(interp, "catch {.side select .side.rules}");
    const std::string of = "Best rules of generation " + std::to_string(shown->number);
    showMessage(interp, rulesView.soFarChosen()
                            ? of + " printed to the terminal; the tab shows the " + rulesView.shownAbout()
                            : of + ": in the Best rules tab and printed to the terminal");
}

void GenerationStep::compete()
{
    if (mustWait(&GenerationStep::compete, "Compete"))
        return;
    const TournamentResult result =
        tournament.play(competition, roster, shown->bestGenome,
                        "Generation " + std::to_string(shown->number) + ": average score per match of " +
                            roster.scoring().rules.lengthText() +
                            ", to two decimals. The terminal and results.txt show them cut to whole numbers, "
                            "and 0 for an opponent not playing.");
    // A failed write is reported both on the terminal and on the message line.
    const bool written = writeResultsFile(resultsFile, result);
    if (!written)
        printf("Could not write results.txt.\n");
    evalScript(interp, "catch {.side select .side.compete}");
    showMessage(interp, written ? "results.txt written" : "Could not write results.txt");
}

void GenerationStep::openOpponents()
{
    if (!mustWait(&GenerationStep::openOpponents, "Opponents"))
        dialog.select(false);
}

void GenerationStep::applyOpponents()
{
    // Before the first generation there is no generation to mark a change against. The dialog's
    // choice is simply applied as the starting roster.
    if (shown == nullptr) {
        dialog.applyAtStart();
        return;
    }
    // When dialog.set() fails, no settings change is noted or announced.
    if (mustWait(&GenerationStep::applyOpponents, "Opponents (Nastav)") || !dialog.set())
        return;
    noteSettings();
    showMessage(interp, roster.enabledCount() == 0
                            ? std::string("Opponents applied: none; the genomes play their own population alone")
                            : "Opponents applied: " + std::to_string(roster.enabledCount()) + " active");
}

void GenerationStep::applyRates()
{
    // Returning here also keeps noteSettings from dereferencing a null shown.
    if (shown == nullptr) // the boxes show no rates before the first generation
        return;
    rateBoxes.apply();
    noteSettings();
}

void GenerationStep::showRunState()
{
    const char* state = control.waiting() ? "Paused" : "Running";
    // runState is written only when the state changes, not at every generation.
    if (state != shownState) {
        shownState = state;
        Tcl_SetVar(interp, "runState", state, TCL_GLOBAL_ONLY);
    }
}

void GenerationStep::saveChartNow()
{
    // Chart files are named after the log, so without one nothing is saved.
    if (logFile.empty()) {
        showMessage(interp, "Save chart: the run has no statistics log to name the chart after");
        return;
    }
    std::ostringstream history;
    runChart.runHistory().write(history);
    chartSaver.save(history.str(), chartBaseName(logFile), chartTitle());
}

std::string GenerationStep::chartTitle() const
{
    return settingsHistory.title(settings) + (gameSettings.empty() ? "" : "; game: " + gameSettings);
}

void GenerationStep::populationOpened()
{
    populationView.placeOnScreen();
    if (shown)
        populationView.show(shown->number, shown->writePopulation);
    else
        populationView.showNothingYet();
}

// The census kept, drawn as prisoner-chart draws a census file, beside the whole-run chart:
// prisoner-population.png and .svg for prisoner.log.
void GenerationStep::savePopulationChart()
{
    if (logFile.empty()) {
        showMessage(interp, "Save chart: the run has no statistics log to name the chart after");
        return;
    }
    // noCensus returns the reason the census cannot be drawn, or empty when it can.
    if (!populationView.noCensus().empty()) {
        showMessage(interp, "Save chart: " + populationView.noCensus() + " Nothing was saved.");
        return;
    }
    std::ostringstream census;
    populationView.writeCensus(census);
    // Following the note above, prisoner.log gives the base name prisoner-population, next to the
    // whole-run chart's prisoner files.
    chartSaver.save(census.str(), chartBaseName(logFile) + "-population", chartTitle());
}

RunSettings GenerationStep::settingsNow() const
{
    // The rates taken are those in force, not whatever is typed in the boxes.
    return {rateBoxes.inForce().cross, rateBoxes.inForce().mut, opponentsText(roster)};
}

void GenerationStep::noteSettings()
{
    // A change made at the pause on generation 12 applies from generation 13, and the chart mark
    // goes there. An empty mark means nothing changed.
    const std::size_t from = static_cast<std::size_t>(shown->number) + 1;
    const std::string mark = settingsHistory.change(from, settingsNow());
    if (!mark.empty())
        runChart.mark(from, mark);
}
