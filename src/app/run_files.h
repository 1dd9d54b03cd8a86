// The files a run writes, checked before it starts: no two of them the same file, and a log
// that no other run is writing.
#ifndef PRISONER_RUN_FILES_H
#define PRISONER_RUN_FILES_H

#include <stdexcept>
#include <string>

// Where Compete writes its averages, in the working directory.
extern const char* const resultsFile;

// The file that writing to NAME would write, as an absolute name: every link followed, dangling
// ones too (writing through a dangling link creates its target), and its directory resolved;
// "" when that cannot be told (a loop of links, a directory that does not exist).
std::string fileBehind(const std::string& name);

// Whether the names A and B lead to the same file: the same file on the disk when both exist,
// else the same file behind them (fileBehind).
bool sameFile(const std::string& a, const std::string& b);

// A run refused before it starts: the message says why, and nothing has been written.
class StartRefused : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Holds the log for this run while it lives: an advisory lock (flock) on the file, so that a
// second run that names the same log is refused instead of writing between this one's lines.
// Throws StartRefused when another run holds it, or when the log is a named pipe or a socket,
// which could make the run wait for ever. A log that cannot be opened is not locked (the run
// reports that when it creates the log), nor one that is a device (/dev/null).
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

// A run's status file, made ready before anything of the run is written and put in place once
// the run can start: a status file that cannot be written then refuses the start before the
// log is touched, and a start refused later leaves an earlier run's record as it was. A
// regular file (or a new one) is written under another name beside it and renamed onto it; a
// device or a pipe, which keeps nothing, is written at once. A link is written through.
class StatusFile
{
public:
    StatusFile() = default;
    ~StatusFile();
    StatusFile(const StatusFile&) = delete;
    StatusFile& operator=(const StatusFile&) = delete;

    // Makes TEXT ready as the file NAME; "" or the system's reason why it cannot be written.
    std::string prepare(const std::string& name, const std::string& text);
    // Puts the text made ready in place; "" or the system's reason why it could not.
    std::string commit();

private:
    // Removes the text made ready but not put in place.
    void discard();

    std::string target, scratch;
};

// Whether everything written to standard output reached it; if not, says so on standard
// error.
bool standardOutputWritten();

#endif
