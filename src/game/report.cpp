/*
 * Formats the game's results. writeTournament prints each of the genome's match records through
 * writeMatchRecord, cut to the tournament's shown rounds, and then every player's average.
 * writeResultsFile writes the same averages to a file, and writeRuleTable lays a genome's bits out
 * as a grid by its GenomeShape.
 */
#include "game/report.h"

#include <fstream>
#include <cmath>
#include <iomanip>
#include <sstream>

#include "game/history.h"

std::string scoreText(double score)
{
    std::ostringstream text;
    // A whole number below 1e15 in magnitude fits a long long exactly, so it prints with no
    // decimal point: 99.0 gives "99". A score of 2.5 goes to eoParamText::write instead.
    if (score == std::trunc(score) && std::fabs(score) < 1e15)
        text << static_cast<long long>(score);
    else
        eoParamText::write(text, score);
    return text.str();
}

void writeMatchRecord(std::ostream& out, const MatchRecord& match, int shown)
{
    out << match.first << " vs. " << match.second << std::endl;
    // substr keeps the first shown moves, and keeps the whole string when the match had fewer
    // rounds.
    out << "Player1:  " << match.firstMoves.substr(0, shown) << " => " << scoreText(match.totals.first_player)
        << std::endl;
    out << "Player2:  " << match.secondMoves.substr(0, shown) << " => " << scoreText(match.totals.second_player)
        << std::endl;
    out << std::endl;
}

void writeRuleTable(std::ostream& out, const eoBit<double>& genome)
{
    // Each column as wide as a label and two blanks, each digit under its label's first letter.
    const GenomeShape shape = GenomeShape::of(genome);
    // The header's indent of memory + 2 is one label and its two blanks. So a digit followed by
    // memory + 1 blanks fills the same width: at memory 2 every column is four characters wide.
    const std::string after(static_cast<std::size_t>(shape.memory) + 1, ' ');
    out << std::string(static_cast<std::size_t>(shape.memory) + 2, ' ');
    for (int column = 0; column < shape.sides(); ++column)
        out << shape.label(column) << "  ";
    out << std::endl;
    for (int row = 0; row < shape.sides(); ++row) {
        out << shape.label(row) << "  ";
        for (int column = 0; column < shape.sides(); ++column)
            out << (genome[shape.entry(row, column)] ? '1' : '0') << after;
        out << std::endl;
    }
}

void writeTournament(std::ostream& out, const TournamentResult& tournament)
{
    out << "Competitions: " << std::endl;
    for (const MatchRecord& match : tournament.genomeMatches)
        writeMatchRecord(out, match, tournament.shownRounds);
    for (std::size_t i = 0; i < tournament.names.size(); ++i)
        out << std::setw(30) << tournament.names[i] << ":  " << tournament.averages[i] << std::endl;
}

bool writeResultsFile(const std::string& file, const TournamentResult& tournament)
{
    std::ofstream results(file);
    for (std::size_t i = 0; i < tournament.names.size(); ++i)
        results << tournament.averages[i] << " " << tournament.names[i] << "\n";
    results.close();
    // The stream is tested after close(), so a file that failed to open or to flush gives false.
    return static_cast<bool>(results);
}
