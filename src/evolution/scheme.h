// How a run selects its parents and what it keeps of them: the choices that the options
// --selection and --elitism name, and the EO selector that each selection names.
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

// Everything of a run's algorithm that the user chooses beyond the rates; by default the
// program's first run: proportional selection and no elitism.
struct EvolutionScheme
{
    SelectionScheme selection;
    ElitismScheme elitism;
};

// The EO selector that SCHEME names.
template <class EOT>
std::unique_ptr<eoSelectOne<EOT>> makeSelectOne(const SelectionScheme& scheme)
{
    switch (scheme.kind) {
    case SelectionScheme::Kind::tournament:
        return std::make_unique<eoDetTournamentSelect<EOT>>(static_cast<unsigned>(scheme.parameter));
    case SelectionScheme::Kind::stochTournament:
        return std::make_unique<eoStochTournamentSelect<EOT>>(scheme.parameter);
    case SelectionScheme::Kind::ranking:
        return std::make_unique<eoRankingSelect<EOT>>(scheme.parameter);
    case SelectionScheme::Kind::proportional:
        break;
    }
    if (scheme.shift > 0)
        return std::make_unique<ShiftedProportionalSelect<EOT>>(scheme.shift);
    // Built from an empty population, as the first run builds it: nothing is computed until
    // the first generation's setup.
    return std::make_unique<eoProportionalSelect<EOT>>();
}

#endif
