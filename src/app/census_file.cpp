/*
 * Keeps the census of a run, one row per generation, in up to two CSV files and through an
 * optional callback. Each Csv empties its file and writes the header when it is built, so a file
 * that cannot be written stops the run before it starts. operator() takes the census of the scored
 * population, writes both lines, calls onRow and only then counts the generation.
 */
#include "app/census_file.h"

#include <cerrno>
#include <cstring>

#include "app/run_files.h"
#include "evolution/evolution.h"

CensusFile::Csv::Csv(const std::string& name, const std::string& header) : name(name)
{
    if (name.empty())
        return;
    file.open(name, std::ios::out | std::ios::trunc);
    if (!file)
        throw StartRefused("The census file " + name + " cannot be written: " + std::strerror(errno));
    file << header << '\n' << std::flush;
}

void CensusFile::Csv::write(const std::string& line)
{
    if (name.empty())
        return;
    file << line << '\n' << std::flush;
    if (!file)
        throw LogWriteError("The census file " + name + " could not be written");
}

CensusFile::CensusFile(const std::string& name, const std::string& bySortName, PrisonerDilemaFitness& roster)
    : totals(name, Census::header()), bySort(bySortName, Census::bySortHeader()), census(roster)
{
}

void CensusFile::operator()(const eoPop<eoBit<double>>& pop)
{
    const CensusRow row = census.take(pop);
    totals.write(Census::line(generation, row));
    bySort.write(Census::bySortLine(generation, row));
    if (onRow)
        onRow(generation, row);
    // Counted after the row, so the first population's row carries generation 0.
    ++generation;
}
