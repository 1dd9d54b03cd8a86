// The parameter file (@file) as text: reading it whole within limits, splitting it into words,
// and quoting a value so that it reads back as one word.
//
// Words are separated by white space; a word that begins with # ends its line (a comment). A
// double quote opens a quoted part that runs to the next double quote on the same line; inside
// it, blanks and # are ordinary characters and a backslash makes the next character ordinary,
// except \n (line break), \t (tab) and \r (carriage return). The quotes themselves are not part
// of the word: --LogFile="my log.txt" gives LogFile the value my log.txt. Outside quotes a
// backslash is an ordinary character.
#ifndef EO_PARAM_FILE_H
#define EO_PARAM_FILE_H

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace eoParamFile
{
// Far beyond any real parameter file; it keeps @/dev/zero-like inputs from filling the memory.
constexpr std::size_t maxSize = 16u * 1024u * 1024u;

class Descriptor
{
public:
    explicit Descriptor(int fd) : fd(fd) {}
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd; }

private:
    int fd;
};

[[noreturn]] inline void refuse(const std::string& fileName, const std::string& reason)
{
    throw std::runtime_error("Could not read parameter file: " + fileName + " (" + reason + ")");
}

// The whole text of a regular file or a pipe of at most maxSize bytes holding no NUL byte;
// anything else throws std::runtime_error saying why.
inline std::string read(const std::string& fileName)
{
    Descriptor file(::open(fileName.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.get() < 0)
        throw std::runtime_error("Could not open parameter file: " + fileName);
    struct stat info;
    if (::fstat(file.get(), &info) != 0)
        refuse(fileName, std::strerror(errno));
    if (!S_ISREG(info.st_mode) && !S_ISFIFO(info.st_mode))
        refuse(fileName, "not a regular file or pipe");
    const std::string tooLarge = "larger than " + std::to_string(maxSize / (1024 * 1024)) + " MiB";
    if (S_ISREG(info.st_mode) && static_cast<unsigned long long>(info.st_size) > maxSize)
        refuse(fileName, tooLarge);

    std::string text;
    if (S_ISREG(info.st_mode))
        text.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(file.get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            refuse(fileName, std::strerror(errno));
        if (n == 0)
            break;
        text.append(buffer, static_cast<std::size_t>(n));
        // A pipe, or a file that grows while it is read, is cut off here.
        if (text.size() > maxSize)
            refuse(fileName, tooLarge);
    }
    if (text.find('\0') != std::string::npos)
        refuse(fileName, "not a text file: it holds a NUL byte");
    return text;
}

inline bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

struct Words
{
    std::vector<std::string> words;
    // One message for each line whose quote is not closed; the rest of that line is dropped.
    std::vector<std::string> faults;
};

inline Words split(const std::string& text, const std::string& fileName)
{
    Words result;
    std::size_t lineNumber = 0;
    std::size_t lineStart = 0;
    while (lineStart < text.size()) {
        ++lineNumber;
        std::size_t lineEnd = text.find('\n', lineStart);
        if (lineEnd == std::string::npos)
            lineEnd = text.size();
        std::size_t i = lineStart;
        while (i < lineEnd) {
            if (isBlank(text[i])) {
                ++i;
                continue;
            }
            if (text[i] == '#')
                break;
            std::string word;
            bool quoted = false;
            for (; i < lineEnd && (quoted || !isBlank(text[i])); ++i) {
                char c = text[i];
                if (c == '"') {
                    quoted = !quoted;
                } else if (quoted && c == '\\' && i + 1 < lineEnd) {
                    char next = text[++i];
                    word += next == 'n' ? '\n' : next == 't' ? '\t' : next == 'r' ? '\r' : next;
                } else {
                    word += c;
                }
            }
            if (quoted) {
                result.faults.push_back("Missing closing quote on line " + std::to_string(lineNumber) +
                                        " of parameter file " + fileName);
                break;
            }
            result.words.push_back(word);
        }
        lineStart = lineEnd + 1;
    }
    return result;
}

// Unchanged when the value reads back as it is; else in double quotes with \ " and the line
// breaks, tabs and carriage returns escaped.
inline std::string quoted(const std::string& value)
{
    bool plain = true;
    for (char c : value)
        plain = plain && !isBlank(c) && c != '"' && c != '#' && c != '\\';
    if (plain)
        return value;
    std::string text = "\"";
    for (char c : value) {
        if (c == '"' || c == '\\')
            text += '\\';
        text += c == '\n' ? std::string("\\n") : c == '\t' ? std::string("\\t")
              : c == '\r' ? std::string("\\r") : std::string(1, c);
    }
    return text + "\"";
}
}

#endif
