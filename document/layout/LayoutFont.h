#pragma once
// The formatter's program-wide working state (main thread only): the current character state in
// layout units, its font, the font's ascent and descent, and its kerning pairs. Formatting
// carries it from one line to the next; painting and the screen pass set it up the same way, so
// layout and painting measure alike.

#include <cstdint>

#include "base/FormatProps.h"

class TDoc;
class TKerningPairs;
class TSharedFont;

enum TLayoutFontOption : uint32_t {
  lfoZoomSize = 0x1,      // size for the document's zoom
  lfoKerning = 0x2,       // make the kerning pairs current
  lfoRaisedFont = 0x4,    // a second, smaller font for superscript and subscript
  lfoSmallCaps = 0x8,     // honour small capitals
  lfoKeepSelected = 0x10,
};
constexpr uint32_t kFormatterFontOptions = lfoKerning | lfoRaisedFont | lfoSmallCaps;

struct TLayoutFontState {
  TCharProps state{};  // size (1) and kerning threshold (21) in layout units
  TSharedFont* font = nullptr;  // the font widths are measured with
  int32_t ascent = 0;   // of the full-size font
  int32_t descent = 0;
  const TKerningPairs* kerning = nullptr;  // null when the state is not kerned
};

TLayoutFontState& LayoutFont();

// Makes the font of the state current (the state is copied into LayoutFont().state).
void SelectLayoutFont(const TDoc& doc, const TCharProps& state, uint32_t options);
