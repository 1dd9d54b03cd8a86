// The Compete command's result in the window: the script's table .side.compete.table (a
// ttk::treeview, when it has one) lists the enabled strategies and the evolved one ranked by
// average score; "c_show_records" opens the matches' records, as printed, in a window.
#ifndef PRISONER_TOURNAMENT_VIEW_H
#define PRISONER_TOURNAMENT_VIEW_H

#include <tcl.h>

#include <string>
#include <vector>

#include "game/compete.h"
#include "game/fitness.h"
#include "game/tournament.h"

// A row of the ranked table: a player that played, with its rank and its exact average score
// per match, or one that did not (rank 0).
struct RankedPlayer
{
    int rank;
    std::string name;
    double average;
    bool played;
};

// The players that played (the enabled roster players and the evolved one, last in RESULT),
// best exact average first, equal averages sharing a rank in roster order; then the roster
// players that did not play, in roster order.
std::vector<RankedPlayer> rankPlayers(const TournamentResult& result);

// An average as the table shows it: two decimals; "not playing" for a player that did not play.
std::string averageText(const RankedPlayer& player);

class TournamentView
{
public:
    // Registers "c_show_records".
    explicit TournamentView(Tcl_Interp* interp);

    // Plays the tournament as the compete command does, prints it, keeps the text for the
    // match records (of a very large round robin, its first records only), and shows the
    // ranking with CAPTION under it.
    TournamentResult play(Compete& competition, PrisonerDilemaFitness& roster, const Indi& best,
                          const std::string& caption);

private:
    void showRecords();

    Tcl_Interp* interp;
    std::string records;
};

#endif
