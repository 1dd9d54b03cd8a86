// The game's results as text: a match record, a genome's rule table, a tournament, and the
// averages file. The terminal, results.txt and the window's tabs all write through these.
#ifndef PRISONER_REPORT_H
#define PRISONER_REPORT_H

#include <ostream>
#include <string>

#include <ga.h>

#include "game/compete.h"
#include "game/tournament.h"

// A score as the reports write it: a whole number without a decimal point or an exponent, any
// other with the stream's six significant digits, or as many as its whole part has.
std::string scoreText(double score);

// The record of a match: the names ("A vs. B"), each player's first SHOWN moves with its total
// over the whole match ("Player1:  CDD... => 99"), and an empty line.
void writeMatchRecord(std::ostream& out, const MatchRecord& match, int shown);

// The genome's rule table: a header of the column labels (its own last N moves, 2^N labels for
// memory N), then a row per label of the other's moves, each entry the move 0 or 1 under its
// column.
void writeRuleTable(std::ostream& out, const eoBit<double>& genome);

// The tournament as the compete command prints it after the round robin's records (when shown,
// playTournament hands them on as they are played): "Competitions: ", the genome's records,
// then each player's average, its name right-aligned in 30 columns.
void writeTournament(std::ostream& out, const TournamentResult& tournament);

// Replaces FILE with the averages, a line each: the average, a blank, the name. False when
// the file could not be written.
bool writeResultsFile(const std::string& file, const TournamentResult& tournament);

#endif
