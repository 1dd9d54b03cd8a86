// The program's options: declared, read from the command line and parameter files, checked,
// and written back as the status file.
#ifndef PRISONER_OPTIONS_H
#define PRISONER_OPTIONS_H

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>

#include <eo>
#include <ga.h>

#include "app/count_param.h"
#include "app/genome_param.h"
#include "game/fitness.h"
#include "app/scheme_params.h"
#include "evolution/scheme.h"
#include "app/rate_param.h"

// The values of a run, read once at start.
struct RunOptions
{
    std::uint32_t seed;
    unsigned popSize;
    unsigned maxGen;
    double pCross, pMut, pMutPerBit;
    std::string logFile;
    bool batch;
    std::string opponents;
    // --explain: the genome to explain, when given.
    std::optional<eoBit<double>> explain;
    // The game and how genomes are scored in it; the seed of the game's chance.
    Scoring scoring;
    std::uint32_t gameSeed;
    // --selection and --elitism.
    EvolutionScheme scheme;
};

class ProgramOptions
{
public:
    // Reads the options; a parameter file that cannot be read throws.
    ProgramOptions(int argc, char** argv);
    ProgramOptions(const ProgramOptions&) = delete;
    ProgramOptions& operator=(const ProgramOptions&) = delete;

    // When the program is to end before any run, its exit status: help was asked for (0), or a
    // value was refused (1); the text has been printed. Otherwise nothing.
    std::optional<int> endsEarly();

    const RunOptions& values() const { return run; }

    // Writes the status file (none for --status=): every parameter in the parameter file's form,
    // those named in AS_GIVEN written as given even when they hold the default, so that reading
    // the file back repeats the run (a seed taken from the clock, the opponents chosen in the
    // window).
    void writeStatus(std::initializer_list<const char*> asGiven) const;

    // The opponents that the run plays, as the status file is to replay them.
    void setOpponents(const std::string& list);

    // The settings that a chart's title names: seed, population, per-bit mutation, and the
    // selection and elitism when they are not the defaults.
    std::string settingsText() const;

    // The game's settings that differ from the standard game's, in words ("noise 0.05, game
    // seed 7; expected scores"); "" when none does.
    std::string gameText() const;

private:
    eoParser parser;
    eoValueParam<uint32_t> seedParam;
    CountParam popSizeParam;
    SelectionParam selectionParam;
    ElitismParam elitismParam;
    eoValueParam<uint32_t> maxGenParam;
    RateParam pCrossParam, pMutParam, pMutPerBitParam;
    eoValueParam<std::string> logFileParam, statusParam;
    eoValueParam<bool> batchParam;
    eoValueParam<std::string> opponentsParam;
    GenomeParam explainParam;
    CountParam roundsParam;
    eoValueParam<double> continuationParam;
    eoValueParam<std::string> payoffsParam;
    eoValueParam<double> noiseParam;
    eoValueParam<std::string> selfPlayParam;
    eoValueParam<uint32_t> gameSeedParam;
    eoValueParam<std::string> fitnessParam;
    RunOptions run;

    // The game's options read into run.scoring: "" or the refusal of the first that is wrong.
    std::string readGame();
    // "" or the refusal of a file name: an empty log, or two of the log, the status file and
    // results.txt that are the same file (the one written last would replace the other).
    std::string filesClash() const;
};

#endif
