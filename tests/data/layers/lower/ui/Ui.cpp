/*
 * Ui calls Lower anew each time and adds 2.
 */
#include "lower/ui/Ui.h"

#include "lower/Lower.h"

int Ui() { return Lower() + 2; }
