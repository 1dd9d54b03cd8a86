#include "game/kinds.h"

#include <algorithm>

#include "game/classic_tables.h"
#include "game/fast_scoring.h"
#include "game/genome_player.h"

const std::vector<NamedKind>& namedKinds()
{
    static const std::vector<NamedKind> kinds = [] {
        std::vector<NamedKind> all;
        for (const FixedStrategyRow& row : fixedStrategies())
            if (row.deterministic)
                all.push_back({row.name, row.name, row.machine(), row.create});
        for (const NamedTable& table : classicTables()) {
            const eoBit<double>& genome = table.genome;
            all.push_back({table.name, table.opponentName, StateMachine::ofGenome(genome),
                           [&genome] { return std::unique_ptr<Strategy>(new IndiStrategy(genome)); }});
        }
        return all;
    }();
    return kinds;
}

namespace {

constexpr std::size_t rememberedSlots = std::size_t(1) << 12;
// A match whose joint state has not come back within this many rounds is played to its end.
constexpr int cycleSearchRounds = 1024;
constexpr std::size_t seenSlots = 2 * cycleSearchRounds;

std::size_t slotOf(const PackedGenome& genome, std::size_t slots)
{
    const std::uint64_t key = genome.responses ^ (static_cast<std::uint64_t>(genome.opening) * 0xc2b2ae3d27d4eb4fu);
    return static_cast<std::size_t>((key * 0x9e3779b97f4a7c15u) >> 40) & (slots - 1);
}

// The bits that hold a state of a machine with COUNT states.
int bitsFor(std::size_t count)
{
    int bits = 0;
    while ((std::size_t(1) << bits) < count)
        ++bits;
    return bits;
}

} // namespace

KindClassifier::KindClassifier(const PrisonerDilemaFitness& roster)
    : rounds(roster.scoring().rules.rounds), agreed(namedKinds().size()), states(namedKinds().size()),
      seenKey(seenSlots), seenStamp(seenSlots, 0), seenRound(seenSlots), remembered(rememberedSlots)
{
    for (const RosterEntry& entry : roster.entries()) {
        if (entry.genome)
            opponents.push_back({false, StateMachine::ofGenome(*entry.genome)});
        else if (entry.fixed->machine)
            opponents.push_back({false, entry.fixed->machine()});
        else
            opponents.push_back({true, {}});
    }
}

const std::vector<Move>& KindClassifier::randomMoves(int length)
{
    while (randomSequence.size() < static_cast<std::size_t>(length))
        randomSequence.push_back(randomSource());
    return randomSequence;
}

void KindClassifier::play(const StateMachine& genome, const Opponent& opponent)
{
    const std::vector<NamedKind>& kinds = namedKinds();
    const std::size_t count = kinds.size();
    const std::vector<Move>* sequence = opponent.random ? &randomMoves(rounds) : nullptr;
    int own = genome.start, other = opponent.random ? 0 : opponent.machine.start;
    for (std::size_t k = 0; k < count; ++k)
        states[k] = kinds[k].machine.start;
    for (int round = 0; round < rounds; ++round) {
        const Move ownMove = genome.moveIn(own);
        const Move otherMove = sequence ? (*sequence)[static_cast<std::size_t>(round)] : opponent.machine.moveIn(other);
        for (std::size_t k = 0; k < count; ++k) {
            agreed[k] += kinds[k].machine.moveIn(states[k]) == ownMove;
            states[k] = kinds[k].machine.after(states[k], ownMove, otherMove);
        }
        own = genome.after(own, ownMove, otherMove);
        if (!sequence)
            other = opponent.machine.after(other, otherMove, ownMove);
    }
}

void KindClassifier::playSkipping(const StateMachine& genome, const StateMachine& opponent)
{
    const std::vector<NamedKind>& kinds = namedKinds();
    const std::size_t count = kinds.size();
    // The joint state as one key: the genome's state, the opponent's, each kind's.
    int bits = bitsFor(genome.moves.size()) + bitsFor(opponent.moves.size());
    for (const NamedKind& kind : kinds)
        bits += bitsFor(kind.machine.moves.size());
    if (bits > 64) {
        play(genome, {false, opponent});
        return;
    }
    const int ownBits = bitsFor(genome.moves.size()), otherBits = bitsFor(opponent.moves.size());
    if (++stamp == 0) {
        std::fill(seenStamp.begin(), seenStamp.end(), 0);
        stamp = 1;
    }
    const int length = rounds;
    const int searched = std::min(length, cycleSearchRounds);
    before.resize((static_cast<std::size_t>(searched) + 1) * count);
    int own = genome.start, other = opponent.start;
    for (std::size_t k = 0; k < count; ++k)
        states[k] = kinds[k].machine.start;
    for (int round = 0; round < length; ++round) {
        if (round < searched) {
            std::uint64_t key = static_cast<std::uint64_t>(own) | static_cast<std::uint64_t>(other) << ownBits;
            int shift = ownBits + otherBits;
            for (std::size_t k = 0; k < count; ++k) {
                key |= static_cast<std::uint64_t>(states[k]) << shift;
                shift += bitsFor(kinds[k].machine.moves.size());
            }
            std::size_t slot = static_cast<std::size_t>((key * 0x9e3779b97f4a7c15u) >> 40) & (seenSlots - 1);
            while (seenStamp[slot] == stamp && seenKey[slot] != key)
                slot = (slot + 1) & (seenSlots - 1);
            if (seenStamp[slot] == stamp) {
                // Rounds start to round - 1 come back for the rest of the match.
                const int start = seenRound[slot], period = round - start, left = length - round;
                const std::size_t from = static_cast<std::size_t>(start) * count,
                                  to = static_cast<std::size_t>(start + left % period) * count;
                for (std::size_t k = 0; k < count; ++k)
                    agreed[k] += (left / period) * (agreed[k] - before[from + k]) + before[to + k] - before[from + k];
                return;
            }
            seenStamp[slot] = stamp;
            seenKey[slot] = key;
            seenRound[slot] = round;
            std::copy(agreed.begin(), agreed.end(), before.begin() + static_cast<std::ptrdiff_t>(round * count));
        }
        const Move ownMove = genome.moveIn(own), otherMove = opponent.moveIn(other);
        for (std::size_t k = 0; k < count; ++k) {
            agreed[k] += kinds[k].machine.moveIn(states[k]) == ownMove;
            states[k] = kinds[k].machine.after(states[k], ownMove, otherMove);
        }
        own = genome.after(own, ownMove, otherMove);
        other = opponent.after(other, otherMove, ownMove);
    }
}

std::vector<long> KindClassifier::agreements(const eoBit<double>& bits)
{
    const StateMachine genome = StateMachine::ofGenome(bits);
    std::fill(agreed.begin(), agreed.end(), 0);
    for (const Opponent& opponent : opponents) {
        if (opponent.random)
            play(genome, opponent);
        else
            playSkipping(genome, opponent.machine);
    }
    return agreed;
}

int KindClassifier::kindOf(const eoBit<double>& genome)
{
    const PackedGenome packed = packGenome(genome);
    Slot& slot = remembered[slotOf(packed, remembered.size())];
    if (slot.kind >= 0 && slot.responses == packed.responses && slot.opening == packed.opening)
        return slot.kind;
    const std::vector<long> counts = agreements(genome);
    slot = {packed.responses, packed.opening,
            static_cast<int>(std::max_element(counts.begin(), counts.end()) - counts.begin())};
    return slot.kind;
}
