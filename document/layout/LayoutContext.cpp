/*
 * Keeps one document's layout state: selects the font, metrics and kerning for a character state,
 * looks up the decimal separator once, and creates the context on first request.
 */
#include "document/layout/LayoutContext.h"

#include <string>

#include "base/FontManager.h"
#include "base/ScreenMeasures.h"
#include "document/model/Document.h"
#include "platform/LocaleServices.h"

void TLayoutContext::SelectLayoutFont(const TDoc& doc, const TCharProps& state, uint32_t options) {
  m_font.state = state;
  const bool smallCaps = (options & lfoSmallCaps) && state[cpSmallCaps] > 0;
  int32_t size = state[cpSize];
  if (smallCaps) size = MulDiv(size, 80, 100);
  auto heightOf = [&](int32_t halfPoints) {
    return (options & lfoZoomSize) ? doc.View().FontHeightFromSize(halfPoints) : HalfPointsToFontHeight(halfPoints);
  };
  int32_t height = heightOf(size);
  TSharedFont* font = &FontManager().SelectFont(state, height);
  // Metrics are taken before the font is swapped for raised or lowered text, so such text does not
  // change the line's height.
  m_font.ascent = font->Metrics().ascent;
  m_font.descent = font->Metrics().descent;
  const int32_t position = state[cpVerticalPosition];
  if ((options & lfoRaisedFont) && (position == 1 || position == 2)) {
    // Raised and lowered text is narrower but keeps the line's full-size height.
    const int32_t size2 = smallCaps ? MulDiv(state[cpSize], 5200, 10000) : MulDiv(state[cpSize], 65, 100);
    height = heightOf(size2);
    font = &FontManager().SelectFont(state, height);
  }
  m_font.font = font;
  m_font.kerning = nullptr;
  const int32_t threshold = state[cpKerning];
  // The threshold is compared with the full size, but the pairs are fetched for the height finally
  // selected.
  if ((options & lfoKerning) && threshold > 0 && state[cpSize] >= threshold)
    m_font.kerning = &FontManager().GetKerningPairs(state, height);
}

char16_t TLayoutContext::DecimalSeparator() {
  if (m_decimalSeparator == 0) {
    const std::string& separator = platform::LocaleDecimalSeparator();
    // A separator that is not exactly one byte long falls back to a full stop.
    m_decimalSeparator = separator.size() == 1 ? static_cast<char16_t>(separator[0]) : u'.';
  }
  return m_decimalSeparator;
}

TLayoutContext& LayoutContextOf(TDoc& doc) {
  std::unique_ptr<TLayoutContextBase>& slot = doc.layoutState.context;
  if (!slot) slot = std::make_unique<TLayoutContext>();
  // The cast relies on the slot holding nothing but a TLayoutContext.
  return static_cast<TLayoutContext&>(*slot);
}
