// Parameter files (@file): which files are read, their limits, and their quoting.
#include <cstdio>
#include <thread>
#include <sys/stat.h>
#include <unistd.h>
#include "test_eo_parser_support.h"

namespace
{
std::string refusalOf(const std::vector<std::string>& args)
{
    std::vector<std::string> words = args;
    words.insert(words.begin(), "prisoner");
    try {
        ParsedProgram p(words);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "accepted";
}

// A file of exactly SIZE bytes: blanks, then --popSize=3.
void writeBlanksThenPopSize(const std::string& path, std::size_t size)
{
    const std::string option = "--popSize=3";
    writeFile(path, std::string(size - option.size(), ' ') + option);
}
}

TEST(EoParamFile, FilesThatAreNotTextFilesOfAReasonableSizeAreRefused)
{
    const std::string dir = tempPath("dir"), sparse = tempPath("sparse"), nul = tempPath("nul"),
                      good = tempPath("good");
    ASSERT_EQ(mkdir(dir.c_str(), 0700), 0);
    writeFile(sparse, "");
    ASSERT_EQ(truncate(sparse.c_str(), eoParamFile::maxSize + 1), 0);
    writeFile(nul, std::string("--popSize=3\0\n", 13));
    writeFile(good, "--popSize=3\n");
    struct Case
    {
        std::vector<std::string> args;
        std::string refusal;
    };
    const Case cases[] = {
        {{"@/nonexistent/params"}, "Could not open parameter file: /nonexistent/params"},
        {{"@"}, "Could not open parameter file: "},
        {{"@" + good, "@/nonexistent/second"}, "Could not open parameter file: /nonexistent/second"},
        {{"@" + dir}, "Could not read parameter file: " + dir + " (not a regular file or pipe)"},
        {{"@/dev/zero"}, "Could not read parameter file: /dev/zero (not a regular file or pipe)"},
        {{"@/dev/urandom"}, "Could not read parameter file: /dev/urandom (not a regular file or pipe)"},
        {{"@/dev/null"}, "Could not read parameter file: /dev/null (not a regular file or pipe)"},
        {{"@" + sparse}, "Could not read parameter file: " + sparse + " (larger than 16 MiB)"},
        {{"@" + nul}, "Could not read parameter file: " + nul + " (not a text file: it holds a NUL byte)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(refusalOf(c.args), c.refusal);
    rmdir(dir.c_str());
    for (const std::string& f : {sparse, nul, good})
        std::remove(f.c_str());
}

TEST(EoParamFile, AFileOfTheLargestSizeIsRead)
{
    const std::string file = tempPath("largest");
    writeBlanksThenPopSize(file, eoParamFile::maxSize);
    ParsedProgram p({"prisoner", "@" + file});
    EXPECT_EQ(p.popSize.value(), 3u);
    std::remove(file.c_str());
}

TEST(EoParamFile, APipeIsReadUpToTheLimit)
{
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    const std::string name = "/dev/fd/" + std::to_string(ends[0]);
    const std::string small = "-P=4 --LogFile=\"from a pipe\"\n";
    ASSERT_EQ(write(ends[1], small.data(), small.size()), static_cast<ssize_t>(small.size()));
    close(ends[1]);
    {
        ParsedProgram p({"prisoner", "@" + name});
        EXPECT_EQ(p.popSize.value(), 4u);
        EXPECT_EQ(p.logFile.value(), "from a pipe");
    }
    close(ends[0]);

    // One byte too many, written all at once while the parser reads.
    ASSERT_EQ(pipe(ends), 0);
    const std::string big = "/dev/fd/" + std::to_string(ends[0]);
    std::thread writer([&ends] {
        std::string text(eoParamFile::maxSize + 1, ' ');
        for (std::size_t done = 0; done < text.size();) {
            ssize_t n = write(ends[1], text.data() + done, text.size() - done);
            if (n <= 0)
                break;
            done += static_cast<std::size_t>(n);
        }
        close(ends[1]);
    });
    EXPECT_EQ(refusalOf({"@" + big}), "Could not read parameter file: " + big + " (larger than 16 MiB)");
    writer.join();
    close(ends[0]);
}

TEST(EoParamFile, QuotedValues)
{
    struct Case
    {
        const char* text;
        std::string logFile;
        uint32_t popSize;
    };
    const Case cases[] = {
        {"--LogFile=\"my log.txt\" -P=3", "my log.txt", 3},
        {"\"--LogFile=my log.txt\"", "my log.txt", 50},
        {"--LogFile=my\" \"log", "my log", 50},
        {"--LogFile=\"a # b\" # a comment -P=4", "a # b", 50},
        {"--LogFile=\"say \\\"hi\\\"\"", "say \"hi\"", 50},
        {"--LogFile=\"back\\\\slash\"", "back\\slash", 50},
        {"--LogFile=\"line\\nbreak\\ttab\\rreturn\\x\"", "line\nbreak\ttab\rreturnx", 50},
        {"--LogFile=plain\\back", "plain\\back", 50},
        {"--LogFile=\"\"", "", 50},
        {"--LogFile=a#b", "a#b", 50},
        {"--LogFile=x\r\n-P=5\r\n", "x", 5},
    };
    const std::string file = tempPath("quoted");
    for (const Case& c : cases) {
        writeFile(file, c.text);
        ParsedProgram p({"prisoner", "@" + file});
        EXPECT_FALSE(p.parser.userNeedsHelp()) << c.text << ": " << p.help();
        EXPECT_EQ(p.logFile.value(), c.logFile) << c.text;
        EXPECT_EQ(p.popSize.value(), c.popSize) << c.text;
    }
    std::remove(file.c_str());
}

TEST(EoParamFile, AQuoteLeftOpenIsReportedAndEndsItsLine)
{
    const std::string file = tempPath("open");
    writeFile(file, "-G=9\n--LogFile=\"open -S=3\n-P=4 --status=\"x\\\"\n");
    ParsedProgram p({"prisoner", "@" + file});
    EXPECT_EQ(p.help(), "Missing closing quote on line 2 of parameter file " + file + "\n" +
                            "Missing closing quote on line 3 of parameter file " + file + "\n");
    EXPECT_EQ(p.maxGen.value(), 9u);
    EXPECT_EQ(p.popSize.value(), 4u);
    EXPECT_EQ(p.seed.value(), 1765800000u);
    EXPECT_EQ(p.logFile.value(), "prisoner.log");
    std::remove(file.c_str());
}
