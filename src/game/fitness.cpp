#include "game/fitness.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <typeinfo>

#include "game/expected_score.h"
#include "game/fast_scoring.h"
#include "game/genome_player.h"
#include "game/my_strategy.h"
#include "game/self_play.h"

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
    // The genome player's match against a player of that class, played with the chance events
    // drawn from the generator, as the engine would play it; and its exact expected total.
    MatchOutcome (*match)(const PackedGenome&, const MatchChance&, GameRandom&);
    double (*expected)(const PackedGenome&, const GameRules&);
    // Whether the match is a pure function of the genome in a game without chance events.
    bool deterministic;
};

template <class S>
MatchOutcome fixedMatch(const PackedGenome& genome, const MatchChance& chance, GameRandom& random)
{
    return fastMatch(genome, FixedOpponent<S>{}, chance, random);
}

template <class S>
double fixedExpected(const PackedGenome& genome, const GameRules& rules)
{
    return expectedAgainst(genome, FixedOpponent<S>{}, rules).own;
}

double randomExpected(const PackedGenome& genome, const GameRules& rules)
{
    return expectedTotals(genome, RandomOpponent{}, rules).own;
}

#define DETERMINISTIC(name, S) {name, make<S>, typeid(S), fixedMatch<S>, fixedExpected<S>, true}
const RosterEntry roster[] = {
    {"RandomStrategy", make<RandomStrategy>, typeid(RandomStrategy), randomMatch, randomExpected, false},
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

// A random player draws from the roster's generator, so that all of the roster's chance events
// come from one sequence.
void shareGenerator(Strategy* player, GameRandom& random)
{
    if (auto* randomPlayer = dynamic_cast<RandomStrategy*>(player))
        randomPlayer->drawFrom(random);
}

} // namespace

std::string fixedPlayerList()
{
    std::string list;
    for (const RosterEntry& entry : roster)
        list += (list.empty() ? "" : ",") + std::string(entry.name);
    return list;
}

