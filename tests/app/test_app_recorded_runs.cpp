// Short batch runs against their records in tests/data, made with the match engine
// scoring every genome round by round (main at 7cec798, before the fast scoring): the
// log and the output up to the final rule table must stay the same, byte for byte.
#include <ostream>

#include "app_support.h"

namespace {

struct RecordedRun
{
    const char* name; // tests/data/NAME.log and NAME.out
    const char* args;
};

void PrintTo(const RecordedRun& run, std::ostream* os) { *os << run.name; }

const RecordedRun recordedRuns[] = {
    {"batch_all_eleven", "--seed=3 --popSize=20 --maxGen=30"},
    {"batch_deterministic", "--seed=11 --popSize=20 --maxGen=30 "
                            "'--opponents=AlwaysCooperate,AlwaysDeceive,TFT_(CopyPartner),Alternate,Pavlov,"
                            "Spite,CCD,DDC,FQuick,TF2T'"},
    {"batch_subset", "--seed=29 --popSize=20 --maxGen=30 --opponents=RandomStrategy,Pavlov,CCD,FQuick"},
};

// The output up to and including the final rule table: its header line after
// "FINAL Population" and its eight rows. What follows it may grow.
std::string upToFinalRuleTable(const std::string& out)
{
    const std::vector<std::string> lines = app::lines(out);
    std::string kept;
    bool final = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        kept += lines[i] + '\n';
        final = final || lines[i] == "FINAL Population";
        if (final && lines[i].rfind("     CCC", 0) == 0) {
            for (std::size_t row = i + 1; row <= i + 8 && row < lines.size(); ++row)
                kept += lines[row] + '\n';
            return kept;
        }
    }
    return kept;
}

class RecordedRuns : public testing::TestWithParam<RecordedRun>
{
};

TEST_P(RecordedRuns, LogAndFinalReportAreUnchanged)
{
    const std::string dir = app::makeTempDir();
    const app::Result r =
        app::run(dir, std::string("--batch --LogFile=run.log --status= ") + GetParam().args, "env -u DISPLAY");
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    const std::string data = std::string(SOURCE_DIR "/tests/data/") + GetParam().name;
    const std::string expectedOut = app::readFile(data + ".out");
    const std::string expectedLog = app::readFile(data + ".log");
    ASSERT_FALSE(expectedOut.empty() || expectedLog.empty()) << "no record " << data << ".out or .log";
    EXPECT_EQ(upToFinalRuleTable(r.out), expectedOut);
    EXPECT_EQ(app::readFile(dir + "/run.log"), expectedLog);
}

INSTANTIATE_TEST_SUITE_P(FastScoring, RecordedRuns, testing::ValuesIn(recordedRuns),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
