// "Save chart": the whole run's chart as PNG and SVG, drawn by gnuplot from the statistics
// log through the script prisoner-chart (installed beside the program), the same chart that a
// batch run gets from the command line.
#ifndef PRISONER_CHART_EXPORT_H
#define PRISONER_CHART_EXPORT_H

#include <string>

// The chart script: beside the program, else the one on the PATH.
std::string findChartScript();

// What became of a request: the message for the window.
struct ChartSaved
{
    bool saved;
    std::string message;
};

// Writes BASE.png and BASE.svg from the log LOG_FILE, with TITLE above the chart.
ChartSaved saveChart(const std::string& logFile, const std::string& base, const std::string& title);

// The files' base name for a log: the log's name without its extension ("prisoner.log":
// "prisoner"), or "prisoner-chart" when that would be empty.
std::string chartBaseName(const std::string& logFile);

#endif
