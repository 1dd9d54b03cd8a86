// The history register and the genome's shape at each memory: how a round enters it, what it
// holds, and where each entry sits in the printed rule table.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "game/history.h"
#include "game/report.h"

namespace {

const GenomeShape memory3{3};

TEST(History, ARoundEntersLowestAndTheOldestLeaves)
{
    // From 22 (own C D D, other D C C), each outcome of a round.
    EXPECT_EQ(memory3.next(22, cooperate, cooperate), 24u);
    EXPECT_EQ(memory3.next(22, cooperate, defect), 25u);
    EXPECT_EQ(memory3.next(22, defect, cooperate), 26u);
    EXPECT_EQ(memory3.next(22, defect, defect), 27u);
    EXPECT_EQ(memory3.next(63, cooperate, cooperate), 60u);
}

TEST(History, MovesOfEachRoundOldestFirst)
{
    // Own D C C, other C D D, oldest first.
    const unsigned h = 32u + 4u + 1u;
    EXPECT_EQ(history::ownMove(h, 3), defect);
    EXPECT_EQ(history::otherMove(h, 3), cooperate);
    EXPECT_EQ(history::otherMove(h, 2), defect);
    EXPECT_EQ(history::otherMove(h, 1), defect);
    EXPECT_EQ(memory3.ownLetters(h), "DCC");
    EXPECT_EQ(memory3.otherLetters(h), "CDD");
    EXPECT_EQ(memory3.entryName(h), "CDD/DCC");
}

TEST(History, RowsAndColumnsOfTheRuleTable)
{
    // Row r (the other's moves) contributes the r-th of these, column c (its own) the c-th.
    const unsigned rowBits[8] = {0, 1, 4, 5, 16, 17, 20, 21};
    const unsigned columnBits[8] = {0, 2, 8, 10, 32, 34, 40, 42};
    const char* const labels[8] = {"CCC", "CCD", "CDC", "CDD", "DCC", "DCD", "DDC", "DDD"};
    for (int row = 0; row < 8; ++row) {
        EXPECT_EQ(memory3.label(row), labels[row]);
        for (int column = 0; column < 8; ++column)
            ASSERT_EQ(memory3.entry(row, column), rowBits[row] + columnBits[column]) << row << " " << column;
    }
}

TEST(History, OpeningIsBits64To69HighestFirst)
{
    eoBit<double> genome(70, false);
    genome[64] = genome[67] = genome[69] = true;
    EXPECT_EQ(memory3.openingOf(genome), 32u + 4u + 1u);
    eoBit<double> other(70, true);
    memory3.setOpening(other, 37);
    EXPECT_EQ(memory3.openingOf(other), 37u);
    for (int i = 0; i < 64; ++i)
        ASSERT_TRUE(other[i]);
}

// Each memory's shape: its lengths, its labels, and a round that enters its register.
struct ShapeCase
{
    int memory;
    unsigned bits;
    const char* lastLabel; // of row and column 2^N - 1
    const char* secondLabel; // of row and column 1
    unsigned afterOneDefectionEach; // the register after a round D D from all C
};

class Shape : public testing::TestWithParam<ShapeCase>
{
};

TEST_P(Shape, LengthsLabelsAndRegister)
{
    const ShapeCase& c = GetParam();
    const GenomeShape shape{c.memory};
    EXPECT_EQ(shape.bits(), c.bits);
    EXPECT_EQ(shape.entries(), 1u << (2 * c.memory));
    EXPECT_EQ(shape.sides(), 1 << c.memory);
    EXPECT_EQ(GenomeShape::ofBits(c.bits), shape);
    EXPECT_EQ(GenomeShape::of(eoBit<double>(c.bits)), shape);
    EXPECT_EQ(shape.label(shape.sides() - 1), c.lastLabel);
    EXPECT_EQ(shape.label(1), c.secondLabel);
    EXPECT_EQ(shape.next(0, defect, defect), c.afterOneDefectionEach);
    // The oldest round leaves: all D, then a round C C.
    EXPECT_EQ(shape.next(shape.entries() - 1, cooperate, cooperate), shape.entries() - 4);
    // Every entry has its own cell, and the cell gives it back.
    std::string seen(shape.entries(), '0');
    for (int row = 0; row < shape.sides(); ++row)
        for (int column = 0; column < shape.sides(); ++column) {
            const unsigned h = shape.entry(row, column);
            ASSERT_LT(h, shape.entries());
            EXPECT_EQ(shape.rowOf(h), row);
            EXPECT_EQ(shape.columnOf(h), column);
            seen[h] = '1';
        }
    EXPECT_EQ(seen, std::string(shape.entries(), '1'));
    // The opening: the last 2N bits, highest first.
    eoBit<double> genome(c.bits, true);
    shape.setOpening(genome, 1);
    EXPECT_EQ(shape.openingOf(genome), 1u);
    EXPECT_TRUE(genome[c.bits - 1]);
    EXPECT_FALSE(genome[shape.entries()]);
    EXPECT_TRUE(genome[shape.entries() - 1]);
}

INSTANTIATE_TEST_SUITE_P(Memories, Shape,
                         testing::Values(ShapeCase{1, 6, "D", "D", 3}, ShapeCase{2, 20, "DD", "CD", 3},
                                         ShapeCase{3, 70, "DDD", "CCD", 3}, ShapeCase{4, 264, "DDDD", "CCCD", 3}),
                         [](const testing::TestParamInfo<ShapeCase>& info) {
                             return "Memory" + std::to_string(info.param.memory);
                         });

TEST(History, NoMemoryHasOtherLengths)
{
    for (std::size_t bits : {0, 5, 7, 64, 71, 256, 265})
        EXPECT_FALSE(GenomeShape::ofBits(bits)) << bits;
    EXPECT_THROW(GenomeShape::of(eoBit<double>(71)), std::runtime_error);
    EXPECT_EQ(GenomeShape::lengths(), "6, 20, 70 or 264");
}

// The printed table at each memory: each entry in its cell, under its column's first letter.
class PrintedRuleTable : public testing::TestWithParam<int>
{
};

TEST_P(PrintedRuleTable, ShowsEachEntryInItsCell)
{
    const GenomeShape shape{GetParam()};
    eoBit<double> genome(shape.bits(), false);
    for (unsigned i = 0; i < shape.bits(); ++i)
        genome[i] = (i * 7 + i / 3) % 5 < 2;
    std::ostringstream printed;
    writeRuleTable(printed, genome);
    std::istringstream table(printed.str());
    std::string header, line;
    std::getline(table, header);
    const std::size_t first = static_cast<std::size_t>(shape.memory) + 2, step = first;
    for (int column = 0; column < shape.sides(); ++column)
        EXPECT_EQ(header.substr(first + step * column, shape.memory), shape.label(column));
    for (int row = 0; row < shape.sides(); ++row) {
        ASSERT_TRUE(std::getline(table, line));
        EXPECT_EQ(line.substr(0, shape.memory), shape.label(row));
        for (int column = 0; column < shape.sides(); ++column)
            EXPECT_EQ(line.at(first + step * column), genome[shape.entry(row, column)] ? '1' : '0')
                << row << " " << column;
    }
    EXPECT_FALSE(std::getline(table, line));
}

INSTANTIATE_TEST_SUITE_P(Memories, PrintedRuleTable, testing::Values(1, 2, 3, 4),
                         [](const testing::TestParamInfo<int>& info) { return "Memory" + std::to_string(info.param); });

} // namespace
