#include "app/run_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>

const char* const resultsFile = "results.txt";

namespace {

// NAME with its directory resolved ("" when the directory does not exist).
std::string resolved(const std::string& name)
{
    const std::string::size_type slash = name.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : name.substr(0, slash));
    const std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
    char real[PATH_MAX];
    if (!realpath(dir.c_str(), real))
        return "";
    return std::string(real) + "/" + base;
}

} // namespace

bool sameFile(const std::string& a, const std::string& b)
{
    struct stat first, second;
    if (stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0)
        return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
    const std::string ra = resolved(a), rb = resolved(b);
    return ra.empty() || rb.empty() ? a == b : ra == rb;
}

LogLock::LogLock(const std::string& log)
{
    fd = open(log.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        return;
    // Only a file is a run's own log: many runs may write to /dev/null or a terminal.
    struct stat file;
    if (fstat(fd, &file) != 0 || !S_ISREG(file.st_mode)) {
        close(fd);
        fd = -1;
        return;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool held = errno == EWOULDBLOCK;
        close(fd);
        fd = -1;
        if (held)
            throw StartRefused("The log " + log +
                               " is being written by another run of prisoner; give this run another --LogFile");
    }
}

LogLock::~LogLock()
{
    if (fd >= 0)
        close(fd);
}

bool standardOutputWritten()
{
    std::cout.flush();
    errno = 0;
    const bool flushed = std::fflush(stdout) == 0;
    const int error = errno;
    if (flushed && !std::ferror(stdout) && std::cout)
        return true;
    std::fprintf(stderr, "prisoner: could not write all of the output to standard output%s%s\n",
                 error ? ": " : "", error ? std::strerror(error) : "");
    return false;
}
