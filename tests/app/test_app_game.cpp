// The game's settings as options: refused values, the warning for payoffs that are no
// Prisoner's Dilemma, what a batch run and an explanation say of them, and their replay.
#include "app_support.h"

#include "game/fitness.h"

namespace {

const std::string tft = "0101010101010101010101010101010101010101010101010101010101010101000000";

// Concatenates TEXT TIMES times and gives back an empty string when TIMES is 0 or less. For
// example, repeated("1,", 150) is the 300-character --payoffs value, and repeated("1,", 30) is the
// 60 characters that its refusal shows before the marker and the length.
std::string repeated(const std::string& text, int times)
{
    std::string all;
    for (int i = 0; i < times; ++i)
        all += text;
    return all;
}

// Parameterized over app_support's Refusal, of which only args and message are used here: the
// options added after --batch, and the text the refusal must print.
class RefusedGame : public ::testing::TestWithParam<Refusal>
{
};

TEST_P(RefusedGame, PrintsTheReasonExitsWithOneAndWritesNothing)
{
    const std::string dir = app::makeTempDir();
    // The status and the files left behind are checked by app::expectRefused, against the message
    // of the case.
    app::expectRefused(app::run(dir, "--batch " + GetParam().args, noDisplay), dir, GetParam().message);
}

// The cases are named case0, case1 and on by their place in the list, so a case inserted in the
// middle renames every case after it. The 2^53 cases work as rounds × largest payoff by size ×
// matches. For 1e13 with 1000 rounds and 11 roster matches, that is 1e13 × 1000 × 11 = 1.1e17. For
// -1e12 with --selfPlay=all and --popSize=100, there are 11 roster plus 99 other members, so 110
// matches of 100 rounds, and 1e12 × 100 × 110 = 1.1e16.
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
        // Totals that a double cannot hold exactly: not finite, or past 2^53.
        Refusal{"--payoffs=-1e308,1e308,1e308,1e308",
                "Invalid value \"-1e308,1e308,1e308,1e308\" for parameter --payoffs: a genome's total over its 11 "
                "matches of 100 rounds could reach more than a number holds (the rounds x the largest payoff x the "
                "matches), beyond 9007199254740992 (2^53), below which every total is held exactly; use smaller "
                "payoffs, fewer rounds or fewer opponents"},
        Refusal{"--payoffs=1e13,3,1,0 --rounds=1000",
                "Invalid value \"1e13,3,1,0\" for parameter --payoffs: a genome's total over its 11 matches of 1000 "
                "rounds could reach 1.1e+17 (the rounds x the largest payoff x the matches), beyond 9007199254740992 "
                "(2^53), below which every total is held exactly; use smaller payoffs, fewer rounds or fewer "
                "opponents"},
        Refusal{"--payoffs=5,3,1,-1e12 --selfPlay=all --popSize=100",
                "Invalid value \"5,3,1,-1e12\" for parameter --payoffs: a genome's total over its 110 matches of 100 "
                "rounds could reach 1.1e+16 (the rounds x the largest payoff x the matches), beyond 9007199254740992 "
                "(2^53), below which every total is held exactly; use smaller payoffs, fewer rounds or fewer "
                "opponents"},
        Refusal{"--opponents= --selfPlay=all --popSize=1",
                "--opponents= with --selfPlay and --popSize=1: a genome alone has no one to play; give --popSize=2 "
                "or more, or opponents"},
        Refusal{"--gameSeed=-3",
                "Invalid value \"-3\" for parameter --gameSeed: expected a whole number from 0 to 4294967295"}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(Game, PayoffsThatAreNoPrisonersDilemmaAreWarnedOfAndPlayed)
{
    const std::string dir = app::makeTempDir();
    // T=1, R=2, P=3, S=4 break T > R, so the warning is due. The run must still succeed and play
    // them as given.
    const app::Result r = app::run(dir, "--batch --seed=2 --popSize=6 --maxGen=3 --payoffs=1,2,3,4", noDisplay);
    EXPECT_EQ(r.status, 0);
    // The warning goes to standard error, while the statement of the game goes to standard output.
    EXPECT_EQ(r.err, "Warning: the payoffs 1,2,3,4 are not a Prisoner's Dilemma (T > R > P > S and 2R > T + S); "
                     "the game is played as given.\n");
    EXPECT_NE(r.out.find("\nThe game: payoffs T=1 R=2 P=3 S=4.\n"), std::string::npos) << r.out;
}

// Payoffs far beyond an int, whose totals a double still holds exactly, are played and written
// whole: in the log, the reports and results.txt.
TEST(Game, LargePayoffsAreWrittenWhole)
{
    const std::string dir = app::makeTempDir();
    // 5e10 lies far beyond the largest int (2147483647), while the totals stay under 2^53.
    const app::Result r = app::run(dir, "--batch --seed=1 --maxGen=2 --popSize=4 --payoffs=5e10,3e10,1e10,0", noDisplay);
    ASSERT_EQ(r.status, 0) << r.out;
    const std::string results = app::readFile(dir + "/results.txt");
    // A fixed count of lines in results.txt for this seed and these settings.
    EXPECT_EQ(app::lines(results).size(), 12u);
    for (const std::string& text : {r.out, results, app::readFile(dir + "/prisoner.log")})
        for (const std::string& line : app::lines(text))
            if (line.find("The game: ") == std::string::npos) { // the payoffs themselves, as read back
                // The smallest 32-bit int, which an out-of-range conversion of a large payoff to
                // int could print.
                EXPECT_EQ(line.find("-2147483648"), std::string::npos) << line;
                // No number may be written in exponent form: each must be written whole.
                EXPECT_EQ(line.find("e+"), std::string::npos) << line;
            }
    // std::stod reads the number at the start of each results line, and each must be at least
    // 1e10.
    for (const std::string& line : app::lines(results))
        EXPECT_GE(std::stod(line), 1e10) << line;
    EXPECT_NE(r.out.find("\n  Average            "), std::string::npos);
}

// Proportional selection draws by fitness: where a payoff below 0 can make a fitness negative
// it draws by the fitness shifted by the most it can lie below 0, and says so; selections that
// compare fitness need no shift.
TEST(Game, NegativeFitnessIsShiftedForProportionalSelection)
{
    // Each case pairs the options with the exact text expected on standard error, where an empty
    // text means no warning.
    struct Case
    {
        const char* args;
        const char* warning;
    };
    // The lowest fitness is the lowest payoff times the rounds. With the default 100 rounds and
    // S=-1 it is -100. With 30 rounds and S=-0.5 it is -15. Tournament selection and payoffs with
    // no negative value print nothing.
    const Case cases[] = {
        {"--payoffs=2,1,0,-1",
         "Warning: with the payoffs 2,1,0,-1 a fitness can be as low as -100; proportional selection draws each "
         "parent by its fitness + 100, so that no chance is negative (--selection=tournament:2 or ranking:1.5 need no "
         "shift).\n"},
        {"--payoffs=2,1,0,-0.5 --rounds=30",
         "Warning: with the payoffs 2,1,0,-0.5 a fitness can be as low as -15; proportional selection draws each "
         "parent by its fitness + 15, so that no chance is negative (--selection=tournament:2 or ranking:1.5 need no "
         "shift).\n"},
        {"--payoffs=2,1,0,-1 --selection=tournament:2", ""},
        {"--payoffs=3,2,1,0", ""},
    };
    for (const Case& c : cases) {
        // Names the failing case in the output, since all cases share one loop.
        SCOPED_TRACE(c.args);
        const std::string dir = app::makeTempDir();
        const app::Result r = app::run(dir, std::string("--batch --seed=2 --popSize=6 --maxGen=2 ") + c.args, noDisplay);
        EXPECT_EQ(r.status, 0) << r.out;
        EXPECT_EQ(r.err, c.warning);
    }
    // With matches of a fixed length the shifted draw is the draw of the game shifted by +1 a
    // round: the same run, its fitness 100 lower, where unshifted it sank below 0.
    const std::string dir = app::makeTempDir();
    const std::string run = "--batch --seed=2 --popSize=30 --maxGen=300 --opponents=AlwaysDeceive,Spite,GrimTrigger ";
    ASSERT_EQ(app::run(dir, run + "--payoffs=2,1,0,-1 --LogFile=negative.log", noDisplay).status, 0);
    ASSERT_EQ(app::run(dir, run + "--payoffs=3,2,1,0 --LogFile=shifted.log", noDisplay).status, 0);
    const std::vector<std::vector<double>> negative = app::logLines(dir, "negative.log");
    const std::vector<std::vector<double>> shifted = app::logLines(dir, "shifted.log");
    // One log line for each of the 300 generations in each run.
    ASSERT_EQ(negative.size(), 300u);
    ASSERT_EQ(shifted.size(), 300u);
    // In each log line, column 1 is the best and column 2 the mean. With the same seed, the two
    // runs must match generation by generation once the 100 is added.
    for (std::size_t i = 0; i < negative.size(); ++i) {
        EXPECT_NEAR(negative[i][1] + 100, shifted[i][1], 1e-3) << "best, generation " << i + 1;
        EXPECT_NEAR(negative[i][2] + 100, shifted[i][2], 1e-3) << "mean, generation " << i + 1;
    }
    // The mean of the negative run still climbs above 0 by the last generation.
    EXPECT_GT(negative.back()[2], 0) << "the mean of the last generation";
}

TEST(Game, SelfPlayOfMoreMembersThanThePopulationHoldsSaysHowManyItPlays)
{
    const std::string dir = app::makeTempDir();
    // A population of 4 has only 3 other members, so --selfPlay=9 is cut to 3 matches. The run
    // warns and still succeeds.
    const app::Result r = app::run(dir, "--batch --seed=2 --popSize=4 --maxGen=2 --selfPlay=9", noDisplay);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.err, "Warning: --selfPlay=9 asks for more members than the 3 others of a population of 4: each genome "
                     "plays every other member, 3 matches.\n");
}

