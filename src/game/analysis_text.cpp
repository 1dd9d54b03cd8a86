/*
 * Builds the plain-English report of an Analysis. describe writes a heading and, for genomes, the
 * opening and table-entry sections. It then writes the behaviour, the nearest named strategy and
 * the scores, using only the fields the analysis filled. The helpers here format the parts:
 * wrapped breaks each paragraph greedily at word boundaries, and padded aligns the opponent column
 * to the width that nameWidth picks. The sections on chance and on mistakes appear only when their
 * fields hold something.
 */
#include "game/analysis_text.h"

#include <algorithm>
#include <iomanip>
#include <sstream>
#include <vector>

#include "game/report.h"

namespace {

// The limit counts the prefix; a single word longer than the limit is still placed whole on its
// own line.
constexpr std::size_t lineWidth = 72;

// TEXT as lines of at most lineWidth characters, the first starting with FIRST, the
// others indented by MORE.
std::string wrapped(const std::string& text, const std::string& first, const std::string& more)
{
    std::istringstream words(text);
    std::string out;
    std::string line = first;
    bool empty = true;
    // Words are split on whitespace, so the text's own spacing and newlines collapse. A break
    // happens only once the line holds a word; the flag empty tracks this, so a prefix alone never
    // forces a break. Example: a 70-character line plus a 5-letter word needs 70 + 1 + 5 = 76 >
    // 72, so the line is flushed and the word starts after MORE.
    for (std::string word; words >> word;) {
        if (!empty && line.size() + 1 + word.size() > lineWidth) {
            out += line + "\n";
            line = more;
            empty = true;
        }
        line += (empty ? "" : " ") + word;
        empty = false;
    }
    // Text with no words still yields one line holding just the prefix.
    return out + line + "\n";
}

// As many of NOUN as the memory has rounds: "three rounds", at memory 1 "round".
std::string remembered(GenomeShape shape, const std::string& noun)
{
    // Indexed directly by memory, which this branch needs to be 2 to 4; memory 1 takes the
    // singular noun instead.
    static const char* const counts[] = {"", "", "two ", "three ", "four "};
    return shape.memory == 1 ? noun : counts[shape.memory] + noun + "s";
}

std::string roundsBefore(GenomeShape shape) { return "the " + remembered(shape, "round") + " before the first"; }

std::string openingText(GenomeShape shape, unsigned opening)
{
    // The register's two extremes get short sentences: 0 reads as all cooperation and the last
    // entry, entries() - 1, as all defection. Any other value is spelled out through the shape's
    // own and other letters.
    if (opening == 0)
        return "It assumes both players cooperated in " + roundsBefore(shape) + ".";
    if (opening == shape.entries() - 1)
        return "It assumes both players defected in " + roundsBefore(shape) + ".";
    return "It assumes these moves in " + roundsBefore(shape) + (shape.memory == 1 ? "" : ", oldest first") +
           ": its own " + shape.ownLetters(opening) + ", the other's " + shape.otherLetters(opening) + ".";
}

const char* verdictWord(Verdict verdict)
{
    switch (verdict) {
    case Verdict::yes: return "yes";
    case Verdict::no: return "no";
    case Verdict::partly: return "partly";
    // unseen falls through to the "cannot tell" return after the switch, as would any value
    // outside the enum.
    case Verdict::unseen: break;
    }
    return "cannot tell";
}

std::string property(const std::string& name, const std::string& meaning, const Property& p)
{
    // Each property is one wrapped paragraph, indented two spaces, with continuation lines
    // indented four.
    return wrapped(name + " (" + meaning + "): " + verdictWord(p.verdict) + ". " + p.evidence, "  ", "    ");
}

std::string padded(const std::string& text, std::size_t width)
{
    // Text as wide as the column or wider still gets one trailing space, so the next column never
    // touches it; e.g. "Opponent" padded to 5 becomes "Opponent ".
    return text.size() >= width ? text + " " : text + std::string(width - text.size(), ' ');
}

// The width of the opponents' column: the roster's names fit in 19; the rows of a population
// ("#12 (3x) SuspiciousTitForTat") widen it to the longest.
std::size_t nameWidth(const Analysis& facts)
{
    std::size_t width = 19;
    // Only population rows widen the column, each by its length plus one; roster names are not
    // measured, so they must fit in 19.
    if (facts.populationMembers > 0)
        for (const MatchFacts& match : facts.matches)
            width = std::max(width, match.opponent.size() + 1);
    return width;
}

// The nearest named strategy under the game's chance, beside the one of noise-free play.
std::string nearestUnderGameText(const Analysis& facts)
{
    // Needs both likeness lists to be non-empty; describe calls this only inside its likeness
    // check and only when likenessUnderGame has entries.
    const ExpectedLikeness& nearest = facts.likenessUnderGame.front();
    const std::string& calm = facts.likeness.front().name;
    std::string text = "Under this game (" + facts.game + "), expected over its chance: ";
    if (nearest.name == calm)
        text += "still plays most like " + calm + ", in " + std::to_string(nearest.percent()) + "% of moves.";
    else {
        // calmPercent stays 0 if the noise-free nearest name is absent from the list under the
        // game.
        int calmPercent = 0;
        for (const ExpectedLikeness& likeness : facts.likenessUnderGame)
            if (likeness.name == calm)
                calmPercent = likeness.percent();
        // The explanation depends on noisy: with noise the change is put down to slips, and
        // without it to a continuation that weights the early rounds.
        text += "plays most like " + nearest.name + ", in " + std::to_string(nearest.percent()) + "% of moves, and like " +
                calm + " in " + std::to_string(calmPercent) + "%. " +
                (facts.noisy ? "Noise makes both players slip now and then; how it answers those slips, which "
                               "play without noise never shows, is more like " + nearest.name + "."
                             : "A match that may end early counts its first rounds the most, and there it plays more "
                               "like " + nearest.name + ".");
    }
    std::string next;
    // Lists up to three runners-up, at indices 1 to 3, separated by commas.
    for (std::size_t i = 1; i < facts.likenessUnderGame.size() && i < 4; ++i)
        next += (i == 1 ? "" : ", ") + facts.likenessUnderGame[i].name + " " +
                std::to_string(facts.likenessUnderGame[i].percent()) + "%";
    return wrapped(text, "  ", "  ") + wrapped("Next under this game: " + next + ".", "  ", "    ");
}

std::string behaviourText(const Property& nice, const Property& retaliating, const Property& forgiving,
                          const Property& exploiting)
{
    return property("Nice", "never defects first", nice) +
           property("Retaliating", "defects right after being exploited", retaliating) +
           property("Forgiving", "cooperates again once the other does", forgiving) +
           property("Exploiting", "keeps defecting against a partner who always cooperates", exploiting);
}

// The four words again, measured under the game's chance.
std::string behaviourUnderGameText(const Analysis& facts)
{
    // Dereferences the optional; describe calls this only when behaviourUnderGame holds a value.
    const Behaviour& words = *facts.behaviourUnderGame;
    return "\n" + wrapped("Behaviour under this game (" + facts.game + "), expected over its chance", "", "  ") +
           wrapped("(against all roster opponents under the game, each round counted with the chance that its "
                   "match lasts that long, and a partner who always cooperates in a match of " +
                       std::to_string(facts.probeRounds) + " rounds" +
                       (facts.noisy ? " under its noise; a move it means is its table's, which noise may turn)" : ")"),
                   "  ", "  ") +
           behaviourText(words.nice, words.retaliating, words.forgiving, words.exploiting);
}

// The genome's answers to a mistake of its own: each partner's rounds from the mistake on, and
// what they show.
std::string afterMistakesText(const std::vector<AfterMistake>& answers)
{
    std::string out = "\nAfter a mistake\n";
    out += wrapped("(a match without noise in which its move of round " + std::to_string(mistakeRound) +
                       " comes out as the other move; the rounds from then on, its move first: DC = it "
                       "defected, the other cooperated)",
                   "  ", "  ");
    for (const AfterMistake& answer : answers) {
        // The label is padded to 21 after two spaces, and continuation lines are indented 23, so
        // wrapped rounds line up under the first.
        out += wrapped(roundsText(answer), "  " + padded("Against " + answer.partner + ":", 21), std::string(23, ' '));
        out += wrapped(answer.words, "    ", "    ");
    }
    return out;
}

} // namespace

