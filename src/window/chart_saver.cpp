/*
 * Runs one ChartJob at a time from the Tcl event loop: save starts it and watches its pipe, each
 * readable event drains it, and end of output calls done to unwatch, finish and report.
 */
#include "window/chart_saver.h"

#include "window/window_toolkit.h"

ChartSaver::~ChartSaver()
{
    // The handler's client data is this object, so the handler goes before it does.
    if (job)
        Tcl_DeleteFileHandler(job->outputFd());
}

void ChartSaver::save(const std::string& inputText, const std::string& base, const std::string& title)
{
    if (job) {
        showMessage(interp, "Saving chart… (one at a time: the chart asked for before is still being drawn)");
        return;
    }
    std::string error;
    job = ChartJob::start(inputText, base, title, error);
    if (!job) {
        showMessage(interp, error);
        return;
    }
    Tcl_CreateFileHandler(job->outputFd(), TCL_READABLE, outputReady, this);
    showMessage(interp, "Saving chart…");
}

void ChartSaver::outputReady(ClientData saver, int)
{
    ChartSaver& self = *static_cast<ChartSaver*>(saver);
    if (self.job && !self.job->readSome())
        self.done();
}

void ChartSaver::done()
{
    Tcl_DeleteFileHandler(job->outputFd());
    const ChartSaved result = job->finish();
    job.reset();
    if (!mainWindowGone())
        showMessage(interp, result.message);
}
