#include "game/mistake.h"

#include <algorithm>

#include "game/compete.h"
#include "game/genome_player.h"
#include "game/history.h"
#include "game/strategies.h"

namespace {

// Plays as PLAYER, except that its move of round ROUND comes out as the other move; PLAYER is
// told what was played, as under noise.
class OneMistake final : public Strategy
{
public:
    OneMistake(Strategy& _player, int _round) : player(_player), round(_round) {}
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

std::string roundCount(int rounds) { return std::to_string(rounds) + (rounds == 1 ? " round" : " rounds"); }

// What the rounds after the mistake show, in words.
std::string wordsFor(const AfterMistake& answer)
{
    const std::vector<std::string>& r = answer.rounds;
    const int k = answer.untilCooperation;
    if (answer.before != "CC")
        return "They were not both cooperating before the mistake (round " + std::to_string(mistakeRound - 1) +
               " was " + answer.before + "): there is no mutual cooperation to return to.";
    const std::string again = "cooperate again " + roundCount(k) + " after the mistake.";
    if (k == 1)
        return "Let pass: both cooperate again in the very next round.";
    if (k == 2 && r[1] == "CD")
        return "One echo, then it forgives: both " + again;
    if (k == 2 && r[1] == "DD")
        return "Punished once, like win-stay lose-shift: both " + again;
    if (k == 2 && r[1] == "DC")
        return "It defects once more, unanswered: both " + again;
    if (k > 0)
        return "Both " + again;
    const std::vector<std::string>& cycle = answer.repeated;
    if (cycle == std::vector<std::string>{"DD"})
        return "Both defect from then on, as grim trigger does: mutual cooperation never returns.";
    if (cycle == std::vector<std::string>{"DC", "CD"} || cycle == std::vector<std::string>{"CD", "DC"})
        return "An echo without end: the two take turns at defecting, as tit for tat does against itself; "
               "mutual cooperation never returns.";
    std::string pattern;
    for (const std::string& round : cycle)
        pattern += (pattern.empty() ? "" : " ") + round;
    return "Mutual cooperation never returns: the rounds repeat " + pattern + " without end.";
}

} // namespace

std::string roundsText(const AfterMistake& answer)
{
    std::string text;
    for (const std::string& round : answer.rounds)
        text += (text.empty() ? "" : " ") + round;
    return answer.untilCooperation < 0 ? text + " ..." : text;
}

AfterMistake afterMistake(Strategy& player, Strategy& partner, const std::string& partnerName, int states)
{
    OneMistake mistaken(player, mistakeRound);
    // From the mistake on, the players go through at most STATES joint states before they
    // repeat, in a cycle of at most STATES rounds: three times as many rounds show it twice.
    const int after = 3 * states;
    Compete compete(mistakeRound + after, 0);
    const MatchRecord match = compete.record(mistaken, partner);
    const auto pair = [&match](std::size_t t) { return std::string{match.firstMoves[t], match.secondMoves[t]}; };
    const std::size_t mistake = mistakeRound - 1;
    std::vector<std::string> all;
    for (std::size_t t = mistake; t < match.firstMoves.size(); ++t)
        all.push_back(pair(t));

    AfterMistake answer;
    answer.partner = partnerName;
    answer.before = pair(mistake - 1);
    if (answer.before == "CC")
        for (std::size_t t = 1; t < all.size() && answer.untilCooperation < 0; ++t)
            if (all[t] == "CC")
                answer.untilCooperation = static_cast<int>(t);
    if (answer.untilCooperation > 0)
        answer.rounds.assign(all.begin(), all.begin() + answer.untilCooperation + 1);
    else {
        // The shortest period of the rounds once they repeat, and the first round of the repeat.
        const std::size_t settled = static_cast<std::size_t>(states);
        std::size_t period = 1;
        const auto repeatsFrom = [&all](std::size_t from, std::size_t p) {
            for (std::size_t t = from; t + p < all.size(); ++t)
                if (all[t] != all[t + p])
                    return false;
            return true;
        };
        while (!repeatsFrom(settled, period))
            ++period;
        std::size_t start = settled;
        while (start > 0 && all[start - 1] == all[start - 1 + period])
            --start;
        answer.repeated.assign(all.begin() + static_cast<std::ptrdiff_t>(start),
                               all.begin() + static_cast<std::ptrdiff_t>(start + period));
        answer.rounds.assign(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(std::min(start + 2 * period, all.size())));
    }
    answer.words = wordsFor(answer);
    return answer;
}

std::vector<AfterMistake> afterMistakes(const eoBit<double>& genome)
{
    // Against itself or tit for tat, whose state is the genome's own last move, a genome's
    // register holds the joint state.
    const int states = static_cast<int>(GenomeShape::of(genome).entries());
    IndiStrategy player(genome), twin(genome);
    CopyPartner titForTat;
    return {afterMistake(player, twin, "itself", states), afterMistake(player, titForTat, "tit for tat", states)};
}
