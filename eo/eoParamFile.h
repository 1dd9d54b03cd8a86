// The parameter file (@file) as text: reading it whole within limits, splitting it into words,
// and quoting a value so that it reads back as one word.
//
// Words are separated by white space; a word that begins with # ends its line (a comment). A
// double quote opens a quoted part that runs to the next double quote on the same line; inside
// it, blanks and # are ordinary characters and a backslash makes the next character ordinary,
// except \n (line break), \t (tab) and \r (carriage return). The quotes themselves are not part
// of the word: --LogFile="my log.txt" gives LogFile the value my log.txt. Outside quotes a
// backslash is an ordinary character. A UTF-8 byte-order mark at the start of the file, as some
// editors write, is skipped.
//
// A word that starts with @ names another parameter file, whose words are read in its place. A
// relative name is taken from the directory of the file that names it, so that files that name
// each other can be moved together. So that no set of files can make the parser loop or read
// without end, the files named from one file given on the command line may nest at most maxDepth
// deep, may not name a file that is being read (a cycle), and together with it may number at
// most maxNamed and hold at most maxSize bytes.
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

#include "eoParam.h"

namespace eoParamFile
{
// Far beyond any real parameter file; it keeps @/dev/zero-like inputs from filling the memory.
constexpr std::size_t maxSize = 16u * 1024u * 1024u;
// Files within files: levels, counting the file given on the command line as the first.
constexpr std::size_t maxDepth = 8;
// Files named from one file given on the command line, directly or not.
constexpr std::size_t maxNamed = 64;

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
    throw std::runtime_error("Could not read parameter file: " + eoParamText::shown(fileName) + " (" + reason +
                             ")");
}

// Which file a name leads to, whatever the path that names it.
struct Identity
{
    dev_t device = 0;
    ino_t inode = 0;

    bool operator==(const Identity& other) const { return device == other.device && inode == other.inode; }
};

// The whole text of a regular file or a pipe of at most maxSize bytes holding no NUL byte;
// anything else throws std::runtime_error saying why.
inline std::string read(const std::string& fileName, Identity* identity = nullptr)
{
    Descriptor file(::open(fileName.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.get() < 0)
        throw std::runtime_error("Could not open parameter file: " + eoParamText::shown(fileName) + " (" +
                                 std::strerror(errno) + ")");
    struct stat info;
    if (::fstat(file.get(), &info) != 0)
        refuse(fileName, std::strerror(errno));
    if (identity)
        *identity = Identity{info.st_dev, info.st_ino};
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
    std::size_t lineStart = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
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
                                        " of parameter file " + eoParamText::shown(fileName));
                break;
            }
            result.words.push_back(word);
        }
        lineStart = lineEnd + 1;
    }
    return result;
}

// NAME, written inside the file FROM, as a path: a relative name is found beside FROM.
inline std::string nameBeside(const std::string& from, const std::string& name)
{
    const std::string::size_type slash = from.rfind('/');
    if ((!name.empty() && name[0] == '/') || slash == std::string::npos)
        return name;
    return from.substr(0, slash + 1) + name;
}

// The files being read, from the one given on the command line inwards, and what they have used
// of the limits.
struct Nesting
{
    std::vector<std::string> names;
    std::vector<Identity> identities;
    std::size_t named = 0;
    std::size_t bytes = 0;

    // "a names b, which names c": the files being read from FIRST on, then NEXT.
    std::string chainFrom(std::size_t first, const std::string& next) const
    {
        std::string chain = eoParamText::shown(names[first]);
        for (std::size_t i = first + 1; i <= names.size(); ++i)
            chain += (i == first + 1 ? " names " : ", which names ") +
                     eoParamText::shown(i < names.size() ? names[i] : next);
        return chain;
    }
};

// The refusal of an @ with no name after it: WHERE names no file.
inline std::string namesNoFile(const std::string& where)
{
    return "Could not read parameter file: " + where + " names no file (write the file's name right after the @, "
           "as in @run.params)";
}

// FILENAME, named inside the innermost file being read, or given on the command line when none is.
inline void readNestedInto(const std::string& fileName, Nesting& nesting, Words& result)
{
    if (!nesting.names.empty()) {
        const std::string outermost = eoParamText::shown(nesting.names.front());
        if (nesting.names.size() == maxDepth)
            refuse(fileName, "parameter files nested more than " + std::to_string(maxDepth) + " deep, from " +
                                 outermost);
        if (++nesting.named > maxNamed)
            refuse(fileName, "more than " + std::to_string(maxNamed) + " parameter files named from " + outermost);
        // Known by its name before it is opened: opening a named pipe that is already being read
        // would wait for a writer that never comes.
        struct stat info;
        if (::stat(fileName.c_str(), &info) == 0) {
            const Identity identity{info.st_dev, info.st_ino};
            for (std::size_t i = 0; i < nesting.names.size(); ++i)
                if (nesting.identities[i] == identity)
                    refuse(fileName, "a cycle: " + nesting.chainFrom(i, fileName));
        }
    }
    Identity identity;
    Words words;
    {
        const std::string text = read(fileName, &identity);
        nesting.bytes += text.size();
        if (!nesting.names.empty() && nesting.bytes > maxSize)
            refuse(fileName, eoParamText::shown(nesting.names.front()) +
                                 " and the files named from it hold more than " +
                                 std::to_string(maxSize / (1024 * 1024)) + " MiB in all");
        words = split(text, fileName);
    }
    nesting.names.push_back(fileName);
    nesting.identities.push_back(identity);
    for (std::string& word : words.words) {
        if (word == "@")
            throw std::runtime_error(namesNoFile("a word @ in " + eoParamText::shown(fileName)));
        if (!word.empty() && word[0] == '@')
            readNestedInto(nameBeside(fileName, word.substr(1)), nesting, result);
        else
            result.words.push_back(std::move(word));
    }
    result.faults.insert(result.faults.end(), words.faults.begin(), words.faults.end());
    nesting.names.pop_back();
    nesting.identities.pop_back();
}

// The words of the file given on the command line as FILENAME, with those of the files it names
// in their place, and the faults of them all.
inline Words readNested(const std::string& fileName)
{
    if (fileName.empty())
        throw std::runtime_error(namesNoFile("the word @"));
    Nesting nesting;
    Words result;
    readNestedInto(fileName, nesting, result);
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
