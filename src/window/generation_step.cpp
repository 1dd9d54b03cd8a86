#include "window/generation_step.h"

#include <cstdio>
#include <sstream>

#include "game/analysis.h"
#include "game/analysis_text.h"
#include "app/chart_export.h"
#include "game/genome_player.h"
#include "game/report.h"
#include "app/rates.h"
#include "window/rule_grid.h"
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
    : interp(interp), commands(commands), rates(rates), roster(roster), competition(competition), dialog(dialog),
      runChart(interp), pace(interp, commands), tournament(interp), chartSaver(interp)
{
    bindCommand<GenerationStep, &GenerationStep::saveChartNow>(interp, "c_save_chart", this);
}

void GenerationStep::describeRun(const std::string& runSettings, const std::string& log)
{
    settings = runSettings;
    logFile = log;
}

bool GenerationStep::operator()(const GenerationView& generation)
{
    if (!ratesShown)
        showRates(true);
    if (!settingsHistory.started())
        settingsHistory.start(settingsNow());
    runChart.add(generation.best, generation.mean);
    pace.generationDone(generation.number);
    pace.waitForTurn();
    if (commands.bstop && !commands.bnext) {
        pace.cancel();
        runChart.draw();
        showRunState();
    }
    while (commands.bstop && !commands.bnext) {
        if (mainWindowGone()) {
            commands.endRun();
            break;
        }
        Tcl_DoOneEvent(TCL_ALL_EVENTS);
        carryOutCommands(generation);
    }
    showRunState();
    handleEventsWhileRunning();
    // New rates take effect from the next generation, whether the run goes or waits.
    if (commands.bconfig) {
        applyRates(generation.number);
        commands.bconfig = false;
    }
    if (!commands.bstop)
        announcePending();
    runChart.update();
    if (mainWindowGone())
        commands.endRun();
    return !commands.bexit;
}

// While the run goes: one pending event at most every 2 ms (a person notices no delay, and a
// fast run no longer asks the display for news after every generation), and the window's
// redrawing (Tk's idle work) at most every 40 ms: a fast run would otherwise spend much of its
// time redrawing what nobody can see change.
void GenerationStep::handleEventsWhileRunning()
{
    const auto now = std::chrono::steady_clock::now();
    if (now - lastPolled < std::chrono::milliseconds(2))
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
    if (commands.bconfig) {
        applyRates(generation.number);
        commands.bconfig = false;
    }
    if (commands.bselect) {
        dialog.select(false);
        commands.bselect = false;
    }
    if (commands.bset) {
        if (dialog.set()) {
            int active = 0;
            for (bool enabled : roster.stratEnabled)
                active += enabled;
            noteSettings(generation.number);
            showMessage(interp, "Opponents applied: " + std::to_string(active) + " active");
        }
        commands.bset = false;
    }
    if (commands.bbestindi) {
        IndiStrategy best(generation.bestGenome);
        best.print();
        showRuleGrid(interp, generation.bestGenome);
        showRuleAnalysis(interp, describe(analyseGenome(generation.bestGenome, roster)));
        evalScript(interp, "catch {.side select .side.rules}");
        showMessage(interp, "Best rules of generation " + std::to_string(generation.number) +
                                ": in the Best rules tab and printed to the terminal");
        commands.bbestindi = false;
    }
    if (commands.bcompete) {
        const TournamentResult result = tournament.play(competition, roster, generation.bestGenome,
                                                        "Generation " + std::to_string(generation.number) +
                                                            ": average score per match of " +
                                                            std::to_string(matchRounds) +
                                                            " rounds, to two decimals. The terminal and "
                                                            "results.txt show them cut to whole numbers, "
                                                            "and 0 for an opponent not playing.");
        const bool written = writeResultsFile("results.txt", result);
        if (!written)
            printf("Could not write results.txt.\n");
        evalScript(interp, "catch {.side select .side.compete}");
        showMessage(interp, written ? "results.txt written" : "Could not write results.txt");
        commands.bcompete = false;
    }
    announced = 0;
}

// Reads both rates back from their boxes; a rate changes only for a number from 0 to 1. Then
// both boxes show the rate in force: a refused text goes, an accepted one is shown as the
// rate reads.
void GenerationStep::applyRates(int generation)
{
    struct Rate
    {
        const char* var;
        const char* label;
        const char* word;
        double& rate;
        bool valid;
    } fields[] = {{"Cross", "Crossover rate", "crossover", rates.cross, rates.crossValid},
                  {"Mut", "Mutation rate", "mutation", rates.mut, rates.mutValid}};
    std::string applied, refused;
    for (Rate& field : fields) {
        if (!field.valid)
            continue;
        const std::string text = getVar(interp, field.var);
        double value;
        std::string reason;
        if (!readRate(text, value)) {
            printf("%s: not a number.\n", field.label);
            reason = "not a number";
        } else if (!rateInRange(value)) {
            printf("%s: out of range.\n", field.label);
            reason = "out of range";
        } else {
            field.rate = value;
            applied += (applied.empty() ? "" : ", ") + std::string(field.word) + " " + rateText(value);
            continue;
        }
        refused += (refused.empty() ? "" : "; ") + std::string(field.label) + " \"" + text + "\" refused (" + reason +
                   ": a number from 0 to 1), kept " + rateText(field.rate);
    }
    showRates(true);
    noteSettings(generation);
    if (refused.empty())
        showMessage(interp, "Rates applied: " + applied);
    else
        showMessage(interp, refused + (applied.empty() ? "" : "; applied: " + applied));
}

// The rates in force beside their boxes ("crossInForce", "mutInForce"), written only when
// they change; with BOXES, the boxes too. A box is otherwise left to the person editing it.
void GenerationStep::showRates(bool boxes)
{
    struct Shown
    {
        bool valid;
        double rate;
        double& shown;
        const char* box;
        const char* inForce;
    } fields[] = {{rates.crossValid, rates.cross, shownCross, "Cross", "crossInForce"},
                  {rates.mutValid, rates.mut, shownMut, "Mut", "mutInForce"}};
    for (Shown& field : fields) {
        if (!field.valid || (!boxes && field.rate == field.shown))
            continue;
        const std::string text = rateText(field.rate);
        Tcl_SetVar(interp, field.box, text.c_str(), TCL_GLOBAL_ONLY);
        Tcl_SetVar(interp, field.inForce, text.c_str(), TCL_GLOBAL_ONLY);
        field.shown = field.rate;
    }
    ratesShown = true;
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
    chartSaver.save(history.str(), chartBaseName(logFile), settingsHistory.title(settings));
}

RunSettings GenerationStep::settingsNow() const
{
    return {rates.cross, rates.mut, opponentsText(roster)};
}

void GenerationStep::noteSettings(int generation)
{
    const std::string mark = settingsHistory.change(static_cast<std::size_t>(generation) + 1, settingsNow());
    if (!mark.empty())
        runChart.mark(static_cast<std::size_t>(generation) + 1, mark);
}
