// The history register of a genome's player, and the shape of a genome: both players' moves in
// the last N rounds, N the genome's memory (1 to 4).
//
// Two bits a round, the player's own move the higher and the other's the lower (1 = defect),
// the most recent round lowest: h = sum over the last N rounds (age 0 the last) of
// (own x 2 + other) x 4^age. At memory 3, with o1 o2 o3 its own moves and x1 x2 x3 the other's,
// oldest first: h = 32 o1 + 16 x1 + 8 o2 + 4 x2 + 2 o3 + x3. A genome of memory N holds 4^N
// table entries (bit h is its move after history h) and then the opening, 2N bits, highest
// first: the register's value before the first round. In the printed rule table an entry sits
// in the row of the other's N moves and the column of its own, each row and column labelled
// with N letters, oldest first (at memory 3: CCC, CCD, ..., DDD; label k spells k in binary).
#ifndef PRISONER_HISTORY_H
#define PRISONER_HISTORY_H

#include <cstddef>
#include <optional>
#include <string>

#include <ga.h>

#include "game/move.h"

namespace history {

// The player's own move, or the other's, ROUNDS_AGO rounds back (1 the most recent).
constexpr Move ownMove(unsigned h, int roundsAgo) { return static_cast<Move>((h >> (2 * roundsAgo - 1)) & 1u); }
constexpr Move otherMove(unsigned h, int roundsAgo) { return static_cast<Move>((h >> (2 * roundsAgo - 2)) & 1u); }

} // namespace history

// The shape of a genome of memory N: every layer reads the genome's layout from here.
struct GenomeShape
{
    static constexpr int leastMemory = 1, mostMemory = 4, defaultMemory = 3;

    int memory = defaultMemory; // the rounds its player remembers

    // Its table entries (4^N), the genome bits 0 to entries() - 1; the opening follows them.
    constexpr unsigned entries() const { return 1u << (2 * memory); }
    constexpr unsigned bits() const { return entries() + 2 * static_cast<unsigned>(memory); }
    // The rule table's rows and columns (2^N each).
    constexpr int sides() const { return 1 << memory; }

    // The register after a round in which the player played OWN and the other OTHER. (Its
    // highest bits are the lower ones of H, whatever the round: a table word chosen by them can
    // be read before the round's moves are known.)
    constexpr unsigned next(unsigned h, Move own, Move other) const
    {
        return ((h << 2) | (2 * static_cast<unsigned>(own) + static_cast<unsigned>(other))) & (entries() - 1);
    }

    // The entry in row ROW (the other's moves) and column COLUMN (its own), each below sides().
    constexpr unsigned entry(int row, int column) const
    {
        // Row bit b (from the lowest) is the other's move b + 1 rounds back, at register bit 2b;
        // column bit b its own, at register bit 2b + 1.
        unsigned h = 0;
        for (int b = 0; b < memory; ++b)
            h |= (((static_cast<unsigned>(row) >> b) & 1u) << (2 * b)) |
                 (((static_cast<unsigned>(column) >> b) & 1u) << (2 * b + 1));
        return h;
    }
    constexpr int rowOf(unsigned h) const
    {
        int row = 0;
        for (int age = memory; age >= 1; --age)
            row = 2 * row + history::otherMove(h, age);
        return row;
    }
    constexpr int columnOf(unsigned h) const
    {
        int column = 0;
        for (int age = memory; age >= 1; --age)
            column = 2 * column + history::ownMove(h, age);
        return column;
    }

    // A row's or column's label: N letters, oldest first ("CCD" for 1 at memory 3).
    std::string label(int rowOrColumn) const;
    // Its own moves in the register, or the other's, as letters oldest first.
    std::string ownLetters(unsigned h) const { return label(columnOf(h)); }
    std::string otherLetters(unsigned h) const { return label(rowOf(h)); }
    // An entry named by its cell of the rule table, row/column: "CCD/CCC".
    std::string entryName(unsigned h) const { return otherLetters(h) + "/" + ownLetters(h); }

    // The genome's opening, highest bit first; and the genome with its opening set to OPENING.
    unsigned openingOf(const eoBit<double>& genome) const;
    void setOpening(eoBit<double>& genome, unsigned opening) const;

    // The shape of a genome of BITS bits, if a memory has that many.
    static constexpr std::optional<GenomeShape> ofBits(std::size_t bits)
    {
        for (int memory = leastMemory; memory <= mostMemory; ++memory)
            if (GenomeShape{memory}.bits() == bits)
                return GenomeShape{memory};
        return std::nullopt;
    }
    // The genome's shape; a genome of a length that is no memory's is refused with
    // std::runtime_error "Individual's bitmap is not 6, 20, 70 or 264 bits long.".
    static GenomeShape of(const eoBit<double>& genome);
    // Each memory's length, "6, 20, 70 or 264".
    static std::string lengths();

    friend constexpr bool operator==(GenomeShape a, GenomeShape b) { return a.memory == b.memory; }
    friend constexpr bool operator!=(GenomeShape a, GenomeShape b) { return a.memory != b.memory; }
};

#endif
