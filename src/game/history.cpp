#include "game/history.h"

#include <stdexcept>

namespace history {

void requireGenomeBits(const eoBit<double>& genome)
{
    if (genome.size() != genomeBits)
        throw std::runtime_error("Individual's bitmap is not " + std::to_string(genomeBits) + " bits long.");
}

unsigned openingOf(const eoBit<double>& genome)
{
    unsigned opening = 0;
    for (unsigned i = openingFirstBit; i < genomeBits; ++i)
        opening = 2 * opening + (genome[i] ? 1 : 0);
    return opening;
}

void setOpening(eoBit<double>& genome, unsigned opening)
{
    for (unsigned i = 0; i < genomeBits - openingFirstBit; ++i)
        genome[openingFirstBit + i] = ((opening >> (genomeBits - openingFirstBit - 1 - i)) & 1u) != 0;
}

std::string label(int rowOrColumn)
{
    std::string letters;
    for (int b = 2; b >= 0; --b)
        letters += moveLetter((rowOrColumn >> b) & 1);
    return letters;
}

std::string ownLetters(unsigned h) { return label(columnOf(h)); }
std::string otherLetters(unsigned h) { return label(rowOf(h)); }

std::string entryName(unsigned h) { return otherLetters(h) + "/" + ownLetters(h); }

} // namespace history
