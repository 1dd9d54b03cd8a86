// The program's parameter files and status file: every @file read, files that are refused, and a
// status file that gives back every value exactly. No display: a start that gets past the status
// file ends where Tk fails.
#include <sys/stat.h>

#include "app_support.h"

namespace {


// The assignment of NAME in a status file (the line's text before the column of comments).
std::string assignment(const std::string& status, const std::string& name)
{
    // rfind with position 0 tests for a prefix, so --popSize= cannot match inside another option's
    // line. The padding before the " # " column is kept, which is why the expected values below
    // end in spaces.
    for (const std::string& line : app::lines(status))
        if (line.rfind("--" + name + "=", 0) == 0)
            return line.substr(0, line.find(" # "));
    // Marks a name the status file never assigns, so a check fails with a readable value.
    return "(none)";
}

struct FileRefusal
{
    const char* name;
    std::string args;
    std::string message;
};

// Makes googletest show a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const FileRefusal& c, std::ostream* os)
{
    *os << c.name;
}

class RefusedParameterFile : public ::testing::TestWithParam<FileRefusal>
{
};

TEST_P(RefusedParameterFile, ExitsWithOneAndWritesNothing)
{
    const std::string dir = app::makeTempDir();
    // The files here serve the cases: good is a valid file, bad has an unreadable number, and at
    // holds a word @ alone.
    app::writeFile(dir + "/good", "--popSize=5\n");
    app::writeFile(dir + "/bad", "--pCross=x\n");
    app::writeFile(dir + "/at", "--popSize=5 @\n");
    // The link names itself, relative to its own directory, so opening it loops.
    ASSERT_EQ(symlink("loop", (dir + "/loop").c_str()), 0);
    // 16777217 bytes is one byte more than 16 MiB (16777216), the smallest size refused as too
    // large; truncate makes it without writing its bytes.
    ASSERT_EQ(system(("truncate -s 16777217 '" + dir + "/huge'").c_str()), 0);
    app::expectRefused(app::run(dir, GetParam().args, noDisplay), dir, GetParam().message);
}

// Every case exits with one. A good file or a later good value never rescues a bad one: @good
// before @missing and -P=abc before --popSize=7 are still refused.
INSTANTIATE_TEST_SUITE_P(
    Entry, RefusedParameterFile,
    ::testing::Values(
        FileRefusal{"directory", "@.", "Exception: Could not read parameter file: . (not a regular file or pipe)"},
        FileRefusal{"zeros", "@/dev/zero", "Exception: Could not read parameter file: /dev/zero (not a regular file or pipe)"},
        FileRefusal{"random", "@/dev/urandom",
                    "Exception: Could not read parameter file: /dev/urandom (not a regular file or pipe)"},
        FileRefusal{"huge", "@huge", "Exception: Could not read parameter file: huge (larger than 16 MiB)"},
        FileRefusal{"second_missing", "@good @missing", "Exception: Could not open parameter file: missing (No such file or directory)"},
        FileRefusal{"link_loop", "@loop",
                    "Exception: Could not open parameter file: loop (Too many levels of symbolic links)"},
        FileRefusal{"lone_at", "@",
                    "Exception: Could not read parameter file: the word @ names no file (write the file's name right "
                    "after the @, as in @run.params)"},
        FileRefusal{"lone_at_in_a_file", "@at",
                    "Exception: Could not read parameter file: a word @ in at names no file (write the file's name "
                    "right after the @, as in @run.params)"},
        FileRefusal{"bad_value_overridden", "-P=5 --popSize=abc",
                    "Invalid value \"abc\" for parameter --popSize: expected a whole number from 1 to 4294967295"},
        FileRefusal{"bad_value_then_a_good_one", "@good -P=abc --popSize=7",
                    "Invalid value \"abc\" for parameter --popSize: expected a whole number from 1 to 4294967295"},
        FileRefusal{"zero_then_a_good_one", "--popSize=0 -P=7",
                    "Invalid value \"0\" for parameter --popSize: expected a whole number from 1 to 4294967295"},
        FileRefusal{"bad_value_in_a_file", "@bad --pCross=0.5",
                    "Invalid value \"x\" for parameter --pCross: expected a number"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ParameterFiles, EveryFileIsReadInOrderAndTheLastValueGivenWins)
{
    const std::string dir = app::makeTempDir();
    app::writeFile(dir + "/a", "--popSize=5 --seed=8 -C=0.25\n");
    app::writeFile(dir + "/b", "-P=6 --LogFile=\"run b.log\"\n");
    // Values are applied in the order they appear, including those inside each named file. popSize
    // goes 5 from a, then 6 from b; pCross ends at the 0.75 given last.
    const app::Result r = app::run(dir, noGeneration + "-C=0.5 @a @b --pCross=0.75", noDisplay);
    EXPECT_EQ(r.status, 0);
    const std::string status = app::readFile(dir + "/prisoner.status");
    EXPECT_EQ(assignment(status, "popSize"), "--popSize=6                             ");
    EXPECT_EQ(assignment(status, "seed"), "--seed=8                                ");
    EXPECT_EQ(assignment(status, "pCross"), "--pCross=0.75                           ");
    // A value with a space is written back in quotes, so reading it again gives the same text.
    EXPECT_EQ(assignment(status, "LogFile"), "--LogFile=\"run b.log\"                   ");
}

TEST(ParameterFiles, TheStatusFileGivesBackEveryValueExactly)
{
    const std::string dir = app::makeTempDir();
    // These values lose digits when printed short: 0.30000000000000004 needs 17 significant digits
    // and 0.4999995 needs seven. -M is written back under its long name, --pMut.
    app::run(dir,
             noGeneration + "--seed=3 --pMutPerBit=0.4999995 --pCross=0.30000000000000004 '--LogFile=my log.txt' -M=0.01",
             noDisplay);
    const std::string status = app::readFile(dir + "/prisoner.status");
    EXPECT_EQ(assignment(status, "pMutPerBit"), "--pMutPerBit=0.4999995                  ");
    EXPECT_EQ(assignment(status, "pCross"), "--pCross=0.30000000000000004            ");
    EXPECT_EQ(assignment(status, "pMut"), "--pMut=0.01                             ");
    EXPECT_EQ(assignment(status, "LogFile"), "--LogFile=\"my log.txt\"                  ");

    // Reading the status file back and writing a second one under another name must give the same
    // lines, except for the --status line.
    const app::Result again = app::run(dir, "@prisoner.status --status=again.status", noDisplay);
    EXPECT_EQ(again.status, 0);
    // The same file, but for the status file's own name.
    auto withoutStatusName = [](const std::string& text) {
        std::string kept;
        for (const std::string& line : app::lines(text))
            if (line.find("--status=") == std::string::npos)
                kept += line + "\n";
        return kept;
    };
    const std::string repeated = app::readFile(dir + "/again.status");
    EXPECT_EQ(withoutStatusName(repeated), withoutStatusName(status));
    EXPECT_EQ(assignment(repeated, "status"), "--status=again.status                   ");
}

TEST(ParameterFiles, ABatchRunRepeatsFromItsStatusFileWithARateOfSevenDigits)
{
    const std::string dir = app::makeTempDir();
    const std::string run = "--batch --seed=10 --popSize=20 --pMut=1 --maxGen=200 ";
    const app::Result first = app::run(dir, run + "--pMutPerBit=0.4999995 '--LogFile=my log.txt' --status=run.status",
                                       noDisplay);
    ASSERT_EQ(first.status, 0) << first.out;
    const std::string log = app::readFile(dir + "/my log.txt");

    const app::Result replay = app::run(dir, "@run.status --status=", noDisplay);
    EXPECT_EQ(replay.status, 0);
    // The replay from the status file prints the same output and writes the same log as the first
    // run.
    EXPECT_EQ(replay.out, first.out);
    EXPECT_EQ(app::readFile(dir + "/my log.txt"), log);

    // The six digits that the status file used to hold make another run from generation 133.
    app::run(dir, run + "--pMutPerBit=0.499999 --LogFile=six.log --status=", noDisplay);
    const std::vector<std::string> six = app::lines(app::readFile(dir + "/six.log")), seven = app::lines(log);
    ASSERT_EQ(six.size(), 200u);
    ASSERT_EQ(seven.size(), 200u);
    EXPECT_EQ(six[131], seven[131]);
    EXPECT_NE(six[132], seven[132]);
}

TEST(ParameterFiles, AByteOrderMarkIsSkippedAndANamedFileIsReadInPlace)
{
    const std::string dir = app::makeTempDir();
    mkdir((dir + "/sub").c_str(), 0700);
    // A file that starts with the byte order mark. Its @sub/inner is read where it stands: inner's
    // -P=6 overrides popSize=12, -S=8 after it overrides inner's -S=3, and -G=4 sets maxGen.
    app::writeFile(dir + "/marked", "\xEF\xBB\xBF--popSize=12 @sub/inner -S=8\n");
    app::writeFile(dir + "/sub/inner", "-P=6 -S=3 -G=4\n");
    const app::Result r = app::run(dir, "--batch @marked", noDisplay);
    EXPECT_EQ(r.status, 0);
    const std::string status = app::readFile(dir + "/prisoner.status");
    EXPECT_EQ(assignment(status, "popSize"), "--popSize=6                             ");
    EXPECT_EQ(assignment(status, "seed"), "--seed=8                                ");
    EXPECT_EQ(assignment(status, "maxGen"), "--maxGen=4                              ");
}

TEST(ParameterFiles, ALongValueIsShownCutAndACycleOfFilesIsRefused)
{
    const std::string dir = app::makeTempDir();
    // 10485760 characters is 10 MiB, under the 16 MiB limit, so the file is read and its value is
    // judged. The refusal shows the value's first 60 characters, a marker and the full count.
    app::writeFile(dir + "/long", "--explain=" + std::string(10485760, '0') + "\n");
    // a names b and b names a, so following the files would never end; the refusal spells out the
    // cycle.
    app::writeFile(dir + "/a", "-P=5 @b\n");
    app::writeFile(dir + "/b", "@a\n");
    struct Case
    {
        std::string args, message;
    };
    const Case cases[] = {
        {"@long", "Invalid value \"" + std::string(60, '0') + "\xE2\x80\xA6\" (10485760 characters) for parameter "
                  "--explain: expected 70 characters 0 or 1, got 10485760 characters"},
        {"@a", "Exception: Could not read parameter file: a (a cycle: a names b, which names a)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        app::expectRefused(app::run(dir, c.args, noDisplay), dir, c.message);
    }
    // The 10 MiB file is removed once both cases are checked.
    std::remove((dir + "/long").c_str());
}

} // namespace
