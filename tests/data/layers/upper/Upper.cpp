/*
 * Upper() depends on the lower layer: its result is Lower()'s plus one.
 */
#include "upper/Upper.h"

#include "lower/Lower.h"

int Upper() { return Lower() + 1; }
