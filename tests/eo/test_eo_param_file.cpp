// Parameter files (@file): which files are read, their limits, and their quoting.
#include <cstdio>
#include <thread>
#include <sys/stat.h>
#include <unistd.h>
#include "test_eo_parser_support.h"

namespace
{
// Parses the words with prisoner put in front and returns the message of the runtime_error the
// parse throws, or accepted if nothing is thrown. A refused parameter file ends the parse by
// throwing, whereas a bad value is reported later through help.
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
    // The blanks fill size minus the 11 bytes of the option, so the file holds exactly size bytes.
    // A size below 11 would wrap the unsigned count.
    writeFile(path, std::string(size - option.size(), ' ') + option);
}
}

TEST(EoParamFile, FilesThatAreNotTextFilesOfAReasonableSizeAreRefused)
{
    const std::string dir = tempPath("dir"), sparse = tempPath("sparse"), nul = tempPath("nul"),
                      good = tempPath("good");
    // Builds one input for each kind of refusal: a directory, a sparse file, and a file with a NUL
    // byte inside.
    ASSERT_EQ(mkdir(dir.c_str(), 0700), 0);
    writeFile(sparse, "");
    // truncate extends the empty file to maxSize + 1 bytes of zeros without writing them. Its
    // expected message is the size refusal, not the NUL one, so the size check comes first.
    ASSERT_EQ(truncate(sparse.c_str(), eoParamFile::maxSize + 1), 0);
    // The explicit length of 13 keeps the NUL byte and the newline after it. Building the string
    // from the literal alone would stop at the NUL.
    writeFile(nul, std::string("--popSize=3\0\n", 13));
    writeFile(good, "--popSize=3\n");
    struct Case
    {
        std::vector<std::string> args;
        std::string refusal;
    };
    // A file that cannot be opened is reported with the system's error text, and one that opens
    // but is unacceptable is reported with the reason. A good file read first does not save a
    // later @ word that fails. Character devices, /dev/null included, are refused like a
    // directory.
    const Case cases[] = {
        {{"@/nonexistent/params"}, "Could not open parameter file: /nonexistent/params (No such file or directory)"},
        {{"@"}, "Could not read parameter file: the word @ names no file (write the file's name right after the @, as in "
                  "@run.params)"},
        {{"@" + good, "@/nonexistent/second"}, "Could not open parameter file: /nonexistent/second (No such file or directory)"},
        {{"@" + dir}, "Could not read parameter file: " + dir + " (not a regular file or pipe)"},
        {{"@/dev/zero"}, "Could not read parameter file: /dev/zero (not a regular file or pipe)"},
        {{"@/dev/urandom"}, "Could not read parameter file: /dev/urandom (not a regular file or pipe)"},
        {{"@/dev/null"}, "Could not read parameter file: /dev/null (not a regular file or pipe)"},
        {{"@" + sparse}, "Could not read parameter file: " + sparse + " (larger than 16 MiB)"},
        {{"@" + nul}, "Could not read parameter file: " + nul + " (not a text file: it holds a NUL byte)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(refusalOf(c.args), c.refusal);
    // The directory is removed before the files, since it was always left empty.
    rmdir(dir.c_str());
    for (const std::string& f : {sparse, nul, good})
        std::remove(f.c_str());
}

TEST(EoParamFile, AFileOfTheLargestSizeIsRead)
{
    const std::string file = tempPath("largest");
    // A file of exactly maxSize bytes is accepted, so the limit refuses only files strictly
    // larger.
    writeBlanksThenPopSize(file, eoParamFile::maxSize);
    ParsedProgram p({"prisoner", "@" + file});
    EXPECT_EQ(p.popSize.value(), 3u);
    std::remove(file.c_str());
}

TEST(EoParamFile, APipeIsReadUpToTheLimit)
{
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    // /dev/fd/N names the pipe's read end, so the parser reads a pipe through an ordinary @ word.
    // Pipes are accepted although other non-regular files are not.
    const std::string name = "/dev/fd/" + std::to_string(ends[0]);
    // The letter form -P=4 sets popSize, and the quoted value keeps its blank.
    const std::string small = "-P=4 --LogFile=\"from a pipe\"\n";
    ASSERT_EQ(write(ends[1], small.data(), small.size()), static_cast<ssize_t>(small.size()));
    // Closing the write end before parsing gives the reader end of file after the short text.
    // Without it the read would block.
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
    // A separate thread writes the maxSize + 1 blanks because a pipe buffer holds far less. A
    // write from this thread would block before the parser ever started reading.
    std::thread writer([&ends] {
        std::string text(eoParamFile::maxSize + 1, ' ');
        for (std::size_t done = 0; done < text.size();) {
            ssize_t n = write(ends[1], text.data() + done, text.size() - done);
            // A failed write ends the loop instead of retrying forever.
            if (n <= 0)
                break;
            done += static_cast<std::size_t>(n);
        }
        close(ends[1]);
    });
    // A pipe has no size to check beforehand, so the parser must read past maxSize before it can
    // refuse.
    EXPECT_EQ(refusalOf({"@" + big}), "Could not read parameter file: " + big + " (larger than 16 MiB)");
    writer.join();
    // The read end is closed only after join, so the writer never writes into a pipe with no
    // reader.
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
    // Quotes may wrap a value, a whole word or part of a word, and are removed. Inside quotes,
    // blanks and # are kept, and backslash escapes the quote, the backslash, n, t and r; an
    // unknown escape such as \x keeps only the letter. Outside quotes a backslash is literal, and
    // # starts a comment only at the start of a word, so a#b stays whole. A carriage return before
    // a line feed is dropped.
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
        // No messages means every word in the file was understood.
        EXPECT_FALSE(p.parser.userNeedsHelp()) << c.text << ": " << p.help();
        EXPECT_EQ(p.logFile.value(), c.logFile) << c.text;
        EXPECT_EQ(p.popSize.value(), c.popSize) << c.text;
    }
    std::remove(file.c_str());
}

TEST(EoParamFile, AQuoteLeftOpenIsReportedAndEndsItsLine)
{
    const std::string file = tempPath("open");
    // The second line opens a quote that never closes. The third line's last quote is escaped, so
    // it is left open too. Each unclosed quote is reported with its line, and the rest of that
    // line is dropped. So -S=3 is lost, -P=4 before the quote still counts, and -G=9 on the first
    // line is unaffected.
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

TEST(EoParamFile, ALeadingByteOrderMarkIsSkipped)
{
    const std::string bom = "\xEF\xBB\xBF";
    struct Case
    {
        const char* name;
        std::string text;
        uint32_t popSize;
        std::string messages;
    };
    // A mark at the very first byte is skipped whatever follows it, even nothing. A quote left
    // open right after the mark is still counted on the first line.
    const Case cases[] = {
        {"before an option", bom + "--popSize=12\n", 12, ""},
        {"before a comment", bom + "# options\n-P=13\n", 13, ""},
        {"before a line break", bom + "\n-P=14", 14, ""},
        {"alone", bom, 50, ""},
        {"with a quote left open", bom + "--LogFile=\"x\n", 50,
         "Missing closing quote on line 1 of parameter file FILE\n"},
        // Only the file's own start: anywhere else the bytes are part of a word.
        {"after a blank", " " + bom + "-P=15\n", 50,
         "Unexpected argument: " + bom + "-P=15 (options are written -c=value or --name=value)\n"},
        {"on a later line", "-P=16\n" + bom + "-G=3\n", 16,
         "Unexpected argument: " + bom + "-G=3 (options are written -c=value or --name=value)\n"},
    };
    const std::string file = tempPath("bom");
    for (const Case& c : cases) {
        writeFile(file, c.text);
        ParsedProgram p({"prisoner", "@" + file});
        std::string messages = c.messages;
        // The path of the temporary file is only known at run time, so it is put where FILE
        // appears in the expected text.
        const std::string::size_type at = messages.find("FILE");
        if (at != std::string::npos)
            messages.replace(at, 4, file);
        // An empty expected text means no messages, which is checked through userNeedsHelp being
        // false.
        EXPECT_EQ(p.parser.userNeedsHelp() ? p.help() : "", messages) << c.name;
        EXPECT_EQ(p.popSize.value(), c.popSize) << c.name;
    }
    std::remove(file.c_str());
}

namespace
{
// A directory of parameter files, removed with them at the end of the test.
class FileTree
{
public:
    // The root ends in a slash, so names are appended to it directly.
    FileTree() : root(tempPath("tree") + "/") { mkdir(root.c_str(), 0700); }
    ~FileTree()
    {
        // Files are removed before directories, and each list in reverse order, so a file in sub
        // goes before sub itself. rmdir on the root succeeds only once everything inside is gone.
        for (auto f = files.rbegin(); f != files.rend(); ++f)
            std::remove(f->c_str());
        for (auto d = dirs.rbegin(); d != dirs.rend(); ++d)
            rmdir(d->c_str());
        rmdir(root.c_str());
    }
    FileTree(const FileTree&) = delete;
    FileTree& operator=(const FileTree&) = delete;

    void dir(const std::string& name)
    {
        dirs.push_back(root + name);
        mkdir(dirs.back().c_str(), 0700);
    }
    void file(const std::string& name, const std::string& text)
    {
        files.push_back(root + name);
        writeFile(files.back(), text);
    }
    void link(const std::string& name, const std::string& target)
    {
        files.push_back(root + name);
        // A relative symlink target is resolved against the link's own directory, so link("loop",
        // "loop") makes a link that points to itself.
        if (symlink(target.c_str(), files.back().c_str()) != 0)
            ADD_FAILURE() << "no link " << files.back();
    }
    // TEXT with every ROOT/ replaced by the tree's directory.
    std::string path(std::string text) const
    {
        // Each pass replaces the first ROOT/ still left. The root put in its place ends in a
        // slash, just as the ROOT/ it replaces did.
        for (std::string::size_type at; (at = text.find("ROOT/")) != std::string::npos;)
            text.replace(at, 5, root);
        return text;
    }

    // Public so a test can build a path beside the tree's files, as the fifo test does.
    const std::string root;

private:
    std::vector<std::string> files, dirs;
};

// Expands ROOT/ in every argument and puts the program name first, as argv holds it.
std::vector<std::string> wordsOf(const FileTree& tree, std::vector<std::string> args)
{
    for (std::string& a : args)
        a = tree.path(a);
    args.insert(args.begin(), "prisoner");
    return args;
}
}

TEST(EoParamFile, AFileNamedInsideAParameterFileIsReadInPlace)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<std::string, std::string>> files;
        std::vector<std::string> args;
        uint32_t popSize, seed, maxGen;
    };
    // The expected values trace the reading order. In the first case -P=5 is read, then the inner
    // file's -P=6 -S=3 -G=8, then -G=9 after @inner, giving 6, 3, 9. A relative name is found
    // beside the naming file, so sub/outer reads sub/inner and gets 7, not the top inner's 99. The
    // same file read twice without nesting inside itself is no cycle. Eight levels and 64 named
    // files are the most accepted.
    const Case cases[] = {
        {"in place: a later word of the outer file wins",
         {{"outer", "-P=5 @inner -G=9\n"}, {"inner", "-P=6 -S=3 -G=8\n"}}, {"@ROOT/outer"}, 6, 3, 9},
        {"in place: the inner file wins over an earlier word",
         {{"outer", "-G=9 -P=5\n@inner\n"}, {"inner", "-P=6"}}, {"@ROOT/outer"}, 6, 1765800000, 9},
        {"the command line wins over both", {{"outer", "-P=5 @inner"}, {"inner", "-P=6 -S=3"}},
         {"-S=4", "@ROOT/outer"}, 6, 4, 500},
        {"a relative name is found beside the file that names it",
         {{"sub/outer", "@inner"}, {"sub/inner", "-P=7"}, {"inner", "-P=99"}}, {"@ROOT/sub/outer"}, 7, 1765800000, 500},
        {"and so on at every level", {{"outer", "@sub/middle -S=2"}, {"sub/middle", "@leaf"}, {"sub/leaf", "-P=8 -S=1"}},
         {"@ROOT/outer"}, 8, 2, 500},
        {"an absolute name", {{"outer", "@ROOT/sub/inner"}, {"sub/inner", "-P=9"}}, {"@ROOT/outer"}, 9, 1765800000, 500},
        {"one file named twice, not inside itself",
         {{"outer", "@a -P=1 @b"}, {"a", "@common -G=2"}, {"b", "@common"}, {"common", "-P=10"}}, {"@ROOT/outer"}, 10,
         1765800000, 2},
        {"the same file twice on the command line", {{"outer", "-P=11 @inner"}, {"inner", "-G=3"}},
         {"@ROOT/outer", "@ROOT/outer"}, 11, 1765800000, 3},
        {"eight levels", {{"d1", "@d2"}, {"d2", "@d3"}, {"d3", "@d4"}, {"d4", "@d5"}, {"d5", "@d6"}, {"d6", "@d7"},
                          {"d7", "@d8"}, {"d8", "-P=12"}}, {"@ROOT/d1"}, 12, 1765800000, 500},
        {"64 files named", {{"outer", [] {
                                 std::string text;
                                 for (int i = 0; i < 64; ++i)
                                     text += "@empty\n";
                                 return text + "-P=13";
                             }()},
                            {"empty", ""}},
         {"@ROOT/outer"}, 13, 1765800000, 500},
    };
    // Each case builds a fresh tree, removed at the end of its iteration, so no case sees
    // another's files.
    for (const Case& c : cases) {
        FileTree tree;
        tree.dir("sub");
        tree.link("loop", "loop");
        for (const auto& f : c.files)
            tree.file(f.first, tree.path(f.second));
        ParsedProgram p(wordsOf(tree, c.args));
        EXPECT_FALSE(p.parser.userNeedsHelp()) << c.name << ": " << p.help();
        EXPECT_EQ(p.popSize.value(), c.popSize) << c.name;
        EXPECT_EQ(p.seed.value(), c.seed) << c.name;
        EXPECT_EQ(p.maxGen.value(), c.maxGen) << c.name;
    }
}

