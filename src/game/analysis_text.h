// The analysis of a player (analysis.h) as a report in plain English: short lines, a
// heading for each part, every term explained where it is used.
#ifndef PRISONER_ANALYSIS_TEXT_H
#define PRISONER_ANALYSIS_TEXT_H

#include <string>

#include "game/analysis.h"

std::string describe(const Analysis& facts);

// The number of entries in the set.
int entryCount(const EntrySet& entries);

#endif
