/*
 * Tests the analysis of a player's play: its verdicts on being nice, retaliating, forgiving and
 * exploiting, the roster strategy it plays most like, the report's text and evidence sentences,
 * the table entries it reads, and the text form of a genome. Each test builds a
 * PrisonerDilemaFitness roster, switches opponents on or off with setEnabled or enableOnly, and
 * passes a table genome or a fixed strategy to analyseGenome or analyse. It then checks the
 * Analysis fields or the text that describe makes from them. Tables come from tableGenome, built
 * from a state function and an assumed opening history, or from classicTable by name.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/analysis.h"
#include "game/history.h"
#include "game/analysis_players.h"
#include "game/analysis_text.h"
#include "game/classic_tables.h"
#include "game/fitness.h"
#include "game_support.h"
#include "game/genome_text.h"
#include "game/strategy.h"

// Indexes the names by the enum's integer value, so the array follows the order yes, no, partly,
// unseen.
void PrintTo(Verdict verdict, std::ostream* os)
{
    static const char* const names[] = {"yes", "no", "partly", "unseen"};
    *os << names[static_cast<int>(verdict)];
}

namespace {

using game::allCooperated;
using game::copyOther;

int alwaysCooperate(unsigned) { return 0; }
int alwaysDefect(unsigned) { return 1; }
// Plays the opposite of its own move one round back, so from an assumed own defection it goes C,
// D, C, D and so on.
int flipOwn(unsigned h) { return 1 - history::ownMove(h, 1); }

// The alternating table opens with C because it assumes it defected just before.
const unsigned ownDefectionLast = 2;

// A player to analyse, with its expected four verdicts, its nearest roster strategy and the
// percent of moves it shares with that strategy.
struct KnownPlayer
{
    std::string name;
    // Either a genome or a fixed strategy (by its roster name).
    std::function<eoBit<double>()> genome;
    // Used only when genome is empty: the roster name of the fixed strategy to analyse instead.
    std::string fixedName;
    Verdict nice, retaliating, forgiving, exploiting;
    std::string nearest;
    int percent;
};

void PrintTo(const KnownPlayer& player, std::ostream* os) { *os << player.name; }

// A genome goes through analyseGenome; otherwise a new fixed player is made from the roster name
// and passed to analyse.
Analysis analysisOf(const KnownPlayer& player, PrisonerDilemaFitness& roster)
{
    if (player.genome)
        return analyseGenome(player.genome(), roster);
    const std::unique_ptr<Strategy> fixed = game::fixedPlayer(player.fixedName);
    return analyse(*fixed, roster);
}

const Verdict yes = Verdict::yes, no = Verdict::no, partly = Verdict::partly, unseen = Verdict::unseen;

const KnownPlayer knownPlayers[] = {
    {"TitForTatTable", [] { return tableGenome(copyOther, allCooperated); }, "", yes, yes, yes, no,
     "TFT_(CopyPartner)", 100},
    {"AlwaysCooperateTable", [] { return tableGenome(alwaysCooperate, allCooperated); }, "", yes, no, yes, no,
     "AlwaysCooperate", 100},
    {"AlwaysDefectTable", [] { return tableGenome(alwaysDefect, allCooperated); }, "", no, unseen, no, yes,
     "AlwaysDeceive", 100},
    // The roster's Spite is grim trigger too, and comes first.
    {"GrimTriggerTable", [] { return classicTable("Grim trigger"); }, "", yes, yes, no, no, "Spite", 100},
    // It defects after every cooperation, so every exploitation is followed by a defection.
    {"AlternatingTable", [] { return tableGenome(flipOwn, ownDefectionLast); }, "", no, yes, yes, yes, "Alternate",
     100},
    // After its own defection met cooperation it stays with defection: a partner who
    // defected once and then only cooperates is exploited from then on.
    {"WinStayLoseShiftTable", [] { return classicTable("Win-stay lose-shift"); }, "", yes, yes, no, no,
     "Win-stay lose-shift", 100},
    // Defects once, in round 1: not nice, but not exploiting either.
    {"SuspiciousTitForTatTable", [] { return classicTable("Suspicious tit for tat"); }, "", no, yes, yes, no,
     "Suspicious tit for tat", 100},
    {"FixedCopyPartner", nullptr, "TFT_(CopyPartner)", yes, yes, yes, no, "TFT_(CopyPartner)", 100},
    {"FixedTF2T", nullptr, "TF2T", yes, partly, yes, no, "TF2T", 100},
    {"FixedCCD", nullptr, "CCD", no, partly, yes, yes, "CCD", 100},
};

class KnownPlayers : public ::testing::TestWithParam<KnownPlayer>
{
};

// The nearest strategy is the front of likeness, and it is measured over 11 matches of matchRounds
// each, one for each of the roster's 11 entries.
TEST_P(KnownPlayers, PropertiesAndNearestStrategy)
{
    const KnownPlayer& player = GetParam();
    PrisonerDilemaFitness roster;
    const Analysis facts = analysisOf(player, roster);
    EXPECT_EQ(facts.nice.verdict, player.nice) << facts.nice.evidence;
    EXPECT_EQ(facts.retaliating.verdict, player.retaliating) << facts.retaliating.evidence;
    EXPECT_EQ(facts.forgiving.verdict, player.forgiving) << facts.forgiving.evidence;
    EXPECT_EQ(facts.exploiting.verdict, player.exploiting) << facts.exploiting.evidence;
    // Without this assertion, front() on an empty likeness list would be undefined.
    ASSERT_FALSE(facts.likeness.empty());
    EXPECT_EQ(facts.likeness.front().name, player.nearest);
    EXPECT_EQ(facts.likeness.front().percent(), player.percent);
    EXPECT_EQ(facts.likeness.front().rounds, 11 * matchRounds);
}

INSTANTIATE_TEST_SUITE_P(Table, KnownPlayers, ::testing::ValuesIn(knownPlayers),
                         [](const ::testing::TestParamInfo<KnownPlayer>& info) { return info.param.name; });

// Splits the text at newlines; a final newline does not add an empty last line.
std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Looks for an exact whole line, so a longer line that merely contains the text does not count.
bool hasLine(const std::string& text, const std::string& line)
{
    for (const std::string& l : linesOf(text))
        if (l == line)
            return true;
    return false;
}

TEST(Analysis, TitForTatReportLines)
{
    PrisonerDilemaFitness roster;
    const std::string text = describe(analyseGenome(tableGenome(copyOther, allCooperated), roster));
    const std::vector<std::string> lines = linesOf(text);
    // Guarantees that the fixed indexes 0 to 6 below exist.
    ASSERT_GE(lines.size(), 8u);
    EXPECT_EQ(lines[0], "How the genome plays");
    EXPECT_EQ(lines[3], "Opening");
    EXPECT_EQ(lines[4], "  It assumes both players cooperated in the three rounds before the");
    EXPECT_EQ(lines[5], "  first.");
    EXPECT_EQ(lines[6], "  First move: C, from table entry CCC/CCC.");
    for (const char* line : {
             "  AlwaysCooperate     1 of 64: CCC/CCC",
             "  First moves (against AlwaysCooperate): CCCCCCCCCC",
             "  Nice (never defects first): yes. In all 13 matches played (11 roster",
             "  Plays like TFT_(CopyPartner) in 100% of moves.",
             "  AlwaysCooperate      300  CCCCCCCCCC / CCCCCCCCCC",
             "  AlwaysDeceive         99  CDDDDDDDDD / DDDDDDDDDD",
         })
        EXPECT_TRUE(hasLine(text, line)) << "missing line: " << line << "\n" << text;
    // The report is wrapped so that no line is longer than 72 characters.
    for (const std::string& line : lines)
        EXPECT_LE(line.size(), 72u) << line;
}

TEST(Analysis, EvidenceSentences)
{
    PrisonerDilemaFitness roster;
    const Analysis suspicious = analyseGenome(classicTable("Suspicious tit for tat"), roster);
    EXPECT_EQ(suspicious.nice.evidence,
              "In round 1 against AlwaysCooperate it defected, and the other had not defected in any earlier round.");
    EXPECT_EQ(suspicious.exploiting.evidence, "Against AlwaysCooperate it defected only in round 1, then never again.");
    EXPECT_EQ(suspicious.forgiving.evidence, "After a single defection by the other in round 10, it cooperated again "
                                             "in round 12, and as much as with a partner who never defects.");
    const Analysis grim = analyseGenome(classicTable("Grim trigger"), roster);
    EXPECT_EQ(grim.forgiving.evidence, "After a single defection by the other in round 10, it never cooperated again.");
    const Analysis defector = analyseGenome(tableGenome(alwaysDefect, allCooperated), roster);
    EXPECT_EQ(defector.retaliating.evidence, "It was never exploited: it never cooperated while the other defected.");
    EXPECT_EQ(defector.exploiting.evidence, "Against AlwaysCooperate it never stops defecting: in a long match it "
                                            "defects in 100% of the later rounds.");
    EXPECT_EQ(defector.forgiving.evidence, "It does not cooperate even with a partner who always cooperates.");
    const Analysis alternating = analyseGenome(tableGenome(flipOwn, ownDefectionLast), roster);
    EXPECT_EQ(alternating.exploiting.evidence, "Against AlwaysCooperate it never stops defecting: in a long match it "
                                               "defects in 50% of the later rounds.");
}

TEST(Analysis, OpeningInWords)
{
    PrisonerDilemaFitness roster;
    roster.setEnabled(std::vector<bool>(11, false));
    const std::string mixed =
        describe(analyseGenome(tableGenome(copyOther, 16 + 8), roster));
    EXPECT_NE(mixed.find("  It assumes these moves in the three rounds before the first, oldest\n"
                         "  first: its own CDC, the other's DCC.\n"),
              std::string::npos)
        << mixed;
    // 63 sets all six bits, so both players are assumed to have defected in all three earlier
    // rounds, and the first move is read from entry DDD/DDD.
    const std::string defected = describe(analyseGenome(tableGenome(copyOther, 63), roster));
    EXPECT_NE(defected.find("It assumes both players defected in the three rounds before the"), std::string::npos);
    EXPECT_NE(defected.find("  First move: D, from table entry DDD/DDD.\n"), std::string::npos);
}

struct UsedEntriesCase
{
    std::string name;
    std::function<eoBit<double>()> genome;
    std::vector<unsigned> entries;
};

void PrintTo(const UsedEntriesCase& c, std::ostream* os) { *os << c.name; }

class UsedEntries : public ::testing::TestWithParam<UsedEntriesCase>
{
};

// Against AlwaysCooperate only the entries on the genome's own path are ever read.
TEST_P(UsedEntries, AgainstAlwaysCooperate)
{
    PrisonerDilemaFitness roster;
    // All 11 entries are switched off, then only index 1, AlwaysCooperate, is switched back on.
    roster.setEnabled(std::vector<bool>(11, false));
    roster.setEnabled(1, true); // AlwaysCooperate
    const Analysis facts = analyseGenome(GetParam().genome(), roster);
    ASSERT_EQ(facts.matches.size(), 1u);
    EXPECT_EQ(facts.matches[0].opponent, "AlwaysCooperate");
    // Builds the expected 64-bit mask, with bit h set for each table entry h in the list.
    std::uint64_t expected = 0;
    for (unsigned h : GetParam().entries)
        expected |= std::uint64_t{1} << h;
    EXPECT_EQ(facts.matches[0].usedEntries, expected);
    EXPECT_EQ(facts.usedEntries, expected);
    // entryCount must equal the list's length, since the listed entries are distinct.
    EXPECT_EQ(entryCount(facts.usedEntries), static_cast<int>(GetParam().entries.size()));
}

// AlwaysDefect's own D enters o3 each round: 0, then 2, then 10 (8 + 2), then 42 (32 + 8 + 2),
// where it stays. Tit for tat against a cooperator never leaves 0.
INSTANTIATE_TEST_SUITE_P(
    Table, UsedEntries,
    ::testing::Values(UsedEntriesCase{"TitForTat", [] { return tableGenome(copyOther, allCooperated); }, {0}},
                      // C from 2, D from 8, C from 34, D from 8 again, ...
                      UsedEntriesCase{"Alternating", [] { return tableGenome(flipOwn, ownDefectionLast); }, {2, 8, 34}},
                      UsedEntriesCase{"AlwaysDefect", [] { return tableGenome(alwaysDefect, allCooperated); },
                                      {0, 2, 10, 42}}),
    [](const ::testing::TestParamInfo<UsedEntriesCase>& info) { return info.param.name; });

// The name's first three letters are the x bits and the last three the o bits: entry 1 (x3) is
// CCD/CCC and entry 34 (o1 and o3) is CCC/DCD.
TEST(Analysis, EntryNamesFollowTheRuleTable)
{
    // Row: the other's moves, column: its own, oldest first (h = 32 o1 + 16 x1 + 8 o2 + 4 x2 + 2 o3 + x3).
    EXPECT_EQ(GenomeShape{}.entryName(0), "CCC/CCC");
    EXPECT_EQ(GenomeShape{}.entryName(1), "CCD/CCC");
    EXPECT_EQ(GenomeShape{}.entryName(2), "CCC/CCD");
    EXPECT_EQ(GenomeShape{}.entryName(34), "CCC/DCD");
    EXPECT_EQ(GenomeShape{}.entryName(16), "DCC/CCC");
    EXPECT_EQ(GenomeShape{}.entryName(63), "DDD/DDD");
}

TEST(Analysis, ScoresOnlyAgainstEnabledOpponents)
{
    PrisonerDilemaFitness roster;
    roster.setEnabled(std::vector<bool>(11, false));
    roster.setEnabled(2, true); // AlwaysDeceive
    roster.setEnabled(3, true); // TFT_(CopyPartner)
    const eoBit<double> tft = tableGenome(copyOther, allCooperated);
    const Analysis facts = analyseGenome(tft, roster);
    ASSERT_EQ(facts.matches.size(), 2u);
    EXPECT_EQ(facts.matches[0].opponent, "AlwaysDeceive");
    // Against a constant defector, tit for tat scores 0 in round 1 and 1 in each of the other 99
    // rounds, which makes 99. Against itself it scores 3 for each of 100 rounds, which makes 300.
    EXPECT_EQ(facts.matches[0].score, 99);
    EXPECT_EQ(facts.matches[1].score, 300);
    // The average is over the enabled opponents only: (99 + 300) / 2 = 199.5.
    EXPECT_DOUBLE_EQ(facts.average, 199.5);
    eoBit<double> scored = tft;
    // The evolution's fitness for the same genome must equal the analysis's average.
    EXPECT_DOUBLE_EQ(roster.compute_fitness(scored), facts.average);
    // The nearest strategy is still found over the whole roster.
    EXPECT_EQ(facts.likeness.front().rounds, 11 * matchRounds);
}

// With every opponent switched off, the report says so, but it still finds the nearest strategy
// over the whole roster.
TEST(Analysis, NoEnabledOpponent)
{
    PrisonerDilemaFitness roster;
    roster.setEnabled(std::vector<bool>(11, false));
    const std::string text = describe(analyseGenome(tableGenome(copyOther, allCooperated), roster));
    EXPECT_TRUE(hasLine(text, "  No opponent is enabled.")) << text;
    EXPECT_TRUE(hasLine(text, "  Plays like TFT_(CopyPartner) in 100% of moves.")) << text;
}

// The program's runs depend on the roster's random sequence: the analysis must leave it where
// it was, even when the player analysed is the random strategy itself.
TEST(Analysis, LeavesTheRostersGeneratorAlone)
{
    PrisonerDilemaFitness roster;
    roster.gameRandom().reseed(77);
    // A copy of the generator's state, compared with the live generator at the end.
    const GameRandom before = roster.gameRandom();
    analyseGenome(tableGenome(copyOther, allCooperated), roster);
    RandomStrategy random;
    // The random strategy draws from the roster's own generator, the case in which play could
    // advance it; the final comparison requires it unchanged.
    random.drawFrom(roster.gameRandom());
    const Analysis facts = analyse(random, roster);
    EXPECT_EQ(roster.gameRandom(), before);
    EXPECT_EQ(facts.name, "RandomStrategy");
}

// Two analyses of the same genome with the same roster must produce identical reports.
TEST(Analysis, SameAnswerEveryTime)
{
    PrisonerDilemaFitness roster;
    const eoBit<double> grim = classicTable("Grim trigger");
    EXPECT_EQ(describe(analyseGenome(grim, roster)), describe(analyseGenome(grim, roster)));
}

// Under a game with chance a genome's four words are measured again under it, in a block of
// their own right after those of play without noise, which stay as they are.
TEST(Analysis, UnderAGameWithChanceTheBehaviourIsAlsoMeasuredUnderIt)
{
    const eoBit<double> wsls = classicTable("Win-stay lose-shift");
    PrisonerDilemaFitness calmRoster;
    const Analysis calm = analyseGenome(wsls, calmRoster);
    EXPECT_FALSE(calm.behaviourUnderGame);
    EXPECT_EQ(describe(calm).find("under this game"), std::string::npos);

    PrisonerDilemaFitness roster;
    Scoring scoring;
    // 100 rounds, continuation 0 and a noise of 0.05.
    scoring.rules = game::rulesWith(100, 0, 0.05);
    roster.setScoring(scoring);
    const Analysis noisy = analyseGenome(wsls, roster);
    ASSERT_TRUE(noisy.behaviourUnderGame);
    EXPECT_EQ(noisy.behaviourUnderGame->nice.verdict, Verdict::no);
    // The top-level four verdicts and their evidence stay those of play without noise; the noisy
    // ones live only in behaviourUnderGame.
    for (const auto& [underNoise, withoutNoise] : {std::pair{noisy.nice, calm.nice}, {noisy.retaliating, calm.retaliating},
                                                   {noisy.forgiving, calm.forgiving}, {noisy.exploiting, calm.exploiting}}) {
        EXPECT_EQ(underNoise.verdict, withoutNoise.verdict);
        EXPECT_EQ(underNoise.evidence, withoutNoise.evidence);
    }
    const std::string text = describe(noisy);
    const std::size_t block = text.find("\n\nBehaviour under this game (noise 0.05), expected over its chance\n");
    ASSERT_NE(block, std::string::npos) << text;
    // The verdicts without noise are printed before the noisy block starts.
    EXPECT_LT(text.find("  Exploiting (keeps defecting"), block);
    // The first Nice line after the block's header is the noisy one, with the verdict no.
    EXPECT_EQ(text.find("  Nice (never defects first): no. In 28% of its matches", block), text.find("  Nice (", block));
    EXPECT_GT(text.find("\nAfter a mistake\n"), block);
    for (const std::string& line : linesOf(text))
        EXPECT_LE(line.size(), 72u) << line;

    // A fixed strategy has no table to carry through the game.
    const std::unique_ptr<Strategy> fixed = game::fixedPlayer("TF2T");
    // Only a table genome gets behaviourUnderGame; a fixed strategy does not.
    EXPECT_FALSE(analyse(*fixed, roster).behaviourUnderGame);
}

// reset must replay the same 200 draws, and the sequence must contain both moves, so a constant
// sequence would fail.
TEST(AnalysisPlayers, SeededRandomRepeatsItsSequenceEachMatch)
{
    SeededRandom random;
    std::string first, second;
    for (int i = 0; i < 200; ++i)
        first += random() ? 'D' : 'C';
    random.reset();
    for (int i = 0; i < 200; ++i)
        second += random() ? 'D' : 'C';
    EXPECT_EQ(first, second);
    EXPECT_NE(first.find('C'), std::string::npos);
    EXPECT_NE(first.find('D'), std::string::npos);
}

struct BadText
{
    std::string name;
    std::string text;
    std::string message;
};

void PrintTo(const BadText& c, std::ostream* os) { *os << c.name; }

class GenomeTextRefused : public ::testing::TestWithParam<BadText>
{
};

// Every bad text must throw std::invalid_argument with exactly the expected message; returning
// normally fails the test.
TEST_P(GenomeTextRefused, WithAMessageNamingTheFault)
{
    try {
        readGenome(GetParam().text);
        FAIL() << "accepted";
    } catch (const std::invalid_argument& e) {
        EXPECT_EQ(std::string(e.what()), GetParam().message);
    }
}

// Positions in the messages count from 1: the x at index 11 is reported at character 12. A
// character that does not print, like the tab, is shown as a hex byte.
INSTANTIATE_TEST_SUITE_P(
    Table, GenomeTextRefused,
    ::testing::Values(
        BadText{"Empty", "", "expected 70 characters 0 or 1, got none"},
        BadText{"Length69", std::string(69, '0'), "expected 70 characters 0 or 1, got 69 characters"},
        BadText{"Length71", std::string(71, '1'), "expected 70 characters 0 or 1, got 71 characters"},
        BadText{"Letter", std::string(11, '0') + "x" + std::string(58, '0'),
                "expected 70 characters 0 or 1, got 'x' at character 12"},
        BadText{"Two", "2" + std::string(69, '0'), "expected 70 characters 0 or 1, got '2' at character 1"},
        BadText{"Tab", std::string(69, '0') + "\t", "expected 70 characters 0 or 1, got byte 0x09 at character 70"},
        BadText{"OneCharacter", "1", "expected 70 characters 0 or 1, got 1 character"},
        BadText{"Space", std::string(35, '0') + " " + std::string(34, '0'),
                "expected 70 characters 0 or 1, got ' ' at character 36"}),
    [](const ::testing::TestParamInfo<BadText>& info) { return info.param.name; });

// Character i of the text is bit i of the genome, and genomeText turns the genome back into the
// same 70 characters.
TEST(GenomeText, ReadsBitZeroFirst)
{
    std::string text(70, '0');
    text[0] = '1';
    text[69] = '1';
    const eoBit<double> genome = readGenome(text);
    ASSERT_EQ(genome.size(), 70u);
    EXPECT_TRUE(genome[0]);
    EXPECT_FALSE(genome[1]);
    EXPECT_TRUE(genome[69]);
    EXPECT_EQ(genomeText(genome), text);
    // The population print shows the same characters after the fitness and the length.
    std::ostringstream printed;
    printed << genome;
    // The last 70 characters of the stream output are the bits in the same order.
    EXPECT_EQ(printed.str().substr(printed.str().size() - 70), text);
}

} // namespace

namespace {

// With no opponent enabled, a genome is scored against the rest of its population: a row for
// each distinct genome in the population's order, its first place, its copies and its kind.
TEST(Analysis, WithNoOpponentPlaysThePopulation)
{
    PrisonerDilemaFitness roster;
    // An empty list of names switches every roster entry off.
    game::enableOnly(roster, {});
    const eoBit<double> titForTat = tableGenome(copyOther, allCooperated);
    eoPop<eoBit<double>> population;
    // The population is tit for tat, defector, tit for tat, cooperator, defector; the analysed
    // genome is the first member.
    for (const eoBit<double>& member :
         {titForTat, tableGenome(alwaysDefect, allCooperated), titForTat, tableGenome(alwaysCooperate, allCooperated),
          tableGenome(alwaysDefect, allCooperated)})
        population.push_back(member);
    const std::string text = describe(analyseGenome(titForTat, roster, &population));
    // Removing the analysed genome's own place leaves 4 members. The defector first appears at
    // place 2 with 2 copies. The average is per member: (2 × 99 + 300 + 300) / 4 = 199.5.
    EXPECT_EQ(text.substr(text.find("\nScores")),
              "\nScores against the final population (no opponent is enabled): its 4\n"
              "  other members, a row for each distinct genome: #N its place in the\n"
              "  population as printed, (Kx) its copies, and the strategy it plays most\n"
              "  like; 100 rounds against each\n"
              "  Opponent                  Score  First 10 moves: its / other's\n"
              "  #2 (2x) AlwaysDeceive        99  CDDDDDDDDD / DDDDDDDDDD\n"
              "  #3 (1x) TFT_(CopyPartner)   300  CCCCCCCCCC / CCCCCCCCCC\n"
              "  #4 (1x) AlwaysCooperate     300  CCCCCCCCCC / CCCCCCCCCC\n"
              "  Average                   199.5\n");
    // When a population is given, the line for no enabled opponent is replaced by the population's
    // scores.
    EXPECT_EQ(text.find("No opponent is enabled."), std::string::npos) << text;
    // Without a population there is nothing to play.
    const std::string alone = describe(analyseGenome(titForTat, roster));
    EXPECT_NE(alone.find("\n  No opponent is enabled.\n"), std::string::npos) << alone;
}

} // namespace
