// prisoner: evolves Iterated Prisoner's Dilemma players with a genetic algorithm, under the
// user's control from a Tk window.
//
// main_function reads the parameters, writes the status file and seeds the generator, then
// builds the roster and the control window, lets the user choose the opponents, and runs
// EO's generational algorithm until the user ends the run.
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>

#include <eo>
#include <ga.h>

#include "fitness.h"
#include "genome_player.h"
#include "gui.h"

namespace {

// Returns the process's exit status: 0 after a normal run, 1 after a refused start.
int main_function(int argc, char** argv)
{
    const unsigned VEC_SIZE = 70;

    eoParser parser(argc, argv, "", "param-file", 'p');

    eoValueParam<uint32_t> seedParam(time(0), "seed", "Random number seed", 'S', false);
    parser.processParam(seedParam, "");
    const uint32_t SEED = seedParam.value();

    eoValueParam<uint32_t> popSizeParam(50, "popSize", "Population size", 'P', false);
    parser.processParam(popSizeParam, "Evolution engine");
    const unsigned POP_SIZE = popSizeParam.value();

    // Accepted and listed; the run ends only by the user's exit command.
    eoValueParam<uint32_t> maxGenParam(500, "maxGen", "Maximum number of generations", 'G', false);
    parser.processParam(maxGenParam, "Stopping criterion");
    const unsigned MAX_GEN = maxGenParam.value();
    (void)MAX_GEN;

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

    if (parser.userNeedsHelp()) {
        parser.printHelp(std::cout);
        return 1;
    }
    if (POP_SIZE == 0) {
        std::cout << "Invalid value \"0\" for parameter --popSize: expected a whole number from 1 to 4294967295"
                  << std::endl;
        return 1;
    }

    if (!statusParam.value().empty()) {
        std::ofstream status(statusParam.value().c_str());
        if (status)
            status << parser;
        else
            std::cerr << "Warning: could not write the status file " << statusParam.value() << std::endl;
    }

    eo::rng.reseed(SEED);

    PrisonerDilemaFitness eval;
    myGui<eoBit<double>> gui(CROSS_RATE, MUT_RATE, eval, 200.0, 330.0);
    gui.do_select();

    eoPop<Indi> pop;
    for (unsigned igeno = 0; igeno < POP_SIZE; igeno++) {
        Indi v;
        for (unsigned ivar = 0; ivar < VEC_SIZE; ivar++) {
            const bool r = eo::rng.flip(0.5);
            v.push_back(r);
        }
        pop.push_back(v);
    }
    eval(pop, pop);
    pop.sort();
    std::cout << "Initial Population" << std::endl;
    std::cout << pop;

    eoProportionalSelect<Indi> selectOne;
    eoSelectPerc<Indi> select(selectOne, 1.0f);
    eoGenerationalReplacement<Indi> replace;
    eo1PtBitXover<Indi> xover;
    eoBitMutation<Indi> mutation(P_MUT_PER_BIT, false);
    eoDynSGATransform<Indi> transform(xover, &CROSS_RATE, mutation, &MUT_RATE);
    eoSelectTransform<Indi> selectTransform(select, transform);
    eoCheckPoint<Indi> checkpoint(gui);

    eoValueParam<uint32_t> generationCounter(0, "Gen.");
    eoIncrementor<unsigned int> increment(generationCounter.value());
    checkpoint.add(increment);

    eoBestFitnessStat<Indi> bestStat("Best ");
    eoSecondMomentStats<Indi> SecondStat("Average & Stdev");
    checkpoint.add(bestStat);
    checkpoint.add(SecondStat);

    eoFileMonitor fileMonitor(saveStatsName, " ", false, false);
    checkpoint.add(fileMonitor);
    fileMonitor.add(generationCounter);
    fileMonitor.add(bestStat);
    fileMonitor.add(SecondStat);

    eoEasyEA<Indi> gga(checkpoint, eval, selectTransform, replace);
    gga(pop);

    pop.sort();
    std::cout << "FINAL Population\n" << pop << std::endl;
    IndiStrategy best(pop[0]);
    best.print();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // Line by line, so that a pipe or a log sees every message as it happens.
    setvbuf(stdout, nullptr, _IOLBF, 0);
    try {
        return main_function(argc, argv);
    } catch (const TkUnavailable&) {
        return 1; // the reason has been printed
    } catch (std::exception& e) {
        std::cout << "Exception: " << e.what() << std::endl;
        return 1;
    }
}
