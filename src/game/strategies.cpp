/*
 * Builds the roster's table of fixed strategies once. Each row ties a strategy's name to its
 * factory, its fast match, its exact expected totals and its state tables. The random strategy
 * supplies its own match and expectation functions and has no tables. fixedPlayerList joins the
 * table's names.
 */
#include "game/strategies.h"

#include "game/expected_score.h"
#include "game/fast_scoring.h"

namespace {

// A row holds plain function pointers, so each template gives one function per strategy class S.
template <class S>
std::unique_ptr<Strategy> create()
{
    return std::make_unique<S>();
}

template <class S>
MatchOutcome fixedMatch(const PackedGenome& genome, const MatchChance& chance, GameRandom& random)
{
    return fastMatch(genome, FixedOpponent<S>{}, chance, random);
}

template <class S>
ExpectedTotals fixedExpected(const PackedGenome& genome, const GameRules& rules)
{
    return expectedAgainst(genome, FixedOpponent<S>{}, rules);
}

ExpectedTotals randomExpected(const PackedGenome& genome, const GameRules& rules)
{
    return expectedAgainstRandom(genome, rules);
}

// A deterministic strategy's row: its class gives its name, its player and its state functions.
template <class S>
FixedStrategyRow deterministic()
{
    return {S::name, create<S>, true, fixedMatch<S>, fixedExpected<S>, StateMachine::of<S>};
}

} // namespace

const std::vector<FixedStrategyRow>& fixedStrategies()
{
    // Built on the first call, then the same vector is returned to every caller. The random row
    // comes first, so RandomStrategy is the roster's first entry.
    static const std::vector<FixedStrategyRow> table = {
        {RandomStrategy::name, create<RandomStrategy>, false, randomMatch, randomExpected, nullptr},
        deterministic<AlwaysCooperate>(),
        deterministic<AlwaysDeceive>(),
        deterministic<CopyPartner>(),
        deterministic<Alternate>(),
        deterministic<Pavlov>(),
        deterministic<Spite>(),
        deterministic<CCD>(),
        deterministic<DDC>(),
        deterministic<FQuick>(),
        deterministic<TF2T>(),
    };
    return table;
}

std::string fixedPlayerList()
{
    std::string list;
    for (const FixedStrategyRow& row : fixedStrategies())
        list += (list.empty() ? "" : ",") + std::string(row.name);
    return list;
}
