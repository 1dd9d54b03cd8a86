// The census of small populations whose matches are known: genomes that always cooperate and
// always defect, against AlwaysCooperate and against each other, played and expected.
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>

#include "game/analysis.h"
#include "game/analysis_players.h"
#include "game/census.h"
#include "game/classic_tables.h"
#include "game/kinds.h"
#include "game_support.h"

namespace {

using game::enableOnly;

Indi constantGenome(bool defects)
{
    Indi genome(70, false);
    for (std::size_t i = 0; i < 64; ++i)
        genome[i] = defects;
    return genome;
}

std::size_t kindIndex(const std::string& shortName)
{
    for (std::size_t k = 0; k < namedKinds().size(); ++k)
        if (namedKinds()[k].shortName == shortName)
            return k;
    return namedKinds().size();
}

struct CensusCase
{
    std::string name;
    bool expected;
    bool roster;  // AlwaysCooperate is the one opponent; else none
    int selfPlay;
    CooperationShares together;
    std::optional<CooperationShares> againstRoster, inSelfPlay;
};

void PrintTo(const CensusCase& c, std::ostream* os) { *os << c.name; }

class SmallCensus : public ::testing::TestWithParam<CensusCase>
{
};

void expectShares(const std::optional<CooperationShares>& shares, const std::optional<CooperationShares>& known,
                  const char* sort)
{
    ASSERT_EQ(shares.has_value(), known.has_value()) << sort;
    if (known) {
        EXPECT_DOUBLE_EQ(shares->cooperation, known->cooperation) << sort;
        EXPECT_DOUBLE_EQ(shares->mutual, known->mutual) << sort;
    }
}

// Two cooperators and a defector. Against AlwaysCooperate the cooperators play 100 rounds of
// mutual cooperation each and the defector none: 200 of 300 rounds either way. Among
// themselves the pair of cooperators gives 2 x 100 cooperative, mutual rounds; each
// cooperator-defector pair 100 cooperative rounds of 200 and no mutual one: 400 of 600
// cooperative, 200 of 600 mutual. Both sorts together: 600 of 900 cooperative, 400 of 900 mutual.
TEST_P(SmallCensus, CountsTheMovesOfTheMatchesThatScored)
{
    const CensusCase& c = GetParam();
    PrisonerDilemaFitness roster;
    Scoring scoring;
    scoring.expected = c.expected;
    scoring.selfPlay = c.selfPlay;
    roster.setScoring(scoring);
    enableOnly(roster, c.roster ? std::vector<std::string>{"AlwaysCooperate"} : std::vector<std::string>{});
    eoPop<Indi> pop;
    pop.push_back(constantGenome(false));
    pop.push_back(constantGenome(false));
    pop.push_back(constantGenome(true));

    Census census(roster);
    roster(pop, pop);
    const CensusRow row = census.take(pop);
    EXPECT_DOUBLE_EQ(row.cooperation, c.together.cooperation);
    EXPECT_DOUBLE_EQ(row.mutual, c.together.mutual);
    expectShares(row.againstRoster, c.againstRoster, "against the roster");
    expectShares(row.inSelfPlay, c.inSelfPlay, "in self-play");
    // The sorts' shares, weighed by their rounds, are the shares of both together.
    const double rosterRounds = row.againstRoster ? 300 : 0, selfPlayRounds = row.inSelfPlay ? 600 : 0;
    const CooperationShares none, together{row.cooperation, row.mutual};
    for (double CooperationShares::*share : {&CooperationShares::cooperation, &CooperationShares::mutual})
        EXPECT_DOUBLE_EQ((rosterRounds * row.againstRoster.value_or(none).*share +
                          selfPlayRounds * row.inSelfPlay.value_or(none).*share) /
                             (rosterRounds + selfPlayRounds),
                         together.*share);
    EXPECT_EQ(row.distinct, 2);
    // Of three pairs, two differ in the 64 table bits.
    EXPECT_DOUBLE_EQ(row.diversity, 128.0 / 3 / 70);
    ASSERT_EQ(row.kinds.size(), namedKinds().size());
    EXPECT_EQ(row.kinds[kindIndex("AlwaysCooperate")], 2);
    EXPECT_EQ(row.kinds[kindIndex("AlwaysDeceive")], 1);

    // The next census counts only what was scored after this one: no match of either sort.
    const CensusRow nothingScored = census.take(pop);
    EXPECT_EQ(nothingScored.cooperation, 0);
    EXPECT_FALSE(nothingScored.againstRoster);
    EXPECT_FALSE(nothingScored.inSelfPlay);
}

const CooperationShares rosterShares{2.0 / 3, 2.0 / 3}, selfPlayShares{2.0 / 3, 1.0 / 3};

INSTANTIATE_TEST_SUITE_P(
    Census, SmallCensus,
    ::testing::Values(
        CensusCase{"roster_played", false, true, 0, rosterShares, rosterShares, std::nullopt},
        CensusCase{"roster_expected", true, true, 0, rosterShares, rosterShares, std::nullopt},
        CensusCase{"population_played", false, false, Scoring::allOthers, selfPlayShares, std::nullopt, selfPlayShares},
        CensusCase{"population_expected", true, false, Scoring::allOthers, selfPlayShares, std::nullopt,
                   selfPlayShares},
        CensusCase{"both_played", false, true, Scoring::allOthers, {2.0 / 3, 4.0 / 9}, rosterShares, selfPlayShares},
        CensusCase{"both_expected", true, true, Scoring::allOthers, {2.0 / 3, 4.0 / 9}, rosterShares,
                   selfPlayShares}),
    [](const auto& info) { return info.param.name; });

// Populations in which more members than a byte counts share a bit, at each memory (one table
// word to four, an opening of two bits to eight): most members are copies of the first, one in
// ten is drawn at random. The census's distinct genomes and diversity are those found pair by
// pair.
TEST(Census, DistinctAndDiversityAreThoseOfEveryPair)
{
    constexpr int members = 300;
    for (int memory = GenomeShape::leastMemory; memory <= GenomeShape::mostMemory; ++memory) {
        std::mt19937 gen(static_cast<std::mt19937::result_type>(memory));
        eoPop<Indi> pop;
        std::vector<std::string> bits;
        for (int i = 0; i < members; ++i) {
            pop.push_back(i % 10 == 0 ? game::randomGenome(gen, GenomeShape{memory}) : pop[0]);
            bits.emplace_back(pop.back().begin(), pop.back().end());
        }
        long differing = 0;
        int distinct = 0;
        for (std::size_t a = 0; a < bits.size(); ++a) {
            bool copy = false;
            for (std::size_t b = 0; b < a; ++b) {
                long apart = 0;
                for (std::size_t bit = 0; bit < bits[a].size(); ++bit)
                    apart += bits[a][bit] != bits[b][bit];
                differing += apart;
                copy = copy || apart == 0;
            }
            distinct += !copy;
        }
        PrisonerDilemaFitness roster;
        Census census(roster);
        const CensusRow row = census.take(pop);
        EXPECT_EQ(row.distinct, distinct) << "memory " << memory;
        EXPECT_DOUBLE_EQ(row.diversity, static_cast<double>(differing) / (members * (members - 1.0) / 2) / bits[0].size())
            << "memory " << memory;
    }
}

TEST(Census, TheFileColumnsAreTheKindsInOrder)
{
    std::string header = "generation,cooperation,mutual,distinct,diversity";
    for (const NamedKind& kind : namedKinds())
        header += "," + kind.shortName;
    EXPECT_EQ(Census::header(), header);
    EXPECT_EQ(header.substr(0, 80), "generation,cooperation,mutual,distinct,diversity,AlwaysCooperate,AlwaysDeceive,T");
    CensusRow row{0.5, 0.25, 3, 0.125, std::vector<int>(namedKinds().size(), 0), {}, {}};
    row.kinds[1] = 3;
    EXPECT_EQ(Census::line(4, row).substr(0, 26), "4,0.5,0.25,3,0.125,0,3,0,0");
    // The file holds the shares of both sorts of matches together only; the file by sort holds
    // them apart, a sort without a match as empty cells.
    const std::string line = Census::line(4, row);
    EXPECT_EQ(Census::bySortLine(4, row), "4,,,,");
    row.againstRoster = CooperationShares{0.75, 0.5};
    EXPECT_EQ(Census::bySortLine(4, row), "4,0.75,0.5,,");
    row.inSelfPlay = CooperationShares{0.25, 0};
    EXPECT_EQ(Census::line(4, row), line);
    EXPECT_EQ(Census::bySortLine(4, row), "4,0.75,0.5,0.25,0");
    row.againstRoster.reset();
    EXPECT_EQ(Census::bySortLine(4, row), "4,,,0.25,0");
    EXPECT_EQ(Census::bySortHeader(), "generation,roster_cooperation,roster_mutual,selfplay_cooperation,selfplay_mutual");
}

// A genome's kind is the analysis's nearest named strategy.
TEST(Census, TheKindIsTheAnalysisNearestNamedStrategy)
{
    PrisonerDilemaFitness roster;
    KindClassifier classifier(roster);
    std::mt19937 gen(17);
    for (int i = 0; i < 20; ++i) {
        const Indi genome = game::randomGenome(gen);
        const Analysis facts = analyseGenome(genome, roster);
        EXPECT_EQ(namedKinds()[static_cast<std::size_t>(classifier.kindOf(packGenome(genome)))].name, facts.likeness[0].name)
            << "genome " << i;
    }
}

// The agreements of each named kind with GENOME, played round by round: one match against each
// of ROSTER's entries in ROUNDS rounds, every kind shown each round as the genome saw it.
std::vector<long> agreementsRoundByRound(const Indi& genome, const PrisonerDilemaFitness& roster, int rounds)
{
    const std::vector<NamedKind>& kinds = namedKinds();
    std::vector<long> agreed(kinds.size(), 0);
    const StateMachine player = StateMachine::ofGenome(genome);
    for (const RosterEntry& entry : roster.entries()) {
        const bool random = !entry.genome && !entry.fixed->machine;
        const StateMachine opponent =
            entry.genome ? StateMachine::ofGenome(*entry.genome) : random ? StateMachine{} : entry.fixed->machine();
        SeededRandom randomPlayer;
        int own = player.start, other = opponent.start;
        std::vector<int> states;
        for (const NamedKind& kind : kinds)
            states.push_back(kind.machine.start);
        for (int round = 0; round < rounds; ++round) {
            const Move ownMove = player.moveIn(own);
            const Move otherMove = random ? static_cast<Move>(randomPlayer()) : opponent.moveIn(other);
            for (std::size_t k = 0; k < kinds.size(); ++k) {
                agreed[k] += kinds[k].machine.moveIn(states[k]) == ownMove;
                states[k] = kinds[k].machine.after(states[k], ownMove, otherMove);
            }
            own = player.after(own, ownMove, otherMove);
            if (!random)
                other = opponent.after(other, otherMove, ownMove);
        }
    }
    return agreed;
}

struct ClassifiedGame
{
    std::string name;
    int memory;
    int rounds;
    int genomes = 300;
};

void PrintTo(const ClassifiedGame& c, std::ostream* os) { *os << c.name; }

class KindAgreements : public ::testing::TestWithParam<ClassifiedGame>
{
};

// Random tables, classic tables with a few bits flipped (players that settle into short cycles,
// as evolved ones do), and such a table with one more bit flipped (a genome that may play some
// matches of the one before), against every roster entry and a genome opponent. Enough genomes
// to fill the remembered matches more than once.
TEST_P(KindAgreements, AreThoseOfTheMatchesPlayedRoundByRound)
{
    const ClassifiedGame& c = GetParam();
    const GenomeShape shape{c.memory};
    PrisonerDilemaFitness roster;
    Scoring scoring;
    scoring.rules.rounds = c.rounds;
    roster.setScoring(scoring);
    roster.addGenomeOpponent("Grim", classicTable("Grim trigger", shape));
    KindClassifier classifier(roster);
    std::mt19937 gen(static_cast<std::mt19937::result_type>(c.memory * 1000 + c.rounds));
    Indi genome;
    for (int i = 0; i < c.genomes; ++i) {
        if (i % 3 == 0) {
            genome = game::randomGenome(gen, shape);
        } else if (i % 3 == 1) {
            const std::vector<NamedTable>& tables = classicTables(shape);
            genome = tables[gen() % tables.size()].genome;
            for (int flips = static_cast<int>(gen() % 3); flips > 0; --flips)
                genome[gen() % genome.size()].flip();
        } else {
            genome[gen() % genome.size()].flip();
        }
        ASSERT_EQ(classifier.agreements(genome), agreementsRoundByRound(genome, roster, c.rounds)) << "genome " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Census, KindAgreements,
                         ::testing::Values(ClassifiedGame{"memory1_100_rounds", 1, 100},
                                           ClassifiedGame{"memory2_100_rounds", 2, 100},
                                           ClassifiedGame{"memory3_100_rounds", 3, 100, 3000},
                                           ClassifiedGame{"memory4_100_rounds", 4, 100},
                                           ClassifiedGame{"memory3_1_round", 3, 1},
                                           ClassifiedGame{"memory3_7_rounds", 3, 7},
                                           ClassifiedGame{"memory1_1000_rounds", 1, 1000},
                                           ClassifiedGame{"memory4_1000_rounds", 4, 1000}),
                         [](const auto& info) { return info.param.name; });

} // namespace
