// Helpers shared by the tests of the game units.
#ifndef GAME_SUPPORT_H
#define GAME_SUPPORT_H

#include <iostream>
#include <memory>
#include <random>
#include <sstream>
#include <string>

#include <ga.h>

#include "game/my_strategy.h"
#include "game/fitness.h"
#include "game/payoffs.h"
#include "game/rules.h"
#include "game/strategy.h"

namespace game {

// Collects what is written to std::cout while it lives.
class CoutCapture
{
public:
    CoutCapture() : saved(std::cout.rdbuf(buffer.rdbuf())) {}
    ~CoutCapture() { std::cout.rdbuf(saved); }
    CoutCapture(const CoutCapture&) = delete;
    CoutCapture& operator=(const CoutCapture&) = delete;
    std::string text() const { return buffer.str(); }

private:
    std::ostringstream buffer;
    std::streambuf* saved;
};

// A new deterministic fixed player, by its class name (not its roster name); null for others.
inline std::unique_ptr<Strategy> makeStrategy(const std::string& className)
{
    if (className == "AlwaysCooperate") return std::make_unique<AlwaysCooperate>();
    if (className == "AlwaysDeceive") return std::make_unique<AlwaysDeceive>();
    if (className == "CopyPartner") return std::make_unique<CopyPartner>();
    if (className == "Alternate") return std::make_unique<Alternate>();
    if (className == "Pavlov") return std::make_unique<Pavlov>();
    if (className == "Spite") return std::make_unique<Spite>();
    if (className == "CCD") return std::make_unique<CCD>();
    if (className == "DDC") return std::make_unique<DDC>();
    if (className == "FQuick") return std::make_unique<FQuick>();
    if (className == "TF2T") return std::make_unique<TF2T>();
    return nullptr;
}

// A genome of 70 bits drawn from GEN.
inline Indi randomGenome(std::mt19937& gen)
{
    Indi genome(70);
    for (std::size_t i = 0; i < genome.size(); ++i)
        genome[i] = (gen() & 1u) != 0;
    return genome;
}

// The standard game's rules but for these.
inline GameRules rulesWith(int rounds, double continuation, double noise, Payoffs payoffs = Payoffs{})
{
    GameRules rules;
    rules.rounds = rounds;
    rules.continuation = continuation;
    rules.noise = noise;
    rules.payoffs = payoffs;
    return rules;
}

} // namespace game

#endif
