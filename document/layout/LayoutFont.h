#pragma once
// The selected layout font of a layout context: the current character state in layout units, its
// font, the font's ascent and descent, and its kerning pairs, with the options of selecting it.
// Formatting and the screen pass select fonts the same way, so layout and painting measure alike.

#include <cstdint>

#include "base/FormatProps.h"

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
