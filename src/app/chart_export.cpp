/*
 * Saves a chart by running the chart script as a shell command through popen, and turns its
 * outcome into a message for the window. The script's path, the log, the base name and the title
 * are each single-quoted for the shell. The script's error output is merged into what is read
 * back, and its input is /dev/null, so it cannot wait on the terminal. On failure, the first line
 * of that output, without the script's own prefix, becomes the reason.
 */
#include "app/chart_export.h"

#include "app/program_files.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

namespace {

// Each quote inside the word closes the quoting, adds an escaped quote and reopens it: it's
// becomes 'it'\''s'.
std::string shellQuote(const std::string& word)
{
    std::string quoted = "'";
    for (char c : word)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

} // namespace

std::string findChartScript()
{
    const std::string beside = executableDir() + "/prisoner-chart";
    return access(beside.c_str(), X_OK) == 0 ? beside : "prisoner-chart";
}

std::string chartBaseName(const std::string& logFile)
{
    const std::string::size_type slash = logFile.rfind('/');
    const std::string::size_type dot = logFile.rfind('.');
    // A dot marks an extension only when it lies in the last path component and is not its first
    // character: ".log" and "dir/.log" keep their whole names.
    const bool extension = dot != std::string::npos && (slash == std::string::npos ? dot > 0 : dot > slash + 1);
    std::string base = extension ? logFile.substr(0, dot) : logFile;
    return base.empty() || base.back() == '/' ? base + "prisoner-chart" : base;
}

ChartSaved saveChart(const std::string& logFile, const std::string& base, const std::string& title)
{
    fflush(stdout);
    const std::string command = shellQuote(findChartScript()) + " " + shellQuote(logFile) + " " + shellQuote(base) +
                                " " + shellQuote(title) + " 2>&1 < /dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return {false, "Save chart: could not start " + findChartScript()};
    std::string output;
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe))
        output += buffer;
    const int status = pclose(pipe);
    if (status == 0)
        return {true, "Chart saved: " + base + ".png, " + base + ".svg"};
    std::string firstLine = output.substr(0, output.find('\n'));
    const std::string prefix = "prisoner-chart: ";
    if (firstLine.compare(0, prefix.size(), prefix) == 0)
        firstLine.erase(0, prefix.size());
    if (firstLine.empty())
        firstLine = WIFEXITED(status) && WEXITSTATUS(status) == 127 ? "the script prisoner-chart was not found"
                                                                     : "the chart script failed";
    return {false, "Save chart: " + firstLine + "; nothing was saved"};
}
