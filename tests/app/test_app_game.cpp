// The game's settings as options: refused values, the warning for payoffs that are no
// Prisoner's Dilemma, what a batch run and an explanation say of them, and their replay.
#include "app_support.h"

namespace {

const std::string tft = "0101010101010101010101010101010101010101010101010101010101010101000000";

std::string repeated(const std::string& text, int times)
{
    std::string all;
    for (int i = 0; i < times; ++i)
        all += text;
    return all;
}

class RefusedGame : public ::testing::TestWithParam<Refusal>
{
};

TEST_P(RefusedGame, PrintsTheReasonExitsWithOneAndWritesNothing)
{
    const std::string dir = app::makeTempDir();
    app::expectRefused(app::run(dir, "--batch " + GetParam().args, noDisplay), dir, GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Game, RefusedGame,
    ::testing::Values(
        Refusal{"--rounds=0", "Invalid value \"0\" for parameter --rounds: expected a whole number from 1 to 1000000"},
        Refusal{"--rounds=1000001",
                "Invalid value \"1000001\" for parameter --rounds: expected a whole number from 1 to 1000000"},
        Refusal{"--continuation=1",
                "Invalid value \"1\" for parameter --continuation: expected a decimal number from 0 to below 1"},
        Refusal{"--continuation=-0.5",
                "Invalid value \"-0.5\" for parameter --continuation: expected a decimal number from 0 to below 1"},
        Refusal{"--noise=0.6", "Invalid value \"0.6\" for parameter --noise: expected a decimal number from 0 to 0.5"},
        Refusal{"--noise=abc", "Invalid value \"abc\" for parameter --noise: expected a number"},
        Refusal{"--payoffs=5,3,1",
                "Invalid value \"5,3,1\" for parameter --payoffs: expected four decimal numbers T,R,P,S separated by "
                "commas"},
        Refusal{"--payoffs=5,3,1,0,2",
                "Invalid value \"5,3,1,0,2\" for parameter --payoffs: expected four decimal numbers T,R,P,S separated "
                "by commas"},
        Refusal{"--payoffs=5,3,inf,0",
                "Invalid value \"5,3,inf,0\" for parameter --payoffs: expected four decimal numbers T,R,P,S separated "
                "by commas"},
        Refusal{"--payoffs=5,,1,0",
                "Invalid value \"5,,1,0\" for parameter --payoffs: expected four decimal numbers T,R,P,S separated by "
                "commas"},
        // A long value is shown by its start and its length, as every refusal shows it.
        Refusal{"--payoffs=" + repeated("1,", 150),
                "Invalid value \"" + repeated("1,", 30) + "\xE2\x80\xA6\" (300 characters) for parameter --payoffs: "
                "expected four decimal numbers T,R,P,S separated by commas"},
        Refusal{"--selfPlay=-1", "Invalid value \"-1\" for parameter --selfPlay: expected all, or a whole number from 0"},
        Refusal{"--selfPlay=some",
                "Invalid value \"some\" for parameter --selfPlay: expected all, or a whole number from 0"},
        Refusal{"--fitness=exact", "Invalid value \"exact\" for parameter --fitness: expected sampled or expected"},
        Refusal{"--fitness=expected --selfPlay=all --noise=0.1",
                "--fitness=expected cannot score --selfPlay matches under --noise: two genomes' joint state is too "
                "large to carry; use --fitness=sampled, or no noise"},
        Refusal{"--gameSeed=-3",
                "Invalid value \"-3\" for parameter --gameSeed: expected a whole number from 0 to 4294967295"}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(Game, PayoffsThatAreNoPrisonersDilemmaAreWarnedOfAndPlayed)
{
    const std::string dir = app::makeTempDir();
    const app::Result r = app::run(dir, "--batch --seed=2 --popSize=6 --maxGen=3 --payoffs=1,2,3,4", noDisplay);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "Warning: the payoffs 1,2,3,4 are not a Prisoner's Dilemma (T > R > P > S and 2R > T + S); "
                     "the game is played as given.\n");
    EXPECT_NE(r.out.find("\nThe game: payoffs T=1 R=2 P=3 S=4.\n"), std::string::npos) << r.out;
}

TEST(Game, WithoutRosterOpponentsOnlyWhenThePopulationPlaysItself)
{
    const std::string dir = app::makeTempDir();
    const app::Result r = app::run(dir, "--batch --seed=2 --popSize=6 --maxGen=4 --opponents= --selfPlay=all", noDisplay);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("\nThe game: each genome also plays every other member of its population.\n"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(app::logLines(dir).size(), 4u);
}

TEST(Game, ARunWithEverySettingRepeatsFromItsStatusFile)
{
    const std::string dir = app::makeTempDir();
    const std::string args = "--batch --seed=5 --popSize=12 --maxGen=20 --rounds=60 --continuation=0.97 "
                             "--payoffs=4.5,3,0.5,-1 --noise=0.02 --selfPlay=3 --gameSeed=77";
    const app::Result first = app::run(dir, args + " --status=first.status --LogFile=first.log", noDisplay);
    ASSERT_EQ(first.status, 0) << first.out;
    const std::string status = app::readFile(dir + "/first.status");
    for (const char* line : {"\n--rounds=60 ", "\n--continuation=0.97 ", "\n--payoffs=4.5,3,0.5,-1 ", "\n--noise=0.02 ",
                             "\n--selfPlay=3 ", "\n--gameSeed=77 "})
        EXPECT_NE(status.find(line), std::string::npos) << line << status;
    const app::Result again = app::run(dir, "@first.status --status= --LogFile=again.log", noDisplay);
    EXPECT_EQ(again.out, first.out);
    EXPECT_EQ(app::readFile(dir + "/again.log"), app::readFile(dir + "/first.log"));
    // Another game seed, another run.
    const app::Result other = app::run(dir, args + " --gameSeed=78 --status= --LogFile=other.log", noDisplay);
    EXPECT_NE(app::readFile(dir + "/other.log"), app::readFile(dir + "/first.log"));
}

TEST(Game, TheDefaultGameSeedIsWrittenAsGiven)
{
    const std::string dir = app::makeTempDir();
    app::run(dir, "--batch --seed=5 --popSize=4 --maxGen=1", noDisplay);
    const std::string status = app::readFile(dir + "/prisoner.status");
    EXPECT_NE(status.find("\n--gameSeed=1 "), std::string::npos) << status;
    EXPECT_NE(status.find("\n# --noise=0 "), std::string::npos) << status;
}

TEST(Game, AnExplanationScoresUnderTheGame)
{
    const std::string dir = app::makeTempDir();
    const app::Result r =
        app::run(dir, "--explain=" + tft + " --opponents=AlwaysCooperate --noise=0.1 --fitness=expected", noDisplay);
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("  The game: noise 0.1.\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\nScores (expected totals under the game; the moves of one match)\n"), std::string::npos)
        << r.out;
    // It means to copy the other, who defects by noise one round in ten: it cooperates with
    // chance 0.1 * 0.1 + 0.9 * 0.9 after the first round, and the other with chance 0.9.
    const double round = 0.82 * 0.9 * 3 + 0.82 * 0.1 * 0 + 0.18 * 0.9 * 5 + 0.18 * 0.1 * 1;
    const double first = 0.9 * 0.9 * 3 + 0.9 * 0.1 * 0 + 0.1 * 0.9 * 5 + 0.1 * 0.1 * 1;
    std::ostringstream score;
    score << first + 99 * round;
    EXPECT_NE(r.out.find("  AlwaysCooperate    " + score.str() + "  "), std::string::npos) << score.str() << r.out;
    // The behaviour is measured without noise, as with the standard game.
    const app::Result standard = app::run(dir, "--explain=" + tft + " --opponents=AlwaysCooperate", noDisplay);
    const auto behaviour = [](const std::string& out) {
        return out.substr(out.find("Behaviour, measured by play"), out.find("Scores") - out.find("Behaviour"));
    };
    EXPECT_EQ(behaviour(r.out), behaviour(standard.out));
}

} // namespace
