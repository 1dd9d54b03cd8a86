#include "game/census.h"

#include <algorithm>
#include <sstream>

Census::Census(PrisonerDilemaFitness& roster) : roster(roster), classifier(roster) { roster.countMoves(&counted); }

Census::~Census() { roster.countMoves(nullptr); }

double diversityOf(const eoPop<eoBit<double>>& pop)
{
    const std::size_t n = pop.size();
    if (n < 2 || pop[0].empty())
        return 0;
    // Each bit parts the pairs of members: those that differ in it are (ones) * (n - ones).
    double differing = 0;
    for (std::size_t bit = 0; bit < pop[0].size(); ++bit) {
        double ones = 0;
        for (const eoBit<double>& genome : pop)
            ones += genome[bit] ? 1 : 0;
        differing += ones * (static_cast<double>(n) - ones);
    }
    const double pairs = static_cast<double>(n) * static_cast<double>(n - 1) / 2;
    return differing / pairs / static_cast<double>(pop[0].size());
}

namespace {

std::optional<CooperationShares> sharesOf(const MoveCounts& moves)
{
    if (moves.rounds <= 0)
        return std::nullopt;
    return CooperationShares{moves.cooperated / moves.rounds, moves.mutual / moves.rounds};
}

} // namespace

CensusRow Census::take(const eoPop<eoBit<double>>& pop)
{
    CensusRow row;
    MoveCounts all = counted.roster;
    all += counted.population;
    const CooperationShares together = sharesOf(all).value_or(CooperationShares{});
    row.cooperation = together.cooperation;
    row.mutual = together.mutual;
    row.againstRoster = sharesOf(counted.roster);
    row.inSelfPlay = sharesOf(counted.population);
    counted = ScoredMoves();
    std::vector<PackedGenome> genomes;
    for (const eoBit<double>& genome : pop)
        genomes.push_back(packGenome(genome));
    row.kinds.assign(namedKinds().size(), 0);
    for (const PackedGenome& genome : genomes)
        ++row.kinds[static_cast<std::size_t>(classifier.kindOf(genome))];
    std::sort(genomes.begin(), genomes.end(), [](const PackedGenome& a, const PackedGenome& b) {
        return a.responses != b.responses ? a.responses < b.responses : a.opening < b.opening;
    });
    row.distinct = static_cast<int>(
        std::unique(genomes.begin(), genomes.end(),
                    [](const PackedGenome& a, const PackedGenome& b) {
                        return a.responses == b.responses && a.opening == b.opening;
                    }) -
        genomes.begin());
    row.diversity = diversityOf(pop);
    return row;
}

std::string Census::header()
{
    std::string text = "generation,cooperation,mutual,distinct,diversity";
    for (const NamedKind& kind : namedKinds())
        text += "," + kind.shortName;
    return text;
}

std::string Census::line(unsigned generation, const CensusRow& row)
{
    std::ostringstream text;
    text << generation << ',' << row.cooperation << ',' << row.mutual << ',' << row.distinct << ','
         << row.diversity;
    for (int count : row.kinds)
        text << ',' << count;
    return text.str();
}
