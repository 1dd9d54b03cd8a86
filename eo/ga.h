// Bit strings and their operators.
#ifndef EO_GA_H
#define EO_GA_H

#include "eoBit.h"
#include "eoBitOp.h"

#endif
