// How far a genome is from a better one: every change of one to MAX_FLIPS of its 70 bits
// (default 4: 974,120 genomes) scored against the ten deterministic opponents with the
// game's own scoring, and for each number of flips the best score and how many changes beat
// the genome. A genome that no change of up to four bits improves is a trap for evolution by
// mutation: its offspring must change five bits at once, in the right places, to do better.
//
//   build/bench/bench_neighbourhood [--flips=MAX_FLIPS] BITS...
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/fitness.h"
#include "game/genome_text.h"
#include "game/opponents.h"

namespace {

const char* const deterministicOpponents =
    "AlwaysCooperate,AlwaysDeceive,TFT_(CopyPartner),Alternate,Pavlov,Spite,CCD,DDC,FQuick,TF2T";

struct Level
{
    double best = 0.0;
    unsigned long better = 0, changes = 0;
};

// Flips every set of FLIPS bits from FIRST on, on top of those already flipped, and notes the
// scores at LEVELS[depth].
void explore(PrisonerDilemaFitness& roster, Indi& genome, double base, std::size_t first, unsigned depth,
             unsigned flips, std::vector<Level>& levels)
{
    for (std::size_t bit = first; bit < genome.size(); ++bit) {
        genome[bit] = !genome[bit];
        const double score = roster.compute_fitness(genome);
        Level& level = levels[depth];
        level.best = level.changes == 0 || score > level.best ? score : level.best;
        level.better += score > base;
        ++level.changes;
        if (depth + 1 < flips)
            explore(roster, genome, base, bit + 1, depth + 1, flips, levels);
        genome[bit] = !genome[bit];
    }
}

} // namespace

int main(int argc, char** argv)
{
    unsigned flips = 4;
    std::vector<std::string> genomes;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--flips=", 8) == 0)
            flips = static_cast<unsigned>(std::atoi(argv[i] + 8));
        else
            genomes.push_back(argv[i]);
    }
    if (genomes.empty() || flips < 1 || flips > 6) {
        std::cerr << "usage: bench_neighbourhood [--flips=1..6] BITS...\n";
        return 2;
    }
    PrisonerDilemaFitness roster;
    const std::string refused = chooseOpponents(roster, deterministicOpponents);
    if (!refused.empty()) {
        std::cerr << refused << '\n';
        return 1;
    }
    for (const std::string& text : genomes) {
        Indi genome;
        try {
            genome = readGenome(text);
        } catch (const std::invalid_argument& e) {
            std::cerr << text << ": " << e.what() << '\n';
            return 1;
        }
        const double base = roster.compute_fitness(genome);
        std::vector<Level> levels(flips);
        explore(roster, genome, base, 0, 0, flips, levels);
        std::cout << text << "  scores " << base << '\n';
        for (unsigned depth = 0; depth < flips; ++depth)
            std::printf("  %u bit%s changed: %lu genomes, best %g, %lu better\n", depth + 1, depth ? "s" : " ",
                        levels[depth].changes, levels[depth].best, levels[depth].better);
    }
    return 0;
}
