// How a run selects its parents, what it keeps of them and how it keeps its variety: the
// choices that the options --selection, --elitism, --sharing, --islands, --migration and
// --restartAfter name, and the EO selector that each selection names.
#ifndef PRISONER_SCHEME_H
#define PRISONER_SCHEME_H

#include <memory>

#include <eo>

#include "evolution/shifted_proportional_select.h"

struct SelectionScheme
{
    enum class Kind { proportional, tournament, stochTournament, ranking };
    Kind kind = Kind::proportional;
    // The tournament's size (tournament), the better one's chance (stochTournament), or the
    // selective pressure (ranking); unused by proportional selection.
    double parameter = 0.0;
    // Proportional selection only: added to every fitness before the draw, so that a game whose
    // fitness can be negative gives no genome a negative chance (0: the fitness as it is).
    double shift = 0.0;
};

struct ElitismScheme
{
    enum class Kind {
        none,     // the offspring alone make the next generation
        keepBest, // the `count` best parents take the places of the `count` worst offspring
        weak      // EO's weak elitism: the best parent comes back only when the offspring's best is worse
    };
    Kind kind = Kind::none;
    unsigned count = 0;
};

// Fitness sharing: the selection draws on the fitness shared among genomes that lie within
// sigma flipped bits of each other (eoSharing). The log and every report keep the fitness itself.
struct SharingScheme
{
    double sigma = 0.0; // 0: no sharing
    double alpha = 1.0;

    bool on() const { return sigma > 0.0; }
};

// Islands: `count` populations bred apart, each as a run of one population would be; every
// `every` generations each island sends copies of its `migrants` best to the next island in a
// ring, where they take the places of its `migrants` worst.
struct IslandScheme
{
    unsigned count = 1;
    unsigned every = 10;
    unsigned migrants = 1;
};

// Everything of a run's algorithm that the user chooses beyond the rates; by default the
// program's first run: proportional selection, no elitism, no sharing, one population, never
// drawn again.
struct EvolutionScheme
{
    SelectionScheme selection;
    ElitismScheme elitism;
    SharingScheme sharing;
    IslandScheme islands;
    // The population is drawn again at random after this many generations without a new best
    // genome seen; 0: never.
    unsigned restartAfter = 0;
};

// The EO selector that SCHEME names, drawing from GEN.
template <class EOT>
std::unique_ptr<eoSelectOne<EOT>> makeSelectOne(const SelectionScheme& scheme, eoRng& gen)
{
    switch (scheme.kind) {
    case SelectionScheme::Kind::tournament:
        return std::make_unique<eoDetTournamentSelect<EOT>>(static_cast<unsigned>(scheme.parameter), gen);
    case SelectionScheme::Kind::stochTournament:
        return std::make_unique<eoStochTournamentSelect<EOT>>(scheme.parameter, gen);
    case SelectionScheme::Kind::ranking:
        return std::make_unique<eoRankingSelect<EOT>>(scheme.parameter, 1.0, gen);
    case SelectionScheme::Kind::proportional:
        break;
    }
    if (scheme.shift > 0)
        return std::make_unique<ShiftedProportionalSelect<EOT>>(scheme.shift, gen);
    // Built from an empty population, as the first run builds it: nothing is computed until
    // the first generation's setup.
    return std::make_unique<eoProportionalSelect<EOT>>(eoPop<EOT>(), gen);
}

// A selection other than the roulette, on the shared fitness: the selector of SELECTION draws
// on the worths in the fitness's place (the roulette is EO's eoSharingSelect).
template <class EOT>
class SharedFitnessSelect : public eoSelectOne<EOT>
{
public:
    SharedFitnessSelect(const SelectionScheme& selection, const SharingScheme& sharing, eoDistance<EOT>& distance,
                        eoRng& gen)
        : worths(sharing.sigma, distance, sharing.alpha), onWorths(makeSelectOne<EO<double>>(selection, gen)),
          select(worths, *onWorths)
    {
    }

    void setup(const eoPop<EOT>& pop) override { select.setup(pop); }
    const EOT& operator()(const eoPop<EOT>& pop) override { return select(pop); }

    std::string className() const override { return "SharedFitnessSelect"; }

private:
    eoSharing<EOT> worths;
    std::unique_ptr<eoSelectOne<EO<double>>> onWorths;
    eoSelectFromWorth<EOT, double> select;
};

// The run's selection as SCHEME sets it, on the fitness shared by DISTANCE under sharing,
// drawing from GEN.
template <class EOT>
std::unique_ptr<eoSelectOne<EOT>> makeSelection(const EvolutionScheme& scheme, eoDistance<EOT>& distance, eoRng& gen)
{
    if (!scheme.sharing.on())
        return makeSelectOne<EOT>(scheme.selection, gen);
    if (scheme.selection.kind == SelectionScheme::Kind::proportional)
        return std::make_unique<eoSharingSelect<EOT>>(scheme.sharing.sigma, distance, scheme.sharing.alpha, gen);
    return std::make_unique<SharedFitnessSelect<EOT>>(scheme.selection, scheme.sharing, distance, gen);
}

#endif
