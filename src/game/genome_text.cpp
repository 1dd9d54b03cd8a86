#include "game/genome_text.h"

#include <cctype>
#include <cstdio>
#include <stdexcept>

#include "game/history.h"

namespace {

std::string expected() { return "expected " + std::to_string(history::genomeBits) + " characters 0 or 1"; }

// A character as a reader can see it in a message, even when it does not print.
std::string shown(char c)
{
    const unsigned char byte = static_cast<unsigned char>(c);
    if (std::isprint(byte))
        return std::string("'") + c + "'";
    char code[16];
    std::snprintf(code, sizeof code, "byte 0x%02x", byte);
    return code;
}

} // namespace

eoBit<double> readGenome(const std::string& text)
{
    if (text.empty())
        throw std::invalid_argument(expected() + ", got none");
    // A stray character says more than the length does (a pasted population line has
    // its fitness and a space in front), so characters are checked first.
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] != '0' && text[i] != '1')
            throw std::invalid_argument(expected() + ", got " + shown(text[i]) + " at character " +
                                        std::to_string(i + 1));
    if (text.size() != history::genomeBits)
        throw std::invalid_argument(expected() + ", got " + std::to_string(text.size()) +
                                    (text.size() == 1 ? " character" : " characters"));
    eoBit<double> genome(history::genomeBits);
    for (std::size_t i = 0; i < text.size(); ++i)
        genome[i] = text[i] == '1';
    return genome;
}

std::string genomeText(const eoBit<double>& genome)
{
    std::string text;
    for (bool bit : genome)
        text += bit ? '1' : '0';
    return text;
}
