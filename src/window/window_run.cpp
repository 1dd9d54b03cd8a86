#include "window/window_run.h"

#include "app/interrupt.h"
#include "app/run.h"
#include "game/opponents.h"
#include "window/gui.h"

namespace {

int runUnderTheWindow(ProgramOptions& options, PrisonerDilemaFitness& roster)
{
    const RunOptions& run = options.values();
    // The rates that the window shows and changes, and that the run's variation reads anew
    // every generation.
    double CROSS_RATE = run.pCross, MUT_RATE = run.pMut;
    options.prepareStatus({"seed", "gameSeed"});
    myGui<eoBit<double>> gui(CROSS_RATE, MUT_RATE, roster, 200.0, 330.0);
    RunAlgorithm algorithm(roster, run, CROSS_RATE, MUT_RATE, gui);
    Evolution<Indi>& evolution = algorithm.evolution;
    CensusFile* census = algorithm.keepCensus(roster);
    gui.followCensus(census, census ? ""
                                    : "No census in a run of islands (--islands=" +
                                          std::to_string(run.scheme.islands.count) +
                                          "): each island scores with a roster of its own, so the moves of one "
                                          "population are not counted.");
    // The run can start: its record is put in place only now, and again with the opponents chosen.
    options.writeStatus();
    gui.allowNoOpponent(run.scoring.selfPlay != 0 && run.popSize >= 2);
    gui.do_select();
    if (interrupt::received())
        return exitStatus(0);
    if (gui.runEnded()) // the main window was closed before a choice was made: no run
        return 0;
    options.setOpponents(opponentList(roster));
    options.prepareStatus({"seed", "gameSeed", "opponents"});
    options.writeStatus();
    gui.describeRun(options.settingsText(), options.gameText(), run.logFile);
    gui.followBestSoFar(evolution.bestSoFar());

    eoPop<Indi> pop;
    // The window shows the first population, as printed, as generation 0 and waits there; each
    // generation after it has the number of its line in the log.
    return exitStatus(evolveAndReport(algorithm, roster, run, pop, true,
                                      [&gui](const eoPop<Indi>& first) { return gui(first); }));
}

} // namespace

int runWindow(ProgramOptions& options, PrisonerDilemaFitness& roster)
{
    try {
        return runUnderTheWindow(options, roster);
    } catch (const WindowUnusable&) {
        return 1; // the reason has been printed
    }
}
