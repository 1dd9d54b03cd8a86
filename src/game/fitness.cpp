#include "game/fitness.h"

#include <stdexcept>

#include "game/genome_player.h"

PrisonerDilemaFitness::PrisonerDilemaFitness()
{
    for (const FixedStrategyRow& row : fixedStrategies()) {
        RosterEntry entry;
        entry.name = row.name;
        entry.player = row.create();
        entry.fixed = &row;
        // The random player draws from the roster's generator, so that all of the roster's
        // chance events come from one sequence.
        if (auto* random = dynamic_cast<RandomStrategy*>(entry.player.get()))
            random->drawFrom(gameRandom());
        entryList.push_back(std::move(entry));
    }
    entriesChanged();
}

std::unique_ptr<Strategy> PrisonerDilemaFitness::createStrategy(const std::string& name)
{
    for (const FixedStrategyRow& row : fixedStrategies())
        if (name == row.name)
            return row.create();
    throw std::runtime_error("unknown strategy: " + name);
}

std::vector<bool> PrisonerDilemaFitness::enabledFlags() const
{
    std::vector<bool> flags;
    for (const RosterEntry& entry : entryList)
        flags.push_back(entry.enabled);
    return flags;
}

void PrisonerDilemaFitness::setEnabled(const std::vector<bool>& flags)
{
    if (flags.size() != entryList.size())
        throw std::invalid_argument("setEnabled: one flag per roster entry");
    for (std::size_t i = 0; i < flags.size(); ++i)
        entryList[i].enabled = flags[i];
    entriesChanged();
}

void PrisonerDilemaFitness::setEnabled(std::size_t entry, bool on)
{
    entryList.at(entry).enabled = on;
    entriesChanged();
}

std::size_t PrisonerDilemaFitness::addGenomeOpponent(const std::string& name, const eoBit<double>& genome)
{
    RosterEntry entry;
    entry.name = name;
    entry.genome = std::make_unique<eoBit<double>>(genome);
    entry.player = std::make_unique<NamedGenomePlayer>(*entry.genome, name);
    entryList.push_back(std::move(entry));
    entriesChanged();
    return entryList.size() - 1;
}

std::unique_ptr<Strategy> PrisonerDilemaFitness::newPlayerLike(std::size_t i) const
{
    const RosterEntry& entry = entryList.at(i);
    if (entry.genome)
        return std::make_unique<NamedGenomePlayer>(*entry.genome, entry.name);
    return entry.fixed->create();
}

LineupEntry PrisonerDilemaFitness::lineupEntry(std::size_t i) const
{
    const RosterEntry& entry = entryList.at(i);
    return {i, entry.fixed, entry.genome ? packGenome(*entry.genome) : PackedGenome{}};
}

double PrisonerDilemaFitness::expectedScore(std::size_t entry, const Indi& genome) const
{
    return scorer.expectedTotal(lineupEntry(entry), packGenome(genome));
}

double PrisonerDilemaFitness::expectedScoreAgainst(const Indi& genome, const Indi& partner) const
{
    return scorer.expectedTotal({entryList.size(), nullptr, packGenome(partner)}, packGenome(genome));
}

void PrisonerDilemaFitness::entriesChanged()
{
    std::vector<LineupEntry> enabled;
    for (std::size_t i = 0; i < entryList.size(); ++i)
        if (entryList[i].enabled)
            enabled.push_back(lineupEntry(i));
    scorer.lineUp(enabled);
}

double PrisonerDilemaFitness::rosterTotal(const Indi& genome)
{
    // A genome of another length is refused (packGenome) before any match.
    return scorer.total(packGenome(genome));
}

double PrisonerDilemaFitness::compute_fitness(Indi& _ind)
{
    const double total = rosterTotal(_ind);
    // With every opponent disabled the mean would be 0/0; selection needs a finite value.
    return enabledCount() == 0 ? 0.0 : total / enabledCount();
}

void PrisonerDilemaFitness::scorePopulation(eoPop<Indi>& pop, std::size_t& scored, std::size_t total)
{
    auto oneMore = [&] {
        ++scored;
        if (onProgress)
            onProgress(scored, total);
    };
    if (scoring().selfPlay == 0) {
        // Each member's score is stored as soon as it is known: a genome that cannot be scored,
        // or a stop, ends the scoring there, the members before it scored anew, those after it
        // as they were.
        for (Indi& genome : pop) {
            genome.fitness(compute_fitness(genome));
            oneMore();
        }
        return;
    }
    std::vector<double> totals(pop.size(), 0.0);
    std::vector<int> matches(pop.size(), enabledCount());
    for (std::size_t i = 0; i < pop.size(); ++i) {
        totals[i] = rosterTotal(pop[i]);
        oneMore();
    }
    std::vector<PackedGenome> genomes;
    for (const Indi& genome : pop)
        genomes.push_back(packGenome(genome));
    scorer.playPopulation(genomes, totals, matches);
    // With no opponent at all the mean would be 0/0; selection needs a finite value.
    for (std::size_t i = 0; i < pop.size(); ++i)
        pop[i].fitness(matches[i] == 0 ? 0.0 : totals[i] / matches[i]);
}

void PrisonerDilemaFitness::operator()(eoPop<eoBit<double>>& _parents, eoPop<eoBit<double>>& _offspring)
{
    const std::size_t total = _parents.size() + _offspring.size();
    std::size_t scored = 0;
    scorePopulation(_parents, scored, total);
    scorePopulation(_offspring, scored, total);
}
