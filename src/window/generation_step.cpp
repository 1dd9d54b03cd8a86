#include "window/generation_step.h"

#include <cstdio>
#include <iostream>
#include <sstream>

#include "app/chart_export.h"
#include "game/report.h"
#include "app/rates.h"
#include "app/run_files.h"
#include "window/window_toolkit.h"

namespace {

// A command raised while the run goes, and its name on the message line.
struct Pending
{
    bool& flag;
    const char* message;
};

} // namespace

GenerationStep::GenerationStep(Tcl_Interp* interp, CommandFlags& commands, RunRates rates,
                               PrisonerDilemaFitness& roster, Compete& competition, RosterDialog& dialog)
    : interp(interp), commands(commands), roster(roster), competition(competition), dialog(dialog),
      rateBoxes(interp, rates), runChart(interp), pace(interp, commands), tournament(interp), chartSaver(interp),
      rulesView(interp, roster)
{
    bindCommand<GenerationStep, &GenerationStep::saveChartNow>(interp, "c_save_chart", this);
    // The run commands raise their flags as before, and say on the message line what they do.
    bindCommand<GenerationStep, &GenerationStep::stopPressed>(interp, "c_stop", this);
    bindCommand<GenerationStep, &GenerationStep::continuePressed>(interp, "c_continue", this);
    bindCommand<GenerationStep, &GenerationStep::nextPressed>(interp, "c_next", this);
}

void GenerationStep::stopPressed()
{
    if (commands.bstop)
        showMessage(interp, "Stop: the run is paused already, at generation " + std::to_string(shownGeneration));
    commands.stop();
}

void GenerationStep::continuePressed()
{
    showMessage(interp, commands.bstop ? "Running: Stop pauses the run" : "Continue: the run is going already");
    commands.cont();
}

void GenerationStep::nextPressed()
{
    if (!commands.bstop)
        showMessage(interp, "Next generation: the run is going; Stop pauses it");
    commands.next();
}

// Why the run waits now, on the message line, unless a Run N generations that just ended has
// said so.
void GenerationStep::announcePause(int generation, bool runEnded)
{
    const std::string at = "paused at generation " + std::to_string(generation);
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
    rateBoxes.showAtStart();
    if (!settingsHistory.started())
        settingsHistory.start(settingsNow());
    runChart.add(generation.best, generation.mean);
    shownGeneration = generation.number;
    const bool runEnded = pace.generationDone(generation.number);
    pace.waitForTurn();
    if (commands.bstop && !commands.bnext) {
        pace.cancel();
        runChart.draw();
        showRunState();
        announcePause(generation.number, runEnded);
    }
    while (commands.bstop && !commands.bnext) {
        if (mainWindowGone()) {
            commands.endRun();
            break;
        }
        Tcl_DoOneEvent(TCL_ALL_EVENTS);
        carryOutCommands(generation);
        stepping = commands.bnext;
    }
    showRunState();
    handleEventsWhileRunning();
    // New rates take effect from the next generation, whether the run goes or waits.
    if (commands.bconfig)
        applyRates(generation.number);
    if (!commands.bstop)
        announcePending();
    runChart.update();
    if (mainWindowGone())
        commands.endRun();
    return !commands.bexit;
}

// While the run goes: one pending event at most every 5 ms (a person notices no delay, and a
// fast run does not ask the event loop, a round trip to its notifier thread, after every
// generation), and the window's redrawing (Tk's idle work, the live graph's new points
// among it) at most every 40 ms: a fast run would otherwise spend much of its time redrawing
// what nobody can see change.
void GenerationStep::handleEventsWhileRunning()
{
    const auto now = std::chrono::steady_clock::now();
    if (now - lastPolled < std::chrono::milliseconds(5))
        return;
    lastPolled = now;
    Tcl_DoOneEvent((TCL_ALL_EVENTS & ~TCL_IDLE_EVENTS) | TCL_DONT_WAIT);
    if (now - lastRedrawn >= std::chrono::milliseconds(40)) {
        lastRedrawn = now;
        while (Tcl_DoOneEvent(TCL_IDLE_EVENTS | TCL_DONT_WAIT))
            ;
    }
}

