/*
 * Drives eoParser through ParsedProgram, which is built from argument words and holds the parser
 * and the prisoner program's parameters. It checks what the parser prints and which values it
 * leaves in the parameters. Two printed forms are compared whole: the help text, and the status
 * printed from the parser, where parameters not given are commented out with # and given ones show
 * their current values. Other tests pin down which of several values wins, which messages are
 * printed instead of the full help, and how long values are shortened inside messages.
 */
#include <eo>
#include <gtest/gtest.h>
#include "test_eo_parser_support.h"

namespace
{
// The whole help expected for the prisoner program, grouped into sections. For each parameter it
// shows the letter if there is one, the long name, the description, and whether it is optional,
// along with its default.
const std::string fullHelp =
        "prisoner: \n"
        "\n"
        "Usage: prisoner [Options]\n"
        "Options of the form \"-f[=Value]\" or \"--Name[=value]\"\n"
        "Where:\n"
        "\n"
        "######                 General    ######\n"
        "-h, --help:\tPrints this message\n"
        "            Optional. By default: 0\n"
        "--stopOnUnknownParam:\tStop if unknown param entered\n"
        "            Optional. By default: 1\n"
        "-S, --seed:\tRandom number seed\n"
        "            Optional. By default: 1765800000\n"
        "\n"
        "######        Evolution engine    ######\n"
        "-P, --popSize:\tPopulation size\n"
        "            Optional. By default: 50\n"
        "\n"
        "######       Genetic Operators    ######\n"
        "-C, --pCross:\tProbability of Crossover\n"
        "            Optional. By default: 0.6\n"
        "-M, --pMut:\tProbability of Mutation\n"
        "            Optional. By default: 0.4\n"
        "-b, --pMutPerBit:\tProbability of flipping 1 bit in bit-flip mutation\n"
        "            Optional. By default: 0.01\n"
        "\n"
        "######     Log Statistics File    ######\n"
        "-L, --LogFile:\tA file to log statistics\n"
        "            Optional. By default: prisoner.log\n"
        "\n"
        "######             Persistence    ######\n"
        "--status:\tStatus file\n"
        "            Optional. By default: prisoner.status\n"
        "\n"
        "######      Stopping criterion    ######\n"
        "-G, --maxGen:\tMaximum number of generations\n"
        "            Optional. By default: 500\n"
        "\n"
        "@param_file \t defines a file where the parameters are stored\n"
        "\n";

// The status printed when no parameter was given: every option line is commented out, and
// descriptions line up in a column after the option.
const std::string defaultStatus =
        "\n"
        "######                 General    ######\n"
        "# --help=0                                 # -h : Prints this message\n"
        "# --stopOnUnknownParam=1                   # Stop if unknown param entered\n"
        "# --seed=1765800000                        # -S : Random number seed\n"
        "\n"
        "######        Evolution engine    ######\n"
        "# --popSize=50                             # -P : Population size\n"
        "\n"
        "######       Genetic Operators    ######\n"
        "# --pCross=0.6                             # -C : Probability of Crossover\n"
        "# --pMut=0.4                               # -M : Probability of Mutation\n"
        "# --pMutPerBit=0.01                        # -b : Probability of flipping 1 bit in bit-flip mutation\n"
        "\n"
        "######     Log Statistics File    ######\n"
        "# --LogFile=prisoner.log                   # -L : A file to log statistics\n"
        "\n"
        "######             Persistence    ######\n"
        "# --status=prisoner.status                 # Status file\n"
        "\n"
        "######      Stopping criterion    ######\n"
        "# --maxGen=500                             # -G : Maximum number of generations\n";

// The message for a word that is no option. It is shared by the case where -P takes no value and
// leaves 20 over, and by the file holding the same stray word.
const char* const stray = "Unexpected argument: 20 (options are written -c=value or --name=value)";
}

TEST(EoParser, FullHelpText)
{
    // Every way of asking must give the same full help: long name or letter, with no value or with
    // a true value.
    for (const char* ask : {"--help", "-h", "--help=1", "-h=true"}) {
        ParsedProgram p({"prisoner", ask});
        EXPECT_TRUE(p.parser.userNeedsHelp()) << ask;
        EXPECT_EQ(p.help(), fullHelp) << ask;
    }
}

TEST(EoParser, NoHelpWithoutAskingOrMessages)
{
    // -h0 writes the value straight after the letter, the same form as -P22, and so turns help
    // off.
    for (const char* arg : {"--help=0", "-h0", "-P=20"}) {
        ParsedProgram p({"prisoner", arg});
        EXPECT_FALSE(p.parser.userNeedsHelp()) << arg;
    }
}

