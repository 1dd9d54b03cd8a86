// prisoner --explain=BITS, and the analysis at the end of a batch run, from the real program.
#include "game/analysis.h"
#include "game/analysis_text.h"
#include "app_support.h"
#include "game/fitness.h"
#include "game/genome_text.h"
#include "game/opponents.h"

namespace {


// Tit for tat: defect exactly when the other defected last round (odd entries), having
// assumed three rounds of cooperation.
std::string titForTat()
{
    // Table entries 0, 2, …, 62 are '0' and entries 1, 3, …, 63 are '1'. The six trailing zeros
    // bring the length to the 70 characters --explain demands.
    std::string bits;
    for (int h = 0; h < 64; ++h)
        bits += h % 2 ? '1' : '0';
    return bits + "000000";
}

// Builds the expected text in-process from the analysis library, so the tests compare the program
// against the library and not against a hand-copied string. An empty opponents string keeps the
// roster's default opponents.
std::string expectedAnalysis(const std::string& bits, const std::string& opponents = "")
{
    PrisonerDilemaFitness roster;
    if (!opponents.empty()) {
        // chooseOpponents returns an empty string when every name is accepted.
        EXPECT_EQ(chooseOpponents(roster, opponents), "");
    }
    return describe(analyseGenome(readGenome(bits), roster));
}

// --explain and refused runs must leave none of the batch run's files behind.
void expectNoFiles(const std::string& dir)
{
    EXPECT_FALSE(app::exists(dir + "/prisoner.status"));
    EXPECT_FALSE(app::exists(dir + "/prisoner.log"));
    EXPECT_FALSE(app::exists(dir + "/results.txt"));
}

TEST(Explain, PrintsTheAnalysisAndExitsWithoutAWindow)
{
    const std::string dir = app::makeTempDir();
    const app::Result r = app::run(dir, "--explain=" + titForTat(), noDisplay);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, expectedAnalysis(titForTat()));
    const std::vector<std::string> lines = app::lines(r.out);
    // At least seven lines are needed before lines[6] is read.
    ASSERT_GE(lines.size(), 7u);
    EXPECT_EQ(lines[0], "How the genome plays");
    EXPECT_EQ(lines[6], "  First move: C, from table entry CCC/CCC.");
    EXPECT_NE(r.out.find("\n  Plays like TFT_(CopyPartner) in 100% of moves.\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\n  TF2T                 300  CCCCCCCCCC / CCCCCCCCCC\n"), std::string::npos) << r.out;
    expectNoFiles(dir);
}

TEST(Explain, ScoresAgainstTheChosenOpponents)
{
    const std::string dir = app::makeTempDir();
    const app::Result r = app::run(dir, "--explain=" + titForTat() + " --opponents=TF2T,AlwaysDeceive", noDisplay);
    EXPECT_EQ(r.status, 0);
    // The options name TF2T first, yet the expected analysis names AlwaysDeceive first. Order on
    // the command line does not matter.
    EXPECT_EQ(r.out, expectedAnalysis(titForTat(), "AlwaysDeceive,TF2T"));
    const std::string scores = r.out.substr(r.out.find("\nScores"));
    // The scores are listed AlwaysDeceive first, in the same order for both runs. The average is
    // (99 + 300) / 2 = 199.5.
    EXPECT_EQ(scores, "\nScores (100 rounds against each enabled opponent)\n"
                      "  Opponent           Score  First 10 moves: its / other's\n"
                      "  AlwaysDeceive         99  CDDDDDDDDD / DDDDDDDDDD\n"
                      "  TF2T                 300  CCCCCCCCCC / CCCCCCCCCC\n"
                      "  Average            199.5\n");
}

struct BadGenome
{
    std::string name, args, message;
};

void PrintTo(const BadGenome& bad, std::ostream* os) { *os << bad.name; }

class RefusedGenome : public ::testing::TestWithParam<BadGenome>
{
};

