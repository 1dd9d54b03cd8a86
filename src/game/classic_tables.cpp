#include "game/classic_tables.h"

#include <array>
#include <stdexcept>

eoBit<double> tableGenome(int (*rule)(unsigned history), unsigned opening, GenomeShape shape)
{
    eoBit<double> genome(shape.bits());
    for (unsigned h = 0; h < shape.entries(); ++h)
        genome[h] = rule(h) != 0;
    shape.setOpening(genome, opening);
    return genome;
}

namespace {

// The openings: both cooperated in every round before the first, or the other defected in
// the round just before it.
constexpr unsigned allCooperated = 0;
constexpr unsigned otherDefectedLast = 1;

// Cooperates after a round in which both made the same move, defects otherwise. (The
// roster's Pavlov, which reads only its own reward, plays like tit for tat instead.)
int winStayLoseShift(unsigned h) { return history::ownMove(h, 1) == history::otherMove(h, 1) ? 0 : 1; }

// Once the other has defected it defects, and its own defection keeps it defecting.
int grimTrigger(unsigned h) { return history::ownMove(h, 1) | history::otherMove(h, 1); }

// Plays the other's last move.
int copyOther(unsigned h) { return history::otherMove(h, 1); }

std::vector<NamedTable> tablesOf(GenomeShape shape)
{
    return {
        {"Win-stay lose-shift", "WinStayLoseShift", tableGenome(winStayLoseShift, allCooperated, shape)},
        {"Grim trigger", "GrimTrigger", tableGenome(grimTrigger, allCooperated, shape)},
        // Tit for tat that assumes the other defected just before the first round.
        {"Suspicious tit for tat", "SuspiciousTitForTat", tableGenome(copyOther, otherDefectedLast, shape)},
    };
}

} // namespace

const std::vector<NamedTable>& classicTables(GenomeShape shape)
{
    static const auto byMemory = [] {
        std::array<std::vector<NamedTable>, GenomeShape::mostMemory + 1> tables;
        for (int memory = GenomeShape::leastMemory; memory <= GenomeShape::mostMemory; ++memory)
            tables[memory] = tablesOf(GenomeShape{memory});
        return tables;
    }();
    return byMemory.at(shape.memory);
}

const eoBit<double>& classicTable(const std::string& name, GenomeShape shape)
{
    for (const NamedTable& table : classicTables(shape))
        if (table.name == name)
            return table.genome;
    throw std::invalid_argument("no classic table named " + name);
}

eoBit<double> titForTatTable(GenomeShape shape) { return tableGenome(copyOther, allCooperated, shape); }
