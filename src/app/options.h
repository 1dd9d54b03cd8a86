// The program's options: each declared once, with its reader and its bounds; read from the
// command line and parameter files, judged, and written back as the status file.
#ifndef PRISONER_OPTIONS_H
#define PRISONER_OPTIONS_H

#include <cstdint>
#include <ctime>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>

#include <eo>
#include <ga.h>

#include "app/genome_param.h"
#include "app/number_params.h"
#include "app/rates.h"
#include "app/run_files.h"
#include "app/scheme_params.h"
#include "app/scoring_params.h"
#include "evolution/scheme.h"
#include "game/fitness.h"
#include "game/payoffs_param.h"
#include "game/rules.h"

// The values of a run, read once at start.
struct RunOptions
{
    std::uint32_t seed = 0;
    unsigned popSize = 0;
    unsigned maxGen = 0;
    double pCross = 0, pMut = 0, pMutPerBit = 0;
    std::string logFile;
    // --census: the census file, "" for none.
    std::string censusFile;
    // --censusBySort: the file of the cooperation against the roster and in self-play apart, ""
    // for none.
    std::string censusBySortFile;
    bool batch = false;
    std::string opponents;
    // --explain: the genome to explain, when given.
    std::optional<eoBit<double>> explain;
    // --optimum: search the best genome, for at most optimumSeconds.
    bool optimum = false;
    double optimumSeconds = 0;
    // The game and how genomes are scored in it; the seed of the game's chance.
    Scoring scoring;
    std::uint32_t gameSeed = 0;
    // --selection, --elitism, --sharing, --islands, --migration and --restartAfter.
    EvolutionScheme scheme;
    // The threads that run the islands: --threads, every core for 0.
    unsigned threads = 1;
    // The genomes' shape: --memory.
    GenomeShape shape;
};

// An option: the parameter P, built with its arguments and handed to the parser under SECTION
// at once, so that its declaration is the only place that names it. Its place among the
// declarations is its place in the help and the status file within its section.
template <class P>
class Option : public P
{
public:
    template <class... Args>
    Option(eoParser& parser, const char* section, Args&&... args) : P(std::forward<Args>(args)...)
    {
        parser.processParam(*this, section);
    }
};

// A seed whose default is the clock at the start, and which the help describes so.
class ClockSeedParam : public eoValueParam<uint32_t>
{
public:
    ClockSeedParam(std::string longName, std::string description, char shortHand)
        : eoValueParam<uint32_t>(static_cast<uint32_t>(std::time(nullptr)), std::move(longName),
                                 std::move(description), shortHand, false)
    {
        describeDefault("the start time (seconds since 1970)");
    }
};

class ProgramOptions
{
public:
    // Reads the options; a parameter file that cannot be read throws.
    ProgramOptions(int argc, char** argv);
    ProgramOptions(const ProgramOptions&) = delete;
    ProgramOptions& operator=(const ProgramOptions&) = delete;

    // When the program is to end before any run, its exit status: help asked for (0), or a
    // value refused (1); the text has been printed. Otherwise nothing.
    std::optional<int> endsEarly();

    const RunOptions& values() const { return run; }

    // Makes the status file ready (none for --status=), to be put in place by writeStatus() once
    // the run can start: every parameter in the parameter file's form, those named in AS_GIVEN
    // written as given even when they hold the default, so that reading the file back repeats
    // the run (a seed taken from the clock, the opponents chosen in the window). A status file
    // named by --status that cannot be written refuses the start (StartRefused): the run could
    // not be repeated. The default one, beside the program, where it may well not be writable,
    // is only a warning: the run goes on without it.
    void prepareStatus(std::initializer_list<const char*> asGiven);
    // The status file's text that prepareStatus() writes.
    std::string statusText(std::initializer_list<const char*> asGiven) const;
    // Puts the status file made ready in place; a failure is a warning.
    void writeStatus();

    // The opponents that the run plays, as the status file is to replay them.
    void setOpponents(const std::string& list);

    // The settings that a chart's title names: seed, population, per-bit mutation, and the
    // selection, elitism and memory when they are not the defaults.
    std::string settingsText() const;

