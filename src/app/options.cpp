/*
 * Reads the command line into the run's settings and judges them. The constructor copies each
 * parameter into run, and derives the thread count and the shift for proportional selection.
 * endsEarly then prints the help or the first refusal from judgedRefusal, whose fixed order
 * decides which problem is shown, and warns about settings that are allowed but unusual. The
 * status file is staged by prepareStatus and written only by writeStatus, so a run refused between
 * the two leaves an earlier record in place. gameText and settingsText put the settings into words
 * for reports and titles.
 */
#include "app/options.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <sstream>
#include <thread>

#include "app/run_files.h"
#include "game/opponents.h"

namespace {

// What the parents and the offspring of ISLANDS populations of POP_SIZE genomes take, against
// the physical memory: a population that cannot fit would only make the machine swap until it
// fails.
std::string populationTooLarge(uint64_t popSize, unsigned islands)
{
    // Parents and offspring live at the same time, so twice the genomes are counted, each as its
    // object plus 64 bytes. One island of 1000000 genomes needs 2000000 × perGenome bytes.
    const uint64_t perGenome = sizeof(eoBit<double>) + 64; // the object, its bits on the heap, and their bookkeeping
    const uint64_t genomes = popSize * islands;
    const uint64_t needed = 2 * genomes * perGenome;
    const long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGE_SIZE);
    // When the machine's memory cannot be read, no refusal is given.
    if (pages <= 0 || pageSize <= 0)
        return "";
    const uint64_t memory = static_cast<uint64_t>(pages) * static_cast<uint64_t>(pageSize);
    if (needed <= memory)
        return "";
    // 1073741824 is 2^30, so the sizes are shown in GiB with one decimal.
    auto gib = [](uint64_t bytes) {
        std::ostringstream text;
        text << std::fixed << std::setprecision(1) << bytes / 1073741824.0 << " GiB";
        return text.str();
    };
    const std::string ofIslands = islands > 1 ? " (" + std::to_string(islands) + " islands, --islands)" : "";
    return eoParamText::invalidValue(std::to_string(popSize), "popSize",
                                     "two generations of " + std::to_string(genomes) + " genomes" + ofIslands +
                                         " need about " + gib(needed) + ", more than this machine's " + gib(memory) +
                                         " of memory");
}

} // namespace

// Copies each parsed value into run, the plain settings the rest of the program reads. The genome
// to explain is taken only when it reads under the chosen memory; otherwise judgedRefusal reports
// it later.
ProgramOptions::ProgramOptions(int argc, char** argv) : parser(argc, argv, "", "param-file", 'p')
{
    run.seed = seed.value();
    run.popSize = popSize.value();
    run.maxGen = maxGen.value();
    run.pCross = pCross.value();
    run.pMut = pMut.value();
    run.pMutPerBit = pMutPerBit.value();
    run.logFile = logFile.value();
    run.censusFile = census.value();
    run.censusBySortFile = censusBySort.value();
    run.batch = batch.value();
    run.opponents = opponents.value();
    run.shape = GenomeShape{static_cast<int>(memory.value())};
    if (explain.isGiven() && explain.refusalFor(run.shape).empty())
        run.explain = explain.genome(run.shape);
    run.optimum = optimum.value();
    run.optimumSeconds = optimumTime.value();
    run.scoring.rules.rounds = static_cast<int>(rounds.value());
    run.scoring.rules.continuation = continuation.value();
    run.scoring.rules.payoffs = payoffs.payoffs();
    run.scoring.rules.noise = noise.value();
    run.scoring.selfPlay = selfPlay.members();
    run.scoring.expected = fitness.expected();
    run.gameSeed = gameSeed.value();
    run.scheme.selection = selection.scheme();
    run.scheme.elitism = elitism.scheme();
    run.scheme.sharing = sharing.scheme();
    run.scheme.islands = {islands.value(), migration.every(), migration.migrants()};
    run.scheme.restartAfter = restartAfter.value();
    // --threads=0 means one thread per hardware thread, and at least 1, because
    // hardware_concurrency may answer 0.
    run.threads = threads.value() > 0 ? threads.value() : std::max(1u, std::thread::hardware_concurrency());
    // Proportional selection draws by fitness, so no fitness may be negative: where the least
    // payoff is, every fitness is raised for the draw by the most that it can lie below 0.
    const double least = run.scoring.rules.payoffs.least();
    // For example, a least payoff of -2 and 200 rounds give a shift of 400.
    if (run.scheme.selection.kind == SelectionScheme::Kind::proportional && least < 0)
        run.scheme.selection.shift = -least * run.scoring.rules.rounds;
}

