// The window's parts that need no display: the ranking of the Compete table, the rule grid's
// reading of a genome, the names of a saved chart.
#include <gtest/gtest.h>

#include <sstream>

#include "app/chart_export.h"
#include "game/genome_player.h"
#include "window/rule_grid.h"
#include "window/tournament_view.h"

namespace {

TEST(TournamentTable, RanksEnabledPlayersAndTheEvolvedOneSharingRanksOnTies)
{
    TournamentResult result;
    result.names = {"A", "B", "C", "D", "EvolvedStrategy"};
    result.averages = {200, 0, 300, 200, 250};
    std::vector<std::string> rows;
    for (const RankedPlayer& p : rankPlayers(result, {true, false, true, true}))
        rows.push_back(std::to_string(p.rank) + " " + p.name + " " + std::to_string(p.average));
    EXPECT_EQ(rows, (std::vector<std::string>{"1 C 300", "2 EvolvedStrategy 250", "3 A 200", "3 D 200"}));
}

TEST(RuleGrid, OpeningIsOwnAndOtherMoveOfEachRoundOldestFirst)
{
    Indi genome(70, false);
    genome[64] = genome[67] = genome[69] = true; // own D C C, other C D D
    EXPECT_EQ(openingLine(genome), "own D C C, other C D D");
}

TEST(SaveChart, FilesAreNamedAfterTheLog)
{
    const std::pair<const char*, const char*> cases[] = {{"prisoner.log", "prisoner"},
                                                         {"runs/seed7.log", "runs/seed7"},
                                                         {"stats", "stats"},
                                                         {"my.run.log", "my.run"},
                                                         {"dir.d/stats", "dir.d/stats"},
                                                         {".log", ".log"},
                                                         {"logs/", "logs/prisoner-chart"}};
    for (const auto& [log, base] : cases)
        EXPECT_EQ(chartBaseName(log), base) << log;
}

} // namespace
