// The window's parts that need no display: the ranking of the Compete table, the rule grid's
// reading of a genome, the names of a saved chart.
#include <gtest/gtest.h>

#include <sstream>

#include "window/chart_export.h"
#include "game/genome_player.h"
#include "window/rule_grid.h"
#include "window/tournament_view.h"

namespace {

TEST(TournamentTable, RanksThePlayersByExactAverageAndListsThoseNotPlayingAfterThem)
{
    TournamentResult result;
    result.names = {"A", "B", "C", "D", "E", "EvolvedStrategy"};
    result.averages = {200, 0, 300, 200, 200, 250};
    result.exactAverages = {200.5, 0, 300, 200.25, 200.5, 250.75};
    result.played = {true, false, true, true, true, true};
    std::vector<std::string> rows;
    for (const RankedPlayer& p : rankPlayers(result))
        rows.push_back(std::to_string(p.rank) + " " + p.name + " " + averageText(p));
    // A and D print the same whole number, 200, but rank apart; A and E tie exactly.
    EXPECT_EQ(rows, (std::vector<std::string>{"1 C 300.00", "2 EvolvedStrategy 250.75", "3 A 200.50", "3 E 200.50",
                                              "5 D 200.25", "0 B not playing"}));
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
