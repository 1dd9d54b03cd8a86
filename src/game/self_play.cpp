/*
 * Plays a population's genomes against each other and adds each match to the sums of the members
 * that count it. With every other member as partner, each unordered pair plays once and both sides
 * count it. With fewer partners, each member's partners come from a partial Fisher–Yates shuffle
 * of the other members, and only the drawing member counts. Played and expected matches both
 * become ExpectedTotals, so they are counted the same way.
 */
#include "game/self_play.h"

#include <algorithm>

#include "game/expected_score.h"

void playPopulation(const std::vector<PackedGenome>& genomes, const Scoring& how, const MatchChance& chance,
                    GameRandom& random, std::vector<double>& totals, std::vector<int>& matches, MoveCounts* moves,
                    const std::function<bool()>& stopped)
{
    const std::size_t n = genomes.size();
    if (n < 2)
        return;
    // Both totals of a match of member A (first) against member B.
    auto play = [&](std::size_t a, std::size_t b) {
        if (stopped && stopped())
            throw ScoringStopped();
        if (how.expected)
            return expectedAgainstGenome(genomes[a], genomes[b], how.rules);
        const MatchOutcome match = genomeMatch(genomes[a], genomes[b], chance, random);
        const MoveCounts own = MoveCounts::of(match.outcomes, match.rounds);
        // The other side's total and cooperations come from the swapped outcomes; count() uses
        // them only when both sides count the match.
        return ExpectedTotals{match.total(how.rules.payoffs),
                              totalOf(otherSide(match.outcomes), match.rounds, how.rules.payoffs), own,
                              MoveCounts::of(otherSide(match.outcomes), match.rounds).cooperated};
    };
    // Both players' moves of a match that both count; the first's alone of one that it counts alone.
    auto count = [moves](const ExpectedTotals& match, bool both) {
        if (!moves)
            return;
        *moves += match.moves;
        if (both)
            *moves += {match.moves.rounds, match.otherCooperated, match.moves.mutual};
    };
    const std::size_t partners =
        how.selfPlay == Scoring::allOthers ? n - 1 : std::min<std::size_t>(static_cast<std::size_t>(how.selfPlay), n - 1);
    // A selfPlay at or above n - 1 becomes the full round robin: with 5 members and selfPlay 10,
    // partners is 4.
    if (partners == n - 1) {
        for (std::size_t a = 0; a < n; ++a)
            for (std::size_t b = a + 1; b < n; ++b) {
                const ExpectedTotals both = play(a, b);
                count(both, true);
                totals[a] += both.own;
                totals[b] += both.other;
                ++matches[a];
                ++matches[b];
            }
        return;
    }
    std::vector<std::size_t> others(n - 1);
    for (std::size_t a = 0; a < n; ++a) {
        for (std::size_t k = 0, j = 0; j < n; ++j)
            if (j != a)
                others[k++] = j;
        for (std::size_t k = 0; k < partners; ++k) {
            // Picks one of the not yet chosen others[k..] and swaps it into place k, so no partner
            // repeats within one member's matches.
            const std::size_t pick = k + static_cast<std::size_t>(random.next()) % (others.size() - k);
            std::swap(others[k], others[pick]);
            const ExpectedTotals match = play(a, others[k]);
            count(match, false);
            totals[a] += match.own;
            ++matches[a];
        }
    }
}
