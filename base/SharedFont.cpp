/*
 * Builds a font for a requested height and measures text with it. The constructor reads the face's
 * design metrics, works out the em in pixels, sets the face to that size and derives the text and
 * line metrics from the same scale. Character widths and glyph extents are then measured on demand
 * and cached. Measurements taken from the face go through DrawnCode first, so a substituted symbol
 * is measured by the glyph that is shown. The cached values hold only for the pixel size and
 * horizontal scale fixed at construction.
 */
#include "base/SharedFont.h"

#include <algorithm>
#include <cmath>

#include "base/OpenTypeTables.h"
#include "platform/LocaleServices.h"

namespace {

// Marks an empty slot in the width cache; 0 would not do, since a character can have no advance.
constexpr int32_t kNotMeasured = INT32_MIN;
constexpr double kDefaultEmPixels = 16;

int32_t Rounded(double value) { return static_cast<int32_t>(std::lround(value)); }

// The design metrics a font's tables give, in font units.
struct TDesignMetrics {
  double unitsPerEm = 0;
  double winAscent = 0;   // the system's ascent and descent
  double winDescent = 0;
  double ascender = 0;    // the line metrics: ascender, descender (negative) and line gap
  double descender = 0;
  double lineGap = 0;
  double avgCharWidth = 0;
  double maxAdvance = 0;
};

// From head, hhea and OS/2; a face without readable tables takes the rasteriser's metrics at its
// pixel size as if that size were the em.
TDesignMetrics ReadDesignMetrics(const platform::TFontFace& face) {
  TDesignMetrics m;
  const auto head = ParseHeadTable(face.Table("head"));
  const auto hhea = ParseHheaTable(face.Table("hhea"));
  const auto os2 = ParseOs2Table(face.Table("OS/2"));
  if (!head || !hhea) {
    // The em is kept at 1 or more because the constructor divides by it.
    m.unitsPerEm = std::max(1.0, face.PixelSize());
    m.winAscent = m.ascender = face.Ascent();
    m.winDescent = face.Descent();
    m.descender = -face.Descent();
    m.lineGap = face.Leading();
    m.avgCharWidth = face.Advance(U'x');
    m.maxAdvance = m.unitsPerEm;
    return m;
  }
  m.unitsPerEm = head->unitsPerEm;
  m.ascender = hhea->ascender;
  m.descender = hhea->descender;
  m.lineGap = hhea->lineGap;
  m.maxAdvance = hhea->advanceWidthMax;
  // Without usable OS/2 values the hhea line metrics stand in; the descender is negative there, so
  // it changes sign to become a descent.
  if (os2 && os2->winAscent + os2->winDescent > 0) {
    m.winAscent = os2->winAscent;
    m.winDescent = os2->winDescent;
    m.avgCharWidth = os2->avgCharWidth;
  } else {
    m.winAscent = hhea->ascender;
    m.winDescent = -hhea->descender;
    m.avgCharWidth = hhea->advanceWidthMax / 2.0;
  }
  return m;
}

}  // namespace

std::optional<int32_t> EmSpaceWidth(uint32_t code, const TTextMetrics& metrics) {
  const int32_t em = metrics.height - metrics.internalLeading;
  switch (code) {
    case 0x2002:
      return Rounded(em * 50 / 100.0);
    case 0x2003:
      return em;
    case 0x2005:
      return Rounded(em * 25 / 100.0);
    default:
      return std::nullopt;
  }
}

bool SameFontKey(const TCharProps& a, int32_t heightA, const TCharProps& b, int32_t heightB) {
  // The size property is left out on purpose: the heights passed in take its place in the key.
  return heightA == heightB && a[cpFont] == b[cpFont] && a[cpBold] == b[cpBold] && a[cpItalic] == b[cpItalic] &&
         a[cpScale] == b[cpScale];
}

