#include "app/options.h"

#include <unistd.h>

#include <ctime>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <sstream>

#include "app/rates.h"
#include "app/run_files.h"
#include "game/rules.h"

namespace {

// What the parents and the offspring of POP_SIZE genomes take, against the physical memory:
// a population that cannot fit would only make the machine swap until it fails.
std::string populationTooLarge(uint64_t popSize)
{
    const uint64_t perGenome = sizeof(eoBit<double>) + 64; // the object, its bits on the heap, and their bookkeeping
    const uint64_t needed = 2 * popSize * perGenome;
    const long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || pageSize <= 0)
        return "";
    const uint64_t memory = static_cast<uint64_t>(pages) * static_cast<uint64_t>(pageSize);
    if (needed <= memory)
        return "";
    auto gib = [](uint64_t bytes) {
        std::ostringstream text;
        text << std::fixed << std::setprecision(1) << bytes / 1073741824.0 << " GiB";
        return text.str();
    };
    return eoParamText::invalidValue(std::to_string(popSize), "popSize",
                                     "two generations of " + std::to_string(popSize) + " genomes need about " +
                                         gib(needed) + ", more than this machine's " + gib(memory) + " of memory");
}

// Reads TEXT as four decimal numbers T,R,P,S.
bool readPayoffs(const std::string& text, Payoffs& payoffs)
{
    double values[4];
    std::string::size_type from = 0;
    for (int i = 0; i < 4; ++i) {
        const std::string::size_type comma = text.find(',', from);
        if ((comma == std::string::npos) != (i == 3))
            return false;
        if (!readDecimal(text.substr(from, comma == std::string::npos ? std::string::npos : comma - from), values[i]))
            return false;
        from = comma + 1;
    }
    payoffs = Payoffs{values[0], values[1], values[2], values[3]};
    return true;
}

// Reads TEXT wholly as a whole number from 0 that fits an int.
bool readCount(const std::string& text, int& count)
{
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    count = std::stoi(text);
    return true;
}

} // namespace