TEST_P(RefusedGenome, IsNamedAndExitsWithOne)
{
    const std::string dir = app::makeTempDir();
    const app::Result r = app::run(dir, GetParam().args, noDisplay);
    app::expectRefused(r, dir, GetParam().message);
    // A refusal must write nothing to standard error.
    EXPECT_EQ(r.err, "");
    EXPECT_FALSE(app::exists(dir + "/results.txt"));
}

const std::string zeros69(69, '0');
const std::string expected = "expected 70 characters 0 or 1";

// Positions are 1-based: with 69 zeros in front, the '2' is reported at character 70, and "CDCD"
// fails at character 1. "--explain=" and a bare "--explain" both give "got none". Valid bits do
// not save a bad --opponents value.
INSTANTIATE_TEST_SUITE_P(
    Explain, RefusedGenome,
    ::testing::Values(
        BadGenome{"length_69", "--explain=" + zeros69,
                  "Invalid value \"" + zeros69 + "\" for parameter --explain: " + expected + ", got 69 characters"},
        BadGenome{"length_71", "--explain=" + zeros69 + "00",
                  "Invalid value \"" + zeros69 + "00\" for parameter --explain: " + expected + ", got 71 characters"},
        BadGenome{"other_character", "--explain=" + zeros69 + "2",
                  "Invalid value \"" + zeros69 + "2\" for parameter --explain: " + expected + ", got '2' at character 70"},
        BadGenome{"letters", "--explain=CDCD",
                  "Invalid value \"CDCD\" for parameter --explain: " + expected + ", got 'C' at character 1"},
        BadGenome{"empty", "--explain=",
                  "Invalid value \"\" for parameter --explain: expected 70 characters 0 or 1, got none"},
        BadGenome{"no_value", "--explain",
                  "Invalid value \"\" for parameter --explain: expected 70 characters 0 or 1, got none"},
        BadGenome{"bad_opponents", "--explain=" + zeros69 + "0 --opponents=Pavlof",
                  "Invalid value \"Pavlof\" for parameter --opponents: unknown name \"Pavlof\"; valid names: "
                  "RandomStrategy, AlwaysCooperate, AlwaysDeceive, TFT_(CopyPartner), Alternate, Pavlov, Spite, "
                  "CCD, DDC, FQuick, TF2T, WinStayLoseShift, GrimTrigger, SuspiciousTitForTat, or genome:BITS "
                  "(70 characters 0 or 1)"}),
    [](const auto& info) { return info.param.name; });

// The best genome's bits: the first genome of the final population, best first.
std::string bestGenome(const std::string& out)
{
    const size_t final = out.find("FINAL Population\n");
    const std::vector<std::string> lines = app::lines(out.substr(final));
    EXPECT_GE(lines.size(), 3u);
    // The EXPECT records a short listing. The fallback then keeps lines[2] from being read out of
    // range.
    return lines.size() < 3 ? "" : lines[2].substr(lines[2].size() - 70);
}

TEST(Explain, ABatchRunEndsWithTheBestGenomesAnalysis)
{
    const std::string dir = app::makeTempDir();
    const std::string opponents = "Spite,AlwaysDeceive,CCD";
    const app::Result r = app::run(dir, "--batch --seed=5 --popSize=8 --maxGen=4 --opponents=" + opponents, noDisplay);
    ASSERT_EQ(r.status, 0) << r.out;
    const std::string best = bestGenome(r.out);
    const std::string analysis = expectedAnalysis(best, opponents);
    // After the tournament; only the analysis of the best genome seen may follow it.
    const size_t at = r.out.find("\n" + analysis, r.out.find("Competitions: \n"));
    ASSERT_NE(at, std::string::npos) << r.out;
    const std::string after = r.out.substr(at + 1 + analysis.size());
    // Only the best-seen heading and its own analysis may follow. This happens when an earlier
    // generation's best beats the last one's.
    EXPECT_TRUE(after.empty() || after.rfind("\nThe best genome seen, first seen in generation ", 0) == 0) << after;

    // --explain of the same genome prints the same analysis.
    const app::Result explained = app::run(dir, "--explain=" + best + " --opponents=" + opponents, noDisplay);
    EXPECT_EQ(explained.out, analysis);
}

