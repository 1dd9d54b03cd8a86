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
    // The class that the entry's player is created with. A player of another class, put in
    // its place, is played through the match engine.
    const std::type_info& type;
    // The genome player's total over one match against a player of that class, whose random
    // moves (if any) are drawn from the generator given.
    int (*total)(const PackedGenome&, GameRandom&);
    // Whether that total is a pure function of the genome; RandomStrategy's draws from the generator.
    bool repeatable;
};

template <class S>
int deterministicTotal(const PackedGenome& genome, GameRandom&)
{
    return deterministicMatchTotal<S>(genome);
}

#define DETERMINISTIC(name, S) {name, make<S>, typeid(S), deterministicTotal<S>, true}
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

// A random player draws from the roster's generator, so that all of the roster's random moves
// come from one sequence.
void shareGenerator(Strategy* player, GameRandom& random)
{
    if (auto* randomPlayer = dynamic_cast<RandomStrategy*>(player))
        randomPlayer->drawFrom(random);
}

} // namespace

PrisonerDilemaFitness::PrisonerDilemaFitness()
    : stratNames(names), stratEnabled(enabled), targetStrategies(players), compete(matchRounds, recordRounds)
{
    compete.drawFrom(random);
    for (const RosterEntry& entry : roster)
        names.push_back(entry.name);
    if (names.size() != 11)
        throw std::runtime_error("Too many or not enough names of strategies.");
    enabled.assign(11, true);
    players.assign(11, nullptr);
    for (std::size_t i = 0; i < enabled.size(); ++i) {
        players[i] = createStrategy(names[i]);
        shareGenerator(players[i], random);
    }
    entriesChanged();
}

PrisonerDilemaFitness::~PrisonerDilemaFitness()
{
    for (Strategy* strategy : players)
        delete strategy;
}

Strategy* PrisonerDilemaFitness::createStrategy(const std::string& name)
{
    for (const RosterEntry& entry : roster)
        if (name == entry.name)
            return entry.create();
    throw std::runtime_error("unknown strategy: " + name);
}

void PrisonerDilemaFitness::setEnabled(const std::vector<bool>& flags)
{
    if (flags.size() != enabled.size())
        throw std::invalid_argument("setEnabled: one flag per roster entry");
    enabled = flags;
    entriesChanged();
}

void PrisonerDilemaFitness::setEnabled(std::size_t entry, bool on)
{
    enabled.at(entry) = on;
    entriesChanged();
}

void PrisonerDilemaFitness::replaceStrategy(std::size_t entry, std::unique_ptr<Strategy> player)
{
    Strategy*& place = players.at(entry);
    delete place;
    place = player.release();
    shareGenerator(place, random);
    entriesChanged();
}

void PrisonerDilemaFitness::entriesChanged()
{
    // The enabled entries whose match is a pure function of the genome, one bit each.
    Lineup now;
    for (std::size_t i = 0; i < enabled.size(); ++i)
        if (enabled[i]) {
            ++now.enabled;
            if (roster[i].repeatable && isOfEntryClass(players[i], i))
                now.repeatable |= std::uint32_t(1) << i;
            else
                now.othersEnabled = true;
        }
    if (now.repeatable != lineup.repeatable)
        memo.clear();
    lineup = now;
}

double PrisonerDilemaFitness::score(const Indi& _ind)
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
                    repeatableTotal += roster[i].total(genome, random);
            memo.store(genome, repeatableTotal);
        }
    }

    // Every total is a whole number, so the sum in double is exact in any order. The
    // other opponents play in index order, so that the random one draws at the same point
    // of the generator's sequence as the match engine would.
    double fitness = repeatableTotal;
    if (lineup.othersEnabled)
        for (std::size_t i = 0; i < enabled.size(); ++i)
            if (enabled[i] && !((lineup.repeatable >> i) & 1u)) {
                Strategy* opponent = players[i];
                fitness += isOfEntryClass(opponent, i) ? roster[i].total(genome, random)
                                                       : compete(player, *opponent).first_player;
            }
    // With every opponent disabled the mean would be 0/0; selection needs a finite value.
    return lineup.enabled == 0 ? 0.0 : fitness / lineup.enabled;
}

double PrisonerDilemaFitness::compute_fitness(Indi& _ind) { return score(_ind); }

void PrisonerDilemaFitness::operator()(eoPop<eoBit<double>>& _parents,
                                       eoPop<eoBit<double>>& _offspring)
{
    const std::size_t total = _parents.size() + _offspring.size();
    std::size_t scored = 0;
    for (eoPop<eoBit<double>>* pop : {&_parents, &_offspring})
        for (Indi& genome : *pop) {
            genome.fitness(score(genome));
            if (++scored % 65536 == 0 && onProgress)
                onProgress(scored, total);
        }
}
