#include "game/genome_text.h"

#include <cctype>
#include <cstdio>
#include <stdexcept>

namespace {

std::string expected(GenomeShape shape) { return "expected " + std::to_string(shape.bits()) + " characters 0 or 1"; }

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

std::string characters(std::size_t count)
{
    return std::to_string(count) + (count == 1 ? " character" : " characters");
}

// The other memories' lengths, "6, 20 or 264" beside memory 3.
std::string otherLengths(GenomeShape shape)
{
    std::string text;
    int left = GenomeShape::mostMemory - GenomeShape::leastMemory;
    for (int memory = GenomeShape::leastMemory; memory <= GenomeShape::mostMemory; ++memory)
        if (memory != shape.memory) {
            --left;
            text += std::to_string(GenomeShape{memory}.bits()) + (left == 0 ? "" : left == 1 ? " or " : ", ");
        }
    return text;
}

// Refuses a TEXT that holds anything but 0 and 1.
void requireBits(const std::string& text, GenomeShape shape)
{
    if (text.empty())
        throw std::invalid_argument(expected(shape) + ", got none");
    // A stray character says more than the length does (a pasted population line has
    // its fitness and a space in front), so characters are checked first.
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] != '0' && text[i] != '1')
            throw std::invalid_argument(expected(shape) + ", got " + shown(text[i]) + " at character " +
                                        std::to_string(i + 1));
}

eoBit<double> genomeOf(const std::string& text)
{
    eoBit<double> genome(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
        genome[i] = text[i] == '1';
    return genome;
}

} // namespace

eoBit<double> readGenome(const std::string& text, GenomeShape shape)
{
    requireBits(text, shape);
    if (text.size() != shape.bits()) {
        std::string message = expected(shape) + ", got " + characters(text.size());
        if (const std::optional<GenomeShape> other = GenomeShape::ofBits(text.size()))
            message += ": a genome of memory " + std::to_string(other->memory) + ", not " + std::to_string(shape.memory) +
                       " (a genome of memory 1, 2, 3 or 4 has " + GenomeShape::lengths() + " characters)";
        throw std::invalid_argument(message);
    }
    return genomeOf(text);
}

eoBit<double> readGenomeOfAnyMemory(const std::string& text, GenomeShape shape)
{
    requireBits(text, shape);
    if (!GenomeShape::ofBits(text.size()))
        throw std::invalid_argument(expected(shape) + ", got " + characters(text.size()) + " (a genome of another memory has " +
                                    otherLengths(shape) + " characters)");
    return genomeOf(text);
}

std::string genomeText(const eoBit<double>& genome)
{
    std::string text;
    for (bool bit : genome)
        text += bit ? '1' : '0';
    return text;
}
