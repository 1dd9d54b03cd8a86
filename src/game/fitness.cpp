#include "game/fitness.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <typeinfo>

#include "game/fast_scoring.h"
#include "game/genome_player.h"
#include "game/my_strategy.h"

namespace {

template <class S>
Strategy* make()
{
    return new S;
}

struct RosterEntry
{
    const char* name;
    Strategy* (*create)();
    // The class that the entry's player is created with. A player of another class (the
    // roster's lists are public) is played through the match engine.
    const std::type_info& type;
    // The genome player's total over one match against a player of that class.
    int (*total)(const PackedGenome&);
    // Whether that total is a pure function of the genome; RandomStrategy's draws from rand().
    bool repeatable;
};

#define DETERMINISTIC(name, S) {name, make<S>, typeid(S), deterministicMatchTotal<S>, true}
const RosterEntry roster[] = {
    {"RandomStrategy", make<RandomStrategy>, typeid(RandomStrategy), randomMatchTotal, false},
    DETERMINISTIC("AlwaysCooperate", AlwaysCooperate),
    DETERMINISTIC("AlwaysDeceive", AlwaysDeceive),
    DETERMINISTIC("TFT_(CopyPartner)", CopyPartner),
    DETERMINISTIC("Alternate", Alternate),
    DETERMINISTIC("Pavlov", Pavlov),
    DETERMINISTIC("Spite", Spite),
    DETERMINISTIC("CCD", CCD),
    DETERMINISTIC("DDC", DDC),
    DETERMINISTIC("FQuick", FQuick),
    DETERMINISTIC("TF2T", TF2T),
};
#undef DETERMINISTIC
constexpr std::size_t rosterSize = sizeof roster / sizeof roster[0];

bool isOfEntryClass(const Strategy* player, std::size_t i)
{
    if (i >= rosterSize || player == nullptr)
        return false;
    const std::type_info& type = typeid(*player);
    return &type == &roster[i].type || type == roster[i].type;
}

} // namespace

PrisonerDilemaFitness::PrisonerDilemaFitness() : compete(100, 30), memoOpponents(0)
{
    for (const RosterEntry& entry : roster)
        stratNames.push_back(entry.name);
    if (stratNames.size() != 11)
        throw std::runtime_error("Too many or not enough names of strategies.");
    stratEnabled.assign(11, true);
    targetStrategies.assign(11, nullptr);
    for (std::size_t i = 0; i < stratEnabled.size(); ++i)
        targetStrategies[i] = createStrategy(stratNames[i]);
}

PrisonerDilemaFitness::~PrisonerDilemaFitness()
{
    for (Strategy* strategy : targetStrategies)
        delete strategy;
}

Strategy* PrisonerDilemaFitness::createStrategy(const std::string& name)
{
    for (const RosterEntry& entry : roster)
        if (name == entry.name)
            return entry.create();
    throw std::runtime_error("unknown strategy: " + name);
}

PrisonerDilemaFitness::Lineup PrisonerDilemaFitness::lineup()
{
    // The enabled entries whose match is a pure function of the genome, one bit each; the
    // window rewrites the flags directly, so a new set of opponents shows here first.
    Lineup lineup{0, false, 0, std::min(targetStrategies.size(), stratEnabled.size())};
    for (std::size_t i = 0; i < lineup.entries; ++i)
        if (stratEnabled[i]) {
            ++lineup.enabled;
            if (i < rosterSize && roster[i].repeatable && isOfEntryClass(targetStrategies[i], i))
                lineup.repeatable |= std::uint32_t(1) << i;
            else
                lineup.othersEnabled = true;
        }
    if (lineup.repeatable != memoOpponents) {
        memo.clear();
        memoOpponents = lineup.repeatable;
    }
    return lineup;
}

double PrisonerDilemaFitness::score(const Indi& _ind, const Lineup& lineup)
{
    // Refuses a genome of another length before any match, as the engine's scoring did.
    IndiStrategy player(_ind);
    const PackedGenome genome = packGenome(_ind);

    int repeatableTotal = 0;
    if (lineup.repeatable != 0) {
        repeatableTotal = memo.find(genome);
        if (repeatableTotal < 0) {
            repeatableTotal = 0;
            for (std::size_t i = 0; i < rosterSize; ++i)
                if ((lineup.repeatable >> i) & 1u)
                    repeatableTotal += roster[i].total(genome);
            memo.store(genome, repeatableTotal);
        }
    }

    // Every total is a whole number, so the sum in double is exact in any order. The
    // other opponents play in index order, as before, so that the random one draws from
    // rand() at the same point of the sequence.
    double fitness = repeatableTotal;
    if (lineup.othersEnabled)
        for (std::size_t i = 0; i < lineup.entries; ++i)
            if (stratEnabled[i] && !(i < rosterSize && ((lineup.repeatable >> i) & 1u))) {
                Strategy* opponent = targetStrategies[i];
                fitness += isOfEntryClass(opponent, i) ? roster[i].total(genome)
                                                       : compete(player, *opponent).first_player;
            }
    // With every opponent disabled the mean would be 0/0; selection needs a finite value.
    return lineup.enabled == 0 ? 0.0 : fitness / lineup.enabled;
}

double PrisonerDilemaFitness::compute_fitness(Indi& _ind) { return score(_ind, lineup()); }

void PrisonerDilemaFitness::operator()(eoPop<eoBit<double>>& _parents,
                                       eoPop<eoBit<double>>& _offspring)
{
    const std::size_t total = _parents.size() + _offspring.size();
    std::size_t scored = 0;
    // The opponents cannot change while a population is scored: the window acts between generations.
    const Lineup opponents = lineup();
    for (eoPop<eoBit<double>>* pop : {&_parents, &_offspring})
        for (Indi& genome : *pop) {
            genome.fitness(score(genome, opponents));
            if (++scored % 65536 == 0 && onProgress)
                onProgress(scored, total);
        }
}
