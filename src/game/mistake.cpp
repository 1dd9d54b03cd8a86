#include "game/mistake.h"

#include <algorithm>

#include "game/compete.h"
#include "game/genome_player.h"
#include "game/history.h"
#include "game/strategies.h"

namespace {

// The rounds shown when the players never cooperate again.
constexpr std::size_t shownWhenNever = 8;

// Plays as PLAYER, except that its move of round ROUND comes out as the other move. Its player
// is told what was played, as under noise.
class OneMistake final : public Strategy
{
public:
    OneMistake(Strategy& player, int round) : player(player), round(round) {}
    void reset() override
    {
        player.reset();
        played = 0;
    }
    int operator()() override
    {
        const int move = player();
        return ++played == round ? 1 - move : move;
    }
    void reward(int _reward) override { player.reward(_reward); }
    std::string getName() override { return player.getName(); }

private:
    Strategy& player;
    int round;
    int played = 0;
};

// What the rounds after a mistake show, in words.
std::string nameOf(const AfterMistake& answer)
{
    if (answer.before != "CC")
        return "there was no mutual cooperation before the mistake to return to.";
    const std::vector<std::string>& r = answer.rounds;
    const int k = answer.untilCooperation;
    const std::string again =
        "both cooperate again " + std::to_string(k) + (k == 1 ? " round" : " rounds") + " after the mistake.";
    if (k == 1)
        return "the mistake is let pass: " + again;
    if (k == 2 && r[1] == "CD")
        return "one echo, then it forgives: " + again;
    if (k == 2 && r[1] == "DD")
        return "punishes once, like win-stay lose-shift: " + again;
    if (k == 2 && r[1] == "DC")
        return "it defects once more, then both cooperate: " + again;
    if (k > 0)
        return again;
    const std::vector<std::string> tail(r.end() - 4, r.end());
    if (std::all_of(tail.begin(), tail.end(), [](const std::string& round) { return round == "DD"; }))
        return "both defect from then on, as grim trigger does: mutual cooperation never returns.";
    if (std::all_of(tail.begin(), tail.end(), [](const std::string& round) { return round == "CD" || round == "DC"; }))
        return "an echo that never ends: the two take turns at defecting, as tit for tat does against itself; "
               "mutual cooperation never returns.";
    return "mutual cooperation never returns.";
}

AfterMistake answer(const eoBit<double>& genome, Strategy& partner, const std::string& partnerName)
{
    IndiStrategy player(genome);
    OneMistake mistaken(player, mistakeRound);
    // After the mistake the players' states are functions of the last rounds, which take at
    // most history::entries values: a match that long after it shows whether both ever
    // cooperate again.
    const int rounds = mistakeRound + static_cast<int>(history::entries) + 4;
    Compete compete(rounds, 0);
    const MatchRecord match = compete.record(mistaken, partner);
    auto pair = [&match](std::size_t t) { return std::string{match.firstMoves[t], match.secondMoves[t]}; };

    AfterMistake result;
    result.partner = partnerName;
    const std::size_t mistake = mistakeRound - 1;
    result.before = pair(mistake - 1);
    result.rounds.push_back(pair(mistake));
    for (std::size_t t = mistake + 1; t < match.firstMoves.size(); ++t) {
        result.rounds.push_back(pair(t));
        if (result.before == "CC" && result.rounds.back() == "CC") {
            result.untilCooperation = static_cast<int>(t - mistake);
            break;
        }
    }
    if (result.untilCooperation < 0) {
        const std::vector<std::string> all = result.rounds;
        result.rounds.assign(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(shownWhenNever));
        result.name = nameOf(AfterMistake{"", result.before, all, -1, ""});
    } else
        result.name = nameOf(result);
    return result;
}

} // namespace

std::vector<AfterMistake> afterMistakes(const eoBit<double>& genome)
{
    IndiStrategy twin(genome);
    CopyPartner titForTat;
    return {answer(genome, twin, "itself"), answer(genome, titForTat, "tit for tat")};
}
