/*
 * Runs the exact optimum search from the command line. A roster holding an opponent that plays at
 * random is refused. Otherwise the search game is built from the roster and the genome shape, and
 * searchOptimum runs with a callback that shows progress and returns false once the time limit has
 * passed or a signal has arrived. The genome found is then scored again by the roster before it is
 * printed. The output tells whether the search proved it best or stopped with its bound still
 * open, and why it stopped.
 */
#include "app/optimum_run.h"

#include <chrono>
#include <cstdio>
#include <iostream>

#include "app/interrupt.h"
#include "app/progress.h"
#include "app/run.h"
#include "game/history.h"
#include "game/opponents.h"
#include "game/optimum.h"
#include "game/report.h"

namespace {

// "" or the refusal of the roster's opponent that plays at random.
std::string randomOpponent(const PrisonerDilemaFitness& roster)
{
    // Only enabled entries with a fixed strategy are checked. The first random one found is named,
    // and the refusal echoes the whole opponent list as the value given.
    for (const RosterEntry& entry : roster.entries())
        if (entry.enabled && entry.fixed && !entry.fixed->deterministic)
            return eoParamText::invalidValue(opponentList(roster), "opponents",
                                             "not with --optimum, which needs deterministic opponents; " + entry.name +
                                                 " plays at random: leave it out");
    return "";
}

void writeResult(std::ostream& out, const OptimumResult& result, Indi genome, const std::string& heading,
                 const std::string& unfinished)
{
    out << heading << '\n' << genome << '\n' << "Fitness: " << genome.fitness() << '\n';
    writeRuleTable(out, genome);
    // runOptimum passes an empty UNFINISHED exactly when the search is proven, so this branch
    // states that the genome's fitness is the maximum.
    if (unfinished.empty())
        out << "No genome scores more than " << genome.fitness()
            << " against these opponents: the search went through every table and opening that their matches can tell apart.\n";
    else
        out << "The search " << unfinished << " before it could finish: no genome scores more than " << result.bound
            << ", but whether one scores more than " << genome.fitness() << " is still open.\n";
    if (!result.unreached.empty()) {
        const GenomeShape shape = GenomeShape::of(genome);
        out << result.unreached.size() << " of the " << shape.entries()
            << " table entries are never reached in these matches: any move there scores the same, and they are 0 above:";
        for (unsigned h : result.unreached)
            out << ' ' << shape.entryName(h);
        out << '\n';
    }
}

} // namespace

int runOptimum(const RunOptions& options, PrisonerDilemaFitness& roster)
{
    const std::string refusal = randomOpponent(roster);
    if (!refusal.empty()) {
        std::cout << refusal << std::endl;
        return 1;
    }
    // The options have refused a game with chance events.
    const OptimumGame game = optimumGame(roster, options.shape).value();

    const auto start = std::chrono::steady_clock::now();
    auto seconds = [&start] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
    SearchProgress progress(options.optimumSeconds);
    bool timeUp = false;
    // The callback is called during the search, and returning false asks the search to stop.
    // timeUp records whether the time limit was the cause, so the message can tell it apart from a
    // signal.
    const OptimumResult result = searchOptimum(game, [&](const OptimumProgress& now) {
        progress(now);
        timeUp = seconds() >= options.optimumSeconds;
        return !timeUp && interrupt::received() == 0;
    });
    progress.finish();

    Indi genome = result.genome;
    // The printed fitness is the roster's own score of the genome, not a value taken from the
    // search.
    genome.fitness(roster.compute_fitness(genome));
    std::string heading = std::string(result.proven ? "The best genome" : "The best genome found") + " against " +
                          opponentList(roster, ", ");
    const GameRules& rules = options.scoring.rules;
    if (!rules.differences().empty())
        heading += " (" + rules.differences() + ")";
    std::string unfinished;
    if (!result.proven)
        unfinished = timeUp ? "stopped at its time limit (--optimumTime=" + eoParamText::writeExactly(options.optimumSeconds) + ")"
                            : "was stopped by a signal";
    writeResult(std::cout, result, genome, heading + ":", unfinished);
    char effort[120];
    std::snprintf(effort, sizeof effort, "The search examined %llu partial tables in %.1f s.\n",
                  static_cast<unsigned long long>(result.tables), seconds());
    std::cout << effort << std::flush;
    return exitStatus(0);
}
