// The history register: how a round enters it, what it holds, and where each entry sits in
// the printed rule table.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "game/history.h"
#include "game/report.h"

namespace {

TEST(History, ARoundEntersLowestAndTheOldestLeaves)
{
    // From 22 (own C D D, other D C C), each outcome of a round.
    EXPECT_EQ(history::next(22, cooperate, cooperate), 24u);
    EXPECT_EQ(history::next(22, cooperate, defect), 25u);
    EXPECT_EQ(history::next(22, defect, cooperate), 26u);
    EXPECT_EQ(history::next(22, defect, defect), 27u);
    EXPECT_EQ(history::next(63, cooperate, cooperate), 60u);
}

TEST(History, MovesOfEachRoundOldestFirst)
{
    const unsigned h = history::fromRounds(defect, cooperate, cooperate, defect, cooperate, defect);
    EXPECT_EQ(h, 32u + 4u + 1u);
    EXPECT_EQ(history::ownMove(h, 3), defect);
    EXPECT_EQ(history::otherMove(h, 3), cooperate);
    EXPECT_EQ(history::otherMove(h, 2), defect);
    EXPECT_EQ(history::otherMove(h, 1), defect);
    EXPECT_EQ(history::ownLetters(h), "DCC");
    EXPECT_EQ(history::otherLetters(h), "CDD");
    EXPECT_EQ(history::entryName(h), "CDD/DCC");
}

TEST(History, RowsAndColumnsOfTheRuleTable)
{
    // Row r (the other's moves) contributes the r-th of these, column c (its own) the c-th.
    const unsigned rowBits[8] = {0, 1, 4, 5, 16, 17, 20, 21};
    const unsigned columnBits[8] = {0, 2, 8, 10, 32, 34, 40, 42};
    const char* const labels[8] = {"CCC", "CCD", "CDC", "CDD", "DCC", "DCD", "DDC", "DDD"};
    for (int row = 0; row < 8; ++row) {
        EXPECT_EQ(history::label(row), labels[row]);
        for (int column = 0; column < 8; ++column) {
            const unsigned h = history::entry(row, column);
            ASSERT_EQ(h, rowBits[row] + columnBits[column]) << row << " " << column;
            EXPECT_EQ(history::rowOf(h), row);
            EXPECT_EQ(history::columnOf(h), column);
        }
    }
}

TEST(History, OpeningIsBits64To69HighestFirst)
{
    eoBit<double> genome(70, false);
    genome[64] = genome[67] = genome[69] = true;
    EXPECT_EQ(history::openingOf(genome), 32u + 4u + 1u);
    eoBit<double> other(70, true);
    history::setOpening(other, 37);
    EXPECT_EQ(history::openingOf(other), 37u);
    for (int i = 0; i < 64; ++i)
        ASSERT_TRUE(other[i]);
}

TEST(History, PrintedRuleTableShowsEachEntryInItsCell)
{
    eoBit<double> genome(70, false);
    for (int i = 0; i < 70; ++i)
        genome[i] = (i * 7 + i / 3) % 5 < 2;
    std::ostringstream printed;
    writeRuleTable(printed, genome);
    std::istringstream table(printed.str());
    std::string line;
    std::getline(table, line); // the column labels
    for (int row = 0; row < 8; ++row) {
        ASSERT_TRUE(std::getline(table, line));
        for (int column = 0; column < 8; ++column)
            EXPECT_EQ(line.at(5 + 5 * column), genome[history::entry(row, column)] ? '1' : '0') << row << " " << column;
    }
}

} // namespace
