#include "app/run.h"

#include <functional>
#include <iostream>
#include <memory>
#include <utility>
#include <vector>

#include "app/interrupt.h"
#include "app/progress.h"
#include "game/genome_player.h"
#include "game/opponents.h"
#include "game/report.h"

namespace {

// The stop test of every scoring: a signal received.
bool signalled() { return interrupt::received() != 0; }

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

// The first population, best first: each island is, so a population of one island is printed
// as it stands; islands are printed together, as one population.
void writePopulation(std::ostream& out, const eoPop<Indi>& pop, std::size_t islands)
{
    if (islands == 1) {
        out << pop;
        return;
    }
    eoPop<Indi> whole = pop;
    whole.sort();
    out << whole;
}

// The generations whose population was drawn again, when the run draws it again.
void writeRestarts(std::ostream& out, unsigned after, const std::vector<unsigned>& generations)
{
    if (after == 0)
        return;
    out << "\nRestarts (after " << after << " generations without a new best so far): " << generations.size();
    for (std::size_t i = 0; i < generations.size(); ++i)
        out << (i > 0 ? ", " : generations.size() == 1 ? ", in generation " : ", in generations ") << generations[i];
    out << std::endl;
}

} // namespace

std::string setUpRoster(PrisonerDilemaFitness& roster, const RunOptions& options)
{
    roster.setScoring(options.scoring);
    roster.gameRandom().reseed(options.gameSeed);
    return chooseOpponents(roster, options.opponents, options.scoring.selfPlay != 0, options.shape);
}

IslandRoster::IslandRoster(const PrisonerDilemaFitness& runRoster, const RunOptions& options, unsigned island)
    : runRoster(runRoster)
{
    setUpRoster(roster, options);
    roster.gameRandom().reseed(islandSeed(options.gameSeed, island));
    roster.stopWhen(signalled);
}

// Reads the run's roster while another island may be scoring with it: only the entries'
// enabled flags, which scoring never writes, and which change only between generations.
void IslandRoster::operator()(eoPop<Indi>& parents, eoPop<Indi>& offspring)
{
    const std::vector<bool> enabled = runRoster.enabledFlags();
    if (roster.enabledFlags() != enabled)
        roster.setEnabled(enabled);
    roster(parents, offspring);
}

namespace {

std::vector<std::unique_ptr<IslandRoster>> makeIslandRosters(const PrisonerDilemaFitness& roster,
                                                             const RunOptions& options)
{
    std::vector<std::unique_ptr<IslandRoster>> rosters;
    for (unsigned island = 1; island < options.scheme.islands.count; ++island)
        rosters.push_back(std::make_unique<IslandRoster>(roster, options, island));
    return rosters;
}

std::vector<eoPopEvalFunc<Indi>*> evaluators(PrisonerDilemaFitness& roster,
                                              const std::vector<std::unique_ptr<IslandRoster>>& others)
{
    std::vector<eoPopEvalFunc<Indi>*> evals{&roster};
    for (const std::unique_ptr<IslandRoster>& other : others)
        evals.push_back(other.get());
    return evals;
}

} // namespace

RunAlgorithm::RunAlgorithm(PrisonerDilemaFitness& roster, const RunOptions& options, double& crossRate,
                           double& mutRate, eoContinue<Indi>& continuation)
    : logLock(options.logFile), islandRosters(makeIslandRosters(roster, options)),
      evolution(evaluators(roster, islandRosters), options.seed, crossRate, mutRate, options.pMutPerBit,
                options.logFile, continuation, options.scheme, options.threads, options.scoring.selfPlay != 0),
      census(options.censusFile.empty() && options.censusBySortFile.empty()
                 ? nullptr
                 : std::make_unique<CensusFile>(options.censusFile, options.censusBySortFile, roster))
{
    if (census)
        evolution.add(*census);
}

CensusFile* RunAlgorithm::keepCensus(PrisonerDilemaFitness& roster)
{
    if (!census && evolution.islandCount() == 1) {
        census = std::make_unique<CensusFile>("", "", roster);
        evolution.add(*census);
    }
    return census.get();
}

int evolveAndReport(RunAlgorithm& algorithm, PrisonerDilemaFitness& roster, const RunOptions& options,
                    eoPop<Indi>& pop, bool generations, const FirstLook& firstLook)
{
    Evolution<Indi>& evolution = algorithm.evolution;
    pop = evolution.randomPopulation(options.popSize, options.shape.bits());
    // A signal stops the scoring at once: a generation stopped part-way is left out, and the
    // report is that of the last whole one.
    roster.stopWhen(signalled);
    bool stopped = false;
    {
        // A large population takes a while to score: say how far it has got (with islands,
        // how far the first island has got).
        WorkProgress scoring("scoring the first population");
        const auto during = std::exchange(roster.onProgress, std::ref(scoring));
        try {
            evolution.scoreFirst(pop);
        } catch (const ScoringStopped&) {
            stopped = true;
        }
        roster.onProgress = during;
    }
    if (stopped) {
        std::cout << "Stopped while the first population was scored: no generation is whole, so there is no "
                     "report."
                  << std::endl;
        pop.clear();
        return 0;
    }
    std::cout << "Initial Population" << std::endl;
    writePopulation(std::cout, pop, evolution.islandCount());
    evolution.firstPopulation(pop);

    int status = 0;
    try {
        if (algorithm.census)
            (*algorithm.census)(pop);
        if (generations && (!firstLook || firstLook(pop)))
            evolution(pop);
    } catch (const LogWriteError& e) {
        // The generation's result stands; only its log line is lost.
        std::cout << "Exception: " << e.what() << std::endl;
        status = 1;
    } catch (const ScoringStopped&) {
        // The population is the last whole generation's: the offspring of the stopped one
        // never replaced it.
    }

    pop.sort();
    std::cout << "FINAL Population\n" << pop << std::endl;
    writeRuleTable(std::cout, pop[0]);
    writeBestSoFar(std::cout, evolution.bestSoFar());
    writeRestarts(std::cout, options.scheme.restartAfter, evolution.restarts());
    return status;
}

int exitStatus(int status) { return interrupt::received() ? interrupt::exitStatus(interrupt::received()) : status; }