TEST(EoParser, ProgramNameAsTyped)
{
    ParsedProgram p({"./bin/prisoner"});
    EXPECT_EQ(p.parser.ProgramName(), "./bin/prisoner");
    // The default status file name is the program name as typed, path included, with .status
    // appended.
    EXPECT_EQ(p.status.value(), "./bin/prisoner.status");
}

TEST(EoParser, StatusWithNoOptions)
{
    ParsedProgram p({"prisoner"});
    EXPECT_EQ(printed(p.parser), defaultStatus);
}

TEST(EoParser, StatusMarksGivenParametersAndShowsCurrentValues)
{
    ParsedProgram p({"prisoner", "-S=7", "--pCross=0.25", "--LogFile=a_rather_long_log_file_name_for_the_column.log"});
    std::string status = printed(p.parser);
    // A given parameter loses its # and shows its current value. A value too long for the column
    // pushes the description along after one blank instead of being cut.
    EXPECT_NE(status.find("\n--seed=7                                 # -S : Random number seed\n"), std::string::npos);
    EXPECT_NE(status.find("\n--pCross=0.25                            # -C : Probability of Crossover\n"), std::string::npos);
    EXPECT_NE(status.find("\n--LogFile=a_rather_long_log_file_name_for_the_column.log # -L : A file to log statistics\n"),
              std::string::npos);
    EXPECT_NE(status.find("\n# --popSize=50 "), std::string::npos);
}

TEST(EoParser, OptionForms)
{
    struct Case
    {
        const char* arg;
        uint32_t popSize;
    };
    // A value may follow a long name with =, a letter with =, or a letter directly.
    for (Case c : {Case{"--popSize=20", 20}, Case{"-P=21", 21}, Case{"-P22", 22}}) {
        ParsedProgram p({"prisoner", c.arg});
        EXPECT_FALSE(p.parser.userNeedsHelp()) << c.arg;
        EXPECT_EQ(p.popSize.value(), c.popSize) << c.arg;
    }
    // A name with no value gives a string parameter the empty string. Only the first = splits the
    // name from the value, so a=b is kept whole. The same applies to --status, which replaces its
    // program-based default.
    ParsedProgram p({"prisoner", "--LogFile=a=b", "-L"});
    EXPECT_EQ(p.logFile.value(), "") << "the last one given wins";
    ParsedProgram q({"prisoner", "--LogFile=a=b", "--status"});
    EXPECT_EQ(q.logFile.value(), "a=b");
    EXPECT_EQ(q.status.value(), "");
}

TEST(EoParser, TheLastValueGivenWinsWhateverItsForm)
{
    struct Case
    {
        const char* name;
        std::string fileA, fileB;
        std::vector<std::string> args;
        uint32_t popSize;
    };
    const std::string a = tempPath("a"), b = tempPath("b");
    // The later word wins within the command line and within a file, and files are read in the
    // order named. Any command-line word beats any file, even one standing before the @ word.
    const Case cases[] = {
        {"letter then long name", "", "", {"-P=2", "--popSize=1"}, 1},
        {"long name then letter", "", "", {"--popSize=1", "-P2"}, 2},
        {"letter repeated", "", "", {"-P=3", "-P=4"}, 4},
        {"later line of a file", "--popSize=5\n-P=7\n", "", {"@" + a}, 7},
        {"second file over the first", "-P=5", "--popSize=6", {"@" + a, "@" + b}, 6},
        {"files in the order given", "-P=5", "--popSize=6", {"@" + b, "@" + a}, 5},
        {"command line over the files, wherever it stands", "-P=5", "--popSize=6", {"--popSize=8", "@" + a, "@" + b}, 8},
        {"command line letter over a file's long name", "--popSize=5", "", {"@" + a, "-P=9"}, 9},
    };
    for (const Case& c : cases) {
        writeFile(a, c.fileA);
        writeFile(b, c.fileB);
        std::vector<std::string> words = c.args;
        words.insert(words.begin(), "prisoner");
        ParsedProgram p(words);
        EXPECT_FALSE(p.parser.userNeedsHelp()) << c.name << ": " << p.help();
        EXPECT_EQ(p.popSize.value(), c.popSize) << c.name;
    }
    std::remove(a.c_str());
    std::remove(b.c_str());
}

