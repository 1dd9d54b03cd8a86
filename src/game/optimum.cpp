#include "game/optimum.h"

#include <algorithm>
#include <bitset>
#include <cmath>
#include <limits>
#include <optional>
#include <queue>

#include "game/history.h"

namespace {

// The entries of a table of any memory.
constexpr unsigned mostEntries = GenomeShape{GenomeShape::mostMemory}.entries();
using Entries = std::bitset<mostEntries>;

// A partial table: an opening and the entries fixed so far.
struct Node
{
    double bound = 0; // the most that its genomes can total over the matches
    int fixedCount = 0;
    int branch = -1; // the entry to fix next; -1 when the matches reach no open entry
    unsigned opening = 0;
    Entries fixed, defects;

    Move moveAt(unsigned h) const { return defects[h] ? defect : cooperate; }
    Node with(unsigned h, Move move) const
    {
        Node child = *this;
        child.fixed[h] = true;
        child.defects[h] = move == defect;
        ++child.fixedCount;
        return child;
    }
};

// The queue's order: the highest bound first, and of equal bounds the most entries fixed.
struct LowerFirst
{
    bool operator()(const Node& a, const Node& b) const
    {
        return a.bound < b.bound || (a.bound == b.bound && a.fixedCount < b.fixedCount);
    }
};

// The payoffs as the search adds them: whole numbers of a unit (1, 0.1, ..., 0.000001) when the
// payoffs are whole numbers of one, so that every total is exact and equal totals are equal;
// else as they are, and totals closer than the tolerance are taken as equal.
struct Units
{
    double pay[2][2]; // [own][other]
    double unit = 1;
    double tolerance = 0;

    Units(const Payoffs& payoffs, int rounds, std::size_t opponents)
    {
        const double given[2][2] = {{payoffs.reward, payoffs.sucker}, {payoffs.temptation, payoffs.punishment}};
        double largest = 1;
        for (const auto& row : given)
            for (double value : row)
                largest = std::max(largest, std::fabs(value));
        // Whole numbers add up exactly while every total stays below 2^53.
        const double totalRounds = static_cast<double>(rounds) * static_cast<double>(opponents);
        for (double scale = 1; scale <= 1e6 && largest * scale * totalRounds < 9007199254740992.0; scale *= 10) {
            bool whole = true;
            for (const auto& row : given)
                for (double value : row)
                    whole = whole && std::fabs(value * scale - std::round(value * scale)) <= 1e-9 * std::max(1.0, std::fabs(value * scale));
            if (whole) {
                for (int own = 0; own < 2; ++own)
                    for (int other = 0; other < 2; ++other)
                        pay[own][other] = std::round(given[own][other] * scale);
                unit = 1 / scale;
                return;
            }
        }
        for (int own = 0; own < 2; ++own)
            for (int other = 0; other < 2; ++other)
                pay[own][other] = given[own][other];
        tolerance = 1e-9 * largest * totalRounds;
    }
};

class Search
{
public:
    Search(const OptimumGame& game)
        : game(game), shape(game.shape), entries(shape.entries()), units(game.payoffs, game.rounds, game.opponents.size())
    {
        std::size_t most = 0;
        for (const OpponentMachine& opponent : game.opponents)
            most = std::max(most, entries * static_cast<std::size_t>(opponent.states()));
        metRound.assign(most, 0);
        metStamp.assign(most, 0);
        before.assign(std::min(most, static_cast<std::size_t>(game.rounds)) + 1, 0);
        atStart.assign(layerCap + 1, 0);
    }

    OptimumResult run(const std::function<bool(const OptimumProgress&)>& goOn);

private:
    // Where a match stops under a partial table: its total so far and, when an open entry
    // stops it, that entry, the opponent's state and the rounds left.
    struct Stop
    {
        double total;
        bool open;
        unsigned h;
        int state;
        int left;
    };

    Stop play(const OpponentMachine& opponent, const Node& node);
    double mostLeft(const OpponentMachine& opponent, const Node& node, unsigned h, int state, int left);
    void evaluate(Node& node);
    void consider(const Node& leaf);
    double fitness(double total) const { return total * units.unit / static_cast<double>(game.opponents.size()); }
    bool above(double bound) const { return !found || bound > best.bound + units.tolerance; }

    // The layers kept of the dynamic programme: enough for the period looked for.
    static constexpr int periodMost = 16;
    static constexpr int layerCap = 4096;

