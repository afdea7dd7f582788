#pragma once
// The document's table of interned character states: each line records the state in effect at
// its first content byte by index, so formatting can resume from any line.

#include <cstdint>

#include "base/FormatProps.h"

class TDoc;

// The index of an equal state (searched from the newest), else of the state appended.
uint16_t InternCharState(TDoc& doc, const TCharProps& state);
// Entry index with size and kerning threshold back in half points (÷ 16, half up); the default
// character properties for an index the table does not hold.
void LoadCharState(const TDoc& doc, TCharProps& state, uint16_t index);
