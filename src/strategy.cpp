/*
 * Defines the random move that RandomStrategy and the match engine share, and the display names of
 * the six fixed players in strategy.h.
 */
#include "strategy.h"

#include <cstdlib>

int randomMove()
{
    // The divisor is 2^31 whatever RAND_MAX is.
    const double q = std::rand() / 2147483648.0;
    // q > 0.5 holds exactly when rand() returned more than 2^30 = 1073741824.
    return q > 0.5 ? 0 : 1;
}

std::string RandomStrategy::getName() { return "RandomStrategy"; }
std::string AlwaysCooperate::getName() { return "AlwaysCooperate"; }
std::string AlwaysDeceive::getName() { return "AlwaysDeceive"; }
std::string CopyPartner::getName() { return "TFT_(CopyPartner)"; }
std::string Alternate::getName() { return "Alternate"; }
std::string Pavlov::getName() { return "Pavlov"; }
