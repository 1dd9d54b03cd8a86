#include "game/analysis.h"

#include <algorithm>
#include <memory>

#include "game/analysis_players.h"
#include "game/analysis_population.h"
#include "game/compete.h"
#include "game/genome_player.h"
#include "game/history.h"
#include "game/kinds.h"

namespace {

// The probes' long matches: against a partner that cooperates, a player of memory N repeats a
// pattern of at most 2^N rounds once its first rounds are over: rounds 161 to 1000 (840 rounds,
// a multiple of every length up to 8) show it, counted over its whole repeats (settled()).
constexpr int longRounds = 1000;
constexpr int settledFrom = 160;

// A match of the analysed player, the opponent named as the report names it.
struct Played
{
    std::string opponent;
    std::string own;
    std::string other;
    double score;
    double otherScore;
};

Played play(Compete& compete, Observer& observer, Strategy& opponent, const std::string& name)
{
    const MatchRecord match = compete.record(observer, opponent);
    return {name, match.firstMoves, match.secondMoves, match.totals.first_player, match.totals.second_player};
}

// The opponents are fresh players, so that the roster's own are never touched; the random
// one is replaced by a SeededRandom (see analysis_players.h).
std::unique_ptr<Strategy> freshOpponent(const PrisonerDilemaFitness& roster, std::size_t entry)
{
    if (roster.entries()[entry].name == RandomStrategy::name)
        return std::make_unique<SeededRandom>();
    return roster.newPlayerLike(entry);
}

std::string percentText(long part, long whole)
{
    return std::to_string(whole == 0 ? 0 : (part * 100 + whole / 2) / whole) + "%";
}

long count(const std::string& moves, char move, std::size_t from = 0)
{
    return from >= moves.size() ? 0 : std::count(moves.begin() + from, moves.end(), move);
}

// A probe's later moves (from round settledFrom + 1 on), cut to a whole number of the pattern
// that they repeat, if they repeat one at least twice: so that a share of them is the
// pattern's own, whatever its length and phase.
std::string settled(const std::string& moves)
{
    const std::string late = moves.size() > settledFrom ? moves.substr(settledFrom) : "";
    for (std::size_t length = 1; length <= late.size() / 2; ++length)
        if (late.compare(length, std::string::npos, late, 0, late.size() - length) == 0)
            return late.substr(0, late.size() - late.size() % length);
    return late;
}

// Nice: in no match does it defect while the other has cooperated in every earlier round.
Property measureNice(const std::vector<Played>& all, std::size_t rosterMatches)
{
    const Played* first = nullptr;
    std::size_t firstRound = 0;
    for (const Played& match : all) {
        const std::size_t ownFirst = match.own.find('D');
        if (ownFirst != std::string::npos && ownFirst <= match.other.find('D') && (!first || ownFirst < firstRound)) {
            first = &match;
            firstRound = ownFirst;
        }
    }
    if (!first)
        return {Verdict::yes, "In all " + std::to_string(all.size()) + " matches played (" +
                                  std::to_string(rosterMatches) + " roster opponents, " +
                                  std::to_string(all.size() - rosterMatches) +
                                  " probes) it never defected while the other had cooperated in every round so far."};
    return {Verdict::no, "In round " + std::to_string(firstRound + 1) + " against " + first->opponent +
                             " it defected, and the other had not defected in any earlier round."};
}

// Retaliating: after a round in which it was exploited, it defects.
Property measureRetaliating(const std::vector<Played>& all)
{
    int exploited = 0;
    int answered = 0;
    for (const Played& match : all)
        for (std::size_t t = 0; t + 1 < match.own.size(); ++t)
            if (match.own[t] == 'C' && match.other[t] == 'D') {
                ++exploited;
                answered += match.own[t + 1] == 'D';
            }
    const std::string rounds = std::to_string(exploited) + (exploited == 1 ? " round" : " rounds");
    const std::string exploitation = " in which it was exploited (it cooperated, the other defected).";
    if (exploited == 0)
        return {Verdict::unseen, "It was never exploited: it never cooperated while the other defected."};
    if (answered == exploited)
        return {Verdict::yes, "It defected right after each of the " + rounds + exploitation};
    if (answered == 0)
        return {Verdict::no, "It did not defect right after any of the " + rounds + exploitation};
    return {Verdict::partly,
            "It defected right after " + std::to_string(answered) + " of the " + rounds + exploitation};
}

// Exploiting: against AlwaysCooperate it still defects once any opening pattern is over.
Property measureExploiting(const std::string& withCooperator)
{
    const std::string later = settled(withCooperator);
    const long late = count(later, 'D');
    if (late > 0)
        return {Verdict::yes, "Against AlwaysCooperate it never stops defecting: in a long match it defects in " +
                                  percentText(late, static_cast<long>(later.size())) + " of the later rounds."};
    const std::size_t last = withCooperator.rfind('D');
    if (last == std::string::npos)
        return {Verdict::no, "It never defected against AlwaysCooperate."};
    const long early = count(withCooperator, 'D');
    if (early == 1)
        return {Verdict::no, "Against AlwaysCooperate it defected only in round " + std::to_string(last + 1) +
                                 ", then never again."};
    return {Verdict::no, "Against AlwaysCooperate it defected only early (" + std::to_string(early) +
                             " times, the last in round " + std::to_string(last + 1) + "), then never again."};
}

// Forgiving: after a partner's one defection, it goes back to cooperating as much as it
// does with a partner who never defects.
Property measureForgiving(const std::string& withCooperator, const std::string& afterDefection)
{
    const std::string usualLater = settled(withCooperator), afterLater = settled(afterDefection);
    const long usual = count(usualLater, 'C'), after = count(afterLater, 'C');
    const long usualRounds = static_cast<long>(usualLater.size()), afterRounds = static_cast<long>(afterLater.size());
    const std::string opening = "After a single defection by the other in round " +
                                std::to_string(probeDefectionRound) + ", it ";
    if (usual == 0)
        return {Verdict::no, "It does not cooperate even with a partner who always cooperates."};
    if (after == 0)
        return {Verdict::no, opening + "never cooperated again."};
    if (after * usualRounds >= usual * afterRounds) {
        const std::size_t again = afterDefection.find('C', probeDefectionRound);
        const std::string when = again == static_cast<std::size_t>(probeDefectionRound)
                                     ? "cooperated in the very next round"
                                     : "cooperated again in round " + std::to_string(again + 1);
        return {Verdict::yes, opening + when + ", and as much as with a partner who never defects."};
    }
    return {Verdict::partly, opening + "cooperates in " + percentText(after, afterRounds) +
                                 " of the later rounds, against " + percentText(usual, usualRounds) +
                                 " with a partner who never defects."};
}

// The named strategies a player is compared with (kinds.h).
struct NamedStrategies
{
    NamedStrategies()
    {
        for (const NamedKind& kind : namedKinds()) {
            owned.push_back(kind.create());
            names.push_back(kind.name);
        }
    }
    std::vector<Strategy*> players() const
    {
        std::vector<Strategy*> all;
        for (const auto& player : owned)
            all.push_back(player.get());
        return all;
    }

