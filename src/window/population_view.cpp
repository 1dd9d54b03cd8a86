/*
 * Keeps the Population view in step with the run. follow hooks the census file so each row it
 * delivers is added to the history, and redraw, bound to "c_population_redraw", draws that history
 * or the reason there is none. show puts the sorted population's text in the view, and update
 * calls show at most once a second. Widgets are touched only when they exist, so calls while the
 * view is closed change nothing on screen.
 */
#include "window/population_view.h"

#include <sstream>
#include <vector>

#include "window/population_chart.h"
#include "window/window_toolkit.h"

namespace {

const char* const view = ".population";
const char* const censusCanvas = ".population.census.c";
const char* const populationText = ".population.list.text";

} // namespace

PopulationView::PopulationView(Tcl_Interp* interp) : interp(interp)
{
    bindCommand<PopulationView, &PopulationView::redraw>(interp, "c_population_redraw", this);
}

void PopulationView::follow(CensusFile* census, const std::string& whyNone_)
{
    whyNone = whyNone_;
    // With a null census no hook is set; the history keeps its rows and the chart shows whyNone.
    if (census)
        census->onRow = [this](unsigned generation, const CensusRow& row) { history.add(generation, row); };
}

bool PopulationView::open() const { return widgetExists(interp, view); }

void PopulationView::placeOnScreen()
{
    // Places the view only when it exists but is not yet mapped, so a view already on screen keeps
    // its place.
    if (evalScript(interp, "winfo ismapped ", view) == TCL_OK && std::string(Tcl_GetStringResult(interp)) == "0")
        placeDialog(interp, view, true);
}

void PopulationView::show(int number, const std::function<void(std::ostream&)>& writePopulation)
{
    // Set even when the view is closed, so update waits a full second after any call to show.
    lastShown = std::chrono::steady_clock::now();
    if (!open())
        return;
    redraw();
    std::ostringstream text;
    writePopulation(text);
    // The written population's first line gives the genome count in the heading.
    const std::string genomes = text.str().substr(0, text.str().find('\n'));
    showText("Generation " + std::to_string(number) + ": " + genomes +
                 " genomes, best first, as Print population prints them to the terminal",
             text.str());
}

void PopulationView::update(int number, const std::function<void(std::ostream&)>& writePopulation)
{
    // Throttles refreshes: at 50 generations a second, the text changes about every 50th
    // generation.
    if (std::chrono::steady_clock::now() - lastShown >= std::chrono::seconds(1))
        show(number, writePopulation);
}

void PopulationView::showNothingYet()
{
    redraw();
    showText("The population comes with the first generation, once the opponents are chosen.", "");
}

void PopulationView::redraw() { drawPopulationChart(interp, censusCanvas, history, whyNone); }

// The text replaces the one shown, at the place that the person had scrolled to; the text is
// only data, never evaluated.
void PopulationView::showText(const std::string& about, const std::string& text)
{
    Tcl_SetVar(interp, "populationAbout", about.c_str(), TCL_GLOBAL_ONLY);
    if (!widgetExists(interp, populationText))
        return;
    // apply runs this lambda with the widget and text as separate words, so the text is never
    // substituted. The saved yview fraction restores the scroll place.
    const char* const replace = "{t text} {\n"
                                "  set at [lindex [$t yview] 0]\n"
                                "  $t configure -state normal\n"
                                "  $t delete 1.0 end\n"
                                "  $t insert end $text\n"
                                "  $t configure -state disabled\n"
                                "  $t yview moveto $at\n"
                                "}";
    // The text object takes its explicit length, so the whole string is passed even if it holds
    // null bytes.
    if (evalWords(interp, {Tcl_NewStringObj("apply", -1), Tcl_NewStringObj(replace, -1),
                           Tcl_NewStringObj(populationText, -1),
                           Tcl_NewStringObj(text.data(), static_cast<int>(text.size()))}) != TCL_OK)
        printTclError(interp);
}