TEST(Game, WithoutRosterOpponentsOnlyWhenThePopulationPlaysItself)
{
    const std::string dir = app::makeTempDir();
    // An empty --opponents is allowed here only because --selfPlay=all gives each genome others to
    // play.
    const app::Result r = app::run(dir, "--batch --seed=2 --popSize=6 --maxGen=4 --opponents= --selfPlay=all", noDisplay);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("\nThe game: each genome also plays every other member of its population.\n"),
              std::string::npos)
        << r.out;
    // One log line for each of the 4 generations.
    EXPECT_EQ(app::logLines(dir).size(), 4u);
}

// With elitism the kept parents and the offspring come from different populations; each
// fitness printed is still the genome's mean expected score against the other members printed
// with it.
TEST(Game, SelfPlayFitnessIsTheScoreInThePopulationShown)
{
    const std::string dir = app::makeTempDir();
    const app::Result r = app::run(dir,
                                   "--batch --seed=1 --popSize=8 --maxGen=20 --opponents= --selfPlay=all "
                                   "--continuation=0.5 --fitness=expected --selection=tournament:2 --elitism=3",
                                   noDisplay);
    ASSERT_EQ(r.status, 0) << r.out;
    // Parses the text from the "FINAL Population" heading on: the heading line, the population
    // size, then a fitness, a length and a bit string for each member.
    std::istringstream final(r.out.substr(r.out.find("FINAL Population\n")));
    std::string heading, bits;
    std::size_t size = 0;
    std::getline(final, heading);
    final >> size;
    ASSERT_EQ(size, 8u);
    std::vector<double> printed(size);
    eoPop<Indi> population;
    for (double& fitness : printed) {
        int length = 0;
        // The length is read only to step past it. The genome is rebuilt from the bits alone.
        final >> fitness >> length >> bits;
        Indi genome(70);
        // Sets one position for each character: '1' gives true, any other character false.
        // Positions past the string keep their default.
        for (std::size_t i = 0; i < bits.size(); ++i)
            genome[i] = bits[i] == '1';
        population.push_back(genome);
    }
    // Scores the printed population again with the scoring of the run: expected fitness with
    // continuation 0.5. Only expectedScoreAgainst is used, so no roster opponent plays.
    PrisonerDilemaFitness roster;
    Scoring scoring;
    scoring.expected = true;
    scoring.rules.continuation = 0.5;
    roster.setScoring(scoring);
    for (std::size_t i = 0; i < size; ++i) {
        double sum = 0;
        for (std::size_t j = 0; j < size; ++j)
            if (j != i)
                sum += roster.expectedScoreAgainst(population[i], population[j]);
        // Each member's printed fitness must equal its mean expected score against the 7 others
        // (size - 1 with size 8). The tolerance is relative, 5e-5 of the printed value, which
        // allows for the rounding of the printed number.
        EXPECT_NEAR(printed[i], sum / (size - 1), 5e-5 * std::abs(printed[i])) << "member " << i << "\n" << r.out;
    }
}

