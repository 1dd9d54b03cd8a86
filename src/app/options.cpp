#include "app/options.h"

#include <unistd.h>

#include <fstream>
#include <iomanip>
#include <iostream>
#include <sstream>

#include "app/run_files.h"

namespace {

// What the parents and the offspring of POP_SIZE genomes take, against the physical memory:
// a population that cannot fit would only make the machine swap until it fails.
std::string populationTooLarge(uint64_t popSize)
{
    const uint64_t perGenome = sizeof(eoBit<double>) + 64; // the object, its bits on the heap, and their bookkeeping
    const uint64_t needed = 2 * popSize * perGenome;
    const long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || pageSize <= 0)
        return "";
    const uint64_t memory = static_cast<uint64_t>(pages) * static_cast<uint64_t>(pageSize);
    if (needed <= memory)
        return "";
    auto gib = [](uint64_t bytes) {
        std::ostringstream text;
        text << std::fixed << std::setprecision(1) << bytes / 1073741824.0 << " GiB";
        return text.str();
    };
    return eoParamText::invalidValue(std::to_string(popSize), "popSize",
                                     "two generations of " + std::to_string(popSize) + " genomes need about " +
                                         gib(needed) + ", more than this machine's " + gib(memory) + " of memory");
}

} // namespace

ProgramOptions::ProgramOptions(int argc, char** argv) : parser(argc, argv, "", "param-file", 'p')
{
    run.seed = seed.value();
    run.popSize = popSize.value();
    run.maxGen = maxGen.value();
    run.pCross = pCross.value();
    run.pMut = pMut.value();
    run.pMutPerBit = pMutPerBit.value();
    run.logFile = logFile.value();
    run.batch = batch.value();
    run.opponents = opponents.value();
    run.shape = GenomeShape{static_cast<int>(memory.value())};
    if (explain.isGiven() && explain.refusalFor(run.shape).empty())
        run.explain = explain.genome(run.shape);
    run.scoring.rules.rounds = static_cast<int>(rounds.value());
    run.scoring.rules.continuation = continuation.value();
    run.scoring.rules.payoffs = payoffs.payoffs();
    run.scoring.rules.noise = noise.value();
    run.scoring.selfPlay = selfPlay.members();
    run.scoring.expected = fitness.expected();
    run.gameSeed = gameSeed.value();
    run.scheme.selection = selection.scheme();
    run.scheme.elitism = elitism.scheme();
}

std::optional<int> ProgramOptions::endsEarly()
{
    if (parser.userNeedsHelp()) {
        parser.printHelp(std::cout);
        return parser.getParamWithLongName("help")->getValue() == "1" ? 0 : 1;
    }
    const std::string refusal = judgedRefusal();
    if (!refusal.empty()) {
        std::cout << refusal << std::endl;
        return 1;
    }
    if (!run.scoring.rules.payoffs.prisonersDilemma())
        std::cerr << "Warning: the payoffs " << run.scoring.rules.payoffs.text()
                  << " are not a Prisoner's Dilemma (T > R > P > S and 2R > T + S); the game is played as given."
                  << std::endl;
    return std::nullopt;
}

std::string ProgramOptions::judgedRefusal() const
{
    const Scoring& scoring = run.scoring;
    const std::string scoringClash =
        scoring.expected && scoring.selfPlay != 0 && scoring.rules.noise > 0
            ? "--fitness=expected cannot score --selfPlay matches under --noise: two genomes' joint state is too "
              "large to carry; use --fitness=sampled, or no noise"
            : "";
    // In this order, and only the first refused is reported: the genome to explain, the rates,
    // the population, the game, the files.
    for (const std::string& refusal :
         {explain.isGiven() ? explain.refusalFor(run.shape) : "", pCross.refusal(), pMut.refusal(), pMutPerBit.refusal(), populationTooLarge(run.popSize),
          selection.refusalFor(run.popSize), elitism.refusalFor(run.popSize), continuation.refusal(), noise.refusal(),
          payoffs.refusal(), selfPlay.refusal(), fitness.refusal(), scoringClash, filesClash()})
        if (!refusal.empty())
            return refusal;
    return "";
}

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
    return "";
}

void ProgramOptions::writeStatus(std::initializer_list<const char*> asGiven) const
{
    const std::string& name = status.value();
    if (name.empty())
        return;
    std::ostringstream listing;
    listing << parser;
    std::string text = listing.str();
    for (const std::string param : asGiven) {
        const std::string::size_type line = text.find("\n# --" + param + "=");
        if (line != std::string::npos)
            text.erase(line + 1, 2);
    }
    std::ofstream file(name.c_str());
    file << text;
    file.close();
    if (!file)
        std::cerr << "Warning: could not write the status file " << name << std::endl;
}

void ProgramOptions::setOpponents(const std::string& list)
{
    opponents.value() = list;
    run.opponents = list;
}

std::string ProgramOptions::gameText() const
{
    const Scoring& scoring = run.scoring;
    std::string text = scoring.rules.differences();
    auto add = [&text](const std::string& part) { text += (text.empty() ? "" : ", ") + part; };
    if (scoring.selfPlay == Scoring::allOthers)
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
    if (run.shape != GenomeShape{})
        text += ", memory " + std::to_string(run.shape.memory);
    return text;
}