    const OptimumGame& game;
    const GenomeShape shape;
    const unsigned entries;
    const Units units;
    std::vector<int> metRound;
    std::vector<std::uint32_t> metStamp;
    std::uint32_t stamp = 0;
    std::vector<double> before;
    // The dynamic programme's states, two steps each, and its last periodMost + 1 layers.
    struct Step
    {
        double pay;
        int to;
    };
    std::vector<std::uint32_t> reach;
    std::vector<Step> steps;
    std::vector<double> layers;
    std::vector<double> atStart;
    bool found = false;
    Node best;
};

Search::Stop Search::play(const OpponentMachine& opponent, const Node& node)
{
    // The round in which each joint state (register, opponent's state) was first met and the
    // total before it: once one comes back, the rounds since repeat to the end of the match.
    ++stamp;
    unsigned h = node.opening;
    int state = opponent.start;
    double total = 0;
    for (int round = 0; round < game.rounds; ++round) {
        if (!node.fixed[h])
            return {total, true, h, state, game.rounds - round};
        const std::size_t joint = static_cast<std::size_t>(state) * entries + h;
        if (metStamp[joint] == stamp) {
            const int first = metRound[joint], length = round - first, left = game.rounds - round;
            return {total + (left / length) * (total - before[first]) + before[first + left % length] - before[first],
                    false, h, state, 0};
        }
        metStamp[joint] = stamp;
        metRound[joint] = round;
        before[round] = total;
        const Move own = node.moveAt(h), other = opponent.moves[state];
        total += units.pay[own][other];
        h = shape.next(h, own, other);
        state = opponent.next(state, own);
    }
    return {total, false, h, state, 0};
}

double Search::mostLeft(const OpponentMachine& opponent, const Node& node, unsigned h0, int state0, int left)
{
    // The joint states (register, opponent's state) that the match can reach from here, the
    // start first, each with the rounds it can play: both moves at an open entry, the fixed one
    // at a fixed entry (written twice, so that every state has two).
    ++stamp;
    reach.clear();
    auto indexOf = [&](unsigned h, int state) {
        const std::size_t joint = static_cast<std::size_t>(state) * entries + h;
        if (metStamp[joint] != stamp) {
            metStamp[joint] = stamp;
            metRound[joint] = static_cast<int>(reach.size());
            reach.push_back(static_cast<std::uint32_t>(joint));
        }
        return metRound[joint];
    };
    indexOf(h0, state0);
    steps.clear();
    for (std::size_t i = 0; i < reach.size(); ++i) {
        const unsigned h = reach[i] % entries;
        const int state = static_cast<int>(reach[i] / entries);
        const Move other = opponent.moves[state];
        for (Move own : {cooperate, defect}) {
            const Move played = node.fixed[h] ? node.moveAt(h) : own;
            steps.push_back({units.pay[played][other], indexOf(shape.next(h, played, other), opponent.next(state, played))});
        }
    }

    // Layer k holds, for each of those states, the most that k more rounds can pay from it.
    // The layers become periodic: once layer k is layer k - p plus one number for every state,
    // every later layer is too, and the rest follows. Without a period by layerCap, each
    // layerCap rounds pay at most the most of that layer.
    const std::size_t size = reach.size();
    auto layer = [this, size](int k) { return &layers[static_cast<std::size_t>(k % (periodMost + 1)) * size]; };
    if (layers.size() < (periodMost + 1) * size)
        layers.resize((periodMost + 1) * size);
    std::fill(layer(0), layer(0) + size, 0.0);
    const int last = std::min(left, layerCap);
    for (int k = 1; k <= last; ++k) {
        const double* previous = layer(k - 1);
        double* current = layer(k);
        for (std::size_t i = 0; i < size; ++i) {
            const Step& a = steps[2 * i];
            const Step& b = steps[2 * i + 1];
            current[i] = std::max(a.pay + previous[a.to], b.pay + previous[b.to]);
        }
        atStart[static_cast<std::size_t>(k)] = current[0];
        if (k == left)
            return current[0];
        if (k % periodMost != 0 || k < 2 * periodMost)
            continue;
        for (int period = 1; period <= periodMost; ++period) {
            const double* earlier = layer(k - period);
            const double gain = current[0] - earlier[0];
            bool periodic = true;
            for (std::size_t i = 1; i < size && periodic; ++i)
                periodic = current[i] - earlier[i] == gain;
            if (periodic) {
                const int from = k - period, rest = left - from;
                return layer(from + rest % period)[0] + (rest / period) * gain;
            }
        }
    }
    const double* capLayer = layer(layerCap);
    return atStart[static_cast<std::size_t>(left % layerCap)] + (left / layerCap) * *std::max_element(capLayer, capLayer + size);
}

void Search::evaluate(Node& node)
{
    // The matches stopped at each entry, and the most rounds left of those stopped there.
    int stopped[mostEntries], mostLeftAt[mostEntries];
    std::fill_n(stopped, entries, 0);
    std::fill_n(mostLeftAt, entries, 0);
    node.bound = 0;
    node.branch = -1;
    for (const OpponentMachine& opponent : game.opponents) {
        const Stop stop = play(opponent, node);
        node.bound += stop.total;
        if (!stop.open)
            continue;
        node.bound += mostLeft(opponent, node, stop.h, stop.state, stop.left);
        ++stopped[stop.h];
        mostLeftAt[stop.h] = std::max(mostLeftAt[stop.h], stop.left);
        // The entry that stops the most matches, and of those the one that stops one earliest.
        const int b = node.branch;
        if (b < 0 || stopped[stop.h] > stopped[b] ||
            (stopped[stop.h] == stopped[b] && (mostLeftAt[stop.h] > mostLeftAt[b] ||
                                               (mostLeftAt[stop.h] == mostLeftAt[b] && stop.h < static_cast<unsigned>(b)))))
            node.branch = static_cast<int>(stop.h);
    }
}

void Search::consider(const Node& leaf)
{
    if (above(leaf.bound)) {
        best = leaf;
        found = true;
    }
}

OptimumResult Search::run(const std::function<bool(const OptimumProgress&)>& goOn)
{
    OptimumResult result;
    std::priority_queue<Node, std::vector<Node>, LowerFirst> open;
    // Before any entry is fixed the register does not matter, so every opening has the same
    // bound, and its first open entry is the opening itself.
    Node root;
    for (const OpponentMachine& opponent : game.opponents)
        root.bound += mostLeft(opponent, root, 0, opponent.start, game.rounds);
    const unsigned openings = 1u << (2 * shape.memory);
    for (unsigned opening = 0; opening < openings; ++opening) {
        root.opening = opening;
        root.branch = static_cast<int>(opening);
        open.push(root);
    }
    result.tables = openings;

    auto progress = [&](double diving) {
        OptimumProgress now;
        now.tables = result.tables;
        now.found = found;
        now.best = found ? fitness(best.bound) : 0;
        double bound = diving;
        if (!open.empty())
            bound = std::max(bound, open.top().bound);
        if (found)
            bound = std::max(bound, best.bound);
        now.bound = fitness(bound);
        return now;
    };

    bool stopped = false;
    while (!open.empty() && !stopped) {
        Node node = open.top();
        open.pop();
        if (!above(node.bound))
            break; // and so is every other
        // A dive: the better branch followed down to a whole genome, the other one kept.
        while (true) {
            if (!goOn(progress(node.bound)) && found) {
                open.push(node);
                stopped = true;
                break;
            }
            const unsigned h = static_cast<unsigned>(node.branch);
            Node children[2] = {node.with(h, cooperate), node.with(h, defect)};
            std::optional<Node> next;
            for (Node& child : children) {
                evaluate(child);
                ++result.tables;
                if (child.branch < 0)
                    consider(child);
                else if (above(child.bound) && (!next || child.bound > next->bound)) {
                    if (next)
                        open.push(*next);
                    next = child;
                } else if (above(child.bound))
                    open.push(child);
            }
            if (!next || !above(next->bound))
                break;
            node = *next;
        }
    }

    result.genome = eoBit<double>(shape.bits());
    for (unsigned h = 0; h < entries; ++h) {
        result.genome[h] = best.fixed[h] && best.defects[h];
        if (!best.fixed[h])
            result.unreached.push_back(h);
    }
    shape.setOpening(result.genome, best.opening);
    result.fitness = fitness(best.bound);
    result.proven = !stopped;
    result.bound = stopped ? progress(std::numeric_limits<double>::lowest()).bound : result.fitness;
    return result;
}

} // namespace

std::optional<OptimumGame> optimumGame(const PrisonerDilemaFitness& roster, GenomeShape shape)
{
    const GameRules& rules = roster.scoring().rules;
    if (rules.chancy())
        return std::nullopt;
    OptimumGame game;
    game.shape = shape;
    game.rounds = rules.rounds;
    game.payoffs = rules.payoffs;
    for (const RosterEntry& entry : roster.entries()) {
        if (!entry.enabled)
            continue;
        if (entry.fixed && !entry.fixed->machine)
            return std::nullopt;
        game.opponents.push_back(entry.genome ? genomeMachine(*entry.genome) : smallestMachine(entry.fixed->machine()));
    }
    return game;
}

OptimumResult searchOptimum(const OptimumGame& game, const std::function<bool(const OptimumProgress&)>& goOn)
{
    return Search(game).run(goOn);
}
