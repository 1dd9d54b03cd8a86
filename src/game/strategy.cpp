/*
 * Returns each of six players' shown names as fixed strings; the tit-for-tat player is
 * TFT_(CopyPartner).
 */
#include "game/strategy.h"

std::string RandomStrategy::getName() { return "RandomStrategy"; }
std::string AlwaysCooperate::getName() { return "AlwaysCooperate"; }
std::string AlwaysDeceive::getName() { return "AlwaysDeceive"; }
std::string CopyPartner::getName() { return "TFT_(CopyPartner)"; }
std::string Alternate::getName() { return "Alternate"; }
std::string Pavlov::getName() { return "Pavlov"; }
