// The Population view's memory of the census: every generation's row while there is room,
// then one in every span generations (span doubling), always with the latest.
#include <gtest/gtest.h>

#include <sstream>

#include "game/kinds.h"
#include "window/census_history.h"

namespace {

// Every field of the row follows from the generation, so a kept row shows which generation it came
// from: generation 4 gives cooperation 0.004, roster share 0.002 and no self-play share, since
// only odd generations have one.
CensusRow rowOf(unsigned generation)
{
    CensusRow row;
    row.cooperation = generation / 1000.0;
    row.kinds.assign(namedKinds().size(), 0);
    row.kinds[generation % row.kinds.size()] = 10;
    row.againstRoster = CooperationShares{generation / 2000.0, generation / 4000.0};
    if (generation % 2 == 1)
        row.inSelfPlay = CooperationShares{generation / 3000.0, 0};
    return row;
}

// Generations in the order rows() returns them, so the tests check both which rows are kept and
// their order.
std::vector<unsigned> generationsKept(const CensusHistory& history)
{
    std::vector<unsigned> kept;
    for (const CensusHistory::Entry& entry : history.rows())
        kept.push_back(entry.generation);
    return kept;
}

TEST(CensusHistory, KeepsEveryGenerationWhileThereIsRoomThenOneInEverySpanAndTheLatest)
{
    CensusHistory history(4);
    EXPECT_TRUE(history.empty());
    for (unsigned g = 0; g < 4; ++g)
        history.add(g, rowOf(g));
    EXPECT_EQ(generationsKept(history), (std::vector<unsigned>{0, 1, 2, 3}));
    // The fifth row on room for four doubles the span to 2, leaving 0, 2 and 4.
    history.add(4, rowOf(4));
    EXPECT_EQ(history.span(), 2u);
    EXPECT_EQ(generationsKept(history), (std::vector<unsigned>{0, 2, 4}));
    for (unsigned g = 5; g < 12; ++g)
        history.add(g, rowOf(g));
    EXPECT_EQ(history.span(), 4u);
    // With span 4 the multiples 0, 4 and 8 stay, and 11 stays as the latest.
    EXPECT_EQ(generationsKept(history), (std::vector<unsigned>{0, 4, 8, 11}));
    // Each kept row is its generation's own, its shares of each sort of matches too.
    const std::vector<CensusHistory::Entry> rows = history.rows();
    EXPECT_DOUBLE_EQ(rows[1].row.cooperation, 0.004);
    EXPECT_DOUBLE_EQ(rows[1].row.againstRoster.value().cooperation, 0.002);
    EXPECT_FALSE(rows[1].row.inSelfPlay);
    EXPECT_EQ(rows.back().row.kinds, rowOf(11).kinds);
    EXPECT_DOUBLE_EQ(rows.back().row.inSelfPlay.value().cooperation, 11 / 3000.0);
}

TEST(CensusHistory, StaysBoundedHoweverLongTheRun)
{
    CensusHistory history(2048);
    for (unsigned g = 0; g < 300000; ++g)
        history.add(g, rowOf(g));
    const std::vector<CensusHistory::Entry> rows = history.rows();
    EXPECT_LE(rows.size(), 2049u);
    EXPECT_GT(rows.size(), 1024u);
    // With span 128 there would be about 2344 rows, more than 2048, so the span reaches 256: about
    // 1172 multiples plus 299999.
    EXPECT_EQ(history.span(), 256u);
    EXPECT_EQ(rows.back().generation, 299999u);
}

TEST(CensusHistory, WritesItsRowsAsACensusFile)
{
    CensusHistory history(2);
    for (unsigned g = 0; g < 3; ++g)
        history.add(g, rowOf(g));
    std::ostringstream out;
    history.write(out);
    // Room for two and three rows makes span 2, so only generations 0 and 2 are written after the
    // header.
    EXPECT_EQ(out.str(), Census::header() + "\n" + Census::line(0, rowOf(0)) + "\n" + Census::line(2, rowOf(2)) + "\n");
}

} // namespace