TEST(EoParamFile, NestingThatCouldNotEndIsRefusedNamingTheFile)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<std::string, std::string>> files;
        std::string refusal;
    };
    // The limits pair with the accepted cases: eight levels pass and nine are refused. The message
    // names the file where the limit was crossed and the file the chain began from.
    const std::string deep = "Could not read parameter file: ROOT/d9 (parameter files nested more than 8 deep, "
                             "from ROOT/d1)";
    // A cycle is found even when a path is spelled differently, as sub/../d2, and is reported with
    // the names as written along the chain. Reading the 9 MiB file twice totals 18 MiB, which is
    // over the 16 MiB limit for a whole tree even though each read alone is under it.
    const Case cases[] = {
        {"a file that names itself", {{"d1", "-P=3 @d1"}},
         "Could not read parameter file: ROOT/d1 (a cycle: ROOT/d1 names ROOT/d1)"},
        {"a cycle of two", {{"d1", "@d2"}, {"d2", "@d1"}},
         "Could not read parameter file: ROOT/d1 (a cycle: ROOT/d1 names ROOT/d2, which names ROOT/d1)"},
        {"a cycle below the first file", {{"d1", "@d2"}, {"d2", "@d3"}, {"d3", "@sub/../d2"}},
         "Could not read parameter file: ROOT/sub/../d2 (a cycle: ROOT/d2 names ROOT/d3, which names ROOT/sub/../d2)"},
        {"nine levels", {{"d1", "@d2"}, {"d2", "@d3"}, {"d3", "@d4"}, {"d4", "@d5"}, {"d5", "@d6"}, {"d6", "@d7"},
                         {"d7", "@d8"}, {"d8", "@d9"}, {"d9", "-P=3"}}, deep},
        {"65 files named", {{"d1", [] {
                                 std::string text;
                                 for (int i = 0; i < 65; ++i)
                                     text += "@empty ";
                                 return text;
                             }()},
                            {"empty", "-P=3"}},
         "Could not read parameter file: ROOT/empty (more than 64 parameter files named from ROOT/d1)"},
        {"more than 16 MiB in all", {{"d1", "@big @big"}, {"big", std::string(9 * 1024 * 1024, ' ')}},
         "Could not read parameter file: ROOT/big (ROOT/d1 and the files named from it hold more than 16 MiB in all)"},
        {"a missing file", {{"d1", "-P=3\n@missing"}}, "Could not open parameter file: ROOT/missing (No such file or directory)"},
        {"an @ with no name", {{"d1", "-P=3\n@ -P=4"}},
         "Could not read parameter file: a word @ in ROOT/d1 names no file (write the file's name right after the @, as "
         "in @run.params)"},
        {"a loop of links", {{"d1", "@loop"}}, "Could not open parameter file: ROOT/loop (Too many levels of symbolic links)"},
        {"a directory", {{"d1", "@sub"}}, "Could not read parameter file: ROOT/sub (not a regular file or pipe)"},
    };
    for (const Case& c : cases) {
        FileTree tree;
        tree.dir("sub");
        tree.link("loop", "loop");
        for (const auto& f : c.files)
            tree.file(f.first, f.second);
        // The expected message is written with ROOT/ and expanded through the same tree.
        EXPECT_EQ(refusalOf({tree.path("@ROOT/d1")}), tree.path(c.refusal)) << c.name;
    }
}

TEST(EoParamFile, ANamedPipeThatNamesItselfIsRefusedWithoutWaitingForAWriter)
{
    FileTree tree;
    const std::string fifo = tree.root + "fifo";
    // Opening a fifo for reading waits until a writer opens it, and this writer thread opens it
    // only once. The self-naming cycle must therefore be found from the name alone, without
    // opening the fifo again, or the parse would wait forever.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::thread writer([&fifo] {
        std::ofstream os(fifo.c_str());
        os << "-P=3 @fifo\n";
    });
    EXPECT_EQ(refusalOf({"@" + fifo}), "Could not read parameter file: " + fifo + " (a cycle: " + fifo + " names " +
                                           fifo + ")");
    // join comes after the parse, so the writer's open is matched by the parser's single open.
    writer.join();
    std::remove(fifo.c_str());
}
