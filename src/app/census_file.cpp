#include "app/census_file.h"

#include <cerrno>
#include <cstring>

#include "app/run_files.h"
#include "evolution/evolution.h"

CensusFile::CensusFile(const std::string& name, PrisonerDilemaFitness& roster)
    : name(name), census(roster)
{
    if (name.empty())
        return;
    file.open(name, std::ios::out | std::ios::trunc);
    if (!file)
        throw StartRefused("The census file " + name + " cannot be written: " + std::strerror(errno));
    file << Census::header() << '\n' << std::flush;
}

void CensusFile::operator()(const eoPop<eoBit<double>>& pop)
{
    const CensusRow row = census.take(pop);
    if (!name.empty()) {
        file << Census::line(generation, row) << '\n' << std::flush;
        if (!file)
            throw LogWriteError("The census file " + name + " could not be written");
    }
    if (onRow)
        onRow(generation, row);
    ++generation;
}
