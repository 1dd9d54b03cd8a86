// How high a genome can score against the ten deterministic opponents, as far as a long local
// search finds: first-improvement hill climbing on one-bit flips, then two-bit flips when no
// single flip helps, from random genomes, restarted at every local optimum until the budget of
// evaluations is spent. The scoring is the game's own (PrisonerDilemaFitness::compute_fitness).
//
//   build/bench/bench_local_search [EVALUATIONS [SEED...]]
//
// runs one search per seed (default: 20,000,000 evaluations, seeds 1 to 3) and prints, for
// each, the best score and genome, the evaluation that first reached it, and how many climbs
// did; then the best of all. The same seed and budget give the same figures.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <numeric>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "game/fitness.h"
#include "game/genome_text.h"
#include "game/opponents.h"

namespace {

const char* const deterministicOpponents =
    "AlwaysCooperate,AlwaysDeceive,TFT_(CopyPartner),Alternate,Pavlov,Spite,CCD,DDC,FQuick,TF2T";
constexpr std::size_t genomeLength = 70;

struct SearchResult
{
    double bestScore = -1.0;
    Indi best;
    std::uint64_t evaluationsToBest = 0; // the evaluation that first scored bestScore
    std::uint64_t evaluations = 0;
    std::uint64_t climbs = 0;        // random starts climbed to a local optimum (or to the budget)
    std::uint64_t climbsToBest = 0;  // the climb that found the best
    std::uint64_t climbsAtBest = 0;  // climbs that ended on the best score, the one that found it included
    double seconds = 0.0;
};

class LocalSearch
{
public:
    LocalSearch(PrisonerDilemaFitness& roster, std::uint64_t budget, std::uint64_t seed)
        : roster(roster), budget(budget), gen(seed)
    {
        for (std::size_t i = 0; i < genomeLength; ++i)
            for (std::size_t j = i + 1; j < genomeLength; ++j)
                pairs.emplace_back(i, j);
    }

    SearchResult run()
    {
        const auto start = std::chrono::steady_clock::now();
        while (result.evaluations < budget) {
            ++result.climbs;
            const double score = climb();
            if (score == result.bestScore)
                ++result.climbsAtBest;
        }
        result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        return result;
    }

private:
    // One climb from a random genome; its last score.
    double climb()
    {
        Indi genome(genomeLength);
        for (std::size_t i = 0; i < genomeLength; ++i)
            genome[i] = (gen() & 1u) != 0;
        double score = evaluate(genome);
        std::vector<std::size_t> order(genomeLength);
        std::iota(order.begin(), order.end(), std::size_t(0));
        while (result.evaluations < budget) {
            // Passes of single flips in a new random order, keeping every flip that helps, until
            // a whole pass finds none.
            bool improved = true;
            while (improved && result.evaluations < budget) {
                improved = false;
                std::shuffle(order.begin(), order.end(), gen);
                for (std::size_t i : order) {
                    if (result.evaluations >= budget)
                        break;
                    genome[i] = !genome[i];
                    const double s = evaluate(genome);
                    if (s > score) {
                        score = s;
                        improved = true;
                    } else {
                        genome[i] = !genome[i];
                    }
                }
            }
            // Then the first pair of flips that helps, and single flips again from there.
            bool pairHelped = false;
            std::shuffle(pairs.begin(), pairs.end(), gen);
            for (const auto& p : pairs) {
                if (result.evaluations >= budget)
                    break;
                genome[p.first] = !genome[p.first];
                genome[p.second] = !genome[p.second];
                const double s = evaluate(genome);
                if (s > score) {
                    score = s;
                    pairHelped = true;
                    break;
                }
                genome[p.first] = !genome[p.first];
                genome[p.second] = !genome[p.second];
            }
            if (!pairHelped)
                break; // a local optimum for one and two flips
        }
        return score;
    }

    double evaluate(Indi& genome)
    {
        const double score = roster.compute_fitness(genome);
        ++result.evaluations;
        if (score > result.bestScore) {
            result.bestScore = score;
            result.best = genome;
            result.evaluationsToBest = result.evaluations;
            result.climbsToBest = result.climbs;
            result.climbsAtBest = 0;
        }
        return score;
    }

    PrisonerDilemaFitness& roster;
    const std::uint64_t budget;
    std::mt19937_64 gen;
    std::vector<std::pair<std::size_t, std::size_t>> pairs;
    SearchResult result;
};

// A whole number of at least 1 written in digits only, or false.
bool readCount(const std::string& text, std::uint64_t& value)
{
    if (text.empty() || text.size() > 18 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    value = std::stoull(text);
    return value > 0;
}

std::string grouped(std::uint64_t n)
{
    std::string digits = std::to_string(n), text;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            text += ',';
        text += digits[i];
    }
    return text;
}

} // namespace

int main(int argc, char** argv)
{
    std::uint64_t budget = 20000000;
    std::vector<std::uint64_t> seeds{1, 2, 3};
    if (argc > 1 && !readCount(argv[1], budget)) {
        std::cerr << "bench_local_search: the number of evaluations must be a whole number from 1, not \"" << argv[1]
                  << "\"\nusage: bench_local_search [EVALUATIONS [SEED...]]\n";
        return 1;
    }
    if (argc > 2) {
        seeds.clear();
        for (int i = 2; i < argc; ++i) {
            std::uint64_t seed = 0;
            if (std::string(argv[i]) != "0" && !readCount(argv[i], seed)) {
                std::cerr << "bench_local_search: a seed must be a whole number, not \"" << argv[i]
                          << "\"\nusage: bench_local_search [EVALUATIONS [SEED...]]\n";
                return 1;
            }
            seeds.push_back(seed);
        }
    }

    PrisonerDilemaFitness roster;
    const std::string refused = chooseOpponents(roster, deterministicOpponents);
    if (!refused.empty()) {
        std::cerr << refused << '\n';
        return 1;
    }
    std::printf("Local search against the ten deterministic opponents: %s evaluations per seed\n",
                grouped(budget).c_str());

    SearchResult overall;
    std::uint64_t overallSeed = 0;
    for (std::uint64_t seed : seeds) {
        const SearchResult r = LocalSearch(roster, budget, seed).run();
        // Scored again by a roster of its own, so that the figure owes nothing to the search.
        PrisonerDilemaFitness check;
        chooseOpponents(check, deterministicOpponents);
        Indi best = r.best;
        const double again = check.compute_fitness(best);
        std::printf("seed %llu: best %.10g (scored again: %.10g) at evaluation %s, in climb %s of %s; "
                    "%s climbs ended there; %.1f s, %.2f million evaluations a second\n"
                    "  genome %s\n",
                    static_cast<unsigned long long>(seed), r.bestScore, again, grouped(r.evaluationsToBest).c_str(),
                    grouped(r.climbsToBest).c_str(), grouped(r.climbs).c_str(), grouped(r.climbsAtBest).c_str(),
                    r.seconds, r.evaluations / r.seconds / 1e6, genomeText(r.best).c_str());
        std::fflush(stdout);
        if (r.bestScore > overall.bestScore) {
            overall = r;
            overallSeed = seed;
        }
    }
    std::printf("best of all: %.10g (seed %llu)\n  genome %s\n", overall.bestScore,
                static_cast<unsigned long long>(overallSeed), genomeText(overall.best).c_str());
    return 0;
}
