#include "app/run.h"

#include <functional>
#include <iostream>

#include "app/batch.h"
#include "app/interrupt.h"
#include "app/run_files.h"
#include "game/analysis.h"
#include "game/analysis_text.h"
#include "game/history.h"
#include "game/report.h"
#include "game/tournament.h"

namespace {

// The best genome seen, after the final report: when first seen, the genome as a population
// line, and its rule table.
void writeBestSoFar(std::ostream& out, const BestSoFar<Indi>& bestSoFar)
{
    if (bestSoFar.empty())
        return;
    out << "\nBest so far: first seen in generation " << bestSoFar.firstSeen() << '\n'
        << bestSoFar.genome() << std::endl;
    writeRuleTable(out, bestSoFar.genome());
}

} // namespace

int evolveAndReport(Evolution<Indi>& evolution, PrisonerDilemaFitness& roster, const RunOptions& options,
                    eoPop<Indi>& pop, bool generations, const FirstLook& firstLook)
{
    pop = randomPopulation<Indi>(options.popSize, history::genomeBits);
    {
        // A large population takes a while to score: say how far it has got.
        WorkProgress scoring("scoring the first population");
        roster.onProgress = std::ref(scoring);
        roster(pop, pop);
        roster.onProgress = nullptr;
    }
    pop.sort();
    std::cout << "Initial Population" << std::endl;
    std::cout << pop;
    evolution.firstPopulation(pop);

    int status = 0;
    try {
        if (generations && (!firstLook || firstLook(pop)))
            evolution(pop);
    } catch (const LogWriteError& e) {
        // The generation's result stands; only its log line is lost.
        std::cout << "Exception: " << e.what() << std::endl;
        status = 1;
    }

    pop.sort();
    std::cout << "FINAL Population\n" << pop << std::endl;
    writeRuleTable(std::cout, pop[0]);
    writeBestSoFar(std::cout, evolution.bestSoFar());
    return status;
}

int runBatch(ProgramOptions& options, PrisonerDilemaFitness& roster)
{
    const RunOptions& run = options.values();
    double crossRate = run.pCross, mutRate = run.pMut;
    GenerationLimit limit(run.maxGen);
    StopOnSignal stopOnSignal;
    ProgressLine progress(run.maxGen);
    const LogLock logLock(run.logFile);
    Evolution<Indi> evolution(roster, crossRate, mutRate, run.pMutPerBit, run.logFile, limit, run.scheme);
    evolution.add(stopOnSignal);
    evolution.add(progress);
    // The run can start: its record is written only now, so that a refused start leaves an
    // earlier run's record as it was.
    options.writeStatus({"seed", "gameSeed"});

    eoPop<Indi> pop;
    int status = evolveAndReport(evolution, roster, run, pop, run.maxGen > 0);
    progress.finish();
    if (!options.gameText().empty())
        std::cout << "\nThe game: " << options.gameText() << ".\n";

    Compete competition(matchRounds, recordRounds);
    competition.drawFrom(roster.gameRandom());
    const TournamentResult tournament = playTournament(competition, roster, pop[0]);
    writeTournament(std::cout, tournament);
    if (!writeResultsFile(resultsFile, tournament)) {
        std::cout << "Could not write results.txt." << std::endl;
        status = 1;
    }
    std::cout << "\n" << describe(analyseGenome(pop[0], roster)) << std::flush;
    const BestSoFar<Indi>& bestSoFar = evolution.bestSoFar();
    if (!bestSoFar.empty() && !bestSoFar.holds(pop[0]))
        std::cout << "\nThe best genome seen, first seen in generation " << bestSoFar.firstSeen() << " with fitness "
                  << bestSoFar.genome().fitness()
                  << " (the analysis above is of the last generation's best):\n\n"
                  << describe(analyseGenome(bestSoFar.genome(), roster)) << std::flush;
    return exitStatus(status);
}

int exitStatus(int status) { return interrupt::received() ? interrupt::exitStatus(interrupt::received()) : status; }
