/*
 * Checks and holds the files a run writes. fileBehind follows links one at a time with lstat and
 * readlink, then resolves the last name's directory with realpath; sameFile compares device and
 * inode when both names exist and otherwise falls back to fileBehind. LogLock opens the log
 * without waiting and keeps an exclusive flock on it for as long as it lives. StatusFile works in
 * two calls: prepare writes the text to a scratch file beside the target, or straight into a
 * device or pipe, and commit renames the scratch file onto the target; the destructor removes a
 * scratch file that was never committed.
 */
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

#include <eo>

const char* const resultsFile = "results.txt";

namespace {

// NAME with its directory resolved ("" when the directory does not exist).
std::string resolved(const std::string& name)
{
    const std::string::size_type slash = name.rfind('/');
    // Only the directory has to exist, so a file not yet created still gets a name: "a/b" splits
    // into "a" and "b", "/x" into "/" and "x", and "x" into "." and "x".
    const std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : name.substr(0, slash));
    const std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
    char real[PATH_MAX];
    if (!realpath(dir.c_str(), real))
        return "";
    return std::string(real) + "/" + base;
}

} // namespace

std::string fileBehind(const std::string& name)
{
    std::string path = name;
    // As many links as the kernel follows before it gives up (ELOOP).
    for (int links = 0; links < 40; ++links) {
        struct stat info;
        // A name that does not exist ends the walk as well, so a dangling link's target is
        // resolved like a new file.
        if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return resolved(path);
        char target[PATH_MAX];
        // readlink adds no terminating '\0', so one byte is kept back for the one written below.
        const ssize_t n = readlink(path.c_str(), target, sizeof target - 1);
        if (n <= 0)
            return "";
        target[n] = '\0';
        const std::string::size_type slash = path.rfind('/');
        // A relative target is read from the link's own directory: a link "d/l" pointing at "f"
        // continues at "d/f"; an absolute target replaces the whole path.
        path = target[0] == '/' || slash == std::string::npos ? std::string(target) : path.substr(0, slash + 1) + target;
    }
    return "";
}

bool sameFile(const std::string& a, const std::string& b)
{
    struct stat first, second;
    // stat follows links, so two names reaching one file through links compare equal here; when
    // either is missing, the names are compared by where writing would go, and by their text when
    // even that cannot be told.
    if (stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0)
        return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
    const std::string ra = fileBehind(a), rb = fileBehind(b);
    return ra.empty() || rb.empty() ? a == b : ra == rb;
}

LogLock::LogLock(const std::string& log)
{
    // Never waits: a named pipe that no process reads would hold the open for ever.
    fd = open(log.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666);
    struct stat file;
    if (fd < 0 ? errno == ENXIO : fstat(fd, &file) == 0 && (S_ISFIFO(file.st_mode) || S_ISSOCK(file.st_mode))) {
        if (fd >= 0)
            close(fd);
        throw StartRefused(eoParamText::invalidValue(log, "LogFile",
                                                     "a named pipe or a socket; the log is a regular file, or a "
                                                     "device such as /dev/null"));
    }
    if (fd < 0)
        return;
    // Only a file is a run's own log: many runs may write to /dev/null or a terminal.
    if (!S_ISREG(file.st_mode)) {
        close(fd);
        fd = -1;
        return;
    }
    // EWOULDBLOCK is the one error that means another holder; any other failure of flock leaves
    // the log unlocked and lets the run start.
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

namespace {

// Writes all of TEXT to FD; 0 or the error.
int writeAll(int fd, const std::string& text)
{
    for (std::size_t done = 0; done < text.size();) {
        // Short writes and interrupted writes go round the loop again; a write of 0 bytes is taken
        // as EIO so that the loop cannot spin for ever.
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n > 0)
            done += static_cast<std::size_t>(n);
        else if (n == 0 || errno != EINTR)
            return n == 0 ? EIO : errno;
    }
    return 0;
}

} // namespace

StatusFile::~StatusFile() { discard(); }

void StatusFile::discard()
{
    if (!scratch.empty())
        unlink(scratch.c_str());
    scratch.clear();
}

std::string StatusFile::prepare(const std::string& name, const std::string& text)
{
    // Any earlier text made ready is removed first, so at most one scratch file is pending.
    discard();
    const std::string behind = fileBehind(name);
    // Renaming onto the file behind a link replaces that file and keeps the link.
    target = behind.empty() ? name : behind;
    struct stat info;
    const bool exists = stat(target.c_str(), &info) == 0;
    if (exists && !S_ISREG(info.st_mode)) {
        // Opened without waiting: a named pipe that no process reads would hold the open for ever.
        const int fd = open(target.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return errno == ENXIO ? std::string("a named pipe that no process reads") : std::strerror(errno);
        // Blocking is restored once the open has succeeded, so that writeAll waits for a slow
        // reader instead of failing with EAGAIN.
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        int error = writeAll(fd, text);
        if (close(fd) != 0 && error == 0)
            error = errno;
        return error ? std::strerror(error) : "";
    }
    // mkostemp replaces the six X's inside scratch's own buffer, so afterwards scratch names the
    // file it created.
    scratch = target + ".XXXXXX";
    const int fd = mkostemp(&scratch[0], O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        scratch.clear();
        return std::strerror(error);
    }
    // The new file has the old one's permissions, or those that a new file is given.
    mode_t mode = 0666;
    if (exists)
        mode = info.st_mode & 07777;
    else {
        // The umask can only be read by setting it, so it is set straight back.
        const mode_t mask = umask(0);
        umask(mask);
        mode &= ~mask;
    }
    int error = fchmod(fd, mode) == 0 ? writeAll(fd, text) : errno;
    if (close(fd) != 0 && error == 0)
        error = errno;
    if (error != 0) {
        discard();
        return std::strerror(error);
    }
    return "";
}

std::string StatusFile::commit()
{
    if (scratch.empty())
        return "";
    // The scratch file is in the target's directory, so the rename stays on one file system and
    // replaces the target in a single step.
    if (rename(scratch.c_str(), target.c_str()) != 0) {
        const int error = errno;
        discard();
        return std::strerror(error);
    }
    // Cleared so that discard, in the destructor, does not unlink a later file of that name.
    scratch.clear();
    return "";
}

bool standardOutputWritten()
{
    std::cout.flush();
    // errno is cleared first so that any error reported is this flush's; ferror also catches
    // writes that failed earlier, and cout's state catches the C++ stream's failures.
    errno = 0;
    const bool flushed = std::fflush(stdout) == 0;
    const int error = errno;
    if (flushed && !std::ferror(stdout) && std::cout)
        return true;
    std::fprintf(stderr, "prisoner: could not write all of the output to standard output%s%s\n",
                 error ? ": " : "", error ? std::strerror(error) : "");
    return false;
}
