#include "app/options.h"

#include <unistd.h>

#include <ctime>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <sstream>

#include "app/rates.h"

namespace {

const char* const allOpponents = "RandomStrategy,AlwaysCooperate,AlwaysDeceive,TFT_(CopyPartner),Alternate,"
                                 "Pavlov,Spite,CCD,DDC,FQuick,TF2T";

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
    return "Invalid value \"" + std::to_string(popSize) + "\" for parameter --popSize: two generations of " +
           std::to_string(popSize) + " genomes need about " + gib(needed) + ", more than this machine's " +
           gib(memory) + " of memory";
}

} // namespace

// The parameters are declared and processed in this order, which is also the order of the help
// and of the status file within each section.
ProgramOptions::ProgramOptions(int argc, char** argv)
    : parser(argc, argv, "", "param-file", 'p'),
      seedParam(time(0), "seed", "Random number seed", 'S', false),
      popSizeParam(50, "popSize", "Population size", 'P'),
      // Bounds a batch run; the window's run ends only by the user's exit command.
      maxGenParam(500, "maxGen", "Maximum number of generations", 'G', false),
      pCrossParam(0.6, "pCross", "Probability of Crossover", 'C'),
      pMutParam(0.4, "pMut", "Probability of Mutation", 'M'),
      pMutPerBitParam(0.01, "pMutPerBit", "Probability of flipping 1 bit in bit-flip mutation", 'b'),
      logFileParam("prisoner.log", "LogFile", "A file to log statistics", 'L', false),
      // No short letter: -S is the seed's alone.
      statusParam(parser.ProgramName() + ".status", "status", "Status file", 0, false),
      batchParam(false, "batch", "Run without a window, for maxGen generations", 0, false),
      opponentsParam(allOpponents, "opponents", "The opponents: roster names separated by commas", 0, false),
      explainParam("explain", "Prints what a genome (70 characters 0 or 1) does, and exits")
{
    seedParam.describeDefault("the start time (seconds since 1970)");
    parser.processParam(seedParam, "");
    parser.processParam(popSizeParam, "Evolution engine");
    parser.processParam(maxGenParam, "Stopping criterion");
    parser.processParam(pCrossParam, "Genetic Operators");
    parser.processParam(pMutParam, "Genetic Operators");
    parser.processParam(pMutPerBitParam, "Genetic Operators");
    parser.processParam(logFileParam, "Log Statistics File");
    parser.processParam(statusParam, "Persistence");
    parser.processParam(batchParam, "Run mode");
    parser.processParam(opponentsParam, "Run mode");
    parser.processParam(explainParam, "Run mode");

    run = {seedParam.value(),    popSizeParam.value(),     maxGenParam.value(),  pCrossParam.value(),
           pMutParam.value(),    pMutPerBitParam.value(),  logFileParam.value(), batchParam.value(),
           opponentsParam.value(), std::nullopt};
    if (explainParam.isGiven())
        run.explain = explainParam.genome();
}

std::optional<int> ProgramOptions::endsEarly()
{
    if (parser.userNeedsHelp()) {
        parser.printHelp(std::cout);
        return parser.getParamWithLongName("help")->getValue() == "1" ? 0 : 1;
    }
    std::string refusal;
    for (const eoValueParam<double>* rate : {&pCrossParam, &pMutParam, &pMutPerBitParam})
        if (refusal.empty() && !rateInRange(rate->value()))
            refusal = "Invalid value \"" + rate->exactValue() + "\" for parameter --" + rate->longName() +
                      ": expected a decimal number from 0 to 1";
    if (refusal.empty())
        refusal = populationTooLarge(run.popSize);
    if (refusal.empty())
        return std::nullopt;
    std::cout << refusal << std::endl;
    return 1;
}

void ProgramOptions::writeStatus(std::initializer_list<const char*> asGiven) const
{
    const std::string& name = statusParam.value();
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
    std::ofstream status(name.c_str());
    status << text;
    status.close();
    if (!status)
        std::cerr << "Warning: could not write the status file " << name << std::endl;
}

void ProgramOptions::setOpponents(const std::string& list)
{
    opponentsParam.value() = list;
    run.opponents = list;
}

std::string ProgramOptions::settingsText() const
{
    return "seed " + std::to_string(run.seed) + ", population " + std::to_string(run.popSize) + ", per-bit mutation " +
           pMutPerBitParam.getValue();
}