// Expected fitness leaves no score as played, even where the game itself has no chance:
// against the random opponent tit for tat expects 1.5 in its first round and 2.25 after.
TEST(Game, WithExpectedFitnessTheAnalysisScoresAreExpected)
{
    const std::string dir = app::makeTempDir();
    // The only roster opponent is the random one. Without --fitness=expected, its score would
    // depend on the draws of that one match.
    const app::Result r =
        app::run(dir, "--explain=" + tft + " --opponents=RandomStrategy --fitness=expected", noDisplay);
    EXPECT_EQ(r.status, 0);
    // 1.5 in the first round plus 99 × 2.25 after gives 1.5 + 222.75 = 224.25.
    EXPECT_NE(r.out.find("  RandomStrategy     224.25  "), std::string::npos) << r.out;
    // With a single opponent, the average equals that opponent's score.
    EXPECT_NE(r.out.find("  Average            224.25\n"), std::string::npos) << r.out;
}

TEST(Game, ARunWithEverySettingRepeatsFromItsStatusFile)
{
    const std::string dir = app::makeTempDir();
    // Sets every game option at a value other than its default, so that the status file must carry
    // each one.
    const std::string args = "--batch --seed=5 --popSize=12 --maxGen=20 --rounds=60 --continuation=0.97 "
                             "--payoffs=4.5,3,0.5,-1 --noise=0.02 --selfPlay=3 --gameSeed=77";
    const app::Result first = app::run(dir, args + " --status=first.status --LogFile=first.log", noDisplay);
    ASSERT_EQ(first.status, 0) << first.out;
    const std::string status = app::readFile(dir + "/first.status");
    // The status file records each setting on its own line, as "--name=value " after a newline.
    for (const char* line : {"\n--rounds=60 ", "\n--continuation=0.97 ", "\n--payoffs=4.5,3,0.5,-1 ", "\n--noise=0.02 ",
                             "\n--selfPlay=3 ", "\n--gameSeed=77 "})
        EXPECT_NE(status.find(line), std::string::npos) << line << status;
    // Replays from the status file with @first.status. It overrides --status and --LogFile, so the
    // replay writes nothing over the first run's files.
    const app::Result again = app::run(dir, "@first.status --status= --LogFile=again.log", noDisplay);
    // The replay must print the same output and write the same log as the first run.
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
    // Without --gameSeed, the status file still writes the seed, 1, on an uncommented line.
    EXPECT_NE(status.find("\n--gameSeed=1 "), std::string::npos) << status;
    // The noise left at its default appears in the file behind "# ".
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
    // Worked with the payoffs T=5, R=3, P=1, S=0 that these terms use. The first round gives 2.43
    // + 0 + 0.45 + 0.01 = 2.89. Each later round gives 2.214 + 0 + 0.81 + 0.018 = 3.042, where
    // 0.82 is 0.1 × 0.1 + 0.9 × 0.9.
    const double first = 0.9 * 0.9 * 3 + 0.9 * 0.1 * 0 + 0.1 * 0.9 * 5 + 0.1 * 0.1 * 1;
    std::ostringstream score;
    // 2.89 + 99 × 3.042 = 304.048. The stream's default precision of six significant digits writes
    // it as 304.048.
    score << first + 99 * round;
    EXPECT_NE(r.out.find("  AlwaysCooperate    " + score.str() + "  "), std::string::npos) << score.str() << r.out;
    // The behaviour and the nearest named strategy are measured without noise, as with the
    // standard game, and also under the game's noise.
    const app::Result standard = app::run(dir, "--explain=" + tft + " --opponents=AlwaysCooperate", noDisplay);
    const auto behaviour = [](const std::string& out) {
        // Cuts from the behaviour heading up to the Scores heading, so the two runs are compared
        // over the behaviour section alone.
        return out.substr(out.find("Behaviour, measured by play"), out.find("Scores") - out.find("Behaviour"));
    };
    const std::string underTheGame = "  Under this game (noise 0.1), expected over its chance: still plays\n"
                                     "  most like TFT_(CopyPartner), in 100% of moves.\n"
                                     "  Next under this game: Suspicious tit for tat 99%, Pavlov 88%, TF2T\n"
                                     "    77%.\n";
    const std::string behaviourUnderTheGame =
        "\nBehaviour under this game (noise 0.1), expected over its chance\n"
        "  (against all roster opponents under the game, each round counted with\n"
        "  the chance that its match lasts that long, and a partner who always\n"
        "  cooperates in a match of 1000 rounds under its noise; a move it means\n"
        "  is its table's, which noise may turn)\n"
        "  Nice (never defects first): yes. In its matches against the 11 roster\n"
        "    opponents it never means to defect while the other has cooperated in\n"
        "    every round so far.\n"
        "  Retaliating (defects right after being exploited): yes. It means to\n"
        "    defect right after every round in which it was exploited (it\n"
        "    cooperated, the other defected).\n"
        "  Forgiving (cooperates again once the other does): yes. It means to\n"
        "    cooperate right after every round in which the other cooperated\n"
        "    again after a defection.\n"
        "  Exploiting (keeps defecting against a partner who always cooperates):\n"
        "    no. Against AlwaysCooperate, in a long match under this game's\n"
        "    noise, it never means to defect in the later rounds (161 to 1000)\n"
        "    that follow a round in which the other cooperated.\n";
    // The noisy run's section must be the standard run's section with two additions. The first is
    // the nearest-strategy-under-the-game lines, put before the section's last character. The
    // second is the behaviour-under-the-game block, put before the "After a mistake" heading.
    std::string calm = behaviour(standard.out);
    calm.insert(calm.size() - 1, underTheGame);
    calm.insert(calm.find("\nAfter a mistake\n"), behaviourUnderTheGame);
    EXPECT_EQ(behaviour(r.out), calm);
    // The explanation must also say that the scores come from the game.
    EXPECT_NE(r.out.find("  blur; the behaviour and the nearest named strategy also under the\n"
                         "  game's chance. The scores are the game's.\n"),
              std::string::npos)
        << r.out;
}