    std::vector<std::unique_ptr<Strategy>> owned;
    std::vector<std::string> names;
};

// Nearest first, ties in the named strategies' order. Sorted through an index rather than
// with std::stable_sort, whose buffer comes from the nothrow operator new, which the roster
// tests' allocation counter does not replace (a mismatch under the sanitizers).
std::vector<Likeness> nearestFirst(const std::vector<std::string>& names, const std::vector<int>& agreed, int rounds)
{
    std::vector<std::size_t> order(names.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&agreed](std::size_t a, std::size_t b) {
        return agreed[a] != agreed[b] ? agreed[a] > agreed[b] : a < b;
    });
    std::vector<Likeness> likeness;
    for (std::size_t i : order)
        likeness.push_back({names[i], agreed[i], rounds});
    return likeness;
}

// With chance in the game or expected fitness, each enabled opponent's score and moves again,
// under the game: one match played with chance drawn from a sequence of the analysis's own (the
// same every time, and the run's untouched), or, for a genome scored by expected values, its
// expected total.
void scoreUnderTheGame(Analysis& facts, Strategy& analysed, PrisonerDilemaFitness& roster, const eoBit<double>* genome)
{
    GameRandom chance(SeededRandom::seed);
    Compete compete(roster.scoring().rules.rounds, 0);
    compete.setRules(roster.scoring().rules);
    compete.drawFrom(chance);
    facts.average = 0;
    const std::vector<RosterEntry>& entries = roster.entries();
    for (MatchFacts& match : facts.matches) {
        const std::size_t entry = std::find_if(entries.begin(), entries.end(),
                                               [&match](const RosterEntry& e) { return e.name == match.opponent; }) -
                                  entries.begin();
        std::unique_ptr<Strategy> opponent = roster.newPlayerLike(entry);
        if (auto* random = dynamic_cast<RandomStrategy*>(opponent.get()))
            random->drawFrom(chance);
        const MatchRecord played = compete.record(analysed, *opponent);
        match.own = played.firstMoves;
        match.other = played.secondMoves;
        match.score = facts.expected ? roster.expectedScore(entry, *genome) : played.totals.first_player;
        match.otherScore = played.totals.second_player;
        facts.average += match.score;
    }
}

