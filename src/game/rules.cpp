#include "game/rules.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// A uniform number in (0, 1] from one draw.
double uniformOpenAtZero(GameRandom& random) { return (random.next() + 1.0) * (1.0 / 2147483648.0); }

// floor(X), for an X that may be too large for an int.
int floorCapped(double x) { return x >= INT_MAX ? INT_MAX : static_cast<int>(std::floor(x)); }

} // namespace

// Turns the rules into the constants that MatchChance draws from: reciprocal logarithms, and the
// chances that no event falls within the rules' rounds. Each length or noise gap is then one draw,
// inverting a geometric distribution through log(u).
MatchChance::MatchChance(const GameRules& rules)
    : rounds(rules.rounds), noise(rules.noise),
      perLogContinuation(rules.continuation > 0 ? 1 / std::log(rules.continuation) : 0),
      allRoundsChance(rules.continuation > 0 ? std::pow(rules.continuation, rules.rounds - 1) : 1),
      perLogKeep(noise > 0 ? 1 / std::log1p(-noise) : 0), keepAllChance(noise > 0 ? std::pow(1 - noise, rules.rounds) : 1)
{
}

int MatchChance::drawLength(GameRandom& random) const
{
    const double u = uniformOpenAtZero(random);
    // This case means all rounds - 1 continuations succeed. With W = 0.99 and 100 rounds, about
    // 0.37 of draws return here without a logarithm.
    if (u <= allRoundsChance)
        return rounds;
    return std::clamp(1 + floorCapped(std::log(u) * perLogContinuation), 1, rounds);
}

int MatchChance::flipGap(GameRandom& random) const
{
    const double u = uniformOpenAtZero(random);
    if (u <= keepAllChance)
        return rounds;
    return std::min(floorCapped(std::log(u) * perLogKeep), rounds);
}

std::string GameRules::lengthText() const
{
    return (continuation > 0 ? "up to " : "") + std::to_string(rounds) + " rounds";
}

std::string GameRules::differences() const
{
    std::string text;
    auto add = [&text](const std::string& part) { text += (text.empty() ? "" : ", ") + part; };
    if (continuation > 0)
        add("matches go on after each round with probability " + shortestText(continuation) + ", " + lengthText());
    else if (rounds != matchRounds)
        add(lengthText() + " a match");
    if (noise > 0)
        add("noise " + shortestText(noise));
    if (!payoffs.standard())
        add("payoffs T=" + shortestText(payoffs.temptation) + " R=" + shortestText(payoffs.reward) + " P=" +
            shortestText(payoffs.punishment) + " S=" + shortestText(payoffs.sucker));
    return text;
}
