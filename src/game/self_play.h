// The matches of a population against itself: each genome against members of its own
// population, as Scoring::selfPlay asks.
#ifndef PRISONER_SELF_PLAY_H
#define PRISONER_SELF_PLAY_H

#include <functional>
#include <vector>

#include "game/fast_scoring.h"
#include "game/game_random.h"
#include "game/move_counts.h"
#include "game/roster_scoring.h"

// Adds to TOTALS[i] and MATCHES[i] genome i's totals and number of matches against members of
// GENOMES, under HOW's rules (its chance events as CHANCE draws them from RANDOM). With every
// other member as partner each pair plays once, the earlier member first, and both count the
// match; else each member plays how.selfPlay others drawn from RANDOM without replacement,
// and counts its own matches only. When MOVES is given, the moves of every genome that counts a
// match are added to it. STOPPED is asked before every match: true throws ScoringStopped,
// TOTALS and MATCHES then part-way.
void playPopulation(const std::vector<PackedGenome>& genomes, const Scoring& how, const MatchChance& chance,
                    GameRandom& random, std::vector<double>& totals, std::vector<int>& matches,
                    MoveCounts* moves = nullptr, const std::function<bool()>& stopped = {});

#endif
