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
std::size_t slotOf(const PackedGenome& genome, std::size_t slots)
{
    std::uint64_t key = static_cast<std::uint64_t>(genome.opening) * 0xc2b2ae3d27d4eb4fu;
    for (std::uint64_t word : genome.responses)
        key = (key ^ word) * 0xff51afd7ed558ccdu;
    return static_cast<std::size_t>((key * 0x9e3779b97f4a7c15u) >> 40) & (slots - 1);
}

} // namespace

KindClassifier::KindClassifier(const PrisonerDilemaFitness& roster)
    : rounds(roster.scoring().rules.rounds), agreed(namedKinds().size()), states(namedKinds().size()),
      remembered(rememberedSlots)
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
    const std::size_t otherStates = opponent.moves.size();
    if (++stamp == 0) {
        std::fill(seenStamp.begin(), seenStamp.end(), 0);
        stamp = 1;
    }
    seenStamp.resize(std::max(seenStamp.size(), genome.moves.size() * otherStates), 0);
    seenRound.resize(seenStamp.size());
    int own = genome.start, other = opponent.start;
    for (std::size_t k = 0; k < count; ++k)
        states[k] = kinds[k].machine.start;
    // Once the joint state of the genome and the opponent comes back, their moves repeat with
    // PERIOD; the kinds, driven by those moves, repeat too once their states at the end of a
    // period are those at a start taken before: the rest is then added by those cycles.
    int period = 0, periodStart = 0;
    bool skipped = false;
    for (int round = 0; round < rounds; ++round) {
        if (period == 0) {
            const std::size_t joint = static_cast<std::size_t>(own) * otherStates + static_cast<std::size_t>(other);
            if (seenStamp[joint] == stamp) {
                period = round - seenRound[joint];
                periodStart = round;
                before.assign(agreed.begin(), agreed.end());
                startStates = states;
            } else {
                seenStamp[joint] = stamp;
                seenRound[joint] = round;
            }
        } else if (!skipped && (round - periodStart) % period == 0) {
            // A kind may take a few periods to come round (Alternate's own turns), or leave a
            // state for good (Grim trigger): the start is taken anew after four periods.
            const int cycle = round - periodStart;
            if (states == startStates) {
                const long cycles = (rounds - round) / cycle;
                for (std::size_t k = 0; k < count; ++k)
                    agreed[k] += cycles * (agreed[k] - before[k]);
                round += static_cast<int>(cycles) * cycle;
                skipped = true;
                if (round >= rounds)
                    return;
            } else if (cycle >= 4 * period) {
                periodStart = round;
                before.assign(agreed.begin(), agreed.end());
                startStates = states;
            }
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
    if (slot.kind >= 0 && slot.responses == packed.responses && slot.opening == packed.opening &&
        slot.memory == packed.shape.memory)
        return slot.kind;
    const std::vector<long> counts = agreements(genome);
    slot = {packed.responses, packed.opening, packed.shape.memory,
            static_cast<int>(std::max_element(counts.begin(), counts.end()) - counts.begin())};
    return slot.kind;
}
