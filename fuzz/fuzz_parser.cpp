// Fuzz target for the parameter parser: a command line and the text of its @files, as the
// prisoner program declares its parameters. Besides crashes and undefined behaviour it checks
// that a status file reads back to the same values and the same status file, and that a quoted
// value reads back as the one word it was.
//
// Input: pieces separated by NUL bytes. The first piece is the text of the parameter file; the
// others are the words of the command line. A word that starts with @ names that file; the word
// @@ names a file that does not exist. Inside the file, @name names a file beside it: the
// files are named 0, 1, 2, ... in a directory of their own, so the file's own number makes a
// cycle, @ alone names the directory, and other names files that do not exist.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <eo>

namespace
{
// A parameter file alone in a directory of the target's own. A file named inside it (@name) is
// looked for beside it, where there is nothing else, so that the input cannot make the parser
// read other files of the system, such as a pipe that nobody writes.
class ParamFile
{
public:
    explicit ParamFile(const std::string& text) : path(directory() + "/" + std::to_string(count++))
    {
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0 || write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()) || close(fd) != 0) {
            std::perror(path.c_str());
            std::abort();
        }
    }
    ~ParamFile() { unlink(path.c_str()); }
    ParamFile(const ParamFile&) = delete;
    ParamFile& operator=(const ParamFile&) = delete;
    std::string name() const { return path; }

private:
    // In the working directory, one per process (libFuzzer's jobs share it); libFuzzer ends the
    // process without running exit handlers, so scripts/fuzz.sh removes it afterwards.
    static const std::string& directory()
    {
        static const std::string made = [] {
            const std::string name = "fuzz-files-" + std::to_string(getpid());
            if (mkdir(name.c_str(), 0700) != 0 && errno != EEXIST) {
                std::perror(name.c_str());
                std::abort();
            }
            return name;
        }();
        return made;
    }

    static unsigned count;
    std::string path;
};
unsigned ParamFile::count = 0;

[[noreturn]] void fail(const std::string& what, const std::string& detail)
{
    std::fprintf(stderr, "FAILED: %s\n%s\n", what.c_str(), detail.c_str());
    std::abort();
}

struct Parsed
{
    explicit Parsed(std::vector<std::string> words) : args(std::move(words))
    {
        for (std::string& w : args)
            argv.push_back(&w[0]);
        argv.push_back(nullptr);
        parser.reset(new eoParser(static_cast<unsigned>(args.size()), argv.data(), "", "param-file", 'p'));
        parser->processParam(seed, "");
        parser->processParam(popSize, "Evolution engine");
        parser->processParam(maxGen, "Stopping criterion");
        parser->processParam(pCross, "Genetic Operators");
        parser->processParam(pMut, "Genetic Operators");
        parser->processParam(pMutPerBit, "Genetic Operators");
        parser->processParam(logFile, "Log Statistics File");
        parser->processParam(status, "Persistence");
    }

    std::string statusFile() const
    {
        std::ostringstream os;
        os << *parser;
        return os.str();
    }

    std::string help() const
    {
        std::ostringstream os;
        parser->printHelp(os);
        return os.str();
    }

    std::vector<std::string> args;
    std::vector<char*> argv;
    std::unique_ptr<eoParser> parser;
    eoValueParam<uint32_t> seed{1765800000u, "seed", "Random number seed", 'S', false};
    eoValueParam<uint32_t> popSize{50, "popSize", "Population size", 'P', false};
    eoValueParam<uint32_t> maxGen{500, "maxGen", "Maximum number of generations", 'G', false};
    eoValueParam<double> pCross{0.6, "pCross", "Probability of Crossover", 'C', false};
    eoValueParam<double> pMut{0.4, "pMut", "Probability of Mutation", 'M', false};
    eoValueParam<double> pMutPerBit{0.01, "pMutPerBit", "Probability of flipping 1 bit in bit-flip mutation", 'b', false};
    eoValueParam<std::string> logFile{"prisoner.log", "LogFile", "A file to log statistics", 'L', false};
    eoValueParam<std::string> status{"prisoner.status", "status", "Status file", 0, false};
};

bool sameDouble(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

void checkStatusReadsBack(const Parsed& first)
{
    const std::string text = first.statusFile();
    ParamFile file(text);
    Parsed again({"prisoner", "@" + file.name()});
    if (again.parser->userNeedsHelp())
        fail("the status file is refused", text + "\n" + again.help());
    if (again.seed.value() != first.seed.value() || again.popSize.value() != first.popSize.value() ||
        again.maxGen.value() != first.maxGen.value() || !sameDouble(again.pCross.value(), first.pCross.value()) ||
        !sameDouble(again.pMut.value(), first.pMut.value()) ||
        !sameDouble(again.pMutPerBit.value(), first.pMutPerBit.value()) ||
        again.logFile.value() != first.logFile.value() || again.status.value() != first.status.value())
        fail("the status file reads back to other values", text);
    if (again.statusFile() != text)
        fail("the status file reads back to another status file", text + "\n----\n" + again.statusFile());
}

void checkQuotingReadsBack(const std::string& value)
{
    const std::string line = "--x=" + eoParamFile::quoted(value);
    eoParamFile::Words words = eoParamFile::split(line, "f");
    if (!words.faults.empty() || words.words.size() != 1 || words.words[0] != "--x=" + value)
        fail("a quoted value does not read back", line);
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<std::string> pieces(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0)
            pieces.emplace_back();
        else
            pieces.back() += static_cast<char>(data[i]);
    }
    ParamFile file(pieces[0]);
    std::vector<std::string> words = {"prisoner"};
    for (size_t i = 1; i < pieces.size(); ++i) {
        const std::string& w = pieces[i];
        words.push_back(w == "@@" ? "@/nonexistent/params" : !w.empty() && w[0] == '@' ? "@" + file.name() : w);
        checkQuotingReadsBack(w);
    }
    checkQuotingReadsBack(pieces[0]);

    try {
        Parsed parsed(words);
        (void)parsed.help();
        if (!parsed.parser->userNeedsHelp())
            checkStatusReadsBack(parsed);
    } catch (const std::runtime_error&) {
        // A parameter file refused: the program reports it and ends.
    }
    return 0;
}
