// --memory: runs of every memory through the real program, their genomes' length in what it
// prints and writes, the status file that repeats them, and what it refuses.
#include "app_support.h"

namespace {

// A command that runs the program with DISPLAY taken out of its environment, handed to every
// app::run below.
const std::string noDisplay = "env -u DISPLAY";

struct MemoryRun
{
    int memory;
    // The genome length that memory gives: 6, 20, 70 or 264.
    int bits;
    const char* header; // the rule table's column labels
};

class RunOfMemory : public ::testing::TestWithParam<MemoryRun>
{
};

// Runs a short batch at each memory and checks three things: the printed genomes have that
// memory's length, the rule table has its column labels, and the status file records --memory.
// Finally, a run started from that status file alone must print the same output.
TEST_P(RunOfMemory, PrintsGenomesOfItsLengthAndItsStatusFileRepeatsIt)
{
    const MemoryRun& m = GetParam();
    const std::string dir = app::makeTempDir();
    const app::Result r = app::run(
        dir, "--batch --seed=5 --popSize=6 --maxGen=4 --opponents=Spite,TF2T,GrimTrigger --memory=" + std::to_string(m.memory),
        noDisplay);
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    const std::vector<std::string> out = app::lines(r.out);
    ASSERT_GE(out.size(), 9u) << r.out;
    EXPECT_EQ(out[0], "Initial Population");
    // Each member: its fitness, its length and its bits.
    for (int member = 2; member < 8; ++member) {
        const std::string& line = out[member];
        // The length stands between spaces, as in "... 20 0101..." for memory 2, and exactly that
        // many characters must follow it to the end of the line.
        const std::string tail = " " + std::to_string(m.bits) + " ";
        const std::size_t at = line.find(tail);
        ASSERT_NE(at, std::string::npos) << line;
        EXPECT_EQ(line.size() - at - tail.size(), static_cast<std::size_t>(m.bits)) << line;
    }
    EXPECT_NE(r.out.find(std::string("\n") + m.header + "\n"), std::string::npos) << r.out;
    const std::string status = app::readFile(dir + "/prisoner.status");
    // The space after the number is the status file's padding before its comment column, so
    // --memory=1 cannot match a longer number.
    EXPECT_NE(status.find("\n--memory=" + std::to_string(m.memory) + " "), std::string::npos) << status;

    // The status file repeats the run.
    const std::string again = app::makeTempDir();
    // The status file is copied into a fresh directory and read back through @. A status name of
    // its own keeps the replay from writing over the file it reads.
    app::writeFile(again + "/run.status", status);
    const app::Result repeated = app::run(again, "@run.status --status=again.status", noDisplay);
    EXPECT_EQ(repeated.status, 0) << repeated.out;
    // Byte-for-byte equal output shows that the status file holds everything the run depends on,
    // seed included.
    EXPECT_EQ(repeated.out, r.out);
}

// Each length is 4^m table entries plus 2m more bits (4 + 2 = 6, 16 + 4 = 20, 64 + 6 = 70, 256 + 8
// = 264). The header labels every history of m moves.
INSTANTIATE_TEST_SUITE_P(Memories, RunOfMemory,
                         ::testing::Values(MemoryRun{1, 6, "   C  D  "}, MemoryRun{2, 20, "    CC  CD  DC  DD  "},
                                           MemoryRun{3, 70, "     CCC  CCD  CDC  CDD  DCC  DCD  DDC  DDD  "},
                                           MemoryRun{4, 264,
                                                     "      CCCC  CCCD  CCDC  CCDD  CDCC  CDCD  CDDC  CDDD  DCCC  "
                                                     "DCCD  DCDC  DCDD  DDCC  DDCD  DDDC  DDDD  "}),
                         [](const auto& info) { return "Memory" + std::to_string(info.param.memory); });

// A memory-1 population plays opponents given as a 6-bit and a 70-bit genome. Opponents of another
// memory than the population's are accepted here, unlike an --explain value.
TEST(Memory, APopulationPlaysGenomesOfAnotherMemory)
{
    const std::string dir = app::makeTempDir();
    const std::string memoryThreeTitForTat(70, '0');
    const app::Result r = app::run(
        dir, "--batch --seed=2 --popSize=4 --maxGen=2 --memory=1 --opponents=genome:010100,genome:" + memoryThreeTitForTat,
        noDisplay);
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("EvolvedStrategy vs. genome:010100"), std::string::npos) << r.out;
}

struct Refusal
{
    const char* name;
    std::string args;
    std::string message;
};

class MemoryRefusal : public ::testing::TestWithParam<Refusal>
{
};

TEST_P(MemoryRefusal, RefusesTheStartSayingWhy)
{
    const std::string dir = app::makeTempDir();
    // A parameter file that gives a genome of another memory's length.
    app::writeFile(dir + "/memory1.params", "--memory=1\n--explain=" + std::string(70, '0') + "\n");
    app::expectRefused(app::run(dir, "--batch " + GetParam().args, noDisplay), dir, GetParam().message);
}

// The refusal for 70 bits under memory 1: since 70 is memory 3's length, the hint names memory 3.
const std::string tooShort = "expected 6 characters 0 or 1, got 70 characters: a genome of memory 3, not 1 (a genome of "
                             "memory 1, 2, 3 or 4 has 6, 20, 70 or 264 characters)";

// Memories 0 and 5 fall outside 1 to 4, and a word is no number. A 4-bit and a 7-bit genome match
// no memory's length. For that reason the --explain refusal gives no hint, and the --opponents
// refusal lists the other memories' lengths instead.
INSTANTIATE_TEST_SUITE_P(
    Memory, MemoryRefusal,
    ::testing::Values(
        Refusal{"none", "--memory=0", "Invalid value \"0\" for parameter --memory: expected a whole number from 1 to 4"},
        Refusal{"five", "--memory=5", "Invalid value \"5\" for parameter --memory: expected a whole number from 1 to 4"},
        Refusal{"word", "--memory=two", "Invalid value \"two\" for parameter --memory: expected a whole number from 1 to 4"},
        Refusal{"explain_of_memory_1", "--explain=010100",
                "Invalid value \"010100\" for parameter --explain: expected 70 characters 0 or 1, got 6 characters: a "
                "genome of memory 1, not 3 (a genome of memory 1, 2, 3 or 4 has 6, 20, 70 or 264 characters)"},
        Refusal{"explain_of_no_memory", "--memory=2 --explain=0101",
                "Invalid value \"0101\" for parameter --explain: expected 20 characters 0 or 1, got 4 characters"},
        Refusal{"parameter_file", "@memory1.params",
                "Invalid value \"" + std::string(70, '0') + "\" for parameter --explain: " + tooShort},
        Refusal{"opponent_of_no_memory", "--memory=4 --opponents=genome:0101010",
                "Invalid value \"genome:0101010\" for parameter --opponents: \"genome:0101010\" is no genome: expected "
                "264 characters 0 or 1, got 7 characters (a genome of another memory has 6, 20 or 70 characters)"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
