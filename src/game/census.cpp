/*
 * Builds a generation's census row. The constructor hands the roster a ScoredMoves to fill while
 * it scores, and the destructor takes it back. take() turns the moves counted since the last
 * census into cooperation shares and resets them. It then packs the population once and uses the
 * packed genomes for the kind counts, the diversity and the distinct count. The static text
 * methods write CSV rows whose columns follow their headers.
 */
#include "game/census.h"

#include <array>
#include <cstdint>
#include <sstream>

// The roster writes into counted from here on, so counted must stay at this address; copying a
// census is deleted.
Census::Census(PrisonerDilemaFitness& roster) : roster(roster), classifier(roster) { roster.countMoves(&counted); }

// Unregisters counted, so the roster no longer writes into this census once it is gone.
Census::~Census() { roster.countMoves(nullptr); }

namespace {

// Byte B spread over a word: bit i of B becomes the lowest bit of the word's byte i, so that
// adding spread bytes counts each of their bits in a lane of its own.
const std::array<std::uint64_t, 256>& spreadBytes()
{
    // Built once, on first use, by the initialiser of a function-local static.
    static const std::array<std::uint64_t, 256> spread = [] {
        std::array<std::uint64_t, 256> all{};
        for (unsigned byte = 0; byte < 256; ++byte)
            for (unsigned bit = 0; bit < 8; ++bit)
                all[byte] |= static_cast<std::uint64_t>((byte >> bit) & 1u) << (8 * bit);
        return all;
    }();
    return spread;
}

} // namespace

double diversityOf(const std::vector<PackedGenome>& genomes)
{
    const std::size_t n = genomes.size();
    // With fewer than two members there are no pairs, and the pair count below would be zero.
    if (n < 2)
        return 0;
    // Each bit parts the pairs of members: those that differ in it are (ones) * (n - ones). The
    // members' bytes (the table's, then the opening's) are added in byte lanes, which hold 255.
    constexpr std::size_t bytes = 8 * std::tuple_size_v<decltype(PackedGenome::responses)> + 1;
    const std::array<std::uint64_t, 256>& spread = spreadBytes();
    std::array<std::uint64_t, bytes> lanes{};
    std::array<long long, 8 * bytes> ones{};
    const auto flush = [&] {
        for (std::size_t byte = 0; byte < bytes; ++byte) {
            for (std::size_t bit = 0; bit < 8; ++bit)
                ones[8 * byte + bit] += static_cast<long long>((lanes[byte] >> (8 * bit)) & 0xffu);
            lanes[byte] = 0;
        }
    };
    // Only the words that hold the table's entries are read, with the first genome's shape for
    // all. For example, 70 entries take 2 words.
    const std::size_t words = (genomes[0].shape.entries() + 63) / 64;
    for (std::size_t member = 0; member < n; ++member) {
        const PackedGenome& genome = genomes[member];
        for (std::size_t word = 0; word < words; ++word)
            for (std::size_t byte = 0; byte < 8; ++byte)
                lanes[8 * word + byte] += spread[(genome.responses[word] >> (8 * byte)) & 0xffu];
        lanes[bytes - 1] += spread[genome.opening & 0xffu];
        // A byte lane takes 255 additions before it would carry into the next one, so the lanes
        // are emptied into ones after every 255 members (indices 254, 509, ...).
        if (member % 255 == 254)
            flush();
    }
    // Adds the members left since the last flush.
    flush();
    long long differing = 0;
    // For example, with 4 members and a bit set in 1 of them, 1 * 3 = 3 pairs differ in that bit.
    for (long long count : ones)
        differing += count * (static_cast<long long>(n) - count);
    // For example, n = 4 gives 6 pairs. The mean of the differing bits per pair is then taken as a
    // share of the genome's bits.
    const double pairs = static_cast<double>(n) * static_cast<double>(n - 1) / 2;
    return static_cast<double>(differing) / pairs / static_cast<double>(genomes[0].shape.bits());
}

int Census::distinctOf(const std::vector<PackedGenome>& members)
{
    // Each member is looked up among those before it, in a table of twice as many slots.
    std::size_t size = 1;
    // The least power of two at least twice the members (3 members give 8 slots). At most half the
    // slots fill, so every probe ends, and masking with size - 1 wraps it. No members leave size 1
    // and give 0.
    while (size < 2 * members.size())
        size *= 2;
    // -1 marks an empty slot. A filled slot holds the index of the first member with that genome.
    slots.assign(size, -1);
    int distinct = 0;
    for (std::size_t member = 0; member < members.size(); ++member) {
        const PackedGenome& genome = members[member];
        for (std::size_t at = hashSlot(genome, size);; at = (at + 1) & (size - 1)) {
            int& slot = slots[at];
            if (slot < 0) {
                slot = static_cast<int>(member);
                ++distinct;
                break;
            }
            const PackedGenome& other = members[static_cast<std::size_t>(slot)];
            // An equal genome is already counted. A different one here is a collision, and the
            // probe moves to the next slot.
            if (other.responses == genome.responses && other.opening == genome.opening)
                break;
        }
    }
    return distinct;
}

namespace {

std::optional<CooperationShares> sharesOf(const MoveCounts& moves)
{
    // No rounds give no share, rather than a division by zero.
    if (moves.rounds <= 0)
        return std::nullopt;
    return CooperationShares{moves.cooperated / moves.rounds, moves.mutual / moves.rounds};
}

} // namespace

CensusRow Census::take(const eoPop<eoBit<double>>& pop)
{
    CensusRow row;
    // Both sorts are pooled before dividing, so the sort with more rounds weighs more.
    MoveCounts all = counted.roster;
    all += counted.population;
    const CooperationShares together = sharesOf(all).value_or(CooperationShares{});
    row.cooperation = together.cooperation;
    row.mutual = together.mutual;
    row.againstRoster = sharesOf(counted.roster);
    row.inSelfPlay = sharesOf(counted.population);
    // Reset, so the next census counts only the moves scored after this one.
    counted = ScoredMoves();
    genomes.clear();
    for (const eoBit<double>& genome : pop)
        genomes.push_back(packGenome(genome));
    // Zeroed on each take. A kind's index is its place in namedKinds().
    row.kinds.assign(namedKinds().size(), 0);
    for (const PackedGenome& genome : genomes)
        ++row.kinds[static_cast<std::size_t>(classifier.kindOf(genome))];
    row.diversity = diversityOf(genomes);
    row.distinct = distinctOf(genomes);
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

std::string Census::bySortHeader()
{
    return "generation,roster_cooperation,roster_mutual,selfplay_cooperation,selfplay_mutual";
}

std::string Census::bySortLine(unsigned generation, const CensusRow& row)
{
    std::ostringstream text;
    text << generation;
    // Each sort writes two cells, or two empty ones, so every row keeps the header's five columns.
    for (const std::optional<CooperationShares>& shares : {row.againstRoster, row.inSelfPlay})
        if (shares)
            text << ',' << shares->cooperation << ',' << shares->mutual;
        else
            text << ",,";
    return text.str();
}