// In pure co-evolution the best genome's scores are its matches against the final population.
TEST(Explain, ABatchRunWithoutOpponentsScoresTheBestAgainstItsPopulation)
{
    const std::string dir = app::makeTempDir();
    // With --opponents= empty and --selfPlay=all the run still succeeds, and the analysis scores
    // against the population instead.
    const app::Result r = app::run(dir, "--batch --seed=3 --popSize=12 --maxGen=5 --selfPlay=all --opponents=", noDisplay);
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out.find("No opponent is enabled"), std::string::npos) << r.out;
    // "its 11": a population of 12 leaves 11 other genomes to play against.
    const size_t scores = r.out.find("\nScores against the final population (no opponent is enabled): its 11\n");
    ASSERT_NE(scores, std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\n  #", scores), std::string::npos) << r.out;
}

// The documented example is real output: the command docs/analysis.md shows prints the text it shows.
TEST(Explain, TheDocumentedExampleIsWhatTheProgramPrints)
{
    const std::string page = app::readFile(SOURCE_DIR "/docs/analysis.md");
    const std::string command = "build/prisoner --explain=";
    const size_t at = page.find(command);
    ASSERT_NE(at, std::string::npos);
    // The 70 characters right after the command in the page are taken as the genome.
    const std::string bits = page.substr(at + command.size(), 70);
    const std::string opening = "prints:\n\n```\n";
    const size_t from = page.find(opening, at);
    ASSERT_NE(from, std::string::npos);
    const size_t to = page.find("```", from + opening.size());
    // The expected text lies between the "prints:" opening fence and the next fence.
    const std::string shown = page.substr(from + opening.size(), to - from - opening.size());

    const std::string dir = app::makeTempDir();
    const app::Result r = app::run(dir, "--explain=" + bits, noDisplay);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, shown);
}

// So is the example of the behaviour under noise: win-stay lose-shift's table under noise 0.05.
TEST(Explain, TheDocumentedBehaviourUnderNoiseIsWhatTheProgramPrints)
{
    const std::string page = app::readFile(SOURCE_DIR "/docs/analysis.md");
    // The block is indented two spaces inside the page, fence included.
    const size_t from = page.find("  ```\n  Behaviour under this game (noise 0.05)");
    ASSERT_NE(from, std::string::npos);
    // from + 5 skips the opening "  ```" so that the search finds the closing fence.
    const size_t to = page.find("  ```", from + 5);
    std::string shown;
    // from + 6 steps past "  ```\n". Each line loses its two-space indent and keeps its newline.
    for (size_t line = from + 6; line < to; line = page.find('\n', line) + 1)
        shown += page.substr(line + 2, page.find('\n', line) + 1 - line - 2);

    std::string winStayLoseShift;
    // Entry h is '1' when its lowest two bits differ: h = 1 and h = 2 give '1', while h = 0 and h
    // = 3 give '0'.
    for (int h = 0; h < 64; ++h)
        winStayLoseShift += (h & 1) != ((h >> 1) & 1) ? '1' : '0';
    const std::string dir = app::makeTempDir();
    // The six zeros complete the 70 characters.
    const app::Result r = app::run(dir, "--explain=" + winStayLoseShift + "000000 --noise=0.05", noDisplay);
    EXPECT_EQ(r.status, 0);
    // The documented block must appear whole and be followed directly by the "After a mistake"
    // section.
    EXPECT_NE(r.out.find("\n" + shown + "\nAfter a mistake\n"), std::string::npos) << shown << r.out;
}

} // namespace
