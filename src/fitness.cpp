/*
 * Scores a genome by matching it against a roster of eleven fixed opponent strategies. Each roster
 * entry pairs a name with a factory and a match function typed for its class. The constructor
 * builds one player per entry, all enabled, at the same index as the entry. compute_fitness
 * averages the genome's match totals over the enabled players, and operator() applies it to
 * parents, then offspring.
 */
#include "fitness.h"

#include <iterator>
#include <stdexcept>
#include <typeinfo>

#include "genome_player.h"
#include "my_strategy.h"

namespace {

template <class S>
Strategy* make()
{
    return new S;
}

// One match of the genome player against a roster player of class S. Both classes are
// final and known here, so the rounds run without virtual calls. The roster never
// replaces its players, but a foreign one still plays, through the virtual interface.
template <class S>
result playAgainst(Compete& compete, IndiStrategy& player, Strategy& opponent)
{
    // The dynamic type must be exactly S: a class derived from S goes through the virtual call
    // instead.
    if (typeid(opponent) == typeid(S))
        return compete.play(player, static_cast<S&>(opponent));
    return compete.play(player, opponent);
}

struct RosterEntry
{
    const char* name;
    Strategy* (*create)();
    result (*play)(Compete&, IndiStrategy&, Strategy&);
};

#define ROSTER_ENTRY(name, S) {name, make<S>, playAgainst<S>}
// The order matters: compute_fitness pairs targetStrategies[i] with roster[i].play. A mismatch
// still plays correctly, only through the slower virtual path.
const RosterEntry roster[] = {
    ROSTER_ENTRY("RandomStrategy", RandomStrategy),
    ROSTER_ENTRY("AlwaysCooperate", AlwaysCooperate),
    ROSTER_ENTRY("AlwaysDeceive", AlwaysDeceive),
    ROSTER_ENTRY("TFT_(CopyPartner)", CopyPartner),
    ROSTER_ENTRY("Alternate", Alternate),
    ROSTER_ENTRY("Pavlov", Pavlov),
    ROSTER_ENTRY("Spite", Spite),
    ROSTER_ENTRY("CCD", CCD),
    ROSTER_ENTRY("DDC", DDC),
    ROSTER_ENTRY("FQuick", FQuick),
    ROSTER_ENTRY("TF2T", TF2T),
};
#undef ROSTER_ENTRY

} // namespace

PrisonerDilemaFitness::PrisonerDilemaFitness() : compete(100, 30)
{
    for (const RosterEntry& entry : roster)
        stratNames.push_back(entry.name);
    // The 11 here and below must match the roster's length; adding an entry means changing all
    // three.
    if (stratNames.size() != 11)
        throw std::runtime_error("Too many or not enough names of strategies.");
    stratEnabled.assign(11, true);
    targetStrategies.assign(11, nullptr);
    for (std::size_t i = 0; i < stratEnabled.size(); ++i)
        targetStrategies[i] = createStrategy(stratNames[i]);
}

PrisonerDilemaFitness::~PrisonerDilemaFitness()
{
    // Deletes every pointer in the vector, including any a caller put there, so entries must be
    // unique owned objects.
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

double PrisonerDilemaFitness::compute_fitness(Indi& _ind)
{
    // For example, three enabled opponents with totals 300, 250 and 200 give 750 / 3 = 250.
    double fitness = 0.0;
    int n = 0;
    IndiStrategy player(_ind);
    for (std::size_t i = 0; i < targetStrategies.size(); ++i) {
        // A stratEnabled shorter than targetStrategies leaves the extra players disabled.
        if (i < stratEnabled.size() && stratEnabled[i]) {
            Strategy& opponent = *targetStrategies[i];
            // A player added beyond the roster's entries has no typed match function, so Compete
            // plays it.
            const result res = i < std::size(roster) ? roster[i].play(compete, player, opponent)
                                                     : compete(player, opponent);
            fitness += res.first_player;
            ++n;
        }
    }
    // With every opponent disabled the mean would be 0/0; selection needs a finite value.
    return n == 0 ? 0.0 : fitness / n;
}

void PrisonerDilemaFitness::operator()(eoPop<eoBit<double>>& _parents,
                                       eoPop<eoBit<double>>& _offspring)
{
    // Parents are scored again on every call, not only the new offspring.
    for (std::size_t i = 0; i < _parents.size(); ++i)
        _parents[i].fitness(compute_fitness(_parents[i]));
    for (std::size_t i = 0; i < _offspring.size(); ++i)
        _offspring[i].fitness(compute_fitness(_offspring[i]));
}
