// The end-of-run tournament keeps what it shows and no more, and its scores are written whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/compete.h"
#include "game/fitness.h"
#include "game/report.h"
#include "game/strategies.h"
#include "game/tournament.h"

namespace {

// A record keeps the moves of its first KEPT rounds, never more than were played, and the
// totals of every round.
TEST(Tournament, ARecordKeepsTheRoundsAskedForAndTheWholeTotals)
{
    struct Case
    {
        int kept;
        std::size_t moves;
    };
    for (const Case c : {Case{0, 0}, Case{3, 3}, Case{5, 5}, Case{8, 5}, Case{-2, 0}}) {
        Compete compete(5, 5);
        Alternate a;
        AlwaysCooperate b;
        const MatchRecord match = compete.record(a, b, c.kept);
        EXPECT_EQ(match.firstMoves, std::string("CDCDC").substr(0, c.moves)) << c.kept;
        EXPECT_EQ(match.secondMoves, std::string(c.moves, 'C')) << c.kept;
        EXPECT_EQ(match.totals.first_player, 19) << c.kept;
        EXPECT_EQ(match.totals.second_player, 9) << c.kept;
    }
}

// However long the matches, each record holds only the rounds shown: the genome's, and the
// round robin's, which go to SHOW as they are played once the engine prints.
TEST(Tournament, LongMatchesKeepOnlyTheRoundsShown)
{
    PrisonerDilemaFitness roster;
    const Indi genome(70, true);
    Compete competition(50000, 30);
    std::size_t shown = 0;
    auto show = [&shown](const MatchRecord& match) {
        EXPECT_EQ(match.firstMoves.size(), 30u);
        EXPECT_EQ(match.secondMoves.size(), 30u);
        ++shown;
    };
    const TournamentResult first = playTournament(competition, roster, genome, show);
    EXPECT_EQ(shown, 0u) << "the first tournament's round robin is not shown";
    const TournamentResult second = playTournament(competition, roster, genome, show);
    const std::size_t players = roster.entries().size();
    EXPECT_EQ(shown, players * (players - 1) / 2);
    for (const TournamentResult* result : {&first, &second}) {
        ASSERT_EQ(result->genomeMatches.size(), players);
        for (const MatchRecord& match : result->genomeMatches)
            EXPECT_EQ(match.firstMoves.size(), 30u);
    }
}

// A score with more digits before its point than the stream's six is written with all of them.
TEST(Tournament, ScoresAreWrittenWhole)
{
    struct Case
    {
        double score;
        const char* text;
    };
    for (const Case c : {Case{230, "230"}, Case{224.25, "224.25"}, Case{-39.5, "-39.5"}, Case{2249612.25, "2249612"},
                         Case{-2249612.75, "-2249613"}, Case{5e10, "50000000000"}, Case{2376363636363.6, "2376363636364"},
                         Case{1e300, "1e+300"}})
        EXPECT_EQ(scoreText(c.score), c.text) << c.score;
}

} // namespace
