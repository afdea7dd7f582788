#pragma once
// What a document keeps of its caret besides the position: where the caret bitmap stands in
// document pixels, its measures, the attributes and font measures it was made from, the paragraph
// format typing will use and the time of the last jump back to an earlier edit place.

#include <cstdint>

#include "base/FormatProps.h"

// How the layout's SetCaretPos places the caret.
enum TCaretFlag : uint32_t {
  cfOnlyWhenNeeded = 0x1,  // refresh only when the caret moved or left the screen
  cfKeepAtBreak = 0x2,     // stay after a break that ends the line
  cfClearSelection = 0x4,
  cfNoRefresh = 0x8,       // neither typing attributes, caret shape nor view
};

struct TCaretMetrics {
  int32_t width = 0;
  int32_t height = 0;
  int32_t xOffset = 0;  // how far the bitmap starts left of the character's x
  int32_t yOffset = 0;  // how far above the caret's top the bitmap starts
};

struct TCaretState {
  int32_t x = 0;  // the bitmap's top-left, document pixels
  int32_t y = 0;
  TCaretMetrics metrics;
  TCharProps attrs{};  // the caret's font
  int32_t fontAscent = 0;  // of that font, pixels at the zoom
  int32_t fontDescent = 0;
  TParFormat typingParFormat{};
  // Tick count of the last jump back to an earlier edit place; 0 none. While set the caret
  // carries the large indicator.
  uint32_t goBackMarkTime = 0;
};