void GenerationStep::carryOutCommands(const GenerationView& generation)
{
    if (commands.bprint) {
        generation.printPopulation();
        commands.bprint = false;
        showMessage(interp, "Population printed to the terminal: " + std::to_string(generation.size) +
                                " genomes, best first");
    }
    if (commands.bconfig)
        applyRates(generation.number);
    if (commands.bselect) {
        dialog.select(false);
        commands.bselect = false;
    }
    if (commands.bset) {
        if (dialog.set()) {
            noteSettings(generation.number);
            showMessage(interp, "Opponents applied: " + std::to_string(roster.enabledCount()) + " active");
        }
        commands.bset = false;
    }
    if (commands.bbestindi) {
        writeRuleTable(std::cout, generation.bestGenome);
        rulesView.show(generation.bestGenome, generation.number);
        evalScript(interp, "catch {.side select .side.rules}");
        const std::string of = "Best rules of generation " + std::to_string(generation.number);
        showMessage(interp, rulesView.soFarChosen() ? of + " printed to the terminal; the tab shows the " +
                                                          rulesView.shownAbout()
                                                    : of + ": in the Best rules tab and printed to the terminal");
        commands.bbestindi = false;
    }
    if (commands.bcompete) {
        const TournamentResult result =
            tournament.play(competition, roster, generation.bestGenome,
                            "Generation " + std::to_string(generation.number) + ": average score per match of " +
                                roster.scoring().rules.lengthText() +
                                ", to two decimals. The terminal and results.txt show them cut to whole numbers, "
                                "and 0 for an opponent not playing.");
        const bool written = writeResultsFile(resultsFile, result);
        if (!written)
            printf("Could not write results.txt.\n");
        evalScript(interp, "catch {.side select .side.compete}");
        showMessage(interp, written ? "results.txt written" : "Could not write results.txt");
        commands.bcompete = false;
    }
    announced = 0;
}

// A command given while the run goes waits for the pause: say so once.
void GenerationStep::announcePending()
{
    const Pending pending[] = {{commands.bprint, "Print population"}, {commands.bselect, "Opponents"},
                               {commands.bset, "Opponents (Nastav)"}, {commands.bbestindi, "Best rules"},
                               {commands.bcompete, "Compete"}};
    for (unsigned i = 0; i < sizeof pending / sizeof pending[0]; ++i)
        if (pending[i].flag && !(announced & (1u << i))) {
            announced |= 1u << i;
            showMessage(interp, std::string(pending[i].message) + ": waits for the pause");
        }
}

void GenerationStep::showRunState()
{
    const char* state = commands.bstop && !commands.bnext && !commands.bexit ? "Paused" : "Running";
    if (state != shownState) {
        shownState = state;
        Tcl_SetVar(interp, "runState", state, TCL_GLOBAL_ONLY);
    }
}

void GenerationStep::saveChartNow()
{
    if (logFile.empty()) {
        showMessage(interp, "Save chart: the run has no statistics log to name the chart after");
        return;
    }
    std::ostringstream history;
    runChart.runHistory().write(history);
    chartSaver.save(history.str(), chartBaseName(logFile),
                    settingsHistory.title(settings) + (gameSettings.empty() ? "" : "; game: " + gameSettings));
}

void GenerationStep::applyRates(int generation)
{
    rateBoxes.apply();
    noteSettings(generation);
    commands.bconfig = false;
}

RunSettings GenerationStep::settingsNow() const
{
    return {rateBoxes.inForce().cross, rateBoxes.inForce().mut, opponentsText(roster)};
}

void GenerationStep::noteSettings(int generation)
{
    const std::string mark = settingsHistory.change(static_cast<std::size_t>(generation) + 1, settingsNow());
    if (!mark.empty())
        runChart.mark(static_cast<std::size_t>(generation) + 1, mark);
}
