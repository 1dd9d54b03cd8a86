// eoBit<F>: a bit string individual.
#ifndef EO_BIT_H
#define EO_BIT_H

#include <vector>
#include "EO.h"

// A bit string individual: a vector<bool> that also carries an EO fitness. It prints as the
// fitness (or INVALID), then the length, then the bits as 0s and 1s.
template <class F>
class eoBit : public EO<F>, public std::vector<bool>
{
public:
    typedef bool AtomType;

    explicit eoBit(unsigned size = 0, bool value = false) : std::vector<bool>(size, value) {}

    std::string className() const override { return "eoBit"; }
    void printOn(std::ostream& os) const override
    {
        EO<F>::printOn(os);
        os << ' ' << size() << ' ';
        for (bool bit : *this)
            os << (bit ? '1' : '0');
    }
};

#endif
