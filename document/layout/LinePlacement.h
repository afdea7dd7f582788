#pragma once
// Placing the lines of one paragraph (or its rest) into a text box: spacing, wrapping around
// floating shapes and drop caps, anchored shapes, footnotes, line numbers, widows and orphans.

#include <cstdint>

#include "document/model/LayoutBox.h"

// Places lines of the range's paragraph into the text box; returns TFillResult flags and advances
// the range's start past the lines placed.
uint8_t FillBoxLines(TBox& box, TTextRange& range);
// The box is the lowest of the page's body: last in its area, column and section part.
bool IsAtPageBottom(const TBox& box);
