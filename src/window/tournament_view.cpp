/*
 * Plays the compete tournament, copying every match record to standard output and a bounded share
 * of them into the view's record text. It then fills the ranking table from rankPlayers, using
 * averageText for the score cells. The records stay in the view between calls: play replaces them,
 * and c_show_records builds the records dialog on first use and reloads its text on every call.
 */
#include "window/tournament_view.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <sstream>

#include "game/report.h"
#include "window/window_toolkit.h"


std::vector<RankedPlayer> rankPlayers(const TournamentResult& result)
{
    std::vector<RankedPlayer> players, absent;
    for (std::size_t i = 0; i < result.names.size(); ++i)
        (result.played[i] ? players : absent).push_back({0, result.names[i], result.exactAverages[i], result.played[i]});
    // A stable sort on descending average keeps roster order among equal averages.
    std::stable_sort(players.begin(), players.end(),
                     [](const RankedPlayer& a, const RankedPlayer& b) { return a.average > b.average; });
    // Equal averages share the rank of the first of them, and the next player takes its position:
    // averages 3, 3, 2 rank 1, 1, 3.
    for (std::size_t i = 0; i < players.size(); ++i)
        players[i].rank = i > 0 && players[i].average == players[i - 1].average ? players[i - 1].rank : int(i) + 1;
    // Absent players go last with rank 0, unsorted.
    players.insert(players.end(), absent.begin(), absent.end());
    return players;
}

std::string averageText(const RankedPlayer& player)
{
    if (!player.played)
        return "not playing";
    char text[32];
    snprintf(text, sizeof text, "%.2f", player.average);
    return text;
}

TournamentView::TournamentView(Tcl_Interp* interp) : interp(interp)
{
    bindCommand<TournamentView, &TournamentView::showRecords>(interp, "c_show_records", this);
}

TournamentResult TournamentView::play(Compete& competition, PrisonerDilemaFitness& roster, const Indi& best,
                                      const std::string& caption)
{
    // A round robin of thousands of players prints millions of records: the terminal has them
    // all, the window keeps what a person would read.
    constexpr std::size_t recordsKept = 4 * 1024 * 1024;
    // Each play starts the kept text afresh, so the dialog shows only the latest tournament.
    records.clear();
    std::size_t left = 0;
    const TournamentResult result = playTournament(competition, roster, best, [&](const MatchRecord& match) {
        std::ostringstream text;
        writeMatchRecord(text, match, static_cast<int>(match.firstMoves.size()));
        std::cout << text.str();
        // A record is kept only whole and only if the text stays within recordsKept; one that does
        // not fit is counted in left, yet still printed.
        if (records.size() + text.str().size() <= recordsKept)
            records += text.str();
        else
            ++left;
    });
    if (left > 0)
        records += "(" + std::to_string(left) + " more records of the round robin: printed to the terminal only)\n\n";
    std::ostringstream text;
    writeTournament(text, result);
    // The summary is appended after the records whatever their size.
    records += text.str();
    std::cout << text.str() << std::flush;

    const std::string table = ".side.compete.table";
    // Without the table the result is still returned, printed and kept, only not shown.
    if (!widgetExists(interp, table))
        return result;
    std::ostringstream script;
    // Deleting every row first keeps a repeated play from stacking onto the last table.
    script << table << " delete [" << table << " children {}]\n";
    for (const RankedPlayer& p : rankPlayers(result))
        script << table << " insert {} end -values [list " << (p.played ? std::to_string(p.rank) : "{}") << " "
               << tclQuote(p.name) << " " << tclQuote(averageText(p)) << "]"
               << (p.name == "EvolvedStrategy" ? " -tags evolved" : p.played ? "" : " -tags absent") << "\n";
    // The catch lets a script without the note label go on without an error.
    script << "catch {.side.compete.note configure -text " << tclQuote(caption) << "}\n";
    evalReported(interp, script.str().c_str());
    return result;
}

void TournamentView::showRecords()
{
    const std::string text = records.empty() ? "No tournament has been played yet: press Compete." : records;
    const bool opening = !widgetExists(interp, ".records");
    // The dialog is built only once and stays withdrawn until placeDialog places it, so it never
    // appears at a default spot.
    if (opening)
        // 100 columns and 40 lines, or what the screen holds.
        evalReported(interp, "toplevel .records\n"
                             "wm withdraw .records\n"
                             "wm title .records {Match records}\n"
                             "text .records.text -font TkFixedFont -wrap none -yscrollcommand {.records.scroll set}"
                             " -xscrollcommand {.records.across set}"
                             " -width [expr {min(100, ([winfo screenwidth .] - 60) / [font measure TkFixedFont 0])}]"
                             " -height [expr {min(40, ([winfo screenheight .] - 140) / [font metrics TkFixedFont"
                             " -linespace])}]\n"
                             "ttk::scrollbar .records.scroll -command {.records.text yview}\n"
                             "ttk::scrollbar .records.across -orient horizontal -command {.records.text xview}\n"
                             "grid .records.text .records.scroll -sticky nsew\n"
                             "grid .records.across -sticky ew\n"
                             "grid columnconfigure .records 0 -weight 1\n"
                             "grid rowconfigure .records 0 -weight 1\n");
    // The text widget is made editable only to replace its content, then disabled so that the
    // reader cannot type into it.
    evalReported(interp, ".records.text configure -state normal\n", ".records.text delete 1.0 end\n",
                 ".records.text insert end ", tclQuote(text).c_str(), "\n",
                 ".records.text configure -state disabled\n");
    if (opening)
        placeDialog(interp, ".records", true);
    // An existing dialog is raised each time, so a second press brings it to the front with the
    // new text.
    evalReported(interp, "raise .records\n");
}