    // The game's settings that differ from the standard game's, in words ("noise 0.05, game
    // seed 7; expected scores"); "" when none does.
    std::string gameText() const;

private:
    eoParser parser;
    // Each option's text is read when the parser sets it: every text that cannot be read is
    // reported together, in the order of these declarations. What can only be judged once every
    // option is read is judged in judgedRefusal().
    Option<ClockSeedParam> seed{parser, "", "seed", "Random number seed", 'S'};
    Option<CountParam> popSize{parser, "Evolution engine", 50, "popSize", "Population size", 'P'};
    Option<SelectionParam> selection{parser, "Evolution engine", "selection",
                                     "Parent selection: proportional, tournament:K, stochTournament:R or ranking:P"};
    Option<ElitismParam> elitism{parser, "Evolution engine", "elitism",
                                 "Elitism: the N best parents replace the N worst offspring, or weak"};
    Option<SharingParam> sharing{parser, "Evolution engine", "sharing",
                                 "Fitness sharing: none, or SIGMA[,ALPHA]: the selection sees each fitness divided by "
                                 "the sum of 1-(d/SIGMA)^ALPHA over the genomes within d <= SIGMA flipped bits"};
    // An island scores with a roster of its own: a few hundred kilobytes each.
    Option<CountParam> islands{parser, "Evolution engine", 1, "islands",
                               "Number of islands: populations of popSize each, bred apart", 0, 256};
    Option<MigrationParam> migration{parser, "Evolution engine", "migration",
                                     "EVERY,COUNT: every EVERY generations copies of each island's COUNT best replace "
                                     "the next island's COUNT worst, in a ring"};
    Option<eoValueParam<uint32_t>> restartAfter{
        parser, "Evolution engine", 0, "restartAfter",
        "Draws the population again at random after this many generations without a new best (0: never)"};
    Option<eoValueParam<uint32_t>> threads{parser, "Evolution engine", 0, "threads",
                                           "Threads that run the islands (0: one per core); the run is the same for "
                                           "any number"};
    Option<CountParam> memory{parser,
                              "Evolution engine",
                              static_cast<uint32_t>(GenomeShape::defaultMemory),
                              "memory",
                              "Rounds a genome remembers, 1 to 4: genomes of 6, 20, 70 or 264 bits",
                              0,
                              static_cast<uint32_t>(GenomeShape::mostMemory)};
    // Bounds a batch run; the window's run ends only by the user's exit command.
    Option<eoValueParam<uint32_t>> maxGen{parser, "Stopping criterion", 500, "maxGen", "Maximum number of generations",
                                          'G'};
    Option<RateParam> pCross{parser, "Genetic Operators", 0.6, "pCross", "Probability of Crossover", 'C'};
    Option<RateParam> pMut{parser, "Genetic Operators", 0.4, "pMut", "Probability of Mutation", 'M'};
    Option<RateParam> pMutPerBit{parser, "Genetic Operators", 0.01, "pMutPerBit",
                                 "Probability of flipping 1 bit in bit-flip mutation", 'b'};
    Option<eoValueParam<std::string>> logFile{parser, "Log Statistics File", "prisoner.log", "LogFile",
                                              "A file to log statistics", 'L'};
    Option<eoValueParam<std::string>> census{parser, "Log Statistics File", "", "census",
                                             "A CSV file of the population per generation: cooperation, diversity, "
                                             "kinds of players"};
    Option<eoValueParam<std::string>> censusBySort{parser, "Log Statistics File", "", "censusBySort",
                                                   "A CSV file of the cooperation per generation against the "
                                                   "opponents and in self-play, apart"};
    // No short letter: -S is the seed's alone.
    Option<eoValueParam<std::string>> status{parser, "Persistence", parser.ProgramName() + ".status", "status",
                                             "Status file"};
    Option<eoValueParam<bool>> batch{parser, "Run mode", false, "batch",
                                     "Run without a window, for maxGen generations"};
    Option<eoValueParam<std::string>> opponents{
        parser, "Run mode", fixedPlayerList(), "opponents",
        "The opponents, separated by commas: roster names, WinStayLoseShift, GrimTrigger, SuspiciousTitForTat, "
        "genome:BITS"};
    Option<GenomeParam> explain{parser, "Run mode", "explain",
                                "Prints what a genome (70 characters 0 or 1) does, and exits"};
    Option<eoValueParam<bool>> optimum{
        parser, "Run mode", false, "optimum",
        "Searches the genome of the highest fitness against deterministic opponents, proves it the best, and exits"};
    Option<RangeParam> optimumTime{parser, "Run mode", 600.0, "optimumTime",
                                   "Seconds that --optimum searches at most before it prints the best found", 0,
                                   Range{0, 1e9}};
    Option<CountParam> rounds{parser, "Game", matchRounds, "rounds", "Rounds of a match (with a continuation, the most)",
                              0, maxRounds};
    // Below 1: a continuation of 1 would never end a match.
    Option<RangeParam> continuation{parser, "Game", 0.0, "continuation",
                                    "Chance that a match goes on after each round (0: it lasts its rounds)", 0,
                                    Range{0, 1, false}, RangeParam::Judged::later};
    Option<PayoffsParam> payoffs{parser, "Game", "payoffs",
                                 "Payoffs T,R,P,S of a round: temptation, reward, punishment, sucker"};
    Option<RangeParam> noise{parser, "Game", 0.0, "noise", "Chance that a player's move comes out as the other move", 0,
                             Range{0, 0.5}, RangeParam::Judged::later};
    Option<SelfPlayParam> selfPlay{parser, "Game", "selfPlay",
                                   "Members of its own population that each genome also plays: a number, or all"};
    Option<eoValueParam<uint32_t>> gameSeed{
        parser, "Game", GameRandom::defaultSeed, "gameSeed",
        "Seed of the game's chance: the random opponent, the noise, the match lengths, the partners"};
    Option<FitnessParam> fitness{parser, "Game", "fitness",
                                 "sampled: the matches as played; expected: their exact expected scores"};
    RunOptions run;
    StatusFile statusFile;

    // "" or the refusal of the first value refused among those judged once every option is read:
    // the values whose declarations ask for it, and the checks of one value against another.
    std::string judgedRefusal() const;
    // "" or the refusal of a setting that --optimum cannot search: another mode, or a game with chance.
    std::string optimumClash() const;
    // "" or the refusal of payoffs whose totals a double could not hold exactly: a genome's total
    // over its matches (every roster entry, which the window can enable, and its partners in its
    // population) could reach the rounds x the largest |payoff| x the matches, which must not
    // pass 2^53.
    std::string totalsTooLarge() const;
    // "" or the refusal of a file name: an empty log, or two of the log, the status file and
    // results.txt that are the same file (the one written last would replace the other).
    std::string filesClash() const;
};

#endif
