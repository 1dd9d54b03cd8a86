// The parameters that choose the run's scheme: --selection, --elitism, --sharing and --migration. Each reads its text
// when the parser sets it and refuses a bad one through the parser like any other bad value;
// what depends on the population size is checked once every option is read
// (ProgramOptions::endsEarly). Each keeps its value in one written form, so that two texts
// naming the same scheme ("tournament:3" and "tournament:03") give the same status file line.
#ifndef PRISONER_SCHEME_PARAMS_H
#define PRISONER_SCHEME_PARAMS_H

#include <string>

#include <eo>

#include "evolution/scheme.h"

// proportional, tournament:K, stochTournament:R or ranking:P.
class SelectionParam : public eoValueParam<std::string>
{
public:
    // Each selection draws K contestants, so a K in the millions would make every generation
    // take minutes; a tournament of 1000 already picks one of the very best of a population of
    // hundreds nearly every time.
    static constexpr unsigned largestTournament = 1000;

    SelectionParam(std::string longName, std::string description);

    void setValue(const std::string& text) override;

    const SelectionScheme& scheme() const { return chosen; }

    // The refusal when the scheme cannot select from a population of POP_SIZE, else "".
    std::string refusalFor(unsigned popSize) const;

private:
    SelectionScheme chosen;
};

// N (the N best parents replace the N worst offspring) or weak (EO's weak elitism).
class ElitismParam : public eoValueParam<std::string>
{
public:
    ElitismParam(std::string longName, std::string description);

    void setValue(const std::string& text) override;

    const ElitismScheme& scheme() const { return chosen; }

    // The refusal when N is larger than a population of POP_SIZE, else "".
    std::string refusalFor(unsigned popSize) const;

private:
    ElitismScheme chosen;
};

// none, or SIGMA[,ALPHA]: fitness sharing among genomes within SIGMA flipped bits.
class SharingParam : public eoValueParam<std::string>
{
public:
    SharingParam(std::string longName, std::string description);

    void setValue(const std::string& text) override;

    const SharingScheme& scheme() const { return chosen; }

    // The refusal when a population of POP_SIZE cannot share its fitness (one genome), else "".
    std::string refusalFor(unsigned popSize) const;

private:
    SharingScheme chosen;
};

// EVERY,COUNT: every EVERY generations each island's COUNT best go to the next island.
class MigrationParam : public eoValueParam<std::string>
{
public:
    MigrationParam(std::string longName, std::string description);

    void setValue(const std::string& text) override;

    // The scheme's migration; its number of islands is --islands's.
    unsigned every() const { return chosenEvery; }
    unsigned migrants() const { return chosenCount; }

    // The refusal when ISLANDS islands of POP_SIZE cannot send COUNT genomes each, else "".
    std::string refusalFor(unsigned islands, unsigned popSize) const;

private:
    unsigned chosenEvery, chosenCount;
};

#endif
