/*
 * Starts the external chart tool on a run history and collects its result without blocking the
 * caller. start writes the text into a fresh mkdtemp directory, spawns the tool with standard
 * input on /dev/null and its output and errors on one pipe, and returns a ChartJob that owns the
 * child, the pipe's read end and the scratch path. The caller calls readSome whenever the pipe is
 * readable until it returns false, then finish, which reaps the child, removes the scratch files
 * and turns the exit status and the first output line into a message. The destructor drains and
 * waits for a job dropped before finish.
 */
#include "window/chart_export.h"

#include "app/program_files.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

extern char** environ;

namespace {

bool isFile(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// A file's identity and last change, or "" when there is none: to tell whether it changed.
std::string fileState(const std::string& path)
{
    struct stat info;
    if (stat(path.c_str(), &info) != 0)
        return "";
    // Inode, size and modification time to the nanosecond, so that rewriting or replacing the file
    // normally changes the text.
    return std::to_string(info.st_ino) + ":" + std::to_string(info.st_size) + ":" +
           std::to_string(info.st_mtim.tv_sec) + "." + std::to_string(info.st_mtim.tv_nsec);
}

// The state of both outputs of a chart named BASE.
std::string outputsState(const std::string& base)
{
    return fileState(base + ".png") + " " + fileState(base + ".svg");
}

std::string scratchRoot()
{
    const char* tmp = getenv("TMPDIR");
    // An unset or empty TMPDIR falls back to /tmp.
    return tmp && *tmp ? tmp : "/tmp";
}

void removeScratch(const std::string& scratch)
{
    if (scratch.empty())
        return;
    // Only the one file that start writes is removed; rmdir leaves the directory in place if
    // anything else is in it.
    unlink((scratch + "/history.txt").c_str());
    rmdir(scratch.c_str());
}

} // namespace

std::string findChartScript()
{
    const char* chosen = getenv("PRISONER_CHART");
    if (chosen && *chosen)
        return chosen;
    const std::string beside = executableDir() + "/prisoner-chart";
    // Without an executable file beside the program, the bare name is returned for posix_spawnp to
    // search the PATH.
    return access(beside.c_str(), X_OK) == 0 ? beside : "prisoner-chart";
}

std::string chartBaseName(const std::string& logFile)
{
    const std::string::size_type slash = logFile.rfind('/');
    const std::string::size_type dot = logFile.rfind('.');
    // A dot counts as an extension only after the last slash and not as the name's first
    // character: "runs/a.log" gives "runs/a", while ".log" and "a.b/log" stay whole.
    const bool extension = dot != std::string::npos && (slash == std::string::npos ? dot > 0 : dot > slash + 1);
    std::string base = extension ? logFile.substr(0, dot) : logFile;
    // "" gives "prisoner-chart" and "dir/" gives "dir/prisoner-chart".
    return base.empty() || base.back() == '/' ? base + "prisoner-chart" : base;
}

ChartJob::ChartJob(pid_t child, int output, std::string scratch, std::string base)
    : child(child), output(output), scratch(std::move(scratch)), base(std::move(base))
{
}

std::unique_ptr<ChartJob> ChartJob::start(const std::string& inputText, const std::string& base,
                                          const std::string& title, std::string& error)
{
    std::string scratch = scratchRoot() + "/prisoner-chart.XXXXXX";
    // mkdtemp replaces the XXXXXX in place, so scratch then names the real directory, made with
    // mode 0700.
    if (!mkdtemp(scratch.data())) {
        error = "Save chart: could not make a scratch directory in " + scratchRoot() + " (" + strerror(errno) +
                "); nothing was saved";
        return nullptr;
    }
    const std::string input = scratch + "/history.txt";
    {
        std::ofstream file(input);
        file << inputText;
        file.close();
        // Checked after close so that a failure to flush the last bytes is caught too.
        if (!file) {
            removeScratch(scratch);
            error = "Save chart: could not write the run's history to " + scratchRoot() + "; nothing was saved";
            return nullptr;
        }
    }

    int pipeFds[2];
    // Close-on-exec keeps both pipe ends out of the child, except the copies that dup2 puts on
    // descriptors 1 and 2, which do not carry the flag.
    if (pipe2(pipeFds, O_CLOEXEC) != 0) {
        removeScratch(scratch);
        error = std::string("Save chart: could not start the chart tool (") + strerror(errno) + "); nothing was saved";
        return nullptr;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The tool gets no input from the terminal; its output and errors share one pipe so that
    // finish can quote the first line of either.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
    const std::string tool = findChartScript();
    // Taken before the spawn so that finish can tell whether a failing tool left the earlier
    // charts as they were.
    const std::string before = outputsState(base);
    std::vector<std::string> words{tool, input, base, title};
    // argv points into the strings of words, which must outlive the spawn call.
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t child = -1;
    const int failed = posix_spawnp(&child, tool.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // With the parent's write end closed, the pipe reads end of file once the child side has
    // closed its copies.
    close(pipeFds[1]);
    if (failed) {
        close(pipeFds[0]);
        removeScratch(scratch);
        // posix_spawnp returns the error number itself; ENOENT means the tool was not found.
        error = failed == ENOENT ? "Save chart: the chart tool " + tool + " was not found; nothing was saved"
                                 : "Save chart: could not start " + tool + " (" + strerror(failed) + "); nothing was saved";
        return nullptr;
    }
    // Non-blocking, so that readSome drains what is ready and stops at EAGAIN instead of stalling
    // the event loop.
    fcntl(pipeFds[0], F_SETFL, fcntl(pipeFds[0], F_GETFL) | O_NONBLOCK);
    std::unique_ptr<ChartJob> job(new ChartJob(child, pipeFds[0], scratch, base));
    job->outputsBefore = before;
    return job;
}

bool ChartJob::readSome()
{
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(output, buffer, sizeof buffer);
        if (n > 0) {
            // Only the first lines are ever shown: keep no more than a screenful.
            if (text.size() < 65536)
                text.append(buffer, static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // True when the pipe is only empty for now; end of file, or any other error, returns
        // false.
        return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    }
}

ChartSaved ChartJob::finish()
{
    close(output);
    output = -1;
    int status = 0;
    // The wait is retried while a signal interrupts it.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR)
        ;
    finished = true;
    removeScratch(scratch);
    // A zero exit counts as saved only when both files now exist as regular files.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        const std::string png = base + ".png", svg = base + ".svg";
        if (isFile(png) && isFile(svg))
            return {true, "Chart saved: " + png + ", " + svg};
        return {false, "Save chart: the chart tool ended without writing " + png + " and " + svg};
    }
    // A first line "prisoner-chart: X" becomes the reason "X".
    std::string firstLine = text.substr(0, text.find('\n'));
    const std::string prefix = "prisoner-chart: ";
    if (firstLine.compare(0, prefix.size(), prefix) == 0)
        firstLine.erase(0, prefix.size());
    if (firstLine.empty())
        firstLine = WIFEXITED(status) && WEXITSTATUS(status) == 127 ? "the chart tool could not be run"
                                                                     : "the chart tool failed";
    // Identical state strings mean neither output file was created, removed or changed.
    const bool untouched = outputsState(base) == outputsBefore;
    return {false, "Save chart: " + firstLine + (untouched ? "; nothing was saved" : "; its files may be incomplete")};
}

ChartJob::~ChartJob()
{
    // Ending while the tool draws: let it finish the chart that was asked for, reading what it
    // says so that it never waits on a full pipe.
    if (finished)
        return;
    // Blocking again, so that the loop waits for end of file instead of stopping at the first
    // empty read.
    fcntl(output, F_SETFL, fcntl(output, F_GETFL) & ~O_NONBLOCK);
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(output, buffer, sizeof buffer);
        if (n > 0 || (n < 0 && errno == EINTR))
            continue;
        break;
    }
    close(output);
    int status;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR)
        ;
    removeScratch(scratch);
}
