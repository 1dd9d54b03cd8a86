/*
 * Turns payoffs into the shortest decimal text that reads back, and gives the largest magnitude
 * and the least of the four.
 */
#include "game/payoffs.h"

#include <algorithm>
#include <charconv>
#include <cmath>

std::string shortestText(double value)
{
    // Thirty-two characters hold any double's shortest text; to_chars returns the end of what it
    // wrote, and the string takes the characters up to there.
    char text[32];
    return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

std::string Payoffs::text() const
{
    // Written in the order T,R,P,S, the order in which readPayoffs reads them back.
    return shortestText(temptation) + "," + shortestText(reward) + "," + shortestText(punishment) + "," +
           shortestText(sucker);
}

double Payoffs::largest() const
{
    return std::max({std::fabs(temptation), std::fabs(reward), std::fabs(punishment), std::fabs(sucker)});
}

double Payoffs::least() const { return std::min({temptation, reward, punishment, sucker}); }
