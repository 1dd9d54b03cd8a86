/*
 * Applies a comma-separated list of opponent names to a roster, and tells what such a list makes
 * of it. chooseOpponents reads each name as a roster entry, a classic table for the genome shape,
 * or a "genome:" bit string, and checks the whole list before it changes the roster. It returns an
 * error message, or an empty string on success. rosterSizeFor counts the entries a list would
 * leave, and opponentList joins the names of the enabled entries.
 */
#include "game/opponents.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>

#include "game/classic_tables.h"
#include "game/genome_text.h"

namespace {

// Marks a name as a genome written out in bits; what follows the prefix is read as the genome.
const std::string genomePrefix = "genome:";

// The genome named is the one of the run's memory, the usual one; a genome of another memory
// is taken as well.
std::string validNames(GenomeShape shape)
{
    // The names shown after an invalid list: the fixed strategies', then the classic tables' for
    // SHAPE, then the genome form with SHAPE's bit count.
    std::string names;
    for (const FixedStrategyRow& row : fixedStrategies())
        names += (names.empty() ? "" : ", ") + std::string(row.name);
    for (const NamedTable& table : classicTables(shape))
        names += ", " + table.opponentName;
    return names + ", or genome:BITS (" + std::to_string(shape.bits()) + " characters 0 or 1)";
}

// The classic table of SHAPE whose opponent name is NAME, or null when none has it.
const NamedTable* classicNamed(const std::string& name, GenomeShape shape)
{
    for (const NamedTable& table : classicTables(shape))
        if (table.opponentName == name)
            return &table;
    return nullptr;
}

} // namespace

std::string chooseOpponents(PrisonerDilemaFitness& roster, const std::string& list, bool emptyAllowed,
                            GenomeShape shape)
{
    const std::string start = eoParamText::invalidValue(list, "opponents", "");
    const std::string end = "; valid names: " + validNames(shape);
    const std::vector<RosterEntry>& entries = roster.entries();
    // An empty list that is allowed disables every entry and adds no opponent.
    if (list.empty() && emptyAllowed) {
        roster.setEnabled(std::vector<bool>(entries.size(), false));
        return "";
    }
    if (list.empty())
        return start + "no opponent named" + end;
    // What the list asks for, checked whole before the roster changes: its entries, and the
    // genome opponents to add, in the order named.
    std::vector<bool> chosen(entries.size(), false);
    std::vector<std::pair<std::string, eoBit<double>>> added;
    std::vector<std::string> seen;
    std::istringstream words(list);
    // std::getline yields an empty first name for a leading comma or ",,", caught next.
    for (std::string name; std::getline(words, name, ',');) {
        if (name.empty())
            return start + "an empty name" + end;
        // A name repeated in the list is refused, a genome's as well.
        if (std::find(seen.begin(), seen.end(), name) != seen.end())
            return start + eoParamText::shownQuoted(name) + " named twice" + end;
        seen.push_back(name);
        const auto found = std::find_if(entries.begin(), entries.end(),
                                        [&name](const RosterEntry& entry) { return entry.name == name; });
        // A roster entry wins over a classic table or genome of the same name.
        if (found != entries.end())
            chosen[found - entries.begin()] = true;
        else if (const NamedTable* table = classicNamed(name, shape))
            added.emplace_back(name, table->genome);
        else if (name.compare(0, genomePrefix.size(), genomePrefix) == 0) {
            try {
                added.emplace_back(name, readGenomeOfAnyMemory(name.substr(genomePrefix.size()), shape));
            } catch (const std::invalid_argument& e) {
                return start + eoParamText::shownQuoted(name) + " is no genome: " + e.what();
            }
        } else
            return start + "unknown name " + eoParamText::shownQuoted(name) + end;
    }
    // After a trailing comma std::getline yields no last empty name, so "a," would pass without
    // this check.
    if (list.back() == ',')
        return start + "an empty name" + end;
    // Reached only when every name is valid, so a refused list leaves the roster unchanged;
    // entries not named are disabled.
    roster.setEnabled(chosen);
    for (const auto& [name, genome] : added)
        roster.addGenomeOpponent(name, genome);
    return "";
}

// A list of two names, one a fixed strategy and one not, gives fixedStrategies().size() + 1; names
// are not otherwise checked.
std::size_t rosterSizeFor(const std::string& list)
{
    const std::vector<FixedStrategyRow>& fixed = fixedStrategies();
    std::size_t size = fixed.size();
    std::istringstream words(list);
    for (std::string name; std::getline(words, name, ',');)
        size += std::none_of(fixed.begin(), fixed.end(), [&name](const FixedStrategyRow& row) { return name == row.name; });
    return size;
}

// Empty when no entry is enabled.
std::string opponentList(const PrisonerDilemaFitness& roster, const std::string& separator)
{
    std::string list;
    for (const RosterEntry& entry : roster.entries())
        if (entry.enabled)
            list += (list.empty() ? "" : separator) + entry.name;
    return list;
}
