// Fuzz target for the parameter parser: a command line and the text of its @files, read by the
// prisoner program's own options (every one of them: the run, the game, the selection, the
// opponents), judged as at a start, and the opponents set up as a run sets them up. Besides
// crashes and undefined behaviour it checks that a status file reads back to the same status
// file, and that a quoted value reads back as the one word it was.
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
#include <iostream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <eo>

#include "app/options.h"
#include "app/run.h"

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

// The program's options read from WORDS, as the program reads them at its start.
std::unique_ptr<ProgramOptions> readOptions(std::vector<std::string> words)
{
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(&w[0]);
    argv.push_back(nullptr);
    return std::make_unique<ProgramOptions>(static_cast<int>(words.size()), argv.data());
}

// The parameters that the program writes as given even at their default.
std::string statusText(const ProgramOptions& options)
{
    return options.statusText({"seed", "gameSeed", "opponents"});
}

void checkStatusReadsBack(const ProgramOptions& first)
{
    const std::string text = statusText(first);
    ParamFile file(text);
    const std::unique_ptr<ProgramOptions> again = readOptions({"prisoner", "@" + file.name()});
    if (again->endsEarly())
        fail("the status file is refused", text);
    if (statusText(*again) != text)
        fail("the status file reads back to another status file", text + "\n----\n" + statusText(*again));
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

    // The program's messages are not the target's output.
    std::ostringstream quiet;
    std::streambuf* const out = std::cout.rdbuf(quiet.rdbuf());
    std::streambuf* const err = std::cerr.rdbuf(quiet.rdbuf());
    try {
        const std::unique_ptr<ProgramOptions> options = readOptions(words);
        if (!options->endsEarly()) {
            PrisonerDilemaFitness roster;
            (void)setUpRoster(roster, options->values());
            checkStatusReadsBack(*options);
        }
    } catch (const std::runtime_error&) {
        // A parameter file refused: the program reports it and ends.
    }
    std::cout.rdbuf(out);
    std::cerr.rdbuf(err);
    return 0;
}
