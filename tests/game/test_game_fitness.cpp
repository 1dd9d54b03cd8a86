/*
 * Checks the PrisonerDilemaFitness roster: its eleven default entries and how players are made by
 * name, fitness as the mean of a genome's totals over the enabled opponents, the order in which a
 * pair of populations is scored through the shared generator, how a wrong genome length stops
 * scoring, and the messages for a refused opponent list. The global operator new is replaced to
 * count allocations, so one test can show that scoring a population allocates nothing.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

#include "game/fitness.h"
#include "game/opponents.h"
#include "game/strategies.h"
#include "game_support.h"

// Counts every allocation made through the global operator new in this test program,
// so that a test can show that scoring allocates nothing.
namespace {
// Atomic, so increments from several threads are not lost; read before and after the scoring under
// test.
std::atomic<long> allocations{0};
}

// GCC takes the malloc/free pairs below for mismatched new/delete once it inlines them.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size)
{
    ++allocations;
    // A request for zero bytes still needs a distinct non-null pointer, so malloc is asked for one
    // byte.
    if (void* p = std::malloc(size ? size : 1))
        return p;
    // Failure throws bad_alloc, as the standard operator new does.
    throw std::bad_alloc();
}
// Memory comes from malloc, so both the plain and the sized delete return it with free.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using game::enableOnly;

const std::vector<std::string> rosterNames = {
    "RandomStrategy", "AlwaysCooperate", "AlwaysDeceive", "TFT_(CopyPartner)",
    "Alternate",      "Pavlov",          "Spite",         "CCD",
    "DDC",            "FQuick",          "TF2T"};

Indi uniform(bool bit, std::size_t length = 70) { return Indi(length, bit); }

// Returns the message of a runtime_error the action throws, or an empty string if it throws none;
// other exception types pass through.
std::string errorOf(void (*action)())
{
    try {
        action();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "";
}

TEST(Roster, ElevenEnabledEntriesInOrderEachNamedAsItsPlayer)
{
    PrisonerDilemaFitness roster;
    ASSERT_EQ(roster.entries().size(), rosterNames.size());
    for (std::size_t i = 0; i < rosterNames.size(); ++i) {
        const RosterEntry& entry = roster.entries()[i];
        EXPECT_EQ(entry.name, rosterNames[i]);
        EXPECT_TRUE(entry.enabled) << entry.name;
        EXPECT_EQ(entry.player->getName(), rosterNames[i]);
        // Each fixed player points into the shared table at its own index and carries no genome.
        EXPECT_EQ(entry.fixed, &fixedStrategies()[i]) << entry.name;
        EXPECT_EQ(entry.genome, nullptr) << entry.name;
    }
    EXPECT_EQ(roster.enabledFlags(), std::vector<bool>(11, true));
    EXPECT_EQ(roster.enabledCount(), 11);
    // fixedPlayerList joins the same names in the same order with commas and no spaces.
    EXPECT_EQ(fixedPlayerList(), "RandomStrategy,AlwaysCooperate,AlwaysDeceive,TFT_(CopyPartner),Alternate,Pavlov,"
                                 "Spite,CCD,DDC,FQuick,TF2T");
}

TEST(Roster, CreatesPlayersByRosterNameOnly)
{
    const std::unique_ptr<Strategy> tft = PrisonerDilemaFitness::createStrategy("TFT_(CopyPartner)");
    EXPECT_EQ(typeid(*tft), typeid(CopyPartner));
    const std::unique_ptr<Strategy> tf2t = PrisonerDilemaFitness::createStrategy("TF2T");
    EXPECT_EQ(typeid(*tf2t), typeid(TF2T));
    // Only roster names are known: the class name CopyPartner is refused, and the lookup is
    // case-sensitive, as pavlov shows.
    EXPECT_EQ(errorOf([] { PrisonerDilemaFitness::createStrategy("CopyPartner"); }), "unknown strategy: CopyPartner");
    EXPECT_EQ(errorOf([] { PrisonerDilemaFitness::createStrategy("pavlov"); }), "unknown strategy: pavlov");
}

struct FitnessCase
{
    std::vector<std::string> opponents;
    bool bit; // the genome is 70 copies of it: 1 always defects, 0 always cooperates
    double expected;
};

void PrintTo(const FitnessCase& c, std::ostream* os)
{
    *os << (c.bit ? "always defects" : "always cooperates") << " against";
    for (const std::string& name : c.opponents)
        *os << ' ' << name;
}

class Fitness : public testing::TestWithParam<FitnessCase>
{
};

// The expected value is the mean of the genome's own totals, one per enabled opponent.
TEST_P(Fitness, MeanOfTheOwnTotalsOverTheEnabledOpponents)
{
    PrisonerDilemaFitness roster;
    enableOnly(roster, GetParam().opponents);
    Indi genome = uniform(GetParam().bit);
    EXPECT_DOUBLE_EQ(roster.compute_fitness(genome), GetParam().expected);
}

// The defector takes 500 from AlwaysCooperate and 100 from AlwaysDeceive, mean 300; the cooperator
// takes 300 and 0, mean 150; adding TFT's 104 gives 704/3.
INSTANTIATE_TEST_SUITE_P(
    Roster, Fitness,
    testing::Values(FitnessCase{{"AlwaysCooperate", "AlwaysDeceive"}, true, 300.0},
                    FitnessCase{{"AlwaysCooperate", "AlwaysDeceive"}, false, 150.0},
                    FitnessCase{{"AlwaysDeceive"}, true, 100.0},
                    FitnessCase{{"AlwaysCooperate", "AlwaysDeceive", "TFT_(CopyPartner)"}, true, 704.0 / 3},
                    // Every deterministic opponent: the defector earns 500 from AlwaysCooperate,
                    // 100 from AlwaysDeceive, 104 from TFT, Pavlov and Spite, 300 from Alternate,
                    // 368 from CCD, 232 from DDC, 300 from FQuick and 108 from TF2T.
                    FitnessCase{{"AlwaysCooperate", "AlwaysDeceive", "TFT_(CopyPartner)", "Alternate",
                                 "Pavlov", "Spite", "CCD", "DDC", "FQuick", "TF2T"},
                                true, 2220.0 / 10},
                    // With no opponent there is no match: 0, not 0/0.
                    FitnessCase{{}, true, 0.0}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(Roster, DisabledOpponentDropsOutOfTheNextScore)
{
    PrisonerDilemaFitness roster;
    enableOnly(roster, {"AlwaysCooperate", "AlwaysDeceive"});
    eoPop<Indi> pop;
    pop.push_back(uniform(true));
    // Stores 300 in pop[0]; compute_fitness below only returns a score.
    roster(pop, pop);
    EXPECT_DOUBLE_EQ(pop[0].fitness(), 300.0);

    roster.setEnabled(1, false); // AlwaysCooperate
    EXPECT_DOUBLE_EQ(roster.compute_fitness(pop[0]), 100.0);
    EXPECT_DOUBLE_EQ(pop[0].fitness(), 300.0); // stored scores wait for the next scoring
}

// With the random opponent off, reseeding to another seed must not change the score.
TEST(Roster, DeterministicWithoutTheRandomOpponent)
{
    PrisonerDilemaFitness roster;
    roster.setEnabled(0, false);
    Indi genome(70);
    for (std::size_t i = 0; i < genome.size(); ++i)
        genome[i] = (i * 7 + 3) % 5 < 2;
    roster.gameRandom().reseed(1);
    const double first = roster.compute_fitness(genome);
    roster.gameRandom().reseed(99);
    EXPECT_EQ(roster.compute_fitness(genome), first);
}

TEST(Roster, ScoresParentsThenOffspringEachInOrderAndTheLastScoreStands)
{
    // With the random opponent alone, each score depends on where it falls in the roster's
    // random sequence, which shows the order: a, b, then c, and the shared population twice.
    PrisonerDilemaFitness roster;
    enableOnly(roster, {"RandomStrategy"});
    Indi a = uniform(true), b = uniform(false), c = uniform(true);
    roster.gameRandom().reseed(5);
    const double fa = roster.compute_fitness(a), fb = roster.compute_fitness(b), fc = roster.compute_fitness(c);
    eoPop<Indi> parents, offspring;
    parents.push_back(a);
    parents.push_back(b);
    offspring.push_back(c);
    roster.gameRandom().reseed(5);
    roster(parents, offspring);
    EXPECT_EQ(parents[0].fitness(), fa);
    EXPECT_EQ(parents[1].fitness(), fb);
    EXPECT_EQ(offspring[0].fitness(), fc);

    roster.gameRandom().reseed(5);
    const double once = roster.compute_fitness(a);
    const double twice = roster.compute_fitness(a);
    ASSERT_NE(once, twice); // a different stretch of the sequence, a different score
    eoPop<Indi> same;
    same.push_back(a);
    roster.gameRandom().reseed(5);
    // Passing one population as both sides scores it twice; the stored fitness is the second
    // score.
    roster(same, same);
    EXPECT_EQ(same[0].fitness(), twice);
}

// The 69-bit genome sits between two valid ones; pop[2] is marked -1 beforehand to show scoring
// never reached it.
TEST(Roster, WrongGenomeLengthStopsTheScoringWhereItIs)
{
    PrisonerDilemaFitness roster;
    eoPop<Indi> pop;
    pop.push_back(uniform(true));
    pop.push_back(uniform(true, 69));
    pop.push_back(uniform(true));
    pop[2].fitness(-1.0);
    try {
        roster(pop, pop);
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Individual's bitmap is not 6, 20, 70 or 264 bits long.");
    }
    // The first genome was scored before the throw; the second never got a score.
    EXPECT_FALSE(pop[0].invalid());
    EXPECT_TRUE(pop[1].invalid());
    EXPECT_EQ(pop[2].fitness(), -1.0);
    // compute_fitness refuses a 71-bit genome with the same message.
    EXPECT_EQ(errorOf([] {
                  Indi longer = uniform(false, 71);
                  PrisonerDilemaFitness().compute_fitness(longer);
              }),
              "Individual's bitmap is not 6, 20, 70 or 264 bits long.");
}

TEST(Roster, ScoringAllocatesNothing)
{
    PrisonerDilemaFitness roster;
    eoPop<Indi> pop;
    for (int i = 0; i < 20; ++i) {
        Indi genome(70);
        for (std::size_t b = 0; b < genome.size(); ++b)
            genome[b] = (b * (i + 3)) % 7 < 3;
        pop.push_back(genome);
    }
    // The roster and population are built before the count is read, so only the scoring itself is
    // counted.
    const long before = allocations;
    roster(pop, pop);
    EXPECT_EQ(allocations - before, 0);
}

// A list or a name too long to echo whole is shown by its start and length, as the parser shows
// every value; a short one whole.
TEST(Roster, ARefusedOpponentListShowsALongListByItsStartAndLength)
{
    // Marks where a shown value was cut.
    const std::string ellipsis = "\xE2\x80\xA6";
    const std::string validNames = "; valid names: RandomStrategy, AlwaysCooperate, AlwaysDeceive, TFT_(CopyPartner), "
                                   "Alternate, Pavlov, Spite, CCD, DDC, FQuick, TF2T, WinStayLoseShift, GrimTrigger, "
                                   "SuspiciousTitForTat, or genome:BITS (70 characters 0 or 1)";
    const std::string x300(300, 'x');
    struct Case
    {
        std::string list;
        std::string message;
    };
    // Spite plus 300 x's is 306 characters, shown by its first 60 (Spite, and 54 x's); the unknown
    // name shows its first 60 of 300; the short list Spite,Pavlof is shown whole.
    const Case cases[] = {
        {"Spite,Pavlof", "Invalid value \"Spite,Pavlof\" for parameter --opponents: unknown name \"Pavlof\"" + validNames},
        {"Spite," + x300, "Invalid value \"Spite," + std::string(54, 'x') + ellipsis +
                              "\" (306 characters) for parameter --opponents: unknown name \"" + std::string(60, 'x') +
                              ellipsis + "\" (300 characters)" + validNames},
        {x300 + ",Spite", "Invalid value \"" + std::string(60, 'x') + ellipsis +
                              "\" (306 characters) for parameter --opponents: unknown name \"" + std::string(60, 'x') +
                              ellipsis + "\" (300 characters)" + validNames},
    };
    for (const Case& c : cases) {
        PrisonerDilemaFitness roster;
        EXPECT_EQ(chooseOpponents(roster, c.list), c.message);
        // A refused list leaves the roster as it was, all eleven enabled.
        EXPECT_EQ(roster.enabledFlags(), std::vector<bool>(11, true));
    }
}

} // namespace
