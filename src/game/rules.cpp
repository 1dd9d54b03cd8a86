#include "game/rules.h"

#include <climits>
#include <cmath>

namespace {

// A uniform number in (0, 1] from one draw.
double uniformOpenAtZero(GameRandom& random) { return (random.next() + 1.0) / 2147483648.0; }

// floor(X), for an X that may be too large for an int.
int floorCapped(double x) { return x >= INT_MAX ? INT_MAX : static_cast<int>(std::floor(x)); }

} // namespace

int drawMatchLength(const GameRules& rules, GameRandom& random)
{
    if (rules.continuation <= 0)
        return rules.rounds;
    const double more = std::log(uniformOpenAtZero(random)) / std::log(rules.continuation);
    const int length = 1 + floorCapped(more);
    return length < rules.rounds && length > 0 ? length : rules.rounds;
}

int drawFlipGap(double noise, GameRandom& random)
{
    return floorCapped(std::log(uniformOpenAtZero(random)) / std::log1p(-noise));
}

std::string GameRules::differences() const
{
    std::string text;
    auto add = [&text](const std::string& part) { text += (text.empty() ? "" : ", ") + part; };
    if (continuation > 0)
        add("matches go on after each round with probability " + shortestText(continuation) + ", up to " +
            std::to_string(rounds) + " rounds");
    else if (rounds != matchRounds)
        add(std::to_string(rounds) + " rounds a match");
    if (noise > 0)
        add("noise " + shortestText(noise));
    if (!payoffs.standard())
        add("payoffs T=" + shortestText(payoffs.temptation) + " R=" + shortestText(payoffs.reward) + " P=" +
            shortestText(payoffs.punishment) + " S=" + shortestText(payoffs.sucker));
    return text;
}
