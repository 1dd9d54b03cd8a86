// Helpers for the tests that run the prisoner program as a process: scratch directories,
// files and runs.
#ifndef APP_SUPPORT_H
#define APP_SUPPORT_H

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace app {

inline std::string readFile(const std::string& path)
{
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void writeFile(const std::string& path, const std::string& text)
{
    std::ofstream(path) << text;
}

inline bool exists(const std::string& path)
{
    return access(path.c_str(), F_OK) == 0;
}

inline std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        result.push_back(line);
    return result;
}

// Removes the scratch directories of a test that passed, once it has ended; a failed test's
// are kept for reading.
class ScratchCleaner : public ::testing::EmptyTestEventListener
{
public:
    static std::vector<std::string>& made()
    {
        static std::vector<std::string> dirs;
        return dirs;
    }

private:
    void OnTestEnd(const ::testing::TestInfo& test) override
    {
        if (test.result()->Passed())
            for (const std::string& dir : made())
                std::system(("rm -rf '" + dir + "'").c_str());
        made().clear();
    }
};

inline const bool scratchCleanerInstalled = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new ScratchCleaner);
    return true;
}();

// A new empty directory under the build tree's scratch area, removed when the test has passed.
inline std::string makeTempDir()
{
#ifdef TEST_SCRATCH_DIR
    std::string pattern = std::string(TEST_SCRATCH_DIR) + "prisoner-XXXXXX";
#else
    std::string pattern = std::string(::testing::TempDir()) + "prisoner-XXXXXX";
#endif
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    ScratchCleaner::made().push_back(pattern);
    return pattern;
}

// What a window run says on standard output when it finds no display.
const std::string tkFailure = "Unable to initialize TK.\nno display name and no $DISPLAY environment variable\n"
                              "The window needs an X display; --batch runs without one (see Batch runs in the "
                              "README).\n";

// A test of the window mode, even one that goes only as far as its start without a display,
// needs the program built with its window.
#ifdef PRISONER_WINDOW
#define REQUIRE_WINDOW_BUILD()
#else
#define REQUIRE_WINDOW_BUILD() GTEST_SKIP() << "this build has no window (PRISONER_WINDOW=OFF)"
#endif

struct Result
{
    int status;
    std::string out;
    std::string err;
};

// Runs the program in DIR as ./prisoner (a link to the build's program) with ARGS, after
// the shell words ENV (such as "DISPLAY=" or "env -u DISPLAY"); killed after TIMEOUT seconds.
// PRISONER_EARLIER names the source tree of an earlier version, built in its build/, to show
// that a test fails there: its program and its window script are then the ones tested.
inline std::string earlierTree()
{
    const char* tree = getenv("PRISONER_EARLIER");
    return tree ? tree : "";
}

// The program under test: the build's, or the earlier version's.
inline std::string programUnderTest()
{
    return earlierTree().empty() ? PRISONER_BIN : earlierTree() + "/build/prisoner";
}

inline Result run(const std::string& dir, const std::string& args, const std::string& env = "", int timeout = 60)
{
    const std::string link = dir + "/prisoner";
    if (!exists(link))
        symlink(programUnderTest().c_str(), link.c_str());
    const std::string command = "cd '" + dir + "' && " + env + " timeout -k 5 " + std::to_string(timeout) +
                                " ./prisoner " + args + " > stdout.txt 2> stderr.txt < /dev/null";
    const int status = system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readFile(dir + "/stdout.txt"),
            readFile(dir + "/stderr.txt")};
}

// A refused start: exit status 1, MESSAGE and a line end on standard output, and neither the
// status file nor the log written in DIR.
inline void expectRefused(const Result& r, const std::string& dir, const std::string& message)
{
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, message + "\n");
    EXPECT_FALSE(exists(dir + "/prisoner.status"));
    EXPECT_FALSE(exists(dir + "/prisoner.log"));
}

// The lines of a log file as numbers.
inline std::vector<std::vector<double>> logLines(const std::string& dir, const std::string& name = "prisoner.log")
{
    std::vector<std::vector<double>> result;
    for (const std::string& line : lines(readFile(dir + "/" + name))) {
        std::istringstream in(line);
        std::vector<double> values;
        for (double v; in >> v;)
            values.push_back(v);
        result.push_back(values);
    }
    return result;
}

// The log's lines, each checked to be whole: "GENERATION BEST MEAN STDEV", numbered from 1.
inline size_t wholeLogLines(const std::string& log)
{
    const std::vector<std::string> lines = app::lines(log);
    EXPECT_TRUE(log.empty() || log.back() == '\n') << "the last line is cut";
    for (size_t i = 0; i < lines.size(); ++i) {
        std::istringstream in(lines[i]);
        unsigned generation = 0;
        double best, mean, stdev;
        std::string rest;
        EXPECT_TRUE(in >> generation >> best >> mean >> stdev) << lines[i];
        EXPECT_FALSE(in >> rest) << lines[i];
        EXPECT_EQ(generation, i + 1);
    }
    return lines.size();
}

// The part of the output from "FINAL Population" to the end of the rule table.
inline std::string finalReport(const std::string& out)
{
    const size_t from = out.find("FINAL Population\n");
    const size_t to = out.find("Competitions: \n");
    if (from == std::string::npos)
        return "";
    return out.substr(from, to == std::string::npos ? std::string::npos : to - from);
}

} // namespace app

// The shell words that run the program without a display.
const std::string noDisplay = "env -u DISPLAY";
// The options of a batch run of no generation: it writes its status file and ends.
const std::string noGeneration = "--batch --maxGen=0 ";

// A start refused: the program's arguments and the message it gives.
struct Refusal
{
    std::string args;
    std::string message;
};

inline void PrintTo(const Refusal& refusal, std::ostream* os) { *os << refusal.args; }

// A refusal with a readable name for the parameterised test's case.
struct NamedRefusal
{
    const char* name;
    std::string args;
    std::string message;
};

inline void PrintTo(const NamedRefusal& refusal, std::ostream* os) { *os << refusal.name; }

#endif
