#include "game/classic_tables.h"

#include <stdexcept>

#include "game/history.h"

eoBit<double> tableGenome(int (*rule)(unsigned history), unsigned opening)
{
    eoBit<double> genome(history::genomeBits);
    for (unsigned h = 0; h < history::entries; ++h)
        genome[h] = rule(h) != 0;
    history::setOpening(genome, opening);
    return genome;
}

namespace {

// Cooperates after a round in which both made the same move, defects otherwise. (The
// roster's Pavlov, which reads only its own reward, plays like tit for tat instead.)
int winStayLoseShift(unsigned h) { return history::ownMove(h, 1) == history::otherMove(h, 1) ? 0 : 1; }

// Once the other has defected it defects, and its own defection keeps it defecting.
int grimTrigger(unsigned h) { return history::ownMove(h, 1) | history::otherMove(h, 1); }

// Tit for tat that assumes the other defected just before the first round.
int copyOther(unsigned h) { return history::otherMove(h, 1); }

} // namespace

const std::vector<NamedTable>& classicTables()
{
    static const std::vector<NamedTable> tables = {
        {"Win-stay lose-shift", "WinStayLoseShift", tableGenome(winStayLoseShift, history::fromRounds(0, 0, 0, 0, 0, 0))},
        {"Grim trigger", "GrimTrigger", tableGenome(grimTrigger, history::fromRounds(0, 0, 0, 0, 0, 0))},
        {"Suspicious tit for tat", "SuspiciousTitForTat", tableGenome(copyOther, history::fromRounds(0, 0, 0, 0, 0, 1))},
    };
    return tables;
}

const eoBit<double>& classicTable(const std::string& name)
{
    for (const NamedTable& table : classicTables())
        if (table.name == name)
            return table.genome;
    throw std::invalid_argument("no classic table named " + name);
}
