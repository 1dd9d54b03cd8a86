#include "app/run.h"

#include <functional>
#include <iostream>

#include "app/interrupt.h"
#include "app/progress.h"
#include "game/genome_player.h"
#include "game/opponents.h"
#include "game/report.h"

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

std::string setUpRoster(PrisonerDilemaFitness& roster, const RunOptions& options)
{
    roster.setScoring(options.scoring);
    roster.gameRandom().reseed(options.gameSeed);
    return chooseOpponents(roster, options.opponents, options.scoring.selfPlay != 0, options.shape);
}

RunAlgorithm::RunAlgorithm(PrisonerDilemaFitness& roster, const RunOptions& options, double& crossRate,
                           double& mutRate, eoContinue<Indi>& continuation)
    : logLock(options.logFile),
      evolution(roster, crossRate, mutRate, options.pMutPerBit, options.logFile, continuation, options.scheme)
{
}

int evolveAndReport(Evolution<Indi>& evolution, PrisonerDilemaFitness& roster, const RunOptions& options,
                    eoPop<Indi>& pop, bool generations, const FirstLook& firstLook)
{
    eo::rng.reseed(options.seed);
    pop = randomPopulation<Indi>(options.popSize, options.shape.bits());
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

int exitStatus(int status) { return interrupt::received() ? interrupt::exitStatus(interrupt::received()) : status; }
