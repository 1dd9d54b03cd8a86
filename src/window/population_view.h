// The Population view: a window of its own, opened with Population... (the window script
// builds it), that shows what the population does over the whole run (its census, drawn by
// drawPopulationChart) and the population on show, best first, as Print population prints it.
// It keeps the census rows of the run whether or not the run writes a census file, and shows
// in words why there is no census when the run cannot take one.
#ifndef PRISONER_POPULATION_VIEW_H
#define PRISONER_POPULATION_VIEW_H

#include <tcl.h>

#include <chrono>
#include <functional>
#include <ostream>
#include <string>

#include "app/census_file.h"
#include "window/census_history.h"

class PopulationView
{
public:
    // Registers "c_population_redraw", which the script calls when the view's canvas changes size.
    explicit PopulationView(Tcl_Interp* interp);

    // Keeps CENSUS's rows from now on; a null CENSUS: there is none, for the reason WHY_NONE.
    void follow(CensusFile* census, const std::string& whyNone);

    bool open() const;
    // Puts the view, built withdrawn, wholly on the screen over the main window.
    void placeOnScreen();
    // While the view is open: shows generation NUMBER, whose population WRITE_POPULATION writes
    // as Print population prints it, and the census up to it; at once, or, with `update`, when
    // the last showing is older than a second (a run that goes changes it every generation).
    void show(int number, const std::function<void(std::ostream&)>& writePopulation);
    void update(int number, const std::function<void(std::ostream&)>& writePopulation);
    // Before the first generation: the view says that the population comes with it.
    void showNothingYet();
    void redraw();

    // Why there is no census to save, or "".
    const std::string& noCensus() const { return whyNone; }
    // The census kept, as a census file.
    void writeCensus(std::ostream& out) const { history.write(out); }

private:
    void showText(const std::string& about, const std::string& text);

    Tcl_Interp* interp;
    CensusHistory history;
    std::string whyNone;
    std::chrono::steady_clock::time_point lastShown;
};

#endif