int entryCount(const EntrySet& entries) { return static_cast<int>(entries.count()); }

std::string describe(const Analysis& facts)
{
    // Computed once, so the table-entry and score tables share the same opponent column.
    const std::size_t column = nameWidth(facts);
    std::ostringstream out;
    // Genomes get a fixed heading; any other player is named by facts.name.
    out << (facts.genome ? "How the genome plays" : "How " + facts.name + " plays") << "\n";
    out << "  C = cooperate, D = defect. Each match here lasts " << facts.rounds << " rounds.\n";
    if (!facts.game.empty()) {
        out << wrapped("The game: " + facts.game + ".", "  ", "  ");
        // This note appears only when the game has chance; when behaviourUnderGame is present, it
        // adds that the behaviour and nearest strategy were also measured under chance.
        if (facts.chancy)
            out << wrapped("The opening, the table entries and the behaviour are found in whole matches "
                           "without noise: the table's own play, which chance would only blur" +
                               std::string(facts.behaviourUnderGame ? "; the behaviour and the nearest named "
                                                                      "strategy also under the game's chance"
                                                                    : "") +
                               ". The scores are the game's.",
                           "  ", "  ");
    }

    if (facts.genome) {
        const GenomeShape& shape = facts.shape;
        out << "\nOpening\n";
        out << wrapped(openingText(shape, facts.opening), "  ", "  ");
        // Prints the first letter of firstMoves beside the table entry that the opening register
        // names.
        out << "  First move: " << facts.firstMoves.substr(0, 1) << ", from table entry " << shape.entryName(facts.opening)
            << ".\n";

        out << "\nTable entries used\n";
        out << wrapped("An entry is one cell of the rule table, named row/column: the other's last " + remembered(shape, "move") +
                           " / its own" + (shape.memory == 1 ? "" : ", oldest first") +
                           ". Entries not used against an opponent never matter against it.",
                       "  ", "  ");
        // The counts right-aligned under the widest, the number of entries.
        const std::string all = std::to_string(shape.entries());
        // Counts are right-aligned to the digit width of the total; e.g. with 64 entries the width
        // is 2, so 5 prints as " 5 of 64".
        const int width = static_cast<int>(all.size());
        for (const MatchFacts& match : facts.matches) {
            const int n = entryCount(match.usedEntries);
            out << "  " << padded(match.opponent, column) << std::setw(width) << n << " of " << all;
            // Entry names are listed only when four or fewer entries were used; with more, only
            // the count is shown.
            if (n <= 4) {
                std::string names;
                for (unsigned h = 0; h < shape.entries(); ++h)
                    if (match.usedEntries.test(h))
                        names += (names.empty() ? ": " : ", ") + shape.entryName(h);
                out << names;
            }
            out << "\n";
        }
        // With no rows, this line stands in for the "All of them" total.
        if (facts.matches.empty())
            out << "  No opponent is enabled.\n";
        else
            out << "  " << padded("All of them", column) << std::setw(width) << entryCount(facts.usedEntries) << " of "
                << all << "\n";
    }

    out << "\nBehaviour, measured by play\n";
    out << wrapped("(against all roster opponents, and two probes of " + std::to_string(facts.probeRounds) +
                       " rounds: a partner who always cooperates, and one who defects only in round " +
                       std::to_string(probeDefectionRound) + ")",
                   "  ", "  ");
    out << "  First moves (against AlwaysCooperate): " << facts.firstMoves << "\n";
    out << behaviourText(facts.nice, facts.retaliating, facts.forgiving, facts.exploiting);
    if (facts.behaviourUnderGame)
        out << behaviourUnderGameText(facts);
    if (!facts.afterMistakes.empty())
        out << afterMistakesText(facts.afterMistakes);

    out << "\nNearest named strategy\n";
    if (!facts.likeness.empty()) {
        const Likeness& nearest = facts.likeness.front();
        out << "  Plays like " << nearest.name << " in " << nearest.percent() << "% of moves.\n";
        std::string next;
        for (std::size_t i = 1; i < facts.likeness.size() && i < 4; ++i)
            next += (i == 1 ? "" : ", ") + facts.likeness[i].name + " " + std::to_string(facts.likeness[i].percent()) +
                    "%";
        out << wrapped("Next: " + next + ".", "  ", "    ");
        // The number of roster matches is the nearest strategy's observed rounds divided by rounds
        // per match: e.g. 1200 rounds at 200 a match gives 6; with rounds at 0 it gives 0.
        const int matches = facts.rounds == 0 ? 0 : nearest.rounds / facts.rounds;
        out << wrapped("(Each named strategy was shown this player's matches against all " + std::to_string(matches) +
                           " roster opponents, round by round; it agrees when it would have made the same move.)",
                       "  ", "  ");
        if (!facts.likenessUnderGame.empty())
            out << nearestUnderGameText(facts);
    }

    // Four headings: the population note when population members were played, otherwise expected
    // totals, one chancy match, or fixed-length matches. The population note's last clause tests
    // expected first, then chancy, then falls back to fixed rounds.
    if (facts.populationMembers > 0)
        out << "\n"
            << wrapped("Scores against the final population (no opponent is enabled): its " +
                           std::to_string(facts.populationMembers) +
                           " other members, a row for each distinct genome: #N its place in the population as "
                           "printed, (Kx) its copies, and the strategy it plays most like; " +
                           (facts.expected ? std::string("expected totals under the game, the moves of one match")
                            : facts.chancy ? std::string("one match under the game against each")
                                           : std::to_string(facts.rounds) + " rounds against each"),
                       "", "  ");
    else if (facts.expected)
        out << "\nScores (expected totals under the game; the moves of one match)\n";
    else if (!facts.chancy)
        out << "\nScores (" << facts.rounds << " rounds against each enabled opponent)\n";
    else
        out << "\nScores (one match under the game against each enabled opponent)\n";
    out << "  " << padded("Opponent", column) << "Score  First 10 moves: its / other's\n";
    bool random = false;
    for (const MatchFacts& match : facts.matches) {
        // The score is right-aligned in 5 characters, and only the first ten moves of each side
        // are shown.
        out << "  " << padded(match.opponent, column) << std::setw(5) << scoreText(match.score) << "  " << match.own.substr(0, 10)
            << " / " << match.other.substr(0, 10) << "\n";
        // Remembers any RandomStrategy row, so the note on its fixed sequence is printed once
        // after the table.
        random = random || match.opponent == "RandomStrategy";
    }
    if (facts.matches.empty())
        out << "  No opponent is enabled.\n";
    else
        out << "  " << padded("Average", column) << scoreText(facts.average) << "\n";
    if (random)
        out << "  RandomStrategy here plays a fixed random sequence of its own.\n";
    return out.str();
}