std::optional<int> ProgramOptions::endsEarly()
{
    if (parser.userNeedsHelp()) {
        parser.printHelp(std::cout);
        // Exit status 0 when --help was set to "1", else 1.
        return parser.getParamWithLongName("help")->getValue() == "1" ? 0 : 1;
    }
    const std::string refusal = judgedRefusal();
    if (!refusal.empty()) {
        std::cout << refusal << std::endl;
        return 1;
    }
    // For example, --selfPlay=10 with --popSize=5 warns that each genome plays the 4 others. There
    // is no warning with --explain.
    if (!run.explain && run.scoring.selfPlay > 0 && run.popSize >= 2 &&
        static_cast<unsigned>(run.scoring.selfPlay) >= run.popSize)
        std::cerr << "Warning: --selfPlay=" << run.scoring.selfPlay << " asks for more members than the "
                  << run.popSize - 1 << " others of a population of " << run.popSize
                  << ": each genome plays every other member, " << run.popSize - 1 << " matches." << std::endl;
    if (!run.scoring.rules.payoffs.prisonersDilemma())
        std::cerr << "Warning: the payoffs " << run.scoring.rules.payoffs.text()
                  << " are not a Prisoner's Dilemma (T > R > P > S and 2R > T + S); the game is played as given."
                  << std::endl;
    if (run.scheme.selection.shift > 0 && !run.explain)
        std::cerr << "Warning: with the payoffs " << run.scoring.rules.payoffs.text() << " a fitness can be as low as -"
                  << shortestText(run.scheme.selection.shift)
                  << "; proportional selection draws each parent by its fitness + "
                  << shortestText(run.scheme.selection.shift)
                  << ", so that no chance is negative (--selection=tournament:2 or ranking:1.5 need no shift)."
                  << std::endl;
    return std::nullopt;
}

// Every check is computed before the loop. The order of the list alone decides which refusal is
// returned, and "" means that all of them passed.
std::string ProgramOptions::judgedRefusal() const
{
    const Scoring& scoring = run.scoring;
    const std::string scoringClash =
        scoring.expected && scoring.selfPlay != 0 && scoring.rules.noise > 0
            ? "--fitness=expected cannot score --selfPlay matches under --noise: two genomes' joint state is too "
              "large to carry; use --fitness=sampled, or no noise"
            : "";
    // A genome alone, with no opponent, plays no match at all: its fitness would mean nothing.
    const std::string noGame =
        run.opponents.empty() && scoring.selfPlay != 0 && run.popSize < 2
            ? std::string("--opponents= with --selfPlay and --popSize=1: a genome alone has no one to play; give "
                          "--popSize=2 or more, or opponents")
            : "";
    // The census counts the moves that the run's roster scores; each island after the first
    // scores with a roster of its own.
    const std::string censusOption = !run.censusFile.empty()         ? "--census"
                                     : !run.censusBySortFile.empty() ? "--censusBySort"
                                                                     : "";
    // A census needs one population's roster, so it is refused with more than one island.
    const std::string censusClash =
        !censusOption.empty() && run.scheme.islands.count > 1
            ? censusOption + " counts one population's play: it cannot be taken with --islands"
            : "";
    // In this order, and only the first refused is reported: the genome to explain, the rates,
    // the population, the game, the mode, the files.
    for (const std::string& refusal :
         {explain.isGiven() ? explain.refusalFor(run.shape) : "", pCross.refusal(), pMut.refusal(), pMutPerBit.refusal(),
          populationTooLarge(run.popSize, run.scheme.islands.count), selection.refusalFor(run.popSize),
          elitism.refusalFor(run.popSize), sharing.refusalFor(run.popSize),
          migration.refusalFor(run.scheme.islands.count, run.popSize), continuation.refusal(), noise.refusal(),
          payoffs.refusal(), selfPlay.refusal(), fitness.refusal(), totalsTooLarge(), scoringClash, noGame, censusClash,
          optimumClash(), filesClash()})
        if (!refusal.empty())
            return refusal;
    return "";
}

