// The files a run writes, checked before it starts: no two of them the same file, and a log
// that no other run is writing.
#ifndef PRISONER_RUN_FILES_H
#define PRISONER_RUN_FILES_H

#include <stdexcept>
#include <string>

// Where Compete writes its averages, in the working directory.
extern const char* const resultsFile;

// Whether the names A and B lead to the same file: the same directory and name once the
// directories' links and dots are resolved, or, when both exist, the same file on the disk.
bool sameFile(const std::string& a, const std::string& b);

// A run refused before it starts: the message says why, and nothing has been written.
class StartRefused : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Holds the log for this run while it lives: an advisory lock (flock) on the file, so that a
// second run that names the same log is refused instead of writing between this one's lines.
// Throws StartRefused when another run holds it. A log that cannot be opened is not locked
// (the run reports that when it creates the log), nor one that is no file (/dev/null).
class LogLock
{
public:
    explicit LogLock(const std::string& log);
    ~LogLock();
    LogLock(const LogLock&) = delete;
    LogLock& operator=(const LogLock&) = delete;

private:
    int fd = -1;
};

// Whether everything written to standard output reached it; if not, says so on standard
// error.
bool standardOutputWritten();

#endif
