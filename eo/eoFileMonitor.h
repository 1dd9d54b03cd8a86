// eoFileMonitor: appends one line of values per call to a file.
#ifndef EO_FILE_MONITOR_H
#define EO_FILE_MONITOR_H

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>
#include "eoMonitor.h"

class eoFileMonitor : public eoMonitor
{
public:
    // Unless keep is true, the file is created or emptied here.
    explicit eoFileMonitor(std::string filename, std::string delim = " ", bool keep = false,
                           bool header = false)
        : fileName(std::move(filename)), delimiter(std::move(delim)), headerDue(header)
    {
        if (!keep) {
            const int fd = ::open(fileName.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK, 0666);
            if (fd < 0)
                throw std::runtime_error("eoFileMonitor: Could not open " + fileName + because(errno));
            ::close(fd);
        }
    }

    // Opened and closed at each call, so that every line already written stays in the file.
    // The line goes out in one write(), so that a run stopped between two calls leaves whole lines.
    eoMonitor& operator()() override
    {
        std::string text;
        if (headerDue)
            appendLine(text, [](const eoParam& p) { return p.longName(); });
        appendLine(text, [](const eoParam& p) { return p.getValue(); });
        // Opened without waiting: a named pipe that nobody reads fails here rather than blocks.
        const int fd = ::open(fileName.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666);
        if (fd < 0)
            throw std::runtime_error("eoFileMonitor: Could not append to " + fileName + because(errno));
        int error = 0;
        for (std::size_t done = 0; error == 0 && done < text.size();) {
            const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
            if (n > 0)
                done += static_cast<std::size_t>(n);
            else if (n < 0 && errno != EINTR)
                error = errno;
            else if (n == 0)
                error = EIO;
        }
        if (::close(fd) != 0 && error == 0)
            error = errno;
        if (error != 0)
            throw std::runtime_error("eoFileMonitor: Could not append to " + fileName + because(error));
        headerDue = false;
        return *this;
    }

    std::string className() const override { return "eoFileMonitor"; }

private:
    // ": " and the system's reason for ERROR ("Permission denied").
    static std::string because(int error) { return std::string(": ") + std::strerror(error); }

    template <class Text>
    void appendLine(std::string& line, Text text) const
    {
        for (std::vector<const eoParam*>::size_type i = 0; i < params.size(); ++i) {
            if (i > 0)
                line += delimiter;
            line += text(*params[i]);
        }
        line += '\n';
    }

    std::string fileName;
    std::string delimiter;
    bool headerDue;
};

#endif
