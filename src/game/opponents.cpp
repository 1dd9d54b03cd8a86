#include "game/opponents.h"

#include <algorithm>
#include <sstream>

namespace {

std::string validNames(const PrisonerDilemaFitness& roster)
{
    std::string names;
    for (const std::string& name : roster.stratNames)
        names += (names.empty() ? "" : ", ") + name;
    return names;
}

} // namespace

std::string chooseOpponents(PrisonerDilemaFitness& roster, const std::string& list, bool emptyAllowed)
{
    const std::string start = "Invalid value " + eoParamText::shownQuoted(list) + " for parameter --opponents: ";
    const std::string end = "; valid names: " + validNames(roster);
    if (list.empty() && emptyAllowed) {
        roster.setEnabled(std::vector<bool>(roster.stratNames.size(), false));
        return "";
    }
    if (list.empty())
        return start + "no opponent named" + end;
    std::vector<bool> chosen(roster.stratNames.size(), false);
    std::istringstream words(list);
    for (std::string name; std::getline(words, name, ',');) {
        const auto found = std::find(roster.stratNames.begin(), roster.stratNames.end(), name);
        if (name.empty())
            return start + "an empty name" + end;
        if (found == roster.stratNames.end())
            return start + "unknown name " + eoParamText::shownQuoted(name) + end;
        const std::size_t index = found - roster.stratNames.begin();
        if (chosen[index])
            return start + eoParamText::shownQuoted(name) + " named twice" + end;
        chosen[index] = true;
    }
    if (list.back() == ',')
        return start + "an empty name" + end;
    roster.setEnabled(chosen);
    return "";
}

std::string opponentList(const PrisonerDilemaFitness& roster)
{
    std::string list;
    for (std::size_t i = 0; i < roster.stratNames.size(); ++i)
        if (roster.stratEnabled[i])
            list += (list.empty() ? "" : ",") + roster.stratNames[i];
    return list;
}