PrisonerDilemaFitness::PrisonerDilemaFitness()
    : stratNames(names), stratEnabled(enabled), targetStrategies(players), compete(matchRounds, recordRounds)
{
    compete.drawFrom(random);
    for (const RosterEntry& entry : roster)
        names.push_back(entry.name);
    if (names.size() != fixedPlayers)
        throw std::runtime_error("Too many or not enough names of strategies.");
    enabled.assign(fixedPlayers, true);
    players.assign(fixedPlayers, nullptr);
    for (std::size_t i = 0; i < enabled.size(); ++i) {
        players[i] = createStrategy(names[i]);
        shareGenerator(players[i], random);
        kinds.push_back(Kind{static_cast<int>(i), nullptr});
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
    // A genome opponent's own player is gone; a fixed entry's may be of its class still.
    kinds[entry].genome = nullptr;
    entriesChanged();
}

std::size_t PrisonerDilemaFitness::addGenomeOpponent(const std::string& name, const eoBit<double>& genome)
{
    genomes.push_back(std::make_unique<eoBit<double>>(genome));
    const eoBit<double>& kept = *genomes.back();
    players.push_back(new NamedGenomePlayer(kept, name));
    names.push_back(name);
    enabled.push_back(true);
    kinds.push_back(Kind{-1, &kept, packGenome(kept)});
    entriesChanged();
    return players.size() - 1;
}

std::unique_ptr<Strategy> PrisonerDilemaFitness::newPlayerLike(std::size_t entry)
{
    if (kinds.at(entry).genome)
        return std::make_unique<NamedGenomePlayer>(*kinds[entry].genome, names[entry]);
    return std::unique_ptr<Strategy>(createStrategy(names[entry]));
}

void PrisonerDilemaFitness::setScoring(const Scoring& scoring)
{
    how = scoring;
    chance = MatchChance(how.rules);
    const Payoffs& p = how.rules.payoffs;
    auto whole = [](double x) { return x == std::trunc(x) && std::fabs(x) < 1e6; };
    wholePayoffs = whole(p.temptation) && whole(p.reward) && whole(p.punishment) && whole(p.sucker);
    compete.setRules(how.rules);
    // What the memo holds was scored under the old rules.
    memo.clear();
    entriesChanged();
}

bool PrisonerDilemaFitness::fast(std::size_t i) const
{
    const Kind& kind = kinds[i];
    if (kind.genome)
        return true;
    if (kind.row < 0 || players[i] == nullptr)
        return false;
    const std::type_info& type = typeid(*players[i]);
    return &type == &roster[kind.row].type || type == roster[kind.row].type;
}

void PrisonerDilemaFitness::entriesChanged()
{
    // The enabled entries whose score is a pure function of the genome: the deterministic
    // ones in a game without chance events, and with expected scores every entry that the
    // fast scoring plays.
    Lineup now;
    for (std::size_t i = 0; i < enabled.size(); ++i)
        if (enabled[i]) {
            ++now.enabled;
            const bool deterministic = kinds[i].genome || (kinds[i].row >= 0 && roster[kinds[i].row].deterministic);
            if (fast(i) && (how.expected || (deterministic && !how.rules.chancy())))
                now.repeatable.push_back(i);
            else
                now.others.push_back(i);
        }
    if (now.repeatable != lineup.repeatable)
        memo.clear();
    lineup = now;
    payTogether = !how.expected && wholePayoffs &&
                  static_cast<long>(how.rules.rounds) * static_cast<long>(lineup.repeatable.size()) <= maxCountedRounds;
}

MatchOutcome PrisonerDilemaFitness::fastEntryMatch(std::size_t i, const PackedGenome& genome)
{
    if (kinds[i].genome)
        return fastMatch(genome, GenomeOpponent{kinds[i].packed}, chance, random);
    return roster[kinds[i].row].match(genome, chance, random);
}

double PrisonerDilemaFitness::expectedScore(std::size_t entry, const Indi& genome) const
{
    return expectedTotal(kinds.at(entry), packGenome(genome));
}

double PrisonerDilemaFitness::expectedTotal(const Kind& kind, const PackedGenome& genome) const
{
    if (kind.genome)
        return expectedAgainst(genome, GenomeOpponent{kind.packed}, how.rules).own;
    return roster[kind.row].expected(genome, how.rules);
}

double PrisonerDilemaFitness::entryTotal(std::size_t i, const PackedGenome& genome, IndiStrategy& player)
{
    if (!fast(i))
        return compete(player, *players[i]).first_player;
    if (how.expected)
        return expectedTotal(kinds[i], genome);
    return fastEntryMatch(i, genome).total(how.rules.payoffs);
}

double PrisonerDilemaFitness::rosterTotal(const Indi& _ind)
{
    // Refuses a genome of another length before any match, as the engine's scoring did.
    IndiStrategy player(_ind);
    const PackedGenome genome = packGenome(_ind);

    double repeatableTotal = 0;
    if (!lineup.repeatable.empty() && !memo.find(genome, repeatableTotal)) {
        // With whole payoffs every sum is exact, and the matches' outcomes are counted
        // together and paid once.
        repeatableTotal = 0;
        PackedOutcomes together = 0;
        int rounds = 0;
        for (std::size_t i : lineup.repeatable)
            if (payTogether) {
                const MatchOutcome match = fastEntryMatch(i, genome);
                together += match.outcomes;
                rounds += match.rounds;
            } else
                repeatableTotal += entryTotal(i, genome, player);
        if (payTogether)
            repeatableTotal = totalOf(together, rounds, how.rules.payoffs);
        memo.store(genome, repeatableTotal);
    }
    // The other opponents play in roster order, so that their chance events are drawn at the
    // same points of the generator's sequence as the match engine would draw them.
    double total = repeatableTotal;
    for (std::size_t i : lineup.others)
        total += entryTotal(i, genome, player);
    return total;
}

double PrisonerDilemaFitness::compute_fitness(Indi& _ind)
{
    const double total = rosterTotal(_ind);
    // With every opponent disabled the mean would be 0/0; selection needs a finite value.
    return lineup.enabled == 0 ? 0.0 : total / lineup.enabled;
}

void PrisonerDilemaFitness::scorePopulation(eoPop<Indi>& pop, std::size_t& scored, std::size_t total)
{
    auto oneMore = [&] {
        if (++scored % 65536 == 0 && onProgress)
            onProgress(scored, total);
    };
    if (how.selfPlay == 0) {
        // Each member's score is stored as soon as it is known: a genome that cannot be scored
        // stops the scoring there, the members before it scored anew, those after it as they were.
        for (Indi& genome : pop) {
            genome.fitness(compute_fitness(genome));
            oneMore();
        }
        return;
    }
    std::vector<double> totals(pop.size(), 0.0);
    std::vector<int> matches(pop.size(), lineup.enabled);
    for (std::size_t i = 0; i < pop.size(); ++i) {
        totals[i] = rosterTotal(pop[i]);
        oneMore();
    }
    std::vector<PackedGenome> genomes;
    for (const Indi& genome : pop)
        genomes.push_back(packGenome(genome));
    playPopulation(genomes, how, chance, random, totals, matches);
    // With no opponent at all the mean would be 0/0; selection needs a finite value.
    for (std::size_t i = 0; i < pop.size(); ++i)
        pop[i].fitness(matches[i] == 0 ? 0.0 : totals[i] / matches[i]);
}

void PrisonerDilemaFitness::operator()(eoPop<eoBit<double>>& _parents,
                                       eoPop<eoBit<double>>& _offspring)
{
    const std::size_t total = _parents.size() + _offspring.size();
    std::size_t scored = 0;
    scorePopulation(_parents, scored, total);
    scorePopulation(_offspring, scored, total);
}
