// "Save chart": the whole run's chart as PNG and SVG, drawn by the chart tool prisoner-chart
// (installed beside the program) in a child process, from a run history that the window
// writes. The tool is started without a shell and its arguments are passed as they are, so a
// log's name or a title is only ever data.
#ifndef PRISONER_CHART_EXPORT_H
#define PRISONER_CHART_EXPORT_H

#include <sys/types.h>

#include <memory>
#include <string>

// The chart tool: the program that PRISONER_CHART names, else prisoner-chart beside the
// program, else the one on the PATH.
std::string findChartScript();

// The files' base name for a log: the log's name without its extension ("prisoner.log":
// "prisoner"), or "prisoner-chart" when that would be empty.
std::string chartBaseName(const std::string& logFile);

// What became of a request: the message for the window.
struct ChartSaved
{
    bool saved;
    std::string message;
};

// One drawing of the chart tool under way: started, then read from whenever its output is
// ready, then finished. Its input is a file in a private scratch directory, removed at the end.
class ChartJob
{
public:
    // Writes INPUT_TEXT (a run history, or a log) into a scratch file and starts the tool on it
    // to write BASE.png and BASE.svg with TITLE above the chart. On failure returns null and
    // sets ERROR to the message for the window.
    static std::unique_ptr<ChartJob> start(const std::string& inputText, const std::string& base,
                                           const std::string& title, std::string& error);
    ~ChartJob();
    ChartJob(const ChartJob&) = delete;
    ChartJob& operator=(const ChartJob&) = delete;

    // The tool's standard output and error, to watch for reading.
    int outputFd() const { return output; }
    // Reads what the tool has written so far; false once it has closed its output.
    bool readSome();
    // Waits for the tool to end (after its output closed) and says what became of the chart.
    ChartSaved finish();

private:
    ChartJob(pid_t child, int output, std::string scratch, std::string base);

    pid_t child;
    int output;
    std::string scratch, base, text;
    // BASE.png and BASE.svg as they were before the tool started.
    std::string outputsBefore;
    bool finished = false;
};

#endif
