// A run from its first population to its final report, assembled from the run's options alike
// in every mode: the roster it plays, its algorithm, and the run itself.
#ifndef PRISONER_RUN_H
#define PRISONER_RUN_H

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <eo>
#include <ga.h>

#include "app/census_file.h"
#include "app/options.h"
#include "app/run_files.h"
#include "evolution/evolution.h"
#include "game/fitness.h"

// Sets ROSTER up as OPTIONS ask: the game and its scoring, the game's seed, the opponents.
// Returns "" or the refusal of the opponents, the roster then unchanged in its opponents.
std::string setUpRoster(PrisonerDilemaFitness& roster, const RunOptions& options);

// The roster of an island after the first: set up as the run's roster, with a game seed of its
// own (islandSeed), and playing the run's roster's opponents whenever those change (the
// window's dialog changes them between generations). Only it scores with it, so that islands
// can be scored at the same time.
class IslandRoster : public eoPopEvalFunc<Indi>
{
public:
    IslandRoster(const PrisonerDilemaFitness& runRoster, const RunOptions& options, unsigned island);

    void operator()(eoPop<Indi>& parents, eoPop<Indi>& offspring) override;

private:
    const PrisonerDilemaFitness& runRoster;
    PrisonerDilemaFitness roster;
};

// The algorithm of a run as OPTIONS set it: ROSTER scores (the first island; each other island
// scores with a roster of its own), the variation reads CROSS_RATE and MUT_RATE anew every
// generation (the window changes them), CONTINUATION is asked first after each generation.
struct RunAlgorithm
{
    RunAlgorithm(PrisonerDilemaFitness& roster, const RunOptions& options, double& crossRate, double& mutRate,
                 eoContinue<Indi>& continuation);

    // Taken before the algorithm empties the log, so that a second run naming the same log is
    // refused (StartRefused) before it destroys the first one's lines.
    const LogLock logLock;
    std::vector<std::unique_ptr<IslandRoster>> islandRosters;
    Evolution<Indi> evolution;
    // With --census or --censusBySort, their files, which count from the first population on.
    std::unique_ptr<CensusFile> census;

    // The run's census, taken from now on even without a census file (ROSTER, the run's, counts
    // the moves), for a window to keep its rows; null for a run of islands, whose islands score
    // with rosters of their own.
    CensusFile* keepCensus(PrisonerDilemaFitness& roster);
};

// Asked once with the first population, scored and printed, before any generation: false
// ends the run there (a window shows it as generation 0 and waits for the user).
using FirstLook = std::function<bool(const eoPop<Indi>&)>;

// Creates the first population from the run's generators (OPTIONS.seed), scores and prints it,
// runs generations until the run's continuation ends them (none when GENERATIONS is false, or
// when FIRST_LOOK answers false), and prints the final report: the final population and the
// best genome's rule table, then the best genome seen during the run with its rule table.
// Returns the exit status so far: 0, or 1 when the log could not be written. POP holds the
// final population afterwards: the last whole generation's when a signal stopped a scoring,
// none (and no report) when it stopped the first population's.
int evolveAndReport(RunAlgorithm& algorithm, PrisonerDilemaFitness& roster, const RunOptions& options,
                    eoPop<Indi>& pop, bool generations = true, const FirstLook& firstLook = {});

// The exit status of a run that ended with STATUS, or the signal's if one ended it.
int exitStatus(int status);

#endif
