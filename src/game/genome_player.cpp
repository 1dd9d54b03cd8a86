#include "game/genome_player.h"

#include <iostream>

void IndiStrategy::loadOpening()
{
    record = 0;
    for (int i = 64; i < 70; ++i)
        record = 2 * record + (bitmap[i] ? 1 : 0);
    first = false;
}

int IndiStrategy::operator()()
{
    if (first)
        loadOpening();
    return bitmap[record] ? 1 : 0;
}

void IndiStrategy::reward(int _reward)
{
    // The rewards a round can give, 0, 1, 3 and 5, as a bit set, and the pair of moves
    // (own, other) each stands for, two bits per reward value: 0 -> (C,D), 1 -> (D,D),
    // 3 -> (C,C), 5 -> (D,C). Bit arithmetic rather than a switch, whose branches on a
    // reward that changes from round to round would be mispredicted.
    constexpr unsigned possible = 1u << 0 | 1u << 1 | 1u << 3 | 1u << 5;
    constexpr unsigned pairs = 1u << 0 | 3u << 2 | 0u << 6 | 2u << 10;
    // A round recorded before the first move of a match still follows the opening.
    if (first)
        loadOpening();
    record = (record * 4) % 64;
    if (_reward < 0 || _reward > 5 || ((possible >> _reward) & 1u) == 0)
        throw std::runtime_error("Unknown reward.");
    record += (pairs >> (2 * _reward)) & 3u;
}

void IndiStrategy::print()
{
    static const char* const labels[8] = {"CCC", "CCD", "CDC", "CDD", "DCC", "DCD", "DDC", "DDD"};
    // The other's moves fill the odd bits of the register, its own the even ones.
    static const unsigned rowBits[8] = {0, 1, 4, 5, 16, 17, 20, 21};
    static const unsigned columnBits[8] = {0, 2, 8, 10, 32, 34, 40, 42};

    std::cout << "     ";
    for (const char* label : labels)
        std::cout << label << "  ";
    std::cout << std::endl;
    for (int row = 0; row < 8; ++row) {
        std::cout << labels[row] << "  ";
        for (int column = 0; column < 8; ++column)
            std::cout << (bitmap[rowBits[row] + columnBits[column]] ? '1' : '0') << "    ";
        std::cout << std::endl;
    }
}