TSharedFont::TSharedFont(const TCharProps& props, int32_t height, std::u16string_view faceName,
                         platform::TTextRendering rendering)
    : m_props(props),
      m_face(platform::TFontFaceRequest{std::u16string(faceName), height < 0 ? -static_cast<double>(height) : kDefaultEmPixels,
                                        props[cpBold] == 1, props[cpItalic] == 1, rendering}) {
  m_props[cpSize] = height;
  m_widths.fill(kNotMeasured);
  if (platform::CompareTextNoCase(m_face.FamilyName(), faceName) != 0) m_missingSymbolFont = SymbolFontOf(faceName);
  // This must run before SetPixelSize: a face without tables reports metrics at its current size,
  // and that same size serves as its em.
  const TDesignMetrics design = ReadDesignMetrics(m_face);
  const double cell = design.winAscent + design.winDescent;
  double em = kDefaultEmPixels;
  if (height < 0) {
    em = -static_cast<double>(height);
  } else if (height > 0) {
    // A cell height is converted to an em through the design cell. With 1000 units per em, ascent
    // 900 and descent 300, a height of 24 gives 24 * 1000 / 1200 = 20 pixels.
    em = cell > 0 ? height * design.unitsPerEm / cell : height;
  }
  m_face.SetPixelSize(em);
  const double scale = em / design.unitsPerEm;

  m_metrics.ascent = Rounded(design.winAscent * scale);
  m_metrics.descent = Rounded(design.winDescent * scale);
  m_metrics.height = m_metrics.ascent + m_metrics.descent;
  m_metrics.internalLeading = m_metrics.height - Rounded(em);
  const double lineSpan = design.ascender - design.descender;
  // Only the part of the line gap that the system's taller cell has not already used counts. With
  // a cell of 1200, a line span of 1000 and a gap of 300, 100 units remain, or 2 pixels at an em
  // of 20.
  m_metrics.externalLeading = std::max(0, Rounded((design.lineGap - (cell - lineSpan)) * scale));
  m_metrics.weight = props[cpBold] == 1 ? 700 : 400;
  m_metrics.italic = props[cpItalic] == 1;
  m_metrics.aveCharWidth = Rounded(design.avgCharWidth * scale);
  m_metrics.maxCharWidth = Rounded(design.maxAdvance * scale);

  // A scaled font is the same face made wider or narrower by its average character width.
  const int32_t percent = props[cpScale];
  if (percent != kUnsetProp && percent > 0 && percent != 100) {
    const int32_t naturalWidth = std::max(1, m_metrics.aveCharWidth);
    const int32_t width = std::max(1, Rounded(naturalWidth * percent / 100.0));
    // The factor comes from the rounded width, not from the percentage: an average width of 7 at
    // 150 % becomes 11, so glyphs stretch by 11/7 rather than 1.5.
    m_horizontalScale = static_cast<double>(width) / naturalWidth;
    m_metrics.aveCharWidth = width;
    m_metrics.maxCharWidth = Rounded(m_metrics.maxCharWidth * m_horizontalScale);
  }

  // Line metrics share the line gap above and below.
  const int32_t ascent = Rounded(design.ascender * scale);
  const int32_t descent = Rounded(design.descender * scale);
  const int32_t gap = Rounded(design.lineGap * scale);
  const int32_t adjustedAscent = ascent + gap / 2;
  // The descent is negative here, so subtracting it adds its size. The lower share takes the odd
  // pixel: a gap of 5 puts 2 above and 3 below, and the line height stays ascent plus depth plus
  // the full gap.
  const int32_t adjustedDescent = gap - descent - gap / 2;
  m_baselineShift = adjustedAscent - m_metrics.ascent;
  m_descent2 = adjustedDescent;
  m_lineHeight = adjustedAscent + adjustedDescent;
}

int32_t TSharedFont::GetCharWidth(uint32_t code) {
  if (code < m_widths.size()) {
    int32_t& width = m_widths[code];
    if (width == kNotMeasured) width = Measure(code);
    return width;
  }
  const auto it = std::lower_bound(m_wideCodes.begin(), m_wideCodes.end(), code);
  // The index is taken before inserting, which invalidates the iterator; both vectors must receive
  // the new entry at this same position to stay parallel.
  const auto index = it - m_wideCodes.begin();
  if (it != m_wideCodes.end() && *it == code) return m_wideWidths[static_cast<size_t>(index)];
  const std::optional<int32_t> emSpace = EmSpaceWidth(code, m_metrics);
  const int32_t width = emSpace ? *emSpace : Measure(code);
  m_wideCodes.insert(it, code);
  m_wideWidths.insert(m_wideWidths.begin() + index, width);
  return width;
}

uint32_t TSharedFont::DrawnCode(uint32_t code) const {
  if (m_missingSymbolFont == TSymbolFont::None) return code;
  const char16_t equivalent = SymbolFontEquivalent(m_missingSymbolFont, code);
  return equivalent != 0 ? equivalent : code;
}

TGlyphExtent TSharedFont::GetGlyphExtent(uint32_t code) {
  const auto found = m_glyphExtents.find(code);
  if (found != m_glyphExtents.end()) return found->second;
  const platform::TGlyphBox box = m_face.GlyphBox(DrawnCode(code));
  // Whole units that cover the ink, as a rasterised glyph's cell does.
  const int32_t above = static_cast<int32_t>(std::ceil(box.originHeight));
  const int32_t below = static_cast<int32_t>(std::ceil(box.height - box.originHeight));
  // The part below is negative for ink that floats above the baseline: a top at 10.2 and a height
  // of 3 give 11 and -7, hence a box 4 high. A glyph without ink gets a zero extent, which is
  // cached too.
  const TGlyphExtent extent = box.height > 0 ? TGlyphExtent{above, above + below} : TGlyphExtent{};
  m_glyphExtents.emplace(code, extent);
  return extent;
}

// Rounding comes once, after the stretch, so the error of a rounded advance is not multiplied.
int32_t TSharedFont::Measure(uint32_t code) const { return Rounded(m_face.Advance(DrawnCode(code)) * m_horizontalScale); }
