#include "game/classic_tables.h"

#include <stdexcept>

unsigned openingOf(int own3, int other3, int own2, int other2, int own1, int other1)
{
    return static_cast<unsigned>(32 * own3 + 16 * other3 + 8 * own2 + 4 * other2 + 2 * own1 + other1);
}

eoBit<double> tableGenome(int (*rule)(unsigned history), unsigned opening)
{
    eoBit<double> genome(70);
    for (unsigned h = 0; h < 64; ++h)
        genome[h] = rule(h) != 0;
    for (int i = 0; i < 6; ++i)
        genome[64 + i] = ((opening >> (5 - i)) & 1u) != 0;
    return genome;
}

namespace {

// Cooperates after a round in which both made the same move, defects otherwise. (The
// roster's Pavlov, which reads only its own reward, plays like tit for tat instead.)
int winStayLoseShift(unsigned h) { return ownMove(h, 1) == otherMove(h, 1) ? 0 : 1; }

// Once the other has defected it defects, and its own defection keeps it defecting.
int grimTrigger(unsigned h) { return ownMove(h, 1) | otherMove(h, 1); }

// Tit for tat that assumes the other defected just before the first round.
int copyOther(unsigned h) { return otherMove(h, 1); }

} // namespace

const std::vector<NamedTable>& classicTables()
{
    static const std::vector<NamedTable> tables = {
        {"Win-stay lose-shift", tableGenome(winStayLoseShift, openingOf(0, 0, 0, 0, 0, 0))},
        {"Grim trigger", tableGenome(grimTrigger, openingOf(0, 0, 0, 0, 0, 0))},
        {"Suspicious tit for tat", tableGenome(copyOther, openingOf(0, 0, 0, 0, 0, 1))},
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