// The parameters are declared and processed in this order, which is also the order of the help
// and of the status file within each section.
ProgramOptions::ProgramOptions(int argc, char** argv)
    : parser(argc, argv, "", "param-file", 'p'),
      seedParam(time(0), "seed", "Random number seed", 'S', false),
      popSizeParam(50, "popSize", "Population size", 'P'),
      selectionParam("selection", "Parent selection: proportional, tournament:K, stochTournament:R or ranking:P"),
      elitismParam("elitism", "Elitism: the N best parents replace the N worst offspring, or weak"),
      // Bounds a batch run; the window's run ends only by the user's exit command.
      maxGenParam(500, "maxGen", "Maximum number of generations", 'G', false),
      pCrossParam(0.6, "pCross", "Probability of Crossover", 'C'),
      pMutParam(0.4, "pMut", "Probability of Mutation", 'M'),
      pMutPerBitParam(0.01, "pMutPerBit", "Probability of flipping 1 bit in bit-flip mutation", 'b'),
      logFileParam("prisoner.log", "LogFile", "A file to log statistics", 'L', false),
      // No short letter: -S is the seed's alone.
      statusParam(parser.ProgramName() + ".status", "status", "Status file", 0, false),
      batchParam(false, "batch", "Run without a window, for maxGen generations", 0, false),
      opponentsParam(fixedPlayerList(), "opponents", "The opponents, separated by commas: roster names, WinStayLoseShift, GrimTrigger, SuspiciousTitForTat, genome:BITS", 0, false),
      explainParam("explain", "Prints what a genome (70 characters 0 or 1) does, and exits"),
      roundsParam(matchRounds, "rounds", "Rounds of a match (with a continuation, the most)", 0, maxRounds),
      continuationParam(0, "continuation", "Chance that a match goes on after each round (0: it lasts its rounds)",
                        0, false),
      payoffsParam("5,3,1,0", "payoffs", "Payoffs T,R,P,S of a round: temptation, reward, punishment, sucker", 0,
                   false),
      noiseParam(0, "noise", "Chance that a player's move comes out as the other move", 0, false),
      selfPlayParam("0", "selfPlay", "Members of its own population that each genome also plays: a number, or all",
                    0, false),
      gameSeedParam(GameRandom::defaultSeed, "gameSeed",
                    "Seed of the game's chance: the random opponent, the noise, the match lengths, the partners", 0,
                    false),
      fitnessParam("sampled", "fitness", "sampled: the matches as played; expected: their exact expected scores", 0,
                   false)
{
    seedParam.describeDefault("the start time (seconds since 1970)");
    parser.processParam(seedParam, "");
    parser.processParam(popSizeParam, "Evolution engine");
    parser.processParam(selectionParam, "Evolution engine");
    parser.processParam(elitismParam, "Evolution engine");
    parser.processParam(maxGenParam, "Stopping criterion");
    parser.processParam(pCrossParam, "Genetic Operators");
    parser.processParam(pMutParam, "Genetic Operators");
    parser.processParam(pMutPerBitParam, "Genetic Operators");
    parser.processParam(logFileParam, "Log Statistics File");
    parser.processParam(statusParam, "Persistence");
    parser.processParam(batchParam, "Run mode");
    parser.processParam(opponentsParam, "Run mode");
    parser.processParam(explainParam, "Run mode");
    parser.processParam(roundsParam, "Game");
    parser.processParam(continuationParam, "Game");
    parser.processParam(payoffsParam, "Game");
    parser.processParam(noiseParam, "Game");
    parser.processParam(selfPlayParam, "Game");
    parser.processParam(gameSeedParam, "Game");
    parser.processParam(fitnessParam, "Game");

    run = {seedParam.value(),    popSizeParam.value(),     maxGenParam.value(),  pCrossParam.value(),
           pMutParam.value(),    pMutPerBitParam.value(),  logFileParam.value(), batchParam.value(),
           opponentsParam.value(), std::nullopt, Scoring{}, gameSeedParam.value(),
           {selectionParam.scheme(), elitismParam.scheme()}};
    if (explainParam.isGiven())
        run.explain = explainParam.genome();
}

std::optional<int> ProgramOptions::endsEarly()
{
    if (parser.userNeedsHelp()) {
        parser.printHelp(std::cout);
        return parser.getParamWithLongName("help")->getValue() == "1" ? 0 : 1;
    }
    std::string refusal;
    for (const eoValueParam<double>* rate : {&pCrossParam, &pMutParam, &pMutPerBitParam})
        if (refusal.empty() && !rateInRange(rate->value()))
            refusal = eoParamText::invalidValue(rate->exactValue(), rate->longName(),
                                                "expected a decimal number from 0 to 1");
    if (refusal.empty())
        refusal = populationTooLarge(run.popSize);
    if (refusal.empty())
        refusal = selectionParam.refusalFor(run.popSize);
    if (refusal.empty())
        refusal = elitismParam.refusalFor(run.popSize);
    if (refusal.empty())
        refusal = readGame();
    if (refusal.empty())
        refusal = filesClash();
    if (refusal.empty()) {
        if (!run.scoring.rules.payoffs.prisonersDilemma())
            std::cerr << "Warning: the payoffs " << run.scoring.rules.payoffs.text()
                      << " are not a Prisoner's Dilemma (T > R > P > S and 2R > T + S); the game is played as given."
                      << std::endl;
        return std::nullopt;
    }
    std::cout << refusal << std::endl;
    return 1;
}

std::string ProgramOptions::filesClash() const
{
    const std::string& log = logFileParam.value();
    const std::string& status = statusParam.value();
    if (log.empty())
        return eoParamText::invalidValue(log, "LogFile", "expected the name of a file");
    if (sameFile(log, resultsFile))
        return eoParamText::invalidValue(log, "LogFile", std::string("the same file as ") + resultsFile + ", which Compete writes");
    if (!status.empty() && sameFile(log, status))
        return eoParamText::invalidValue(log, "LogFile", "the same file as the status file (--status)");
    if (!status.empty() && sameFile(status, resultsFile))
        return eoParamText::invalidValue(status, "status", std::string("the same file as ") + resultsFile + ", which Compete writes");
    return "";
}

