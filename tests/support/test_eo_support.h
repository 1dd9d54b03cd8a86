// Helpers shared by the evolution layer's tests.
#ifndef TEST_EO_SUPPORT_H
#define TEST_EO_SUPPORT_H

#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <utility>
#include <vector>
#include <unistd.h>
#include <eo>
#include <ga.h>
#include <gtest/gtest.h>

typedef eoBit<double> Indi;

// An argv that lives as long as the object.
class Args
{
public:
    explicit Args(std::vector<std::string> words) : words(std::move(words))
    {
        for (std::string& w : this->words)
            pointers.push_back(&w[0]);
        pointers.push_back(nullptr);
    }
    Args(const Args&) = delete;
    Args& operator=(const Args&) = delete;

    unsigned argc() const { return static_cast<unsigned>(words.size()); }
    char** argv() { return pointers.data(); }

private:
    std::vector<std::string> words;
    std::vector<char*> pointers;
};

// A file name under the build tree's scratch area; the test removes what it wrote there.
inline std::string tempPath(const std::string& name)
{
#ifdef TEST_SCRATCH_DIR
    const std::string root = TEST_SCRATCH_DIR;
#else
    const std::string root = testing::TempDir();
#endif
    return root + "eo_test_" + std::to_string(getpid()) + "_" + name;
}

inline std::string readFile(const std::string& path)
{
    std::ifstream is(path.c_str());
    std::ostringstream os;
    os << is.rdbuf();
    return os.str();
}

// A new file each time: rewriting a file in place makes the file system flush it at every close.
inline void writeFile(const std::string& path, const std::string& text)
{
    std::remove(path.c_str());
    std::ofstream os(path.c_str());
    os << text;
}

inline Indi makeIndi(const std::string& bits, double fitness)
{
    Indi indi;
    for (char c : bits)
        indi.push_back(c == '1');
    indi.fitness(fitness);
    return indi;
}

// A population of one-bit individuals with these fitness values, in this order.
inline eoPop<Indi> popOfFitness(std::initializer_list<double> fitness)
{
    eoPop<Indi> pop;
    for (double f : fitness)
        pop.push_back(makeIndi("0", f));
    return pop;
}

inline std::string bitsOf(const Indi& indi)
{
    std::string s;
    for (bool b : indi)
        s += b ? '1' : '0';
    return s;
}

template <class T>
std::string printed(const T& object)
{
    std::ostringstream os;
    os << object;
    return os.str();
}

// A population of genomes given by their bits, with their fitness, in that order.
inline eoPop<Indi> population(const std::vector<std::pair<std::string, double>>& genomes)
{
    eoPop<Indi> pop;
    for (const auto& genome : genomes)
        pop.push_back(makeIndi(genome.first, genome.second));
    return pop;
}

// The genomes' bits, in the population's order.
inline std::vector<std::string> namesOf(const eoPop<Indi>& pop)
{
    std::vector<std::string> names;
    for (const Indi& indi : pop)
        names.push_back(bitsOf(indi));
    return names;
}

// COUNT draws of SELECT from POP, as places in it.
inline std::vector<long> picksOf(eoSelectOne<Indi>& select, const eoPop<Indi>& pop, std::size_t count)
{
    select.setup(pop);
    std::vector<long> picks;
    for (std::size_t i = 0; i < count; ++i)
        picks.push_back(&select(pop) - &pop[0]);
    return picks;
}

// Stops after a number of generations, keeping each generation's population.
struct Recorder : eoContinue<Indi>
{
    explicit Recorder(int generations) : left(generations) {}
    bool operator()(const eoPop<Indi>& pop) override
    {
        seen.push_back(pop);
        return --left > 0;
    }
    int left;
    std::vector<eoPop<Indi>> seen;
};

#endif