TEST(EoParser, ParameterFileWithCommentsAndCommandLineOverriding)
{
    std::string file = tempPath("params");
    writeFile(file,
              "# a comment line --pMut=0.9\n"
              "--popSize=20 # --pCross=0.9 is commented out\n"
              "   -C=0.3\t-b0.02\n"
              "\n"
              "-S=5 --maxGen=7\n"
              "#--LogFile=never\n");
    // popSize comes from the command line although the file sets it later. A # starts a comment
    // anywhere on a line, even inside what looks like an option, so pCross stays at the file's 0.3
    // and pMut keeps its default.
    ParsedProgram p({"prisoner", "--popSize=30", "@" + file, "--seed=9"});
    EXPECT_FALSE(p.parser.userNeedsHelp()) << p.help();
    EXPECT_EQ(p.popSize.value(), 30u);
    EXPECT_EQ(p.pCross.value(), 0.3);
    EXPECT_EQ(p.pMut.value(), 0.4);
    EXPECT_EQ(p.pMutPerBit.value(), 0.02);
    EXPECT_EQ(p.seed.value(), 9u) << "the command line's long name overrides the file's letter";
    EXPECT_EQ(p.maxGen.value(), 7u);
    EXPECT_EQ(p.logFile.value(), "prisoner.log");
    std::remove(file.c_str());
}

TEST(EoParser, EveryParameterFileIsRead)
{
    std::string first = tempPath("first"), second = tempPath("second");
    writeFile(first, "--popSize=11 -S=4\n");
    writeFile(second, "--popSize=12 --maxGen=3\n");
    ParsedProgram p({"prisoner", "@" + first, "@" + second});
    EXPECT_FALSE(p.parser.userNeedsHelp()) << p.help();
    EXPECT_EQ(p.popSize.value(), 12u);
    EXPECT_EQ(p.seed.value(), 4u);
    EXPECT_EQ(p.maxGen.value(), 3u);
    std::remove(first.c_str());
    std::remove(second.c_str());
}

TEST(EoParser, StatusFileReadsBackAsAParameterFile)
{
    std::string file = tempPath("status");
    ParsedProgram p({"prisoner", "-S=5", "--pMut=0.125", "--LogFile=x.log", "--stopOnUnknownParam=1"});
    // The status of one run is written out and read back as a parameter file. Equal printed status
    // shows the round trip keeps both the values and which parameters were marked as given.
    writeFile(file, printed(p.parser));
    ParsedProgram q({"prisoner", "@" + file});
    EXPECT_FALSE(q.parser.userNeedsHelp()) << q.help();
    EXPECT_EQ(q.seed.value(), 5u);
    EXPECT_EQ(q.pMut.value(), 0.125);
    EXPECT_EQ(q.logFile.value(), "x.log");
    EXPECT_EQ(printed(q.parser), printed(p.parser));
    std::remove(file.c_str());
}

