/*
 * Keeps one font state shared by all callers of these free functions and fills it for a given
 * character state. Each selection overwrites the last, so a caller must read the result before
 * anything selects again.
 */
#include "document/layout/LayoutFont.h"

#include "base/FontManager.h"
#include "base/ScreenMeasures.h"
#include "document/model/Document.h"

TLayoutFontState& LayoutFont() {
  static TLayoutFontState state;
  return state;
}

// Follows the same steps as TLayoutContext::SelectLayoutFont, so a change to the sizing must go
// into both to keep their results equal.
void SelectLayoutFont(const TDoc& doc, const TCharProps& state, uint32_t options) {
  TLayoutFontState& current = LayoutFont();
  current.state = state;
  const bool smallCaps = (options & lfoSmallCaps) && state[cpSmallCaps] > 0;
  int32_t size = state[cpSize];
  if (smallCaps) size = MulDiv(size, 80, 100);
  auto heightOf = [&](int32_t halfPoints) {
    return (options & lfoZoomSize) ? doc.View().FontHeightFromSize(halfPoints) : HalfPointsToFontHeight(halfPoints);
  };
  int32_t height = heightOf(size);
  TSharedFont* font = &FontManager().SelectFont(state, height);
  current.ascent = font->Metrics().ascent;
  current.descent = font->Metrics().descent;
  const int32_t position = state[cpVerticalPosition];
  if ((options & lfoRaisedFont) && (position == 1 || position == 2)) {
    // Raised and lowered text is narrower but keeps the line's full-size height.
    const int32_t size2 = smallCaps ? MulDiv(state[cpSize], 5200, 10000) : MulDiv(state[cpSize], 65, 100);
    height = heightOf(size2);
    font = &FontManager().SelectFont(state, height);
  }
  current.font = font;
  // Reset on each call, so pairs from the previous font never stay with a state that does not ask
  // for kerning.
  current.kerning = nullptr;
  const int32_t threshold = state[cpKerning];
  if ((options & lfoKerning) && threshold > 0 && state[cpSize] >= threshold)
    current.kerning = &FontManager().GetKerningPairs(state, height);
}
