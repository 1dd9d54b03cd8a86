/*
 * Spells the rule table's row and column labels as move letters, reads and writes a genome's
 * opening bits after its table entries, and finds a genome's shape from its length.
 */
#include "game/history.h"

#include <stdexcept>

std::string GenomeShape::label(int rowOrColumn) const
{
    std::string letters;
    // Walking from bit memory - 1 down to bit 0 puts the oldest round first.
    for (int b = memory - 1; b >= 0; --b)
        letters += moveLetter((rowOrColumn >> b) & 1);
    return letters;
}

unsigned GenomeShape::openingOf(const eoBit<double>& genome) const
{
    unsigned opening = 0;
    // Bits entries() to bits() - 1 are read highest first: at memory 1, with genome bits 4 and 5
    // being 1 and 0, the opening is 2.
    for (unsigned i = entries(); i < bits(); ++i)
        opening = 2 * opening + (genome[i] ? 1 : 0);
    return opening;
}

void GenomeShape::setOpening(eoBit<double>& genome, unsigned opening) const
{
    const unsigned length = bits() - entries();
    // The inverse of openingOf: bit length - 1 - i of OPENING goes to genome bit entries() + i,
    // and any bits of OPENING above LENGTH are dropped.
    for (unsigned i = 0; i < length; ++i)
        genome[entries() + i] = ((opening >> (length - 1 - i)) & 1u) != 0;
}

GenomeShape GenomeShape::of(const eoBit<double>& genome)
{
    if (const std::optional<GenomeShape> shape = ofBits(genome.size()))
        return *shape;
    throw std::runtime_error("Individual's bitmap is not " + lengths() + " bits long.");
}

std::string GenomeShape::lengths()
{
    std::string text;
    for (int memory = leastMemory; memory <= mostMemory; ++memory)
        text += (memory == leastMemory ? "" : memory == mostMemory ? " or " : ", ") +
                std::to_string(GenomeShape{memory}.bits());
    return text;
}
