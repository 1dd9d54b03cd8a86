// A genome as text: the characters 0 and 1 that the population print shows, bit 0 first.
#ifndef PRISONER_GENOME_TEXT_H
#define PRISONER_GENOME_TEXT_H

#include <string>

#include <ga.h>

#include "game/history.h"

// The genome of SHAPE's memory that TEXT spells. Anything else is refused with
// std::invalid_argument, whose message names what is wrong: "expected 70 characters 0 or 1, got "
// and then "none", the first other character and where it is, or the number of characters
// (and, when that is another memory's length, which memory and each memory's length).
eoBit<double> readGenome(const std::string& text, GenomeShape shape = GenomeShape{});

// The genome of any memory that TEXT spells. The messages name SHAPE's length first and then
// the other memories'.
eoBit<double> readGenomeOfAnyMemory(const std::string& text, GenomeShape shape = GenomeShape{});

// The text that readGenome reads back.
std::string genomeText(const eoBit<double>& genome);

#endif
