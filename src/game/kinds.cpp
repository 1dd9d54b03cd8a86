/*
 * Classifies a genome by the named kind it plays most like: in each round of the genome's matches
 * against the roster, it counts, per kind, whether that kind would have made the genome's move
 * after the same history. allKinds joins every kind's state machine into one product machine whose
 * per-state words carry one 4-bit lane per kind, so one addition tallies a round for all kinds.
 * Matches against deterministic opponents skip repeated cycles, and their counts are cached per
 * opponent. Random entries all replay one fixed sequence of opponent moves. kindOf keeps one
 * remembered answer per hash slot.
 */
#include "game/kinds.h"

#include <algorithm>
#include <map>
#include <stdexcept>

#include "game/classic_tables.h"
#include "game/fast_scoring.h"
#include "game/genome_player.h"

// Built once, with the deterministic fixed strategies first and the classic tables after them;
// this order gives the kind index in every count and the tie order in kindOf.
const std::vector<NamedKind>& namedKinds()
{
    static const std::vector<NamedKind> kinds = [] {
        std::vector<NamedKind> all;
        for (const FixedStrategyRow& row : fixedStrategies())
            if (row.deterministic)
                all.push_back({row.name, row.name, row.machine(), row.create});
        for (const NamedTable& table : classicTables()) {
            const eoBit<double>& genome = table.genome;
            // The factory captures the table's genome by reference, and IndiStrategy reads it in
            // place, so the table's genome must outlive every player made from it.
            all.push_back({table.name, table.opponentName, StateMachine::ofGenome(genome),
                           [&genome] { return std::unique_ptr<Strategy>(new IndiStrategy(genome)); }});
        }
        return all;
    }();
    return kinds;
}

namespace {

// kindOf remembers one answer in each of these 4096 slots; a genome hashed to a taken slot
// replaces the answer kept there.
constexpr std::size_t rememberedSlots = std::size_t(1) << 12;

} // namespace

const KindClassifier::Kinds& KindClassifier::allKinds()
{
    static const Kinds machine = [] {
        const std::vector<NamedKind>& named = namedKinds();
        // Each kind takes a 4-bit lane of a 64-bit word, and 16 lanes fill the word.
        if (named.size() > 16)
            throw std::logic_error("a word holds the agreements of 16 kinds at most");
        // The states side by side, numbered as they are first reached from the starts.
        using Joint = std::vector<int>;
        Joint start;
        for (const NamedKind& kind : named)
            start.push_back(kind.machine.start);
        std::map<Joint, int> number{{start, 0}};
        std::vector<Joint> states{start};
        Kinds all;
        std::uint64_t lanes = 0;
        for (std::size_t k = 0; k < named.size(); ++k)
            lanes |= std::uint64_t(1) << (4 * k);
        // States are numbered breadth-first while STATES grows, so state s's words sit at
        // agreeing[2s] and agreeing[2s + 1], and its successors at next[4s] to next[4s + 3].
        for (std::size_t s = 0; s < states.size(); ++s) {
            std::uint64_t defects = 0;
            for (std::size_t k = 0; k < named.size(); ++k)
                if (named[k].machine.moveIn(states[s][k]) == defect)
                    defects |= std::uint64_t(1) << (4 * k);
            // Entry 2s is for a genome that cooperates: a 1 in the lane of each kind cooperating
            // in s. Entry 2s + 1, for a defecting genome, has a 1 in each defecting kind's lane.
            // With two kinds where only kind 1 defects, the words are 0x01 and 0x10.
            all.agreeing.push_back(lanes ^ defects);
            all.agreeing.push_back(defects);
            // The kinds step as if they stood in the genome's place: OWN is the genome's move and
            // OTHER its opponent's, stored at index 4s + 2 own + other.
            for (Move own : {cooperate, defect})
                for (Move other : {cooperate, defect}) {
                    Joint after = states[s];
                    for (std::size_t k = 0; k < named.size(); ++k)
                        after[k] = named[k].machine.after(after[k], own, other);
                    // emplace gives a joint state a number only the first time it is reached; a
                    // state seen before keeps its number.
                    const auto found = number.emplace(after, static_cast<int>(states.size()));
                    if (found.second)
                        states.push_back(after);
                    all.next.push_back(found.first->second);
                }
        }
        return all;
    }();
    return machine;
}

KindClassifier::KindClassifier(const PrisonerDilemaFitness& roster)
    : rounds(roster.scoring().rules.rounds), kinds(allKinds()), remembered(rememberedSlots)
{
    // An entry with a genome, or a fixed strategy with a machine, becomes a deterministic
    // opponent; every other entry is counted as random.
    for (const RosterEntry& entry : roster.entries()) {
        if (entry.genome)
            opponents.push_back({StateMachine::ofGenome(*entry.genome), {}});
        else if (entry.fixed->machine)
            opponents.push_back({entry.fixed->machine(), {}});
        else
            ++randomEntries;
    }
    // One sequence of ROUNDS moves is drawn here and replayed for every random entry and every
    // genome, so each random entry adds the same counts for a given genome.
    if (randomEntries > 0) {
        SeededRandom source;
        for (int round = 0; round < rounds; ++round)
            randomSequence.push_back(source());
    }
}