// Without noise the grim trigger table plays as Spite does, and Spite comes first; under noise
// it also punishes its own slips, as Spite does not, and the analysis says so.
TEST(Game, UnderNoiseTheNearestNamedStrategyCanChange)
{
    std::string bits;
    // Builds a 64-character table in which every fourth position (h = 0, 4, 8 and on) is '0' and
    // the rest are '1': 16 zeros and 48 ones. Six zeros are added on the command line to make 70.
    for (int h = 0; h < 64; ++h)
        bits += (h & 3) == 0 ? '0' : '1';
    const std::string dir = app::makeTempDir();
    const app::Result calm = app::run(dir, "--explain=" + bits + "000000", noDisplay);
    EXPECT_NE(calm.out.find("\n  Plays like Spite in 100% of moves.\n"), std::string::npos) << calm.out;
    // Without noise, the explanation has no "Under this game" section.
    EXPECT_EQ(calm.out.find("Under this game"), std::string::npos) << calm.out;
    const app::Result noisy = app::run(dir, "--explain=" + bits + "000000 --noise=0.01", noDisplay);
    // Under noise, the analysis without noise still names Spite first, with Grim trigger next at
    // 100%.
    EXPECT_NE(noisy.out.find("\n  Plays like Spite in 100% of moves.\n"
                             "  Next: Grim trigger 100%, TFT_(CopyPartner) 82%, Suspicious tit for tat\n"
                             "    81%.\n"),
              std::string::npos)
        << noisy.out;
    // Under the game's noise, Grim trigger comes first and Spite falls to 87%.
    EXPECT_NE(noisy.out.find("\n  Under this game (noise 0.01), expected over its chance: plays most\n"
                             "  like Grim trigger, in 100% of moves, and like Spite in 87%. Noise\n"
                             "  makes both players slip now and then; how it answers those slips,\n"
                             "  which play without noise never shows, is more like Grim trigger.\n"
                             "  Next under this game: Spite 87%, TFT_(CopyPartner) 75%, Suspicious tit\n"
                             "    for tat 74%.\n"),
              std::string::npos)
        << noisy.out;
}

} // namespace