std::string ProgramOptions::readGame()
{
    auto invalid = [](const eoParam& param, const std::string& expected) {
        return eoParamText::invalidValue(param.exactValue(), param.longName(), expected);
    };
    Scoring& scoring = run.scoring;
    scoring.rules.rounds = static_cast<int>(roundsParam.value());
    scoring.rules.continuation = continuationParam.value();
    if (!(scoring.rules.continuation >= 0 && scoring.rules.continuation < 1))
        return invalid(continuationParam, "expected a decimal number from 0 to below 1");
    scoring.rules.noise = noiseParam.value();
    if (!(scoring.rules.noise >= 0 && scoring.rules.noise <= 0.5))
        return invalid(noiseParam, "expected a decimal number from 0 to 0.5");
    if (!readPayoffs(payoffsParam.value(), scoring.rules.payoffs))
        return invalid(payoffsParam, "expected four decimal numbers T,R,P,S separated by commas");
    const std::string& selfPlay = selfPlayParam.value();
    if (selfPlay == "all")
        scoring.selfPlay = Scoring::allOthers;
    else if (!readCount(selfPlay, scoring.selfPlay))
        return invalid(selfPlayParam, "expected all, or a whole number from 0");
    if (fitnessParam.value() != "sampled" && fitnessParam.value() != "expected")
        return invalid(fitnessParam, "expected sampled or expected");
    scoring.expected = fitnessParam.value() == "expected";
    if (scoring.expected && scoring.selfPlay != 0 && scoring.rules.noise > 0)
        return "--fitness=expected cannot score --selfPlay matches under --noise: two genomes' joint state is too "
               "large to carry; use --fitness=sampled, or no noise";
    return "";
}

void ProgramOptions::writeStatus(std::initializer_list<const char*> asGiven) const
{
    const std::string& name = statusParam.value();
    if (name.empty())
        return;
    std::ostringstream listing;
    listing << parser;
    std::string text = listing.str();
    for (const std::string param : asGiven) {
        const std::string::size_type line = text.find("\n# --" + param + "=");
        if (line != std::string::npos)
            text.erase(line + 1, 2);
    }
    std::ofstream status(name.c_str());
    status << text;
    status.close();
    if (!status)
        std::cerr << "Warning: could not write the status file " << name << std::endl;
}

void ProgramOptions::setOpponents(const std::string& list)
{
    opponentsParam.value() = list;
    run.opponents = list;
}

std::string ProgramOptions::gameText() const
{
    const Scoring& scoring = run.scoring;
    std::string text = scoring.rules.differences();
    auto add = [&text](const std::string& part) { text += (text.empty() ? "" : ", ") + part; };
    if (scoring.selfPlay == Scoring::allOthers)
        add("each genome also plays every other member of its population");
    else if (scoring.selfPlay > 0)
        add("each genome also plays " + std::to_string(scoring.selfPlay) + " members of its population");
    if (run.gameSeed != GameRandom::defaultSeed)
        add("game seed " + std::to_string(run.gameSeed));
    if (scoring.expected)
        text += (text.empty() ? "" : "; ") + std::string("fitness: the matches' expected scores");
    return text;
}

std::string ProgramOptions::settingsText() const
{
    std::string text = "seed " + std::to_string(run.seed) + ", population " + std::to_string(run.popSize) +
                       ", per-bit mutation " + pMutPerBitParam.getValue();
    // The scheme only when it is not the first run's, so that a default run's title stays as it was.
    if (selectionParam.value() != selectionParam.defValue())
        text += ", selection " + selectionParam.value();
    if (elitismParam.value() != elitismParam.defValue())
        text += ", elitism " + elitismParam.value();
    return text;
}
