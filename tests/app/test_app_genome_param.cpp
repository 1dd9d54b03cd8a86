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
    bool given;
    std::string refusal;
    std::string genome;
};

ParsedGenome parseGenome(std::vector<std::string> args)
{
    args.insert(args.begin(), "prisoner");
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    eoParser parser(static_cast<unsigned>(argv.size()), argv.data());
    GenomeParam explain("explain", "Explains a genome");
    parser.processParam(explain, "Analysis");
    std::ostringstream refusal;
    if (parser.userNeedsHelp())
        parser.printHelp(refusal);
    return {explain.isGiven(), refusal.str(), explain.isGiven() ? genomeText(explain.genome()) : ""};
}

TEST(GenomeParam, NotGiven)
{
    const ParsedGenome p = parseGenome({});
    EXPECT_FALSE(p.given);
    EXPECT_EQ(p.refusal, "");
}

TEST(GenomeParam, AGenomeIsRead)
{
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
    const ParsedGenome empty = parseGenome({"--explain="});
    EXPECT_FALSE(empty.given);
    EXPECT_EQ(empty.refusal, "Invalid value \"\" for parameter --explain: expected 70 characters 0 or 1, got none\n");
    EXPECT_EQ(parseGenome({"--explain"}).refusal,
              "Invalid value \"\" for parameter --explain: expected 70 characters 0 or 1, got none\n");
}

} // namespace
