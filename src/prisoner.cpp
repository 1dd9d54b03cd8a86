// prisoner: evolves Iterated Prisoner's Dilemma players with a genetic algorithm, under the
// user's control from a Tk window, or in a batch run without one.
//
// main_function reads the parameters, writes the status file and seeds the generator, then
// builds the roster and the run's continuation (the control window, or a generation limit),
// lets the user choose the opponents in the window, and runs EO's generational algorithm
// until the continuation ends it.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <functional>
#include <iomanip>
#include <iostream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <eo>
#include <ga.h>

#include "game/analysis.h"
#include "game/analysis_text.h"
#include "app/batch.h"
#include "app/count_param.h"
#include "evolution/evolution.h"
#include "game/fitness.h"
#include "game/genome_player.h"
#include "app/genome_param.h"
#include "window/gui.h"
#include "app/interrupt.h"
#include "game/opponents.h"
#include "app/rates.h"
#include "game/report.h"
#include "game/tournament.h"

namespace {

const char* const allOpponents = "RandomStrategy,AlwaysCooperate,AlwaysDeceive,TFT_(CopyPartner),Alternate,"
                                 "Pavlov,Spite,CCD,DDC,FQuick,TF2T";

// The status file: every parameter in the parser's parameter-file form. The lines of ACTIVE
// are written as given even where they hold the default, so that reading the file back
// repeats the run (a seed taken from the clock, the opponents chosen in the window).
void writeStatus(const eoParser& parser, const std::string& name, const std::vector<std::string>& active)
{
    if (name.empty())
        return;
    std::ostringstream listing;
    listing << parser;
    std::string text = listing.str();
    for (const std::string& param : active) {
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

// A refusal of a value given at start, in the parser's own form.
int refuse(const std::string& message)
{
    std::cout << message << std::endl;
    return 1;
}

// What the parents and the offspring of POP_SIZE genomes take, against the physical memory:
// a population that cannot fit would only make the machine swap until it fails.
std::string populationTooLarge(uint64_t popSize)
{
    const uint64_t perGenome = sizeof(Indi) + 64; // the object, its bits on the heap, and their bookkeeping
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

// Returns the process's exit status: 0 after a normal run, 1 after a refused start or an
// error, 128 + the signal after a run ended by SIGINT, SIGTERM or SIGHUP.
int main_function(int argc, char** argv)
{
    const unsigned VEC_SIZE = 70;

    eoParser parser(argc, argv, "", "param-file", 'p');

    eoValueParam<uint32_t> seedParam(time(0), "seed", "Random number seed", 'S', false);
    parser.processParam(seedParam, "");
    const uint32_t SEED = seedParam.value();

    CountParam popSizeParam(50, "popSize", "Population size", 'P');
    parser.processParam(popSizeParam, "Evolution engine");
    const unsigned POP_SIZE = popSizeParam.value();

    // Bounds a batch run; the window's run ends only by the user's exit command.
    eoValueParam<uint32_t> maxGenParam(500, "maxGen", "Maximum number of generations", 'G', false);
    parser.processParam(maxGenParam, "Stopping criterion");
    const unsigned MAX_GEN = maxGenParam.value();

    eoValueParam<double> pCrossParam(0.6, "pCross", "Probability of Crossover", 'C', false);
    parser.processParam(pCrossParam, "Genetic Operators");
    double CROSS_RATE = pCrossParam.value();

    eoValueParam<double> pMutParam(0.4, "pMut", "Probability of Mutation", 'M', false);
    parser.processParam(pMutParam, "Genetic Operators");
    double MUT_RATE = pMutParam.value();

    eoValueParam<double> pMutPerBitParam(0.01, "pMutPerBit", "Probability of flipping 1 bit in bit-flip mutation",
                                         'b', false);
    parser.processParam(pMutPerBitParam, "Genetic Operators");
    const double P_MUT_PER_BIT = pMutPerBitParam.value();

    eoValueParam<std::string> logFileParam("prisoner.log", "LogFile", "A file to log statistics", 'L', false);
    parser.processParam(logFileParam, "Log Statistics File");
    const std::string saveStatsName = logFileParam.value();

    // No short letter: -S is the seed's alone.
    eoValueParam<std::string> statusParam(parser.ProgramName() + ".status", "status", "Status file", 0, false);
    parser.processParam(statusParam, "Persistence");

    eoValueParam<bool> batchParam(false, "batch", "Run without a window, for maxGen generations", 0, false);
    parser.processParam(batchParam, "Run mode");
    const bool BATCH = batchParam.value();

    eoValueParam<std::string> opponentsParam(allOpponents, "opponents",
                                             "The opponents: roster names separated by commas", 0, false);
    parser.processParam(opponentsParam, "Run mode");

    GenomeParam explainParam("explain", "Prints what a genome (70 characters 0 or 1) does, and exits");
    parser.processParam(explainParam, "Run mode");

    if (parser.userNeedsHelp()) {
        parser.printHelp(std::cout);
        return parser.getParamWithLongName("help")->getValue() == "1" ? 0 : 1;
    }
    for (const eoValueParam<double>* rate : {&pCrossParam, &pMutParam, &pMutPerBitParam})
        if (!rateInRange(rate->value()))
            return refuse("Invalid value \"" + rate->exactValue() + "\" for parameter --" + rate->longName() +
                          ": expected a decimal number from 0 to 1");
    const std::string tooLarge = populationTooLarge(POP_SIZE);
    if (!tooLarge.empty())
        return refuse(tooLarge);
    PrisonerDilemaFitness eval;
    const std::string badOpponents = chooseOpponents(eval, opponentsParam.value());
    if (!badOpponents.empty())
        return refuse(badOpponents);
    if (explainParam.isGiven()) {
        std::cout << describe(analyseGenome(explainParam.genome(), eval));
        return 0;
    }

    writeStatus(parser, statusParam.value(), {"seed"});

    eo::rng.reseed(SEED);
    interrupt::install();

    // The run's continuation: the control window, or in a batch run a generation limit
    // followed by the signal test and the progress line.
    GenerationLimit limit(MAX_GEN);
    StopOnSignal stopOnSignal;
    ProgressLine progress(MAX_GEN);
    std::optional<myGui<eoBit<double>>> gui;
    if (!BATCH)
        gui.emplace(CROSS_RATE, MUT_RATE, eval, 200.0, 330.0);
    eoContinue<Indi>& continuation = BATCH ? static_cast<eoContinue<Indi>&>(limit) : *gui;
    Evolution<Indi> evolution(eval, CROSS_RATE, MUT_RATE, P_MUT_PER_BIT, saveStatsName, continuation);
    if (BATCH) {
        evolution.add(stopOnSignal);
        evolution.add(progress);
    } else {
        gui->do_select();
        if (interrupt::received())
            return interrupt::exitStatus(interrupt::received());
        if (bexit) // the main window was closed before a choice was made: no run
            return 0;
        opponentsParam.value() = opponentList(eval);
        writeStatus(parser, statusParam.value(), {"seed", "opponents"});
        gui->describeRun("seed " + std::to_string(SEED) + ", population " + std::to_string(POP_SIZE) +
                             ", per-bit mutation " + pMutPerBitParam.getValue(),
                         saveStatsName);
    }

    eoPop<Indi> pop = randomPopulation<Indi>(POP_SIZE, VEC_SIZE);
    {
        // A large population takes a while to score: say how far it has got.
        WorkProgress scoring("scoring the first population");
        eval.onProgress = std::ref(scoring);
        eval(pop, pop);
        eval.onProgress = nullptr;
    }
    pop.sort();
    std::cout << "Initial Population" << std::endl;
    std::cout << pop;

    int status = 0;
    try {
        if (!BATCH || MAX_GEN > 0)
            evolution(pop);
    } catch (const LogWriteError& e) {
        // The generation's result stands; only its log line is lost.
        std::cout << "Exception: " << e.what() << std::endl;
        status = 1;
    }
    progress.finish();

    pop.sort();
    std::cout << "FINAL Population\n" << pop << std::endl;
    IndiStrategy best(pop[0]);
    best.print();

    if (BATCH) {
        Compete competition(matchRounds, recordRounds);
        competition.drawFrom(eval.gameRandom());
        const TournamentResult tournament = playTournament(competition, eval, pop[0]);
        writeTournament(std::cout, tournament);
        if (!writeResultsFile("results.txt", tournament))
            std::cout << "Could not write results.txt." << std::endl;
        std::cout << "\n" << describe(analyseGenome(pop[0], eval)) << std::flush;
    }
    if (interrupt::received())
        return interrupt::exitStatus(interrupt::received());
    return status;
}

} // namespace

int main(int argc, char** argv)
{
    // Line by line, so that a pipe or a log sees every message as it happens.
    setvbuf(stdout, nullptr, _IOLBF, 0);
    try {
        return main_function(argc, argv);
    } catch (const WindowUnusable&) {
        return 1; // the reason has been printed
    } catch (std::exception& e) {
        std::cout << "Exception: " << e.what() << std::endl;
        return 1;
    }
}
