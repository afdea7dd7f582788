#pragma once
// A font made from a character format at a height, with its metrics and a cache of character
// widths: what layout measures and painting draws with. Shared by every character format with
// the same key (font record, height, bold, italic, scale) through the font manager's cache.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "base/FormatProps.h"
#include "base/SymbolFontCodes.h"
#include "platform/FontFace.h"

// The text metrics of a font in device units, as the system reports them for a font made at a
// height.
struct TTextMetrics {
  int32_t height = 0;  // ascent + descent
  int32_t ascent = 0;
  int32_t descent = 0;
  int32_t internalLeading = 0;  // height less the em size
  int32_t externalLeading = 0;
  int32_t aveCharWidth = 0;
  int32_t maxCharWidth = 0;
  int32_t weight = 400;
  bool italic = false;
};

// A glyph's ink in whole device units, as the system's glyph metrics give it: the rise of its top
// above the baseline and the height of its black box.
struct TGlyphExtent {
  int32_t originHeight = 0;
  int32_t blackBoxHeight = 0;
};

// The width of the spaces that are fixed fractions of the em (en space U+2002 a half, em space
// U+2003 the whole, four-per-em space U+2005 a quarter), the em being the height less the
// internal leading; nullopt for other codes.
std::optional<int32_t> EmSpaceWidth(uint32_t code, const TTextMetrics& metrics);

// True when two property sets, with their heights, make the same font: font, bold, italic and
// scale equal.
bool SameFontKey(const TCharProps& a, int32_t heightA, const TCharProps& b, int32_t heightB);

class TSharedFont {
 public:
  // height < 0: the em size in pixels; > 0: the cell height (ascent + descent); 0: a default size.
  TSharedFont(const TCharProps& props, int32_t height, std::u16string_view faceName,
              platform::TTextRendering rendering);
  TSharedFont(const TSharedFont&) = delete;
  TSharedFont& operator=(const TSharedFont&) = delete;

  // The properties it was made from, with property 1 (size) replaced by the height.
  const TCharProps& Props() const { return m_props; }
  int32_t Height() const { return m_props[cpSize]; }
  const TTextMetrics& Metrics() const { return m_metrics; }
  // Line metrics from the font's ascender, descender and line gap, the gap shared above and below.
  int32_t Descent2() const { return m_descent2; }
  int32_t LineHeight() const { return m_lineHeight; }
  // How far the adjusted ascent lies above the system's ascent.
  int32_t BaselineShift() const { return m_baselineShift; }
  // Horizontal stretch of the glyphs from the character scale (1 at 100 %).
  double HorizontalScale() const { return m_horizontalScale; }
  const platform::TFontFace& Face() const { return m_face; }

  // The code whose glyph shows the code: a symbol of a symbol font the system lacks is shown by
  // its usual Unicode equivalent in the substitute face; any other code is itself.
  uint32_t DrawnCode(uint32_t code) const;
  // The advance of a UTF-16 code in device units, measured once.
  int32_t GetCharWidth(uint32_t code);
  // The ink of the code's glyph, read once.
  TGlyphExtent GetGlyphExtent(uint32_t code);

  int32_t UseCount = 1;

 private:
  int32_t Measure(uint32_t code) const;

  TCharProps m_props;
  platform::TFontFace m_face;
  TTextMetrics m_metrics;
  int32_t m_descent2 = 0;
  int32_t m_lineHeight = 0;
  int32_t m_baselineShift = 0;
  double m_horizontalScale = 1;
  TSymbolFont m_missingSymbolFont = TSymbolFont::None;  // the symbol font the face stands in for
  std::array<int32_t, 256> m_widths;
  std::vector<uint32_t> m_wideCodes;  // sorted, parallel to m_wideWidths
  std::vector<int32_t> m_wideWidths;
  std::map<uint32_t, TGlyphExtent> m_glyphExtents;
};
