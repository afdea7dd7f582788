/*
 * Each call gets its own filler, dropped when it returns.
 */
#include "document/layout/BoxFilling.h"

#include "document/layout/BoxFiller.h"

uint8_t FillBox(TBox& box, TTextRange& range) { return TBoxFiller(box, range).Run(); }
