// The history register of a genome's player: both players' moves in the last three rounds.
//
// Two bits a round, the player's own move the higher and the other's the lower (1 = defect),
// the most recent round lowest. With o1 o2 o3 its own moves and x1 x2 x3 the other's, oldest
// first: h = 32 o1 + 16 x1 + 8 o2 + 4 x2 + 2 o3 + x3. The genome's bit h (table entry h) is its
// move after history h; its bits 64 to 69 (the opening, bit 64 highest) are the register's
// value before the first round. In the printed rule table an entry sits in the row of the
// other's three moves and the column of its own, each row and column labelled with the three
// letters, oldest first (CCC, CCD, ..., DDD: label k spells k in binary).
#ifndef PRISONER_HISTORY_H
#define PRISONER_HISTORY_H

#include <cstdint>
#include <string>

#include <ga.h>

#include "game/move.h"

namespace history {

constexpr unsigned entries = 64;      // table entries, genome bits 0 to 63
constexpr unsigned openingFirstBit = 64;
constexpr unsigned genomeBits = 70;

// The register after a round in which the player played OWN and the other OTHER.
constexpr unsigned next(unsigned h, Move own, Move other)
{
    return (h * 4 + 2 * static_cast<unsigned>(own) + static_cast<unsigned>(other)) % entries;
}

// The player's own move, or the other's, ROUNDS_AGO rounds back (1 the most recent, 3 the oldest).
constexpr Move ownMove(unsigned h, int roundsAgo) { return static_cast<Move>((h >> (2 * roundsAgo - 1)) & 1u); }
constexpr Move otherMove(unsigned h, int roundsAgo) { return static_cast<Move>((h >> (2 * roundsAgo - 2)) & 1u); }

// The register that holds these three rounds, oldest first.
constexpr unsigned fromRounds(Move own3, Move other3, Move own2, Move other2, Move own1, Move other1)
{
    return static_cast<unsigned>(32 * own3 + 16 * other3 + 8 * own2 + 4 * other2 + 2 * own1 + other1);
}

// Refuses a genome of another length: std::runtime_error "Individual's bitmap is not 70 bits long.".
void requireGenomeBits(const eoBit<double>& genome);

// The genome's opening: bits 64 to 69, bit 64 highest.
unsigned openingOf(const eoBit<double>& genome);
// Sets the genome's bits 64 to 69 to OPENING.
void setOpening(eoBit<double>& genome, unsigned opening);

// The entry in row ROW (the other's moves) and column COLUMN (its own), each 0 to 7.
constexpr unsigned entry(int row, int column)
{
    // Row bit b (from the lowest) is the other's move b + 1 rounds back, at register bit 2b;
    // column bit b its own, at register bit 2b + 1.
    unsigned h = 0;
    for (int b = 0; b < 3; ++b)
        h |= (((static_cast<unsigned>(row) >> b) & 1u) << (2 * b)) | (((static_cast<unsigned>(column) >> b) & 1u) << (2 * b + 1));
    return h;
}
constexpr int rowOf(unsigned h) { return otherMove(h, 3) * 4 + otherMove(h, 2) * 2 + otherMove(h, 1); }
constexpr int columnOf(unsigned h) { return ownMove(h, 3) * 4 + ownMove(h, 2) * 2 + ownMove(h, 1); }

// A row's or column's label: three letters, oldest first ("CCD" for 1).
std::string label(int rowOrColumn);
// Its own three moves in the register, or the other's, as letters oldest first.
std::string ownLetters(unsigned h);
std::string otherLetters(unsigned h);
// An entry named by its cell of the rule table, row/column: "CCD/CCC".
std::string entryName(unsigned h);

} // namespace history

#endif
