// Save chart in the window: the chart tool runs as a child process watched through the event
// loop, so the window goes on answering and the run goes on while the chart is drawn; the
// message line says "Saving chart…" and then what became of it.
#ifndef PRISONER_CHART_SAVER_H
#define PRISONER_CHART_SAVER_H

#include <tcl.h>

#include <memory>
#include <string>

#include "window/chart_export.h"

class ChartSaver
{
public:
    explicit ChartSaver(Tcl_Interp* interp) : interp(interp) {}
    ~ChartSaver();
    ChartSaver(const ChartSaver&) = delete;
    ChartSaver& operator=(const ChartSaver&) = delete;

    // Starts drawing INPUT_TEXT as BASE.png and BASE.svg titled TITLE, unless a drawing is
    // under way already.
    void save(const std::string& inputText, const std::string& base, const std::string& title);

    bool busy() const { return job != nullptr; }

private:
    static void outputReady(ClientData saver, int mask);
    void done();

    Tcl_Interp* interp;
    std::unique_ptr<ChartJob> job;
};

#endif