void KindClassifier::Tally::flush()
{
    // Kind k (k even) is read from the 8-bit field at bit 4k of EVEN, and kind k + 1 from the same
    // field of ODD; the words are then zeroed.
    for (std::size_t k = 0; k < counts.size(); k += 2) {
        counts[k] += static_cast<long>((even >> (4 * k)) & 0xffu);
        counts[k + 1] += static_cast<long>((odd >> (4 * k)) & 0xffu);
    }
    even = 0;
    odd = 0;
    gathered = 0;
}

namespace {

// A genome's move after history H and its history after a round, at its memory.
template <int memory>
struct GenomeMachine
{
    const PackedGenome& genome;
    Move moveIn(unsigned h) const { return responseOf<memory>(genome, h); }
    static unsigned after(unsigned h, Move own, Move other) { return GenomeShape{memory}.next(h, own, other); }
};

} // namespace

void KindClassifier::playRandom(const PackedGenome& genome)
{
    // Read through locals, the rounds tallied a word's worth at a time in a local word: the loop
    // then keeps them all in registers.
    const int* next = kinds.next.data();
    const std::uint64_t* agreeing = kinds.agreeing.data();
    const Move* otherMoves = randomSequence.data();
    withMemory(genome.shape.memory, [&](auto memory) {
        const GenomeMachine<memory> player{genome};
        unsigned own = genome.opening;
        int observed = 0;
        // At most Tally::roundsPerWord rounds are summed into one local word before addRounds
        // takes it.
        for (int round = 0; round < rounds;) {
            const int end = std::min(rounds, round + Tally::roundsPerWord);
            std::uint64_t lanes = 0;
            for (; round < end; ++round) {
                // The random opponent's move comes from the sequence, whatever the genome played,
                // and OBSERVED follows the kinds' product state.
                const Move ownMove = player.moveIn(own), otherMove = otherMoves[round];
                lanes += agreeing[2 * observed + ownMove];
                observed = next[4 * observed + 2 * ownMove + otherMove];
                own = player.after(own, ownMove, otherMove);
            }
            tally.addRounds(lanes);
        }
    });
}

void KindClassifier::Tally::addEach(const std::uint64_t* agreed, int count)
{
    for (int round = 0; round < count;) {
        const int end = std::min(count, round + Tally::roundsPerWord);
        std::uint64_t lanes = 0;
        for (; round < end; ++round)
            lanes += agreed[round];
        addRounds(lanes);
    }
}