// The clashes are checked in this order: --explain, noise, continuation, self-play, expected
// fitness. Each refusal echoes its option's text as given, and only the first one found is
// returned.
std::string ProgramOptions::optimumClash() const
{
    if (!optimum.value())
        return "";
    const Scoring& scoring = run.scoring;
    const std::string withoutChance = "not with --optimum, which searches a game without chance; expected ";
    if (run.explain)
        return eoParamText::invalidValue(optimum.exactValue(), "optimum", "not with --explain; give one of them");
    if (scoring.rules.noise > 0)
        return eoParamText::invalidValue(noise.exactValue(), "noise", withoutChance + "0");
    if (scoring.rules.continuation > 0)
        return eoParamText::invalidValue(continuation.exactValue(), "continuation", withoutChance + "0");
    if (scoring.selfPlay != 0)
        return eoParamText::invalidValue(selfPlay.exactValue(), "selfPlay",
                                         "not with --optimum, which plays the opponents alone; expected 0");
    if (scoring.expected)
        return eoParamText::invalidValue(fitness.exactValue(), "fitness", withoutChance + "sampled");
    return "";
}

// The largest total a genome can reach is its number of matches × the rounds × the largest payoff.
// The matches are the roster's size plus the self-play partners, capped at popSize - 1. For
// example, 200 rounds, a largest payoff of 5 and 10 matches give 10000, far below the limit. A
// total too large to be finite is shown as "more than a number holds".
std::string ProgramOptions::totalsTooLarge() const
{
    const Scoring& scoring = run.scoring;
    const std::uint64_t others = run.popSize - 1;
    const std::uint64_t partners = scoring.selfPlay == Scoring::allOthers
                                       ? others
                                       : std::min<std::uint64_t>(static_cast<std::uint64_t>(scoring.selfPlay), others);
    const std::uint64_t matches = rosterSizeFor(run.opponents) + partners;
    const double largest = scoring.rules.rounds * scoring.rules.payoffs.largest() * static_cast<double>(matches);
    if (largest <= exactWholeNumbers)
        return "";
    return eoParamText::invalidValue(
        payoffs.exactValue(), payoffs.longName(),
        "a genome's total over its " + std::to_string(matches) + " matches of " + std::to_string(scoring.rules.rounds) +
            " rounds could reach " + (std::isfinite(largest) ? shortestText(largest) : "more than a number holds") +
            " (the rounds x the largest payoff x the matches), beyond 9007199254740992 (2^53), below which every "
            "total is held exactly; use smaller payoffs, fewer rounds or fewer opponents");
}

// The log must have a name. Then, using sameFile, the log is compared with the results file and
// the status file, the status file with the results file, each census file with the log, the
// results file and the status file, and finally the two census files with each other. An empty
// status or census name skips its comparisons.
std::string ProgramOptions::filesClash() const
{
    const std::string& log = logFile.value();
    const std::string& statusFile = status.value();
    if (log.empty())
        return eoParamText::invalidValue(log, "LogFile", "expected the name of a file");
    if (sameFile(log, resultsFile))
        return eoParamText::invalidValue(log, "LogFile", std::string("the same file as ") + resultsFile + ", which Compete writes");
    if (!statusFile.empty() && sameFile(log, statusFile))
        return eoParamText::invalidValue(log, "LogFile", "the same file as the status file (--status)");
    if (!statusFile.empty() && sameFile(statusFile, resultsFile))
        return eoParamText::invalidValue(statusFile, "status", std::string("the same file as ") + resultsFile + ", which Compete writes");
    for (const eoValueParam<std::string>* param : {&census, &censusBySort}) {
        const std::string& file = param->value();
        const std::string& name = param->longName();
        if (file.empty())
            continue;
        if (sameFile(file, log))
            return eoParamText::invalidValue(file, name, "the same file as the log (--LogFile)");
        if (sameFile(file, resultsFile))
            return eoParamText::invalidValue(file, name, std::string("the same file as ") + resultsFile + ", which Compete writes");
        if (!statusFile.empty() && sameFile(file, statusFile))
            return eoParamText::invalidValue(file, name, "the same file as the status file (--status)");
    }
    if (!censusBySort.value().empty() && sameFile(censusBySort.value(), census.value()))
        return eoParamText::invalidValue(censusBySort.value(), "censusBySort", "the same file as the census (--census)");
    return "";
}