Analysis analyseAs(Strategy& player, PrisonerDilemaFitness& roster, const eoBit<double>* genome,
                   const eoPop<eoBit<double>>* population)
{
    // The real RandomStrategy would draw from the run's generator; it is analysed through its
    // seeded twin.
    SeededRandom seededTwin;
    Strategy& analysed = dynamic_cast<RandomStrategy*>(&player) ? seededTwin : player;

    const Scoring& scoring = roster.scoring();
    Analysis facts;
    facts.name = analysed.getName();
    facts.genome = genome != nullptr;
    facts.rounds = scoring.rules.rounds;
    facts.probeRounds = longRounds;
    facts.game = scoring.rules.differences();
    facts.chancy = scoring.rules.chancy();
    facts.noisy = scoring.rules.noise > 0;
    // Expected fitness leaves no score as played, the random opponent's coin included.
    facts.expected = scoring.expected && genome;
    if (genome) {
        facts.shape = GenomeShape::of(*genome);
        facts.opening = facts.shape.openingOf(*genome);
    }

    // The behaviour is measured on whole matches without noise: the rules' own play, which
    // chance would only blur.
    GameRules calm = scoring.rules;
    calm.noise = 0;
    calm.continuation = 0;
    NamedStrategies named;
    Compete compete(calm.rounds, 0);
    compete.setRules(calm);
    Observer observer(analysed, named.players());
    std::vector<Played> all;
    for (std::size_t i = 0; i < roster.entries().size(); ++i) {
        const RosterEntry& rosterEntry = roster.entries()[i];
        const std::unique_ptr<Strategy> opponent = freshOpponent(roster, i);
        all.push_back(play(compete, observer, *opponent, rosterEntry.name));
        if (rosterEntry.enabled) {
            const Played& match = all.back();
            MatchFacts entry{match.opponent, match.own, match.other, match.score, match.otherScore, {}};
            if (genome)
                entry.usedEntries = entriesUsed(facts.shape, facts.opening, match.own, match.other);
            facts.usedEntries |= entry.usedEntries;
            facts.average += match.score;
            facts.matches.push_back(entry);
        }
    }
    if (facts.chancy || facts.expected)
        scoreUnderTheGame(facts, analysed, roster, genome);
    if (!facts.matches.empty())
        facts.average /= static_cast<double>(facts.matches.size());
    else if (genome && population)
        playThePopulation(facts, *genome, roster, *population);
    facts.likeness = nearestFirst(named.names, observer.agreements(), observer.roundsSeen());
    if (genome && facts.chancy) {
        facts.likenessUnderGame = nearestUnderGame(*genome, roster);
        facts.behaviourUnderGame = behaviourUnderGame(*genome, roster, {longRounds, settledFrom});
    }

    Compete longCompete(longRounds, 0);
    Observer prober(analysed);
    AlwaysCooperate cooperator;
    OneDefection defector(probeDefectionRound);
    const Played withCooperator = play(longCompete, prober, cooperator, "AlwaysCooperate");
    const Played afterDefection = play(longCompete, prober, defector, "a partner that defects only in round " +
                                                                         std::to_string(probeDefectionRound));
    // The probes first: a first defection is best shown against a partner who always
    // cooperates, rather than against the random one in the same round.
    const std::size_t rosterMatches = all.size();
    all.insert(all.begin(), {withCooperator, afterDefection});

    facts.firstMoves = withCooperator.own.substr(0, 10);
    facts.nice = measureNice(all, rosterMatches);
    facts.retaliating = measureRetaliating(all);
    facts.exploiting = measureExploiting(withCooperator.own);
    facts.forgiving = measureForgiving(withCooperator.own, afterDefection.own);
    if (genome)
        facts.afterMistakes = afterMistakes(*genome);
    return facts;
}

} // namespace

EntrySet entriesUsed(GenomeShape shape, unsigned opening, const std::string& own, const std::string& other)
{
    EntrySet used;
    unsigned h = opening;
    for (std::size_t t = 0; t < own.size(); ++t) {
        used.set(h);
        h = shape.next(h, own[t] == 'D' ? defect : cooperate, other[t] == 'D' ? defect : cooperate);
    }
    return used;
}

Analysis analyse(Strategy& player, PrisonerDilemaFitness& roster)
{
    return analyseAs(player, roster, nullptr, nullptr);
}

Analysis analyseGenome(const eoBit<double>& genome, PrisonerDilemaFitness& roster,
                       const eoPop<eoBit<double>>* population)
{
    IndiStrategy player(genome);
    return analyseAs(player, roster, &genome, population);
}
