// prisoner: evolves Iterated Prisoner's Dilemma players with a genetic algorithm, under the
// user's control from a Tk window, or in a batch run without one.
//
// main_function reads the options, builds the roster, and runs the mode asked for: the
// explanation of a genome, the search for the best genome, a batch run, or a run under the
// control window. Each run is
// assembled around EO's generational algorithm (evolution/evolution.h) and ends with the same
// final report (app/run.h).
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <stdexcept>

#include <eo>

#include "app/batch.h"
#include "app/interrupt.h"
#include "app/optimum_run.h"
#include "app/options.h"
#include "app/run.h"
#include "app/run_files.h"
#include "game/analysis.h"
#include "game/analysis_text.h"
#include "game/fitness.h"
#include "version.h"

#ifdef PRISONER_WINDOW
#include "window/window_run.h"
constexpr bool windowBuilt = true;
#else
// Built without the window (cmake -DPRISONER_WINDOW=OFF), for machines without Tk or X: batch
// runs and explanations only.
constexpr bool windowBuilt = false;
int runWindow(ProgramOptions&, PrisonerDilemaFitness&) { return 1; }
#endif

namespace {

// Returns the process's exit status: 0 after a normal run, 1 after a refused start or an
// error, 128 + the signal after a run ended by SIGINT, SIGTERM or SIGHUP.
int main_function(int argc, char** argv)
{
    // Answered before the options are read, as a request like --help, which the option parser
    // would otherwise refuse as unknown; the help itself does not list it.
    if (asksForVersion(argc, argv)) {
        std::cout << versionText() << std::endl;
        return 0;
    }
    ProgramOptions options(argc, argv);
    if (const std::optional<int> status = options.endsEarly())
        return *status;
    const RunOptions& run = options.values();
    PrisonerDilemaFitness roster;
    const std::string refusal = setUpRoster(roster, run);
    if (!refusal.empty()) {
        std::cout << refusal << std::endl;
        return 1;
    }
    if (run.explain) {
        std::cout << describe(analyseGenome(*run.explain, roster));
        return 0;
    }
    if (run.optimum) {
        interrupt::install();
        return runOptimum(run, roster);
    }
    if (!run.batch && !windowBuilt) {
        std::cout << "This prisoner was built without its window: run it with --batch (or --explain)." << std::endl;
        return 1;
    }

    interrupt::install();
    return run.batch ? runBatch(options, roster) : runWindow(options, roster);
}

} // namespace

int main(int argc, char** argv)
{
    // A closed standard output would be taken by the first file opened, and the reports
    // written into it.
    if (fcntl(STDOUT_FILENO, F_GETFD) == -1) {
        std::fprintf(stderr, "prisoner: standard output is closed; nothing was done\n");
        return 1;
    }
    // Line by line, so that a pipe or a log sees every message as it happens.
    setvbuf(stdout, nullptr, _IOLBF, 0);
    int status = 1;
    try {
        status = main_function(argc, argv);
    } catch (const StartRefused& refused) {
        std::cout << refused.what() << std::endl;
    } catch (std::exception& e) {
        std::cout << "Exception: " << e.what() << std::endl;
    }
    return standardOutputWritten() ? status : 1;
}
