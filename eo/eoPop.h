// eoPop<EOT>: a population, a vector of individuals.
#ifndef EO_POP_H
#define EO_POP_H

#include <algorithm>
#include <vector>
#include "eoObject.h"

// A population is an ordered vector of individuals: the order between individuals comes from EOT's
// operator<, and the greatest under it counts as the best.
template <class EOT>
class eoPop : public std::vector<EOT>, public eoObject, public eoPrintable
{
public:
    eoPop() = default;

    // Best first.
    void sort() { std::sort(this->begin(), this->end(), [](const EOT& a, const EOT& b) { return b < a; }); }

    // The first of equal maxima.
    typename std::vector<EOT>::const_iterator best_element() const
    {
        // If the population is empty, the call returns end(), which must not be dereferenced.
        return std::max_element(this->begin(), this->end());
    }

    // Swapping the vector bases exchanges the whole contents of two populations without copying
    // any individual, which is how eoGenerationalReplacement hands the offspring over.
    void swap(eoPop& other) { std::vector<EOT>::swap(other); }

    std::string className() const override { return "eoPop"; }
    void printOn(std::ostream& os) const override
    {
        // The size is written first, then one individual per line.
        os << this->size() << '\n';
        for (const EOT& indi : *this)
            os << indi << '\n';
    }
};

#endif
