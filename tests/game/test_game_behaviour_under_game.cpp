// The four behaviour words under a game with chance: known tables' words, the words of given
// figures, and the exact figures against the same figures counted over many sampled matches.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "game/analysis_players.h"
#include "game/behaviour_under_game.h"
#include "game/classic_tables.h"
#include "game_support.h"

// A namespace of its own: the folder's tests compile as one unit (tests/CMakeLists.txt).
namespace behaviour_under_game {

const Probe analysisProbe{1000, 160};

struct BehaviourCase
{
    const char* name;
    std::function<eoBit<double>()> genome;
    GameRules rules;
    Verdict nice, retaliating, forgiving, exploiting;
    // The evidence of the words whose texts are fixed here, "" for those that are not.
    const char* niceText;
    const char* exploitingText;
};

void PrintTo(const BehaviourCase& c, std::ostream* os) { *os << c.name; }

class KnownBehaviourUnderGame : public testing::TestWithParam<BehaviourCase>
{
};

TEST_P(KnownBehaviourUnderGame, WordsAndEvidence)
{
    const BehaviourCase& c = GetParam();
    PrisonerDilemaFitness roster;
    Scoring scoring;
    scoring.rules = c.rules;
    roster.setScoring(scoring);
    const Behaviour words = behaviourUnderGame(c.genome(), roster, analysisProbe);
    EXPECT_EQ(words.nice.verdict, c.nice) << words.nice.evidence;
    EXPECT_EQ(words.retaliating.verdict, c.retaliating) << words.retaliating.evidence;
    EXPECT_EQ(words.forgiving.verdict, c.forgiving) << words.forgiving.evidence;
    EXPECT_EQ(words.exploiting.verdict, c.exploiting) << words.exploiting.evidence;
    if (*c.niceText) {
        EXPECT_EQ(words.nice.evidence, c.niceText);
    }
    if (*c.exploitingText) {
        EXPECT_EQ(words.exploiting.evidence, c.exploitingText);
    }
}

const GameRules noisy = game::rulesWith(100, 0, 0.05);
const GameRules ending = game::rulesWith(100, 0.9, 0);
const Verdict yes = Verdict::yes, no = Verdict::no, partly = Verdict::partly;
const char* const slipsOnly = "it means to defect while the other has cooperated in every round so far, each "
                              "time only after a slip of its own (noise turned its cooperation into a defection).";
const char* const neverNice = "In its matches against the 11 roster opponents it never means to defect while the "
                              "other has cooperated in every round so far.";
const char* const neverExploits = "Against AlwaysCooperate, in a long match under this game's noise, it never means "
                                  "to defect in the later rounds (161 to 1000) that follow a round in which the "
                                  "other cooperated.";
// Defects only once the other defected twice running.
int titForTwoTats(unsigned h) { return history::otherMove(h, 1) & history::otherMove(h, 2); }

const BehaviourCase behaviourCases[] = {
    {"TitForTat", [] { return titForTatTable(GenomeShape{}); }, noisy, yes, yes, yes, no, neverNice, neverExploits},
    // After its own slip against a cooperator it wins, and stays with defection until a slip
    // of either ends it: half the time.
    {"WinStayLoseShift", [] { return classicTable("Win-stay lose-shift"); }, noisy, no, yes, partly, yes,
     "",
     "Against AlwaysCooperate, in a long match under this game's noise, it means to defect in 50% of the later "
     "rounds (161 to 1000) that follow a round in which the other cooperated."},
    {"WinStayLoseShiftMemory1", [] { return classicTable("Win-stay lose-shift", GenomeShape{1}); }, noisy, no, yes,
     partly, yes, "", ""},
    // Its own slip sets it defecting, as the other's does; a slip of its defection back to
    // cooperation, met with cooperation, lets it cooperate again.
    {"GrimTrigger", [] { return classicTable("Grim trigger"); }, noisy, no, yes, partly, yes, "", ""},
    {"AlwaysCooperate", [] { return tableGenome(+[](unsigned) { return 0; }, 0); }, noisy, yes, no, yes, no,
     neverNice, neverExploits},
    // Its slips are cooperations, each exploited and answered.
    {"AlwaysDefect", [] { return tableGenome(+[](unsigned) { return 1; }, 0); }, noisy, no, yes, no, yes,
     "In 100% of its matches against the 11 roster opponents it means to defect while the other has cooperated "
     "in every round so far.",
     "Against AlwaysCooperate, in a long match under this game's noise, it means to defect in 100% of the later "
     "rounds (161 to 1000) that follow a round in which the other cooperated."},
    // One defection of the other's is let pass, two are answered.
    {"TitForTwoTatsMemory4", [] { return tableGenome(titForTwoTats, 0, GenomeShape{4}); }, noisy, yes, partly, yes,
     no, neverNice, neverExploits},
    // A continuation without noise: no slips, and its defection in round 1 counts in every match.
    {"SuspiciousTitForTatEnding", [] { return classicTable("Suspicious tit for tat"); }, ending, no, yes, yes, no,
     "In 100% of its matches against the 11 roster opponents it means to defect while the other has cooperated "
     "in every round so far.",
     "Against AlwaysCooperate, in a long match, it never means to defect in the later rounds (161 to 1000) that "
     "follow a round in which the other cooperated."},
    {"GrimTriggerEnding", [] { return classicTable("Grim trigger"); }, ending, yes, yes, no, no, neverNice, ""},
};

INSTANTIATE_TEST_SUITE_P(Table, KnownBehaviourUnderGame, testing::ValuesIn(behaviourCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BehaviourUnderGame, WinStayLoseShiftSlipsInAShareOfItsMatches)
{
    PrisonerDilemaFitness roster;
    Scoring scoring;
    scoring.rules = noisy;
    roster.setScoring(scoring);
    const Behaviour words = behaviourUnderGame(classicTable("Win-stay lose-shift"), roster, analysisProbe);
    EXPECT_EQ(words.nice.evidence, std::string("In 28% of its matches against the 11 roster opponents ") + slipsOnly);
    EXPECT_EQ(words.forgiving.evidence, "It means to cooperate right after 40% of the rounds in which the other "
                                        "cooperated again after a defection.");
}

// The words of given figures: the shares rounded, but never to none or all when they are not.
TEST(BehaviourUnderGame, WordsOfFigures)
{
    BehaviourFigures figures;
    figures.matches = 11;
    figures.noisy = true;
    figures.rude = 0.05;
    figures.rudeAfterSlip = 0.02;
    figures.exploited = 10;
    figures.answered = 9.99;
    figures.forgivable = 1000;
    figures.forgiven = 1;
    figures.courted = 840;
    figures.exploits = 1e-9;
    const Behaviour words = behaviourOf(figures, analysisProbe);
    EXPECT_EQ(words.nice.evidence, "In less than 1% of its matches against the 11 roster opponents it means to "
                                   "defect while the other has cooperated in every round so far; in less than 1% "
                                   "only after a slip of its own (noise turned its cooperation into a defection).");
    EXPECT_EQ(words.retaliating.verdict, Verdict::partly);
    EXPECT_EQ(words.retaliating.evidence, "It means to defect right after more than 99% of the rounds in which it "
                                          "was exploited (it cooperated, the other defected).");
    EXPECT_EQ(words.forgiving.evidence, "It means to cooperate right after less than 1% of the rounds in which the "
                                        "other cooperated again after a defection.");
    EXPECT_EQ(words.exploiting.verdict, Verdict::yes);

    const Behaviour unseen = behaviourOf(BehaviourFigures{}, analysisProbe);
    EXPECT_EQ(unseen.retaliating.verdict, Verdict::unseen);
    EXPECT_EQ(unseen.retaliating.evidence, "It is never exploited: it never cooperates while the other defects.");
    EXPECT_EQ(unseen.forgiving.verdict, Verdict::unseen);
    EXPECT_EQ(unseen.forgiving.evidence, "The other never cooperates again after a defection.");
}

// Plays as its player means, and keeps the moves it meant in the match so far.
class MeantMoves final : public Strategy
{
public:
    explicit MeantMoves(Strategy& _player) : player(_player) {}
    void reset() override
    {
        player.reset();
        meant.clear();
    }
    int operator()() override
    {
        meant.push_back(player() == defect ? 'D' : 'C');
        return meant.back() == 'D' ? defect : cooperate;
    }
    void reward(int _reward) override { player.reward(_reward); }
    std::string getName() override { return player.getName(); }

    std::string meant;

private:
    Strategy& player;
};

// The figures of one match: MEANT the player's meant moves, OWN and OTHER as played.
void countMatch(BehaviourFigures& figures, const std::string& meant, const std::string& own, const std::string& other)
{
    bool slipped = false;
    for (std::size_t t = 0; t < meant.size(); ++t) {
        if (meant[t] == 'D') {
            figures.rude += 1;
            figures.rudeAfterSlip += slipped;
            break;
        }
        if (other[t] == 'D')
            break;
        slipped = slipped || own[t] != meant[t];
    }
    for (std::size_t t = 1; t < meant.size(); ++t) {
        if (own[t - 1] == 'C' && other[t - 1] == 'D') {
            figures.exploited += 1;
            figures.answered += meant[t] == 'D';
        }
        if (t >= 2 && other[t - 2] == 'D' && other[t - 1] == 'C') {
            figures.forgivable += 1;
            figures.forgiven += meant[t] == 'C';
        }
    }
}

// A table that assumes it defected in the three rounds before the first and cooperates while
// that is remembered, then defects once both cooperated in all three: with a cooperator, it
// means to defect in round 4 unless noise has changed the rounds before, in which case it
// may do so earlier or later. The rest of its table is random.
eoBit<double> defectsInRoundFour()
{
    std::mt19937 gen(5);
    eoBit<double> genome = game::randomGenome(gen);
    const unsigned ownDefectedThrice = 0b101010;
    for (unsigned h : {ownDefectedThrice, 0b101000u, 0b100000u})
        genome[h] = false;
    genome[0] = true;
    GenomeShape{}.setOpening(genome, ownDefectedThrice);
    return genome;
}

eoBit<double> randomTable()
{
    std::mt19937 gen(11);
    return game::randomGenome(gen);
}

struct SampledCase
{
    const char* name;
    eoBit<double> (*genome)();
    GameRules rules;
};

void PrintTo(const SampledCase& c, std::ostream* os) { *os << c.name; }

class BehaviourFiguresSampled : public testing::TestWithParam<SampledCase>
{
};

TEST_P(BehaviourFiguresSampled, AreWhatManySampledMatchesCount)
{
    const GameRules& rules = GetParam().rules;
    PrisonerDilemaFitness roster;
    Scoring scoring;
    scoring.rules = rules;
    roster.setScoring(scoring);
    const eoBit<double> genome = GetParam().genome();
    const BehaviourFigures exact = behaviourFigures(genome, roster, analysisProbe);

    IndiStrategy table(genome);
    MeantMoves player(table);
    GameRandom chance(9);
    Compete compete(rules.rounds, 0);
    compete.setRules(rules);
    compete.drawFrom(chance);
    constexpr int matches = 400;
    BehaviourFigures sampled;
    for (std::size_t entry = 0; entry < roster.entries().size(); ++entry) {
        std::unique_ptr<Strategy> opponent = roster.newPlayerLike(entry);
        if (auto* random = dynamic_cast<RandomStrategy*>(opponent.get()))
            random->drawFrom(chance);
        for (int match = 0; match < matches; ++match) {
            const MatchRecord played = compete.record(player, *opponent);
            countMatch(sampled, player.meant, played.firstMoves, played.secondMoves);
        }
    }
    const double all = static_cast<double>(matches) * exact.matches;
    EXPECT_NEAR(exact.rude / exact.matches, sampled.rude / all, 0.02);
    EXPECT_NEAR(exact.rudeAfterSlip / exact.matches, sampled.rudeAfterSlip / all, 0.02);
    EXPECT_NEAR(exact.exploited / exact.matches, sampled.exploited / all, 0.02 * exact.exploited / exact.matches);
    EXPECT_NEAR(exact.answered / exact.exploited, sampled.answered / sampled.exploited, 0.02);
    EXPECT_NEAR(exact.forgivable / exact.matches, sampled.forgivable / all, 0.02 * exact.forgivable / exact.matches);
    EXPECT_NEAR(exact.forgiven / exact.forgivable, sampled.forgiven / sampled.forgivable, 0.02);

    // The probe: a long match against AlwaysCooperate under the noise alone.
    Compete probe(analysisProbe.rounds, 0);
    probe.setRules(game::rulesWith(analysisProbe.rounds, 0, rules.noise));
    probe.drawFrom(chance);
    AlwaysCooperate cooperator;
    double courted = 0, exploits = 0;
    for (int match = 0; match < 100; ++match) {
        const std::string other = probe.record(player, cooperator).secondMoves;
        for (int t = analysisProbe.settledFrom; t < analysisProbe.rounds; ++t)
            if (other[static_cast<std::size_t>(t - 1)] == 'C') {
                courted += 1;
                exploits += player.meant[static_cast<std::size_t>(t)] == 'D';
            }
    }
    EXPECT_NEAR(exact.courted, courted / 100, 0.02 * exact.courted);
    EXPECT_NEAR(exact.exploits / exact.courted, exploits / courted, 0.02);
}

INSTANTIATE_TEST_SUITE_P(
    Game, BehaviourFiguresSampled,
    testing::Values(SampledCase{"RandomTableNoise5Percent", randomTable, game::rulesWith(100, 0, 0.05)},
                    SampledCase{"RandomTableContinuation", randomTable, game::rulesWith(100, 0.9, 0)},
                    SampledCase{"RandomTableNoiseAndContinuation", randomTable, game::rulesWith(60, 0.95, 0.1)},
                    SampledCase{"LateDefectorNoise5Percent", defectsInRoundFour, game::rulesWith(100, 0, 0.05)}),
    [](const auto& info) { return std::string(info.param.name); });

// Its defections in round 4 that come without a slip and those after one are told apart.
TEST(BehaviourUnderGame, ASlipIsToldApartFromItsOwnDefection)
{
    PrisonerDilemaFitness roster;
    Scoring scoring;
    scoring.rules = game::rulesWith(100, 0, 0.05);
    roster.setScoring(scoring);
    const BehaviourFigures figures = behaviourFigures(defectsInRoundFour(), roster, analysisProbe);
    EXPECT_GT(figures.rudeAfterSlip, 0);
    EXPECT_LT(figures.rudeAfterSlip, figures.rude);
    EXPECT_LT(figures.rude, figures.matches);
}

} // namespace behaviour_under_game
