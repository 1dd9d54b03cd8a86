/*
 * Gives each of the five fixed players of my_strategy.h its name.
 */
#include "game/my_strategy.h"

std::string Spite::getName() { return "Spite"; }
std::string CCD::getName() { return "CCD"; }
std::string DDC::getName() { return "DDC"; }
std::string FQuick::getName() { return "FQuick"; }
std::string TF2T::getName() { return "TF2T"; }
