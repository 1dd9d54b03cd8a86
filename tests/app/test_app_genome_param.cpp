/*
 * Tests the --explain parameter's GenomeParam through a real eoParser. Each test builds a command
 * line and lets the parser process the parameter. It then records three things: whether the option
 * appeared, what would be printed before refusing to start, and the genome read back as text. The
 * length that is accepted comes from the GenomeShape handed in: the default shape takes 70
 * characters and GenomeShape{1} takes 6.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include <eo>

#include "app/genome_param.h"

namespace {

// The parser's view of a command line: processes an --explain parameter and returns what
// the program would print before refusing to start (empty when it starts).
struct ParsedGenome
{
    // Whether --explain appeared at all, whatever its value.
    bool given;
    std::string refusal;
    // The accepted bits as text, left empty when the option is absent or its value is refused.
    std::string genome;
};

ParsedGenome parseGenome(std::vector<std::string> args, GenomeShape shape = GenomeShape{})
{
    // The first word stands for the program's name, so the options start at argv[1] as on a real
    // command line.
    args.insert(args.begin(), "prisoner");
    // These pointers point into the strings of args, which lives until the function returns and so
    // outlives the parser.
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    eoParser parser(static_cast<unsigned>(argv.size()), argv.data());
    GenomeParam explain("explain", "Explains a genome");
    parser.processParam(explain, "Analysis");
    std::ostringstream refusal;
    // A value the parser rejects makes it ask for help, and the help printing is where its refusal
    // text goes; it is caught here rather than printed.
    if (parser.userNeedsHelp())
        parser.printHelp(refusal);
    // The shape check comes first, so genome() is only asked of a value that fits the shape; a
    // newline is added to match the parser's own printed refusals.
    if (explain.isGiven() && !explain.refusalFor(shape).empty())
        return {true, explain.refusalFor(shape) + "\n", ""};
    return {explain.isGiven(), refusal.str(), explain.isGiven() ? genomeText(explain.genome(shape)) : ""};
}

TEST(GenomeParam, NotGiven)
{
    const ParsedGenome p = parseGenome({});
    EXPECT_FALSE(p.given);
    EXPECT_EQ(p.refusal, "");
}

TEST(GenomeParam, AGenomeIsRead)
{
    // 64 zeros plus 6 more bits make the 70 characters the default shape expects.
    const std::string bits = std::string(64, '0') + "110011";
    const ParsedGenome p = parseGenome({"--explain=" + bits});
    EXPECT_TRUE(p.given);
    EXPECT_EQ(p.refusal, "");
    EXPECT_EQ(p.genome, bits);
}

TEST(GenomeParam, BadTextIsRefusedLikeAnyBadValue)
{
    EXPECT_EQ(parseGenome({"--explain=01"}).refusal,
              "Invalid value \"01\" for parameter --explain: expected 70 characters 0 or 1, got 2 characters\n");
    EXPECT_EQ(parseGenome({"--explain="}).refusal,
              "Invalid value \"\" for parameter --explain: expected 70 characters 0 or 1, got none\n");
    // A bare --explain with no value reads as empty text, just like --explain=.
    EXPECT_EQ(parseGenome({"--explain"}).refusal,
              "Invalid value \"\" for parameter --explain: expected 70 characters 0 or 1, got none\n");
}

TEST(GenomeParam, ItsLengthIsTheMemorys)
{
    // Six bits fit memory 1's shape exactly. Under the default shape the same text is refused, and
    // the refusal names memory 1 because 6 is that memory's length; 4 characters match no memory's
    // length, so they get no hint.
    EXPECT_EQ(parseGenome({"--explain=010100"}, GenomeShape{1}).genome, "010100");
    EXPECT_EQ(parseGenome({"--explain=010100"}).refusal,
              "Invalid value \"010100\" for parameter --explain: expected 70 characters 0 or 1, got 6 characters: "
              "a genome of memory 1, not 3 (a genome of memory 1, 2, 3 or 4 has 6, 20, 70 or 264 characters)\n");
    EXPECT_EQ(parseGenome({"--explain=0101"}, GenomeShape{1}).refusal,
              "Invalid value \"0101\" for parameter --explain: expected 6 characters 0 or 1, got 4 characters\n");
}

} // namespace
