#include "app/run.h"

#include <functional>
#include <iostream>

#include "app/batch.h"
#include "app/interrupt.h"
#include "game/analysis.h"
#include "game/analysis_text.h"
#include "game/genome_player.h"
#include "game/history.h"
#include "game/report.h"
#include "game/tournament.h"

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
    IndiStrategy best(pop[0]);
    best.print();
    return status;
}

int runBatch(ProgramOptions& options, PrisonerDilemaFitness& roster)
{
    const RunOptions& run = options.values();
    double crossRate = run.pCross, mutRate = run.pMut;
    GenerationLimit limit(run.maxGen);
    StopOnSignal stopOnSignal;
    ProgressLine progress(run.maxGen);
    Evolution<Indi> evolution(roster, crossRate, mutRate, run.pMutPerBit, run.logFile, limit);
    evolution.add(stopOnSignal);
    evolution.add(progress);

    eoPop<Indi> pop;
    int status = evolveAndReport(evolution, roster, run, pop, run.maxGen > 0);
    progress.finish();

    Compete competition(matchRounds, recordRounds);
    competition.drawFrom(roster.gameRandom());
    const TournamentResult tournament = playTournament(competition, roster, pop[0]);
    writeTournament(std::cout, tournament);
    if (!writeResultsFile("results.txt", tournament))
        std::cout << "Could not write results.txt." << std::endl;
    std::cout << "\n" << describe(analyseGenome(pop[0], roster)) << std::flush;
    return exitStatus(status);
}

int exitStatus(int status) { return interrupt::received() ? interrupt::exitStatus(interrupt::received()) : status; }
