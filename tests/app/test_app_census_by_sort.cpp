// The census by sort of match (--censusBySort): its rows against the census file's totals, its
// empty cells for a sort that no match had, and the files it refuses.
#include "app_support.h"

namespace {

// The whole header line that the by-sort file must start with. After the generation come two
// columns per sort of match: the cooperation share and the mutual share, first against the roster
// and then in self-play.
const std::string bySortHeader = "generation,roster_cooperation,roster_mutual,selfplay_cooperation,selfplay_mutual";

// The cells of each row of the CSV file PATH after its header, which must be HEADER_START...
std::vector<std::vector<std::string>> csvRows(const std::string& path, const std::string& headerStart)
{
    // The file must have at least its header line. An empty file is reported and gives no rows, so
    // the caller's size checks fail instead of reading past the end.
    std::vector<std::string> lines = app::lines(app::readFile(path));
    EXPECT_FALSE(lines.empty()) << path;
    if (lines.empty())
        return {};
    // Only the header's start is checked, so the census file can carry more columns after
    // cooperation and mutual.
    EXPECT_EQ(lines[0].substr(0, headerStart.size()), headerStart) << path;
    std::vector<std::vector<std::string>> rows;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        std::vector<std::string> cells;
        // The trailing comma keeps a last empty cell. getline drops a final empty field, so
        // "3,0.5,0.2,," alone splits into 4 cells, but with the comma added it splits into 5: "3",
        // "0.5", "0.2", "", "".
        std::istringstream line(lines[i] + ",");
        for (std::string cell; std::getline(line, cell, ',');)
            cells.push_back(cell);
        rows.push_back(cells);
    }
    return rows;
}

// One run's settings: name becomes the test's name, args are added to the common options, and
// roster and selfPlay say which sorts of match the run plays.
struct SortsCase
{
    const char* name;
    const char* args;
    bool roster, selfPlay;
};

class CensusBySort : public ::testing::TestWithParam<SortsCase>
{
};

// Each row's cells, written as the census file writes its numbers: a sort alone has the census's
// totals; with both, the totals lie between the two sorts; a sort without a match, empty cells.
TEST_P(CensusBySort, HasARowAGenerationWithEachSortsSharesBesideTheCensusTotals)
{
    const SortsCase& c = GetParam();
    const std::string dir = app::makeTempDir();
    const app::Result r = app::run(dir,
                                   std::string("--batch --status= --seed=3 --popSize=8 --maxGen=4 --census=census.csv "
                                               "--censusBySort=sorts.csv ") + c.args,
                                   noDisplay);
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(app::lines(app::readFile(dir + "/sorts.csv")).at(0), bySortHeader);
    const auto totals = csvRows(dir + "/census.csv", "generation,cooperation,mutual,");
    const auto sorts = csvRows(dir + "/sorts.csv", bySortHeader);
    // maxGen=4 gives five rows, generations 0 to 4, with the first population as generation 0.
    ASSERT_EQ(sorts.size(), 5u);
    ASSERT_EQ(totals.size(), sorts.size());
    for (std::size_t g = 0; g < sorts.size(); ++g) {
        const std::vector<std::string>& sort = sorts[g];
        const std::vector<std::string>& total = totals[g];
        ASSERT_EQ(sort.size(), 5u) << g;
        EXPECT_EQ(sort[0], std::to_string(g));
        // Cells 1 and 2 of a by-sort row are the roster's shares and cells 3 and 4 are
        // self-play's. The census row's cells 1 and 2 are the totals over every match.
        const std::vector<std::string> roster{sort[1], sort[2]}, self{sort[3], sort[4]}, both{total[1], total[2]};
        const std::vector<std::string> none{"", ""};
        if (!c.selfPlay) {
            EXPECT_EQ(self, none) << g;
        }
        if (!c.roster) {
            EXPECT_EQ(roster, none) << g;
        }
        // With a single sort, its cells must equal the census totals as text, so both files must
        // write the numbers alike.
        if (c.roster != c.selfPlay) {
            EXPECT_EQ(c.roster ? roster : self, both) << g;
            continue;
        }
        // With both sorts, each census total mixes the two sorts' shares, so it must lie between
        // them. The seeded runs are also expected to give two different shares.
        for (int share = 0; share < 2; ++share) {
            const double low = std::min(std::stod(roster[share]), std::stod(self[share]));
            const double high = std::max(std::stod(roster[share]), std::stod(self[share]));
            const double all = std::stod(both[share]);
            EXPECT_TRUE(low <= all && all <= high) << g << ": " << all << " beyond " << low << " to " << high;
            EXPECT_LT(low, high) << g;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sorts, CensusBySort,
                         ::testing::Values(SortsCase{"opponents_and_self_play", "--selfPlay=2", true, true},
                                           SortsCase{"opponents_alone", "", true, false},
                                           SortsCase{"co_evolution", "--opponents= --selfPlay=all", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CensusBySortFile, AFileThatIsTheCensusOrTheLogOrCannotBeWrittenIsRefused)
{
    const std::string dir = app::makeTempDir();
    // The clash with the census file is refused before either file is created.
    app::expectRefused(app::run(dir, "--batch --status= --maxGen=2 --census=c.csv --censusBySort=c.csv", noDisplay),
                       dir, "Invalid value \"c.csv\" for parameter --censusBySort: the same file as the census (--census)");
    EXPECT_FALSE(app::exists(dir + "/c.csv"));
    app::expectRefused(app::run(dir, "--batch --status= --maxGen=2 --censusBySort=prisoner.log", noDisplay), dir,
                       "Invalid value \"prisoner.log\" for parameter --censusBySort: the same file as the log "
                       "(--LogFile)");
    // A directory that does not exist is not caught at the start: the run fails with status 1 when
    // it opens the file, and says so in its output.
    const app::Result missing = app::run(dir, "--batch --status= --maxGen=2 --censusBySort=no/such/dir.csv", noDisplay);
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.out.find("The census file no/such/dir.csv cannot be written: No such file or directory"),
              std::string::npos)
        << missing.out;
}

} // namespace
