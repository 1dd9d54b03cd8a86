// The census of a run, taken once a generation: the census file (--census), a CSV header, then
// a row for the first population as generation 0 and one for each generation after it
// (census.h); the file of the cooperation against the roster and in self-play apart
// (--censusBySort), row for row the same generations; and each row handed to whoever follows
// the run (the window's Population view).
#ifndef PRISONER_CENSUS_FILE_H
#define PRISONER_CENSUS_FILE_H

#include <fstream>
#include <functional>
#include <string>

#include <eo>
#include <ga.h>

#include "game/census.h"
#include "game/fitness.h"

class CensusFile : public eoStatBase<eoBit<double>>
{
public:
    // Creates or empties NAME and BY_SORT_NAME and writes their headers; StartRefused when one
    // cannot be. A name "" writes no file: with both "", the rows go only to onRow. From now on
    // the moves of every genome ROSTER scores are counted.
    CensusFile(const std::string& name, const std::string& bySortName, PrisonerDilemaFitness& roster);

    // Writes the row of POP, the population that the generation just scored; LogWriteError
    // when a file cannot take it.
    void operator()(const eoPop<eoBit<double>>& pop) override;

    std::string className() const override { return "CensusFile"; }

    // Called with each row, after the files have it.
    std::function<void(unsigned generation, const CensusRow& row)> onRow;

private:
    // One CSV file, none when its name is "".
    class Csv
    {
    public:
        Csv(const std::string& name, const std::string& header);
        void write(const std::string& line);

    private:
        std::string name;
        std::ofstream file;
    };

    Csv totals, bySort;
    Census census;
    unsigned generation = 0;
};

#endif
