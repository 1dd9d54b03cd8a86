// The prisoner program's parameters on the evolution layer's parser, for the parser's tests.
#ifndef TEST_EO_PARSER_SUPPORT_H
#define TEST_EO_PARSER_SUPPORT_H

#include <string>
#include <vector>
#include "test_eo_support.h"

// The prisoner program's eight parameters, declared and processed as it does.
struct ParsedProgram
{
    // The members are initialised in declaration order, so args holds the words before parser
    // reads its argc and argv. The defaulted parameters below exist before this body registers
    // them. Each processParam call files one parameter under the section named by its second
    // argument, and seed gets an empty section.
    explicit ParsedProgram(std::vector<std::string> words)
        : args(std::move(words)), parser(args.argc(), args.argv(), "", "param-file", 'p')
    {
        parser.processParam(seed, "");
        parser.processParam(popSize, "Evolution engine");
        parser.processParam(maxGen, "Stopping criterion");
        parser.processParam(pCross, "Genetic Operators");
        parser.processParam(pMut, "Genetic Operators");
        parser.processParam(pMutPerBit, "Genetic Operators");
        parser.processParam(logFile, "Log Statistics File");
        parser.processParam(status, "Persistence");
    }

    // printHelp writes into a string stream, so the help text can be compared as one string.
    std::string help() const
    {
        std::ostringstream os;
        parser.printHelp(os);
        return os.str();
    }

    Args args;
    eoParser parser;
    // Each parameter takes its default, long name, description, one-letter flag and false for not
    // required.
    eoValueParam<uint32_t> seed{1765800000u, "seed", "Random number seed", 'S', false};
    eoValueParam<uint32_t> popSize{50, "popSize", "Population size", 'P', false};
    eoValueParam<uint32_t> maxGen{500, "maxGen", "Maximum number of generations", 'G', false};
    eoValueParam<double> pCross{0.6, "pCross", "Probability of Crossover", 'C', false};
    eoValueParam<double> pMut{0.4, "pMut", "Probability of Mutation", 'M', false};
    eoValueParam<double> pMutPerBit{0.01, "pMutPerBit", "Probability of flipping 1 bit in bit-flip mutation", 'b', false};
    eoValueParam<std::string> logFile{"prisoner.log", "LogFile", "A file to log statistics", 'L', false};
    // The status default is built from parser.ProgramName(), which needs parser to be declared and
    // constructed before this member.
    eoValueParam<std::string> status{parser.ProgramName() + ".status", "status", "Status file", 0, false};
};

#endif