TEST(EoParser, MessagesOnlyWhenHelpWasNotAsked)
{
    struct Case
    {
        std::vector<std::string> args;
        std::string messages;
    };
    // Messages follow a fixed order: a stray word first, then invalid values, then unknown names
    // in the order given. Each bad value gets its own line, and a good value does not hide a bad
    // one before or after it. An unknown name given twice, as --bogus is in the last case, is
    // listed once.
    const Case cases[] = {
        {{"--bogus"}, "Unknown parameter: --bogus entered, type -h or --help to see available parameters\n"},
        {{"-x=1"}, "Unknown parameter: -x entered, type -h or --help to see available parameters\n"},
        {{"-p=file"}, "Unknown parameter: -p entered, type -h or --help to see available parameters\n"},
        {{"--param-file=f"}, "Unknown parameter: --param-file entered, type -h or --help to see available parameters\n"},
        {{"-P=abc"}, "Invalid value \"abc\" for parameter --popSize: expected a whole number from 0 to 4294967295\n"},
        {{"-S=-5"}, "Invalid value \"-5\" for parameter --seed: expected a whole number from 0 to 4294967295\n"},
        {{"--maxGen=+5"}, "Invalid value \"+5\" for parameter --maxGen: expected a whole number from 0 to 4294967295\n"},
        {{"--popSize=4294967296"},
         "Invalid value \"4294967296\" for parameter --popSize: expected a whole number from 0 to 4294967295\n"},
        {{"-C=0,5"}, "Invalid value \"0,5\" for parameter --pCross: expected a number\n"},
        {{"-P=5", "--popSize=abc"},
         "Invalid value \"abc\" for parameter --popSize: expected a whole number from 0 to 4294967295\n"},
        {{"--popSize=abc", "-P=5"},
         "Invalid value \"abc\" for parameter --popSize: expected a whole number from 0 to 4294967295\n"},
        {{"-C=x", "--pCross=0.5", "-C=y"}, "Invalid value \"x\" for parameter --pCross: expected a number\n"
                                           "Invalid value \"y\" for parameter --pCross: expected a number\n"},
        {{"--pMut="}, "Invalid value \"\" for parameter --pMut: expected a number\n"},
        {{"-b=nan"}, "Invalid value \"nan\" for parameter --pMutPerBit: expected a number\n"},
        {{"--help=yes"}, "Invalid value \"yes\" for parameter --help: expected 0 or 1\n"},
        {{"-P", "20"},
         std::string(stray) + "\n" +
             "Invalid value \"\" for parameter --popSize: expected a whole number from 0 to 4294967295\n"},
        {{"--bogus", "-x", "--bogus=2", "-P=abc"},
         "Invalid value \"abc\" for parameter --popSize: expected a whole number from 0 to 4294967295\n"
         "Unknown parameter: --bogus entered, type -h or --help to see available parameters\n"
         "Unknown parameter: -x entered, type -h or --help to see available parameters\n"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> words = c.args;
        words.insert(words.begin(), "prisoner");
        ParsedProgram p(words);
        // Any message makes userNeedsHelp true, yet help() then returns only the messages, not the
        // full text.
        EXPECT_TRUE(p.parser.userNeedsHelp()) << c.messages;
        EXPECT_EQ(p.help(), c.messages);
    }
}

TEST(EoParser, UnknownParametersAllowedWhenNotStopping)
{
    // With stopOnUnknownParam off, even when it is set after the unknown words, unknown names give
    // no message. A bad value is still reported.
    ParsedProgram p({"prisoner", "--bogus=1", "-x", "--stopOnUnknownParam=0"});
    EXPECT_FALSE(p.parser.userNeedsHelp());
    ParsedProgram q({"prisoner", "--bogus=1", "--stopOnUnknownParam=0", "-P=x"});
    EXPECT_EQ(q.help(), "Invalid value \"x\" for parameter --popSize: expected a whole number from 0 to 4294967295\n");
}

TEST(EoParser, StrayWordsInAParameterFileAreReported)
{
    std::string file = tempPath("stray");
    writeFile(file, "--popSize=20 20\n");
    ParsedProgram p({"prisoner", "@" + file});
    EXPECT_EQ(p.help(), std::string(stray) + "\n");
    std::remove(file.c_str());
}

TEST(EoParser, AskedHelpShowsTheFullTextEvenWithMessages)
{
    // Asking for help wins over messages: the full text is shown and --bogus is not listed.
    ParsedProgram p({"prisoner", "--bogus", "-h"});
    EXPECT_TRUE(p.parser.userNeedsHelp());
    EXPECT_EQ(p.help(), fullHelp);
}

TEST(EoParser, ABadValueLeavesTheDefault)
{
    // A refused value keeps the default, and the status still shows the parameter as not given.
    ParsedProgram p({"prisoner", "-C=abc"});
    EXPECT_EQ(p.pCross.value(), 0.6);
    EXPECT_NE(printed(p.parser).find("\n# --pCross=0.6 "), std::string::npos);
}

TEST(EoParser, ParametersOfAnotherProgram)
{
    // A required parameter, a parameter processed twice, a section of its own.
    Args args({"demo", "--size=3"});
    eoParser parser(args.argc(), args.argv(), "A demo");
    // The fifth argument, true, makes size required, and the help shows it as Required.
    eoValueParam<unsigned> size(1, "size", "Size", 0, true);
    parser.processParam(size, "Zeta");
    // Processing the same parameter twice must not fail. The help check below shows size listed
    // once in Zeta, directly before @param_file.
    parser.processParam(size, "Zeta");
    std::ostringstream help;
    parser.printHelp(help);
    EXPECT_FALSE(parser.userNeedsHelp());
    EXPECT_EQ(size.value(), 3u);
    EXPECT_NE(help.str().find("demo: A demo\n\nUsage: demo [Options]\n"), std::string::npos);
    EXPECT_NE(help.str().find("\n######                    Zeta    ######\n--size:\tSize\n            Required. By default: 1\n\n@param_file"),
              std::string::npos)
        << help.str();
}

TEST(EoParser, MessagesShowALongValueByItsStartAndLength)
{
    // Values over 200 characters are shown as their first 60 characters, an ellipsis and the full
    // count. Counting is in UTF-8 characters, so 201 copies of é are cut to 60 of them, which is
    // 120 bytes.
    const std::string x60(60, 'x'), ellipsis = "\xE2\x80\xA6";
    const std::string e = "\xC3\xA9"; // é, two bytes, one character
    std::string e201, e60;
    for (int i = 0; i < 201; ++i)
        e201 += e;
    for (int i = 0; i < 60; ++i)
        e60 += e;
    const std::string number = " for parameter --popSize: expected a whole number from 0 to 4294967295\n";
    const std::string stray = " (options are written -c=value or --name=value)\n";
    const std::string unknown = " entered, type -h or --help to see available parameters\n";
    struct Case
    {
        const char* name;
        std::string fileText;
        std::string messages;
    };
    // The cut applies to a value, a stray word and an unknown name alike. For the unknown name,
    // the two dashes and 298 x make 300 characters, so it is shown as the dashes and 58 x, 60
    // characters in all.
    const Case cases[] = {
        {"10 MB value", "--popSize=" + std::string(10485760, 'x'),
         "Invalid value \"" + x60 + ellipsis + "\" (10485760 characters)" + number},
        {"200 characters are shown whole", "-P=" + std::string(200, 'x'),
         "Invalid value \"" + std::string(200, 'x') + "\"" + number},
        {"201 are not", "-P=" + std::string(201, 'x'), "Invalid value \"" + x60 + ellipsis + "\" (201 characters)" + number},
        {"characters, not bytes", "-P=" + e201, "Invalid value \"" + e60 + ellipsis + "\" (201 characters)" + number},
        {"a stray word", std::string(300, 'x'), "Unexpected argument: " + x60 + ellipsis + " (300 characters)" + stray},
        {"an unknown name", "--" + std::string(298, 'x') + "=1",
         "Unknown parameter: --" + std::string(58, 'x') + ellipsis + " (300 characters)" + unknown},
    };
    const std::string file = tempPath("long");
    for (const Case& c : cases) {
        writeFile(file, c.fileText);
        ParsedProgram p({"prisoner", "@" + file});
        EXPECT_EQ(p.help(), c.messages) << c.name;
    }

    // The name of a file that cannot be opened, on the command line or inside a file.
    const std::string name(300, 'f');
    writeFile(file, "@/" + name);
    // The name of a file that cannot be opened is cut the same way, before the system error.
    // Inside the file the name is / and 300 f, which is 301 characters, so the shown part is / and
    // 59 f.
    const std::pair<std::string, std::string> refusals[] = {
        {"@" + name, "Could not open parameter file: " + std::string(60, 'f') + ellipsis + " (300 characters) (File name too long)"},
        {"@" + file, "Could not open parameter file: /" + std::string(59, 'f') + ellipsis + " (301 characters) (File name too long)"},
    };
    for (const auto& r : refusals) {
        try {
            ParsedProgram p({"prisoner", r.first});
            ADD_FAILURE() << "accepted: " << r.second;
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(error.what(), r.second);
        }
    }
    std::remove(file.c_str());
}

namespace
{
// A parameter of a program whose refusal echoes the value twice, once in quotes.
class EchoingParam : public eoValueParam<std::string>
{
public:
    // Every text is refused, so the test sees how the parser shortens a message the parameter
    // writes itself.
    EchoingParam() : eoValueParam<std::string>("", "word", "A word") {}
    void setValue(const std::string& text) override
    {
        throw std::invalid_argument("Invalid value \"" + text + "\" for parameter --word: " + text + " is no word");
    }
};
}

TEST(EoParser, AProgramsOwnRefusalShowsALongValueCutToo)
{
    const std::string ellipsis = "\xE2\x80\xA6";
    struct Case
    {
        std::string value;
        std::string message;
    };
    // Both echoes of the long value are shortened, the quoted one and the bare one, so the cut
    // applies to the value wherever it appears in the message.
    const Case cases[] = {
        {"abc", "Invalid value \"abc\" for parameter --word: abc is no word\n"},
        {std::string(201, 'w'), "Invalid value \"" + std::string(60, 'w') + ellipsis + "\" (201 characters) for "
                                "parameter --word: " + std::string(60, 'w') + ellipsis + " (201 characters) is no word\n"},
    };
    for (const Case& c : cases) {
        Args args({"demo", "--word=" + c.value});
        // No description is given, and with a refused value printHelp prints only the message.
        eoParser parser(args.argc(), args.argv());
        EchoingParam word;
        parser.processParam(word);
        std::ostringstream messages;
        parser.printHelp(messages);
        EXPECT_EQ(messages.str(), c.message);
    }
}
