#include "app/batch.h"

#include <iostream>

#include "app/interrupt.h"
#include "app/progress.h"
#include "app/run.h"
#include "app/run_files.h"
#include "game/analysis.h"
#include "game/analysis_text.h"
#include "game/report.h"
#include "game/tournament.h"

bool StopOnSignal::operator()(const eoPop<Indi>&) { return interrupt::received() == 0; }

int runBatch(ProgramOptions& options, PrisonerDilemaFitness& roster)
{
    const RunOptions& run = options.values();
    double crossRate = run.pCross, mutRate = run.pMut;
    GenerationLimit limit(run.maxGen);
    StopOnSignal stopOnSignal;
    ProgressLine progress(run.maxGen);
    options.prepareStatus({"seed", "gameSeed"});
    RunAlgorithm algorithm(roster, run, crossRate, mutRate, limit);
    algorithm.evolution.add(stopOnSignal);
    algorithm.evolution.add(progress);
    // The run can start: its record is put in place only now, so that a refused start leaves
    // the record of an earlier run untouched.
    options.writeStatus();

    eoPop<Indi> pop;
    // A generation that takes long shows how far its scoring has got.
    roster.onProgress = [&progress](std::size_t done, std::size_t total) { progress.scoring(done, total); };
    int status = evolveAndReport(algorithm, roster, run, pop, run.maxGen > 0);
    roster.onProgress = nullptr;
    progress.finish();
    if (pop.empty())
        return exitStatus(status);
    if (!options.gameText().empty())
        std::cout << "\nThe game: " << options.gameText() << ".\n";

    Compete competition(matchRounds, recordRounds);
    competition.drawFrom(roster.gameRandom());
    // A batch run's engine has printed nothing before: the round robin's records are not shown.
    const TournamentResult tournament = playTournament(competition, roster, pop[0], {});
    writeTournament(std::cout, tournament);
    if (!writeResultsFile(resultsFile, tournament)) {
        std::cout << "Could not write results.txt." << std::endl;
        status = 1;
    }
    std::cout << "\n" << describe(analyseGenome(pop[0], roster, &pop)) << std::flush;
    const BestSoFar<Indi>& bestSoFar = algorithm.evolution.bestSoFar();
    if (!bestSoFar.empty() && !bestSoFar.holds(pop[0]))
        std::cout << "\nThe best genome seen, first seen in generation " << bestSoFar.firstSeen() << " with fitness "
                  << scoreText(bestSoFar.genome().fitness())
                  << " (the analysis above is of the last generation's best):\n\n"
                  << describe(analyseGenome(bestSoFar.genome(), roster, &pop)) << std::flush;
    return exitStatus(status);
}
