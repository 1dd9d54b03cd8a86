// The likeness of a genome to the named strategies under a game with chance, expected exactly,
// against the same likeness counted over many sampled matches of the game.
#include <gtest/gtest.h>

#include <memory>

#include "game/analysis_players.h"
#include "game/classic_tables.h"
#include "game/kinds.h"
#include "game/likeness_under_game.h"
#include "game_support.h"

namespace {

// One game to test: a printable name, and the rules with chance that both the exact likeness and
// the sampled matches use.
struct ChanceCase
{
    const char* name;
    GameRules rules;
};

// Lets gtest print the case by its name instead of its bytes.
void PrintTo(const ChanceCase& c, std::ostream* os) { *os << c.name; }

class LikenessUnderGame : public testing::TestWithParam<ChanceCase>
{
};

TEST_P(LikenessUnderGame, IsWhatManySampledMatchesCount)
{
    PrisonerDilemaFitness roster;
    Scoring scoring;
    scoring.rules = GetParam().rules;
    roster.setScoring(scoring);
    const eoBit<double> genome = classicTable("Win-stay lose-shift");
    const std::vector<double> expected = likenessUnderGame(genome, roster);

    std::vector<std::unique_ptr<Strategy>> kinds;
    std::vector<Strategy*> candidates;
    // The candidates are paired with expected by index, so they must follow namedKinds() order.
    for (const NamedKind& kind : namedKinds()) {
        kinds.push_back(kind.create());
        candidates.push_back(kinds.back().get());
    }
    ASSERT_EQ(expected.size(), candidates.size());
    IndiStrategy player(genome);
    // The observer plays as player and tallies agreements() per candidate over roundsSeen(), the
    // sampled counterpart of expected.
    Observer observer(player, candidates);
    // The fixed seed 7 makes the sampled matches, and so the test, repeat exactly.
    GameRandom chance(7);
    Compete compete(scoring.rules.rounds, 0);
    compete.setRules(scoring.rules);
    compete.drawFrom(chance);
    for (std::size_t entry = 0; entry < roster.entries().size(); ++entry) {
        std::unique_ptr<Strategy> opponent = roster.newPlayerLike(entry);
        // Random opponents draw from the same seeded source, so the whole run stays repeatable.
        if (auto* random = dynamic_cast<RandomStrategy*>(opponent.get()))
            random->drawFrom(chance);
        // The 0.01 tolerance below rests on 400 matches per roster entry.
        for (int match = 0; match < 400; ++match)
            compete(observer, *opponent);
    }
    for (std::size_t k = 0; k < expected.size(); ++k) {
        const double sampled = static_cast<double>(observer.agreements()[k]) / observer.roundsSeen();
        EXPECT_NEAR(expected[k], sampled, 0.01) << namedKinds()[k].name;
    }
}

INSTANTIATE_TEST_SUITE_P(Game, LikenessUnderGame,
                         testing::Values(ChanceCase{"Noise5Percent", game::rulesWith(100, 0, 0.05)},
                                         ChanceCase{"Continuation", game::rulesWith(100, 0.9, 0)},
                                         ChanceCase{"NoiseAndContinuation", game::rulesWith(60, 0.95, 0.1)}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