MatchTree::Counts KindClassifier::playDeterministic(const PackedGenome& genome, const StateMachine& opponent)
{
    const std::size_t otherStates = opponent.moves.size();
    // Stamps mark the seen and read slots that belong to this match, so the arrays need no
    // clearing per match; when the counter wraps to 0, they are cleared once and counting restarts
    // at 1.
    if (++stamp == 0) {
        std::fill(seenStamp.begin(), seenStamp.end(), 0);
        std::fill(readStamp.begin(), readStamp.end(), 0);
        stamp = 1;
    }
    // Slot own * otherStates + other is the joint state of the genome's register and the
    // opponent's state. The arrays only grow, and they keep their stamps.
    seenStamp.resize(std::max(seenStamp.size(), genome.shape.entries() * otherStates), 0);
    seenRound.resize(seenStamp.size());
    readStamp.resize(std::max<std::size_t>(readStamp.size(), genome.shape.entries()), 0);
    agreedIn.resize(static_cast<std::size_t>(rounds));
    periodStarts.clear();
    entriesRead.clear();
    // Read through locals: the loop then keeps them in registers.
    const int* next = kinds.next.data();
    const std::uint64_t* agreeing = kinds.agreeing.data();
    const Move* otherMoves = opponent.moves.data();
    const std::array<int, 4>* otherNext = opponent.next.data();
    std::uint32_t* seen = seenStamp.data();
    std::uint32_t* read = readStamp.data();
    int* seenIn = seenRound.data();
    std::uint64_t* agreed = agreedIn.data();
    const std::uint32_t match = stamp;
    // The rounds played, their agreements in agreed[0] onwards; and the rounds skipped as whole
    // cycles, CYCLES times those from CYCLESTART to CYCLEEND.
    int played = 0, cycleStart = 0, cycleEnd = 0;
    long cycles = 0;
    withMemory(genome.shape.memory, [&](auto memory) {
        const GenomeMachine<memory> player{genome};
        unsigned own = genome.opening;
        int other = opponent.start, observed = 0;
        // Once the joint state of the genome and the opponent comes back, their moves repeat with
        // PERIOD; the kinds, driven by those moves, repeat once their state at a start of that
        // period (the next at round NEXTSTART) is the one at an earlier start: the rest is then
        // added by whole cycles.
        int period = 0, nextStart = rounds;
        for (int round = 0; round < rounds; ++round) {
            // At each period start, the kinds' state is compared with the states at earlier
            // starts. With 100 rounds and starts at 10 and 14 (period 4) sharing a state, cycles =
            // (100 - 14) / 4 = 21: the loop jumps to round 98 and plays rounds 98 and 99, so 16
            // rounds are played and agreed[10..13] is counted 21 more times.
            if (round == nextStart) {
                const auto earlier = std::find_if(periodStarts.begin(), periodStarts.end(),
                                                  [&](const PeriodStart& start) { return start.kinds == observed; });
                if (earlier != periodStarts.end()) {
                    cycleStart = earlier->round;
                    cycleEnd = round;
                    cycles = (rounds - round) / (round - earlier->round);
                    round += static_cast<int>(cycles) * (round - earlier->round);
                    if (round >= rounds)
                        break;
                    // Only one skip is made: NEXTSTART moves to the end, so no later start is
                    // checked.
                    nextStart = rounds;
                } else {
                    periodStarts.push_back({round, observed});
                    nextStart += period;
                }
            } else if (period == 0) {
                // Until the first repeat, each joint state is stamped with its round. The first
                // joint state seen again fixes PERIOD, because from there both players' moves
                // repeat.
                const std::size_t joint = own * otherStates + static_cast<std::size_t>(other);
                if (seen[joint] == match) {
                    period = round - seenIn[joint];
                    nextStart = round + period;
                    periodStarts.push_back({round, observed});
                } else {
                    seen[joint] = match;
                    seenIn[joint] = round;
                }
            }
            // Each register value whose entry is read in a played round is listed once. Skipped
            // rounds repeat joint states already played, so they read no new entry.
            if (read[own] != match) {
                read[own] = match;
                entriesRead.push_back(own);
            }
            const Move ownMove = player.moveIn(own), otherMove = otherMoves[other];
            agreed[played++] = agreeing[2 * observed + ownMove];
            observed = next[4 * observed + 2 * ownMove + otherMove];
            own = player.after(own, ownMove, otherMove);
            // The opponent's table is indexed from its own side, with its own move as the higher
            // bit.
            other = otherNext[other][2 * otherMove + ownMove];
        }
    });
    Tally all, cycle;
    // The total is every played round plus CYCLES times the rounds of the skipped cycle, which add
    // nothing when no cycle was found and CYCLES stays 0.
    all.addEach(agreed, played);
    all.flush();
    cycle.addEach(agreed + cycleStart, cycleEnd - cycleStart);
    cycle.flush();
    MatchTree::Counts counts;
    for (std::size_t k = 0; k < counts.size(); ++k)
        counts[k] = static_cast<int>(all.counts[k] + cycles * cycle.counts[k]);
    return counts;
}

const std::array<long, 16>& KindClassifier::agreementsOf(const PackedGenome& genome)
{
    MatchTree::Counts deterministic{};
    for (Opponent& opponent : opponents) {
        // Each deterministic opponent's counts are looked up by genome first, and are played and
        // stored only when missing.
        const MatchTree::Counts* known = opponent.played.find(genome);
        const MatchTree::Counts& counts =
            known ? *known : opponent.played.store(genome, entriesRead, playDeterministic(genome, opponent.machine));
        for (std::size_t k = 0; k < counts.size(); ++k)
            deterministic[k] += counts[k];
    }
    // The tally is reset before the random entries. The returned reference is this member, which
    // the next call overwrites.
    tally = Tally();
    for (int entry = 0; entry < randomEntries; ++entry)
        playRandom(genome);
    tally.flush();
    for (std::size_t k = 0; k < deterministic.size(); ++k)
        tally.counts[k] += deterministic[k];
    return tally.counts;
}

std::vector<long> KindClassifier::agreements(const eoBit<double>& genome)
{
    const std::array<long, 16>& counts = agreementsOf(packGenome(genome));
    // Only the first namedKinds().size() of the 16 counts belong to kinds.
    return std::vector<long>(counts.begin(), counts.begin() + static_cast<long>(namedKinds().size()));
}

int KindClassifier::kindOf(const PackedGenome& packed)
{
    Slot& slot = remembered[hashSlot(packed, remembered.size())];
    // A slot answers only for the same responses, opening and memory, and never while its kind is
    // negative.
    if (slot.kind >= 0 && slot.responses == packed.responses && slot.opening == packed.opening &&
        slot.memory == packed.shape.memory)
        return slot.kind;
    const std::array<long, 16>& counts = agreementsOf(packed);
    // max_element returns the first maximum, so a tie goes to the kind listed first in namedKinds.
    const auto nearest = std::max_element(counts.begin(), counts.begin() + static_cast<long>(namedKinds().size()));
    slot = {packed.responses, packed.opening, packed.shape.memory, static_cast<int>(nearest - counts.begin())};
    return slot.kind;
}
