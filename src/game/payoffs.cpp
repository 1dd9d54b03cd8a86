#include "game/payoffs.h"

#include <charconv>

std::string shortestText(double value)
{
    char text[32];
    return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

std::string Payoffs::text() const
{
    return shortestText(temptation) + "," + shortestText(reward) + "," + shortestText(punishment) + "," +
           shortestText(sucker);
}
