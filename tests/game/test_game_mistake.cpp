// A player's answer to one mistake of its own, against itself and against tit for tat.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/classic_tables.h"
#include "game/mistake.h"
#include "game_support.h"

namespace {

// One player to test: its name, a maker for its genome, and for each partner the expected rounds
// text and the words that describe it.
struct MistakeCase
{
    std::string name;
    std::function<eoBit<double>()> genome;
    std::string withItself, itselfWords;
    std::string withTitForTat, titForTatWords;
};

// Lets gtest print the case by its name.
void PrintTo(const MistakeCase& c, std::ostream* os) { *os << c.name; }

class AfterAMistake : public testing::TestWithParam<MistakeCase>
{
};

TEST_P(AfterAMistake, ShowsTheRoundsAndNamesThem)
{
    // afterMistakes gives the genome against itself first and against tit for tat second.
    const std::vector<AfterMistake> answers = afterMistakes(GetParam().genome());
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0].partner, "itself");
    EXPECT_EQ(roundsText(answers[0]), GetParam().withItself);
    EXPECT_EQ(answers[0].words, GetParam().itselfWords);
    EXPECT_EQ(answers[1].partner, "tit for tat");
    EXPECT_EQ(roundsText(answers[1]), GetParam().withTitForTat);
    EXPECT_EQ(answers[1].words, GetParam().titForTatWords);
}

// Rules for tableGenome that ignore the register and return 0 (cooperate) or 1 (defect), the
// values the player's moves use.
int alwaysCooperates(unsigned) { return 0; }
int alwaysDefects(unsigned) { return 1; }

// Tit for tat expects this text against both partners, since in each pairing it meets its own
// rule.
const std::string echoWithoutEnd = "An echo without end: the two take turns at defecting, as tit for tat does against "
                                   "itself; mutual cooperation never returns.";
// Grim trigger expects this text against both partners.
const std::string defectForEver = "Both defect from then on, as grim trigger does: mutual cooperation never returns.";

// Each rounds text starts at the mistaken round with the player's own letter first, and a trailing
// ... marks a cycle that repeats. Always-defect's mistake is a C, so its text begins CD, then DC
// as tit for tat copies that C.
INSTANTIATE_TEST_SUITE_P(
    Classic, AfterAMistake,
    testing::Values(
        MistakeCase{"tit_for_tat", [] { return titForTatTable(GenomeShape{}); },
                    "DC CD DC CD ...", echoWithoutEnd, "DC CD DC CD ...", echoWithoutEnd},
        MistakeCase{"win_stay_lose_shift", [] { return classicTable("Win-stay lose-shift"); },
                    "DC DD CC",
                    "Punished once, like win-stay lose-shift: both cooperate again 2 rounds after the mistake.",
                    "DC DD CD DC DD CD ...",
                    "Mutual cooperation never returns: the rounds repeat DC DD CD without end."},
        MistakeCase{"grim_trigger", [] { return classicTable("Grim trigger"); },
                    "DC DD DD ...", defectForEver, "DC DD DD ...", defectForEver},
        MistakeCase{"always_cooperate", [] { return tableGenome(alwaysCooperates, game::allCooperated); },
                    "DC CC", "Let pass: both cooperate again in the very next round.",
                    "DC CD CC", "One echo, then it forgives: both cooperate again 2 rounds after the mistake."},
        MistakeCase{"always_defect", [] { return tableGenome(alwaysDefects, game::allCooperated); },
                    "CD DD DD ...",
                    "They were not both cooperating before the mistake (round 29 was DD): there is no mutual "
                    "cooperation to return to.",
                    "CD DC DD DD ...",
                    "They were not both cooperating before the mistake (round 29 was DD): there is no mutual "
                    "cooperation to return to."}),
    [](const auto& info) { return info.param.name; });

// A genome of memory 1 and one of memory 4 answer as their rule says, whatever their memory.
TEST(AfterAMistake, TitForTatAnswersAlikeAtEveryMemory)
{
    // Memories 1 and 4 are the smallest and largest the shape accepts, and their tables must echo
    // the mistake just as the parameterized tit for tat case does.
    for (int memory : {1, 4}) {
        const std::vector<AfterMistake> answers = afterMistakes(titForTatTable(GenomeShape{memory}));
        EXPECT_EQ(roundsText(answers[0]), "DC CD DC CD ...") << "memory " << memory;
        EXPECT_EQ(roundsText(answers[1]), "DC CD DC CD ...") << "memory " << memory;
    }
}

} // namespace