// The parser's listing writes each parameter as a line. For each name in ASGIVEN whose line starts
// with "# --", the two characters "# " are removed, so that the file sets that value when it is
// read back. For example, "\n# --seed=42" becomes "\n--seed=42".
std::string ProgramOptions::statusText(std::initializer_list<const char*> asGiven) const
{
    std::ostringstream listing;
    listing << parser;
    std::string text = listing.str();
    for (const std::string param : asGiven) {
        const std::string::size_type line = text.find("\n# --" + param + "=");
        if (line != std::string::npos)
            text.erase(line + 1, 2);
    }
    return text;
}

// Only stages the text; writeStatus writes it later. When staging fails, the start is refused only
// if --status was given on the command line; otherwise a warning is printed and the run goes on.
void ProgramOptions::prepareStatus(std::initializer_list<const char*> asGiven)
{
    const std::string& name = status.value();
    if (name.empty())
        return;
    const std::string why = statusFile.prepare(name, statusText(asGiven));
    if (why.empty())
        return;
    if (parser.isItThere(status))
        throw StartRefused(eoParamText::invalidValue(name, status.longName(), "could not write it (" + why +
                                                                                  "); the run could not be repeated"));
    std::cerr << "Warning: could not write the status file " << name << " (" << why
              << "); give --status=FILE to keep the run's settings" << std::endl;
}

// By now the run has started, so a failed write only warns.
void ProgramOptions::writeStatus()
{
    const std::string why = statusFile.commit();
    if (!why.empty())
        std::cerr << "Warning: could not write the status file " << status.value() << " (" << why << ")" << std::endl;
}

// Sets both the parameter and run, so the parser's listing and the run's settings name the same
// opponents.
void ProgramOptions::setOpponents(const std::string& list)
{
    opponents.value() = list;
    run.opponents = list;
}

// Parts are joined with ", ", and the expected-fitness part with "; ". A self-play count of at
// least popSize is described like allOthers; --selfPlay=3 with --popSize=10 gives "plays 3
// members". When every setting is standard the text is "", and runBatch then prints no game line.
std::string ProgramOptions::gameText() const
{
    const Scoring& scoring = run.scoring;
    std::string text = scoring.rules.differences();
    auto add = [&text](const std::string& part) { text += (text.empty() ? "" : ", ") + part; };
    if (scoring.selfPlay == Scoring::allOthers ||
        (scoring.selfPlay > 0 && static_cast<unsigned>(scoring.selfPlay) >= run.popSize))
        add("each genome also plays every other member of its population");
    else if (scoring.selfPlay > 0)
        add("each genome also plays " + std::to_string(scoring.selfPlay) + " members of its population");
    if (run.gameSeed != GameRandom::defaultSeed)
        add("game seed " + std::to_string(run.gameSeed));
    if (scoring.expected)
        text += (text.empty() ? "" : "; ") + std::string("fitness: the matches' expected scores");
    return text;
}

std::string ProgramOptions::settingsText() const
{
    std::string text = "seed " + std::to_string(run.seed) + ", population " + std::to_string(run.popSize) +
                       ", per-bit mutation " + pMutPerBit.getValue();
    // The scheme only when it is not the default: most runs keep it, and a title names what
    // its run varies.
    if (selection.value() != selection.defValue())
        text += ", selection " + selection.value();
    if (elitism.value() != elitism.defValue())
        text += ", elitism " + elitism.value();
    if (sharing.value() != sharing.defValue())
        text += ", sharing " + sharing.value();
    if (run.scheme.islands.count > 1)
        text += ", " + std::to_string(run.scheme.islands.count) + " islands, migration " + migration.value();
    if (run.scheme.restartAfter > 0)
        text += ", restart after " + std::to_string(run.scheme.restartAfter);
    // The memory is named only when the shape differs from a default-built GenomeShape.
    if (run.shape != GenomeShape{})
        text += ", memory " + std::to_string(run.shape.memory);
    return text;
}
