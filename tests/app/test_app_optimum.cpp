// prisoner --optimum through the program: the proven best's report, a search stopped by its
// time limit, and the settings it cannot search, refused.
#include "app_support.h"

namespace
{

// One shell word in quotes, so that the parentheses in TFT_(CopyPartner) reach the program as part
// of the value.
const std::string ten = "'--opponents=AlwaysCooperate,AlwaysDeceive,TFT_(CopyPartner),Alternate,Pavlov,Spite,CCD,DDC,"
                        "FQuick,TF2T'";

// Against tit for two tats and Spite a defection loses more against Spite than it wins against
// tit for two tats: cooperating throughout (3 a round) is the best, and its matches reach one
// entry alone.
TEST(Optimum, PrintsTheBestGenomeItsTableAndThatNoneScoresMore)
{
    const std::string dir = app::makeTempDir();
    // With 20 rounds a match and 3 a round for constant cooperation, the best fitness is 60.
    const app::Result r = app::run(dir, "--optimum --opponents=TF2T,Spite --rounds=20", noDisplay);
    ASSERT_EQ(r.status, 0) << r.out;
    const std::vector<std::string> out = app::lines(r.out);
    // Fifteen lines: a title, the genome, its fitness, the rule table's header and eight rows,
    // then three closing lines.
    ASSERT_EQ(out.size(), 15u) << r.out;
    // The opponents are named in the program's own order, not in the order given on the command
    // line.
    EXPECT_EQ(out[0], "The best genome against Spite, TF2T (20 rounds a match):");
    // The line holds the fitness, the length 70 and the 70 bits, all zeros.
    EXPECT_EQ(out[1], "60  70 " + std::string(70, '0'));
    EXPECT_EQ(out[2], "Fitness: 60");
    EXPECT_EQ(out[3], "     CCC  CCD  CDC  CDD  DCC  DCD  DDC  DDD  ");
    EXPECT_EQ(out[12], "No genome scores more than 60 against these opponents: the search went through every table "
                       "and opening that their matches can tell apart.");
    // Only the first 60 characters are checked, since the rest of the line may grow.
    EXPECT_EQ(out[13].substr(0, 60), "63 of the 64 table entries are never reached in these matche");
    EXPECT_EQ(out[14].substr(0, 29), "The search examined 534 parti");
    // An --optimum run leaves no log file behind.
    EXPECT_FALSE(app::exists(dir + "/prisoner.log"));
}

TEST(Optimum, ASearchStoppedByItsTimeSaysWhatIsStillOpen)
{
    const std::string dir = app::makeTempDir();
    // A limit of zero stops the search before it can finish. The title then reads "found" instead
    // of calling the genome the best.
    const app::Result r = app::run(dir, "--optimum --optimumTime=0 " + ten, noDisplay);
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(app::lines(r.out).at(0), "The best genome found against AlwaysCooperate, AlwaysDeceive, "
                                       "TFT_(CopyPartner), Alternate, Pavlov, Spite, CCD, DDC, FQuick, TF2T:");
    EXPECT_NE(r.out.find("The search stopped at its time limit (--optimumTime=0) before it could finish: no genome "
                         "scores more than "),
              std::string::npos)
        << r.out;
}

class OptimumRefused : public testing::TestWithParam<NamedRefusal>
{
};

TEST_P(OptimumRefused, PrintsTheReasonAndExitsWithOne)
{
    const std::string dir = app::makeTempDir();
    // Each setting below is refused before any search, and the refusal names the parameter and its
    // value.
    app::expectRefused(app::run(dir, "--optimum " + GetParam().args, noDisplay), dir, GetParam().message);
}

// The part shared by the settings that would bring chance into the game; each case appends the
// only value --optimum accepts.
const std::string withoutChance = "not with --optimum, which searches a game without chance; expected ";

// Random play, noise, continuation, expected fitness and self-play are all refused. A negative
// time lies outside the time limit's range.
INSTANTIATE_TEST_SUITE_P(
    Optimum, OptimumRefused,
    testing::Values(
        NamedRefusal{"the_random_opponent", "--opponents=TF2T,RandomStrategy",
                "Invalid value \"RandomStrategy,TF2T\" for parameter --opponents: not with --optimum, which needs "
                "deterministic opponents; RandomStrategy plays at random: leave it out"},
        NamedRefusal{"noise", "--opponents=TF2T --noise=0.1", "Invalid value \"0.1\" for parameter --noise: " + withoutChance + "0"},
        NamedRefusal{"continuation", "--opponents=TF2T --continuation=0.5",
                "Invalid value \"0.5\" for parameter --continuation: " + withoutChance + "0"},
        NamedRefusal{"expected_fitness", "--opponents=TF2T --fitness=expected",
                "Invalid value \"expected\" for parameter --fitness: " + withoutChance + "sampled"},
        NamedRefusal{"self_play", "--opponents=TF2T --selfPlay=2",
                "Invalid value \"2\" for parameter --selfPlay: not with --optimum, which plays the opponents alone; "
                "expected 0"},
        NamedRefusal{"negative_time", "--opponents=TF2T --optimumTime=-1",
                "Invalid value \"-1\" for parameter --optimumTime: expected a decimal number from 0 to 1e+09"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