namespace {

// A census run writes its file beside an unchanged run: the same log and output as without it;
// so does a run that writes the census by sort alone, which takes the census all the same.
TEST(Census, ABatchRunWritesOneRowAGenerationAndChangesNothingElse)
{
    const std::string dir = app::makeTempDir();
    // Status writing is off, so each run leaves only the default log and the files it is asked
    // for.
    const std::string args = "--batch --status= --seed=4 --popSize=12 --maxGen=6 --noise=0.02 --selfPlay=3";
    const app::Result plain = app::run(dir, args, noDisplay);
    ASSERT_EQ(plain.status, 0) << plain.out;
    const std::string log = app::readFile(dir + "/prisoner.log");
    // Writing the census only by sort must leave the output and the log byte for byte those of the
    // plain run, and must create no census.csv.
    const app::Result bySort = app::run(dir, args + " --censusBySort=sorts.csv", noDisplay);
    ASSERT_EQ(bySort.status, 0) << bySort.out;
    EXPECT_EQ(bySort.out, plain.out);
    EXPECT_EQ(app::readFile(dir + "/prisoner.log"), log);
    EXPECT_FALSE(app::exists(dir + "/census.csv"));
    // Eight lines: one header and one row for each of generations 0 to 6, as census.csv shows
    // below.
    EXPECT_EQ(app::lines(app::readFile(dir + "/sorts.csv")).size(), 8u);
    const app::Result counted = app::run(dir, args + " --census=census.csv", noDisplay);
    ASSERT_EQ(counted.status, 0) << counted.out;
    EXPECT_EQ(counted.out, plain.out);
    EXPECT_EQ(app::readFile(dir + "/prisoner.log"), log);
    std::istringstream csv(app::readFile(dir + "/census.csv"));
    std::string line;
    std::getline(csv, line);
    // The header must start with these columns, in this order.
    EXPECT_EQ(line.rfind("generation,cooperation,mutual,distinct,diversity,AlwaysCooperate,", 0), 0u) << line;
    for (int generation = 0; generation <= 6; ++generation) {
        ASSERT_TRUE(std::getline(csv, line)) << generation;
        // Each row starts with its generation number, and its cooperation field starts "0.", so it
        // lies below 1.
        EXPECT_EQ(line.rfind(std::to_string(generation) + ",0.", 0), 0u) << line;
    }
    // The file must end after the row for generation 6.
    EXPECT_FALSE(std::getline(csv, line)) << line;
}

// Census files against their records in tests/data, made with every genome's kind found by
// playing its matches round by round: the file must stay the same, byte for byte.
TEST(Census, AFileIsThatOfItsRecord)
{
    // Each record pairs a file in tests/data, named without ".csv", with the options that made it.
    const std::pair<const char*, const char*> records[] = {
        {"census_self_play", "--seed=5 --popSize=20 --maxGen=40 --selfPlay=3"},
        {"census_memory4_noise",
         "--seed=6 --popSize=20 --maxGen=40 --memory=4 --noise=0.02 --opponents=RandomStrategy,Spite,CCD,GrimTrigger"},
    };
    const std::string dir = app::makeTempDir();
    // Both records are written into the same census.csv in one directory, one after the other.
    for (const auto& [name, args] : records) {
        const app::Result r = app::run(dir, std::string("--batch --status= --census=census.csv ") + args, noDisplay);
        ASSERT_EQ(r.status, 0) << r.out;
        const std::string record = app::readFile(std::string(SOURCE_DIR "/tests/data/") + name + ".csv");
        // An empty or absent record fails here instead of being compared with an empty census.
        ASSERT_FALSE(record.empty()) << "no record " << name;
        // The census must match the stored record byte for byte.
        EXPECT_EQ(app::readFile(dir + "/census.csv"), record) << name;
    }
}

TEST(Census, AFileThatIsTheLogOrCannotBeWrittenIsRefused)
{
    const std::string dir = app::makeTempDir();
    // The default log is prisoner.log, so this census would be the same file as the log.
    const app::Result same = app::run(dir, "--batch --status= --maxGen=2 --census=prisoner.log", noDisplay);
    EXPECT_EQ(same.status, 1);
    EXPECT_NE(same.out.find("Invalid value \"prisoner.log\" for parameter --census: the same file as the log"),
              std::string::npos)
        << same.out;
    // A census in a directory that does not exist is refused, with the system's reason.
    const app::Result missing = app::run(dir, "--batch --status= --maxGen=2 --census=no/such/dir.csv", noDisplay);
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.out.find("The census file no/such/dir.csv cannot be written: No such file or directory"),
              std::string::npos)
        << missing.out;
}

} // namespace
