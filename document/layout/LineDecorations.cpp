/*
 * Paints what surrounds the glyphs of a line: paragraph shading and borders, highlight, field
 * shading, underlines, strike-through, tab arrows and leaders, bar tabs, break and field marks,
 * and spelling waves. The painters share a TLinePaint, which carries the canvas, the line, its
 * pixel position and the current character state. ParagraphBand works out the rectangle that the
 * shading and border painters take. Underlines need two stages: CollectUnderline notes segments
 * while the state is current, and PaintUnderlines later merges neighbours and draws them.
 * SpellMarksReady makes the checks that PaintSpellMarks does not repeat.
 */
#include "document/layout/LineDecorations.h"

#include <algorithm>
#include <array>

#include "base/CanvasFont.h"
#include "base/ColorManager.h"
#include "base/Colors.h"
#include "base/ContentToken.h"
#include "base/DrawingRoutines.h"
#include "base/FontManager.h"
#include "base/FormatRecords.h"
#include "base/InterfaceMetrics.h"
#include "base/OptionRecords.h"
#include "base/ScreenMeasures.h"
#include "base/SharedFont.h"
#include "base/TabTable.h"
#include "document/layout/LineMetrics.h"
#include "document/layout/LineQueries.h"
#include "document/layout/ScreenPositions.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/FieldList.h"
#include "document/model/Line.h"
#include "document/model/ParContent.h"
#include "document/model/Paragraph.h"
#include "document/model/ParagraphQueries.h"
#include "document/model/ProofingHooks.h"
#include "document/model/Section.h"
#include "document/model/TableStructure.h"
#include "platform/ProcessMemory.h"

namespace {

constexpr char16_t kCellEndCode = 4;
constexpr char16_t kRowEndCode = 5;
// Colours are 0x00BBGGRR with red in the lowest byte, so 0x0000FF is red and 0x800000 a dark blue.
constexpr uint32_t kMarkGrey = 0xC0C0C0;
constexpr uint32_t kEffectGrey = 0x808080;
constexpr uint32_t kPlainSpellMark = 0x800000;
constexpr uint32_t kTypingPointRed = 0x0000FF;

// The scale is thousandths, not hundredths: Percent(20, 150) is 3. Decoration sizes are given this
// way as shares of the font's ascent or cell height.
int32_t Percent(int32_t value, int32_t tenthsOfPercent) { return MulDiv(value, tenthsOfPercent, 1000); }

bool HasStyle(const TBorder& border) { return border.style != kBorderStyleNone && border.style != 255; }

// A border that has a style stays at least one pixel thick, however small the zoom makes its
// width.
int32_t BorderPixels(TLinePaint& p, const TBorder& border) {
  return std::max(1, p.doc.View().TwipsToPixelsY(border.width));
}

// The paragraph's group shares its borders (or, without borders, its shading).
std::pair<int32_t, int32_t> GroupOf(TLinePaint& p) {
  const int32_t index = p.par.GetIndex();
  // A paragraph with no index has no neighbours to compare with. It forms a group of its own, so
  // the callers see it as both first and last.
  if (index < 0) return {index, index};
  return GetParProp(p.par.Format(), ppBorderSet) > 0 ? GetBorderGroupRange(p.doc, index)
                                                      : GetShadingGroupRange(p.doc, index);
}

bool IsFirstLineOfPar(const TLine& line) {
  return line.Index == 0 || (line.Index == 1 && line.Par->HasFlag(pfDropCap));
}

uint32_t Lightened(TLinePaint& p, uint32_t color) { return p.dimmed ? LightenColor(color) : color; }

// Fills [from, to) with the pattern (lengths alternately on and off) repeated from start.
void FillPattern(TLinePaint& p, int32_t start, int32_t from, int32_t to, int32_t top, int32_t height,
                 const std::vector<int32_t>& pattern, uint32_t color) {
  int32_t period = 0;
  // Lengths below 1 count as 1 here and in the loop below, so x advances at each step and the loop
  // ends.
  for (int32_t length : pattern) period += std::max(1, length);
  if (period <= 0 || to <= from) return;
  // The walk begins at start, which may lie left of from, and each piece is clipped. With lengths
  // {6, 2}, start 98 and the range 100 to 110, the filled pieces are 100 to 104 and 106 to 110.
  for (int32_t x = start; x < to;) {
    for (size_t i = 0; i < pattern.size() && x < to; ++i) {
      const int32_t length = std::max(1, pattern[i]);
      const int32_t l = std::max(x, from);
      const int32_t r = std::min(x + length, to);
      if (i % 2 == 0 && r > l) p.dc.FillRect({l, top, r, top + height}, color);
      x += length;
    }
  }
}

// Ties the pattern to the scrolled document instead of the left edge, so dashes keep their place
// when the view scrolls or a line is painted in pieces. With left 103, scrollX 10 and period 8 the
// phase is 113 % 8 = 1 and the pattern starts at 102. When painting direct it starts at left
// itself.
int32_t PatternStart(TLinePaint& p, int32_t left, int32_t period) {
  if (p.direct || period <= 0) return left;
  // The second modulo keeps the phase from being negative when left + scrollX is below 0.
  const int32_t phase = ((left + p.scrollX) % period + period) % period;
  return left - phase;
}

}  // namespace

// Clamping k lets callers ask for k + 1 at the last character: they get the line's end, and a
// negative k gives its start.
int32_t TLinePaint::CharX(int32_t k) const {
  return originX + doc.View().ZoomScale(GetLineCharX(context, line, std::clamp(k, 0, line.CharCount)));
}

// Returns 0 for a code that has no mark. A space with spaceDots off returns itself, so a caller
// can tell the two cases apart.
char16_t MarkGlyph(char16_t code, bool spaceDots) {
  switch (code) {
    case scParagraphMark:
      return u'\u00B6';
    case kCellEndCode:
    case kRowEndCode:
      return u'\u00A4';
    case scNonBreakingSpace:
    case u'\u00A0':
      return u'\u00B0';
    case scNonBreakingHyphen:
    case scOptionalHyphen:
      return u'-';
    case u' ':
      return spaceDots ? u'\u00B7' : u' ';
    default:
      return 0;
  }
}

// ---- Paragraph band, shading and borders -----------------------------------------------------

platform::TRect ParagraphBand(TLinePaint& p) {
  const TDocView& view = p.doc.View();
  const TParFormat& format = p.par.Format();
  const TBorderSet& set = GetBorderSet(GetParProp(format, ppBorderSet));
  const TBorder& left = set.borders[bsLeft];
  const TBorder& right = set.borders[bsRight];
  const TBorder& top = set.borders[bsTop];
  const int32_t insetLeft = p.line.Box ? p.line.Box->insets.left : 0;
  const int32_t insetRight = p.line.Box ? p.line.Box->insets.right : 0;
  // A negative first indent pulls the band left so that it also covers the hanging first line,
  // while a positive one leaves it alone. A left indent of 720 with a first indent of -360 starts
  // the band at 360 twips.
  int32_t leftTwips = std::min(0, GetParProp(format, ppFirstIndent)) + insetLeft + GetParProp(format, ppLeftIndent);
  // A side border stands outside the text, so the band grows by its width and spacing. With width
  // 20 and spacing 80, a left edge at 360 moves to 260. PaintParagraphBorders then draws the
  // border just inside the band's edge.
  if (HasStyle(left)) leftTwips -= left.width + left.spacing;
  int32_t rightTwips = p.boxWidth - (insetRight + GetParProp(format, ppRightIndent));
  if (HasStyle(right)) rightTwips += right.width + right.spacing;
  platform::TRect band{view.TwipsToPixelsX(leftTwips) + p.x, p.y, view.TwipsToPixelsX(rightTwips) + p.x,
                       p.y + p.height};
  // In draft view the band may not reach left of the line's origin or, when the line has a box,
  // right of that box.
  if (view.IsDraft()) {
    band.left = std::max(band.left, p.x);
    if (p.line.Box) band.right = std::min(band.right, p.x + p.line.Box->pixelRect.Width());
  }
  const auto [groupFirst, groupLast] = GroupOf(p);
  const int32_t index = p.par.GetIndex();
  // Only the first line of a group leaves out the space above. Lines further down keep their full
  // height, so the bands of grouped paragraphs join without a gap.
  if (IsFirstLineOfPar(p.line) && index == groupFirst) {
    if (!HasStyle(top)) {
      band.top += p.spaceAbove;
    } else {
      // The band starts at the top border, which lies its spacing and thickness above the text. At
      // 15 twips per pixel, a space above of 240 and a spacing of 60 give 12 pixels; a border of 1
      // pixel then puts the top at p.y + 11. The outer max keeps the band from rising above the
      // line.
      band.top = std::max(p.y, p.y + view.TwipsToPixelsY(GetLineSpaceAbove(p.line) - top.spacing) - BorderPixels(p, top));
    }
  }
  // The space after is left out only at the end of the group; between grouped paragraphs it
  // belongs to the band.
  if (IsLastLineOfPar(p.line) && index == groupLast) band.bottom -= view.TwipsToPixelsY(p.par.effectiveSpaceAfter);
  return band;
}

void PaintParagraphShading(TLinePaint& p, const platform::TRect& band) {
  const int32_t shading = GetParProp(p.par.Format(), ppShading);
  // Any negative value counts as no shading.
  if (shading < 0 || band.IsEmpty()) return;
  p.dc.FillRect(band, Lightened(p, static_cast<uint32_t>(shading)));
}

// The band is passed by value because it is trimmed as the horizontal borders are drawn, so the
// sides painted last run only between the top and bottom bars. Its edges must already include the
// border widths, as ParagraphBand returns them.
void PaintParagraphBorders(TLinePaint& p, platform::TRect band) {
  const TBorderSet& set = GetBorderSet(GetParProp(p.par.Format(), ppBorderSet));
  const uint32_t automatic = p.dimmed ? ColorManager().AdaptColor(kMarkGrey) : ColorManager().ActivePalette().PaintColor(crAutoText);
  // An automatic border colour follows the palette, or an adapted grey when dimmed. Other colours
  // lose their high byte, leaving the plain colour value.
  auto colorOf = [&](const TBorder& border) { return border.color == kColorAuto ? automatic : border.color & 0xFFFFFF; };
  const auto [groupFirst, groupLast] = GroupOf(p);
  const int32_t index = p.par.GetIndex();
  const TBorder& left = set.borders[bsLeft];
  const TBorder& right = set.borders[bsRight];
  if (IsFirstTextLine(p.line) && IsFirstLineOfPar(p.line)) {
    const bool first = index == groupFirst;
    // The group's first paragraph draws the top border; each later one draws the between border at
    // its own top, so a paragraph never draws both.
    const TBorder& border = set.borders[first ? bsTop : bsBetween];
    if (HasStyle(border)) {
      platform::TRect bar{band.left, band.top, band.right, band.top + BorderPixels(p, border)};
      if (!first) {
        // A between border meets the side borders without crossing them.
        if (HasStyle(left)) bar.left += BorderPixels(p, left);
        if (HasStyle(right)) bar.right -= BorderPixels(p, right);
      }
      p.dc.FillRect(bar, colorOf(border));
      // Only the top border shortens the sides. Beside a between border they continue, because
      // that bar was narrowed to fit between them.
      if (first) band.top = bar.bottom;
    }
  }
  const TBorder& bottom = set.borders[bsBottom];
  // The bottom border is drawn once for the whole group, on the last line of its last paragraph.
  if (IsLastLineOfPar(p.line) && index == groupLast && HasStyle(bottom)) {
    const int32_t h = BorderPixels(p, bottom);
    p.dc.FillRect({band.left, band.bottom - h, band.right, band.bottom}, colorOf(bottom));
    band.bottom -= h;
  }
  if (HasStyle(left)) p.dc.FillRect({band.left, band.top, band.left + BorderPixels(p, left), band.bottom}, colorOf(left));
  if (HasStyle(right))
    p.dc.FillRect({band.right - BorderPixels(p, right), band.top, band.right, band.bottom}, colorOf(right));
}

// ---- Highlight and field shading -------------------------------------------------------------

platform::TRect SpanBand(TLinePaint& p, int32_t a, int32_t b) {
  const TDocView& view = p.doc.View();
  const TParFormat& format = p.par.Format();
  const int32_t spacing = GetParProp(format, ppLineSpacing);
  const int32_t mode = GetParProp(format, ppLineSpacingMode);
  const int32_t textHeight = view.ZoomScale((p.line.TextAscent + p.line.Descent) / 16);
  int32_t top = p.y;
  // In mode 0 a negative spacing is a fixed line height in twips, and whatever exceeds the text
  // height lies above the text. At 15 twips per pixel, -480 is 32 pixels, so a text height of 20
  // moves the top down by 12.
  if (mode == 0 && spacing < 0) top += std::max(0, view.TwipsToPixelsY(-spacing) - textHeight);
  // With single spacing and no space above or after, the span fills the whole line height, so
  // spans on successive lines touch. Otherwise it is limited to the text's own height plus the
  // space above, and never passes the line.
  const bool plain = mode == 1 && spacing == 240 && p.spaceAbove == 0 && !(IsLastLineOfPar(p.line) && p.par.effectiveSpaceAfter > 0);
  const int32_t height =
      plain ? p.height : std::min(view.ZoomScale((p.line.Ascent + p.line.Descent) / 16) + p.spaceAbove, p.height);
  const int32_t bottom = p.y + height;
  // The height is counted from p.y and includes the space above, so the bottom is fixed first and
  // only the top moves down here.
  top += p.spaceAbove;
  return {p.originX + view.ZoomValue(GetLineCharX(p.context, p.line, a)), top, p.originX + view.ZoomValue(GetLineCharX(p.context, p.line, b)),
          bottom};
}

// Walks the line's content with k as the character index and fills a span whenever the highlight
// changes. For "ab", a highlight token, "cde" and a paragraph mark, the token closes [0, 2) in the
// old colour and the mark ends the walk at k = 5, so [2, 5) gets the new one.
void PaintHighlight(TLinePaint& p) {
  const uint8_t* data = p.par.Content().Data() + p.line.ContentOffset;
  TContentWalker walker(data, p.line.ContentLength);
  TContentItem item;
  // The line may begin in the middle of a highlight, so p.state must hold the state at the line's
  // start when this is called. The walk keeps its own colour and leaves p.state as it was.
  int32_t color = p.state[cpHighlight];
  int32_t spanStart = 0;
  int32_t k = 0;
  auto fill = [&](int32_t end) {
    if (static_cast<uint32_t>(color) != kColorAuto && end > spanStart)
      p.dc.FillRect(SpanBand(p, spanStart, end), Lightened(p, static_cast<uint32_t>(color) & 0xFFFFFF));
  };
  bool stopped = false;
  while (!stopped && walker.Next(item)) {
    if (!item.isToken) {
      // Text is stored as two bytes per character, so the byte size is halved to count characters.
      k += item.size / 2;
      continue;
    }
    const uint8_t tag = item.token.tag;
    if (tag == cpHighlight) {
      fill(k);
      color = item.token.value;
      spanStart = k;
    } else if (tag == ttSpecialChar) {
      // A special character takes one position, like a shape below. Property tokens take none, so
      // k must not advance for them or later spans would shift.
      const int32_t code = item.token.value & 0xFF;
      if (code >= scParagraphMark && code <= scPageBreak) stopped = true;
      else ++k;
    } else if (tag == ttSectionBreak || tag == ttCellEnd || tag == ttRowEnd) {
      stopped = true;  // marks and breaks are never highlighted
    } else if (tag == ttShape) {
      ++k;
    }
  }
  // No token closes the last span, so it is filled here, up to the end of the line or the mark
  // that stopped the walk.
  fill(k);
}

void PaintFieldShading(TLinePaint& p) {
  // The flag is cleared first and set again only when a field is really shaded, so after painting
  // it tells whether this line shows field shading.
  p.line.Flags &= ~uint32_t{lfShadeFields};
  const int32_t index = p.par.GetIndex();
  if (index < 0) return;
  TTextRange range;
  SetRangeInPar(range, index, p.line.FirstChar, p.line.FirstChar + p.line.CharCount);
  std::vector<TField*> fields;
  CollectFields(p.doc, range, fields, kAnyFieldType, static_cast<uint8_t>(TFieldKind::Field));
  const uint32_t color = ColorManager().AdaptColor(Lightened(p, kMarkGrey));
  for (const TField* field : fields) {
    if (field->FieldType() == kFieldTypeSymbol || field->FieldType() == kFieldTypeHyperlink) continue;
    const TTextRange fieldRange = FieldRange(p.doc, *field);
    // A field can begin or end in another paragraph; on that side it covers the line to its edge.
    // The clamp then cuts it to the line: with FirstChar 40 and 30 characters, a field from 60 to
    // 90 gives 20 to 50 and shades 20 to 30.
    const int32_t start = fieldRange.start.paragraph == index ? fieldRange.start.character - p.line.FirstChar : 0;
    const int32_t end = fieldRange.end.paragraph == index ? fieldRange.end.character - p.line.FirstChar : p.line.CharCount;
    const int32_t a = std::clamp(start, 0, p.line.CharCount);
    const int32_t b = std::clamp(end, 0, p.line.CharCount);
    if (b <= a) continue;
    p.dc.FillRect(SpanBand(p, a, b), color);
    p.line.Flags |= lfShadeFields;
  }
}

// ---- Underlines and strike-through -----------------------------------------------------------

void CollectUnderline(TLinePaint& p, int32_t first, int32_t end, int32_t top, const TSharedFont& font) {
  if (end == p.line.CharCount && IsLastLineOfPar(p.line) && !p.listLabel) --end;  // the mark is never underlined
  if (end <= first) return;
  // The metrics, text colour and state are noted now because drawing waits for PaintUnderlines,
  // when the current font and state may be those of later text.
  TUnderlineSegment segment;
  segment.first = first;
  segment.end = end;
  segment.top = top;
  segment.ascent = font.Metrics().ascent;
  segment.descent = font.Metrics().descent;
  segment.textColor = p.textColor;
  segment.state = p.state;
  p.underlines.push_back(segment);
}

namespace {

// Segments join only when b starts exactly where a ends and style and colours agree. Offsets of 0
// or less join with each other, so 0 and -6 share one line, but a positive offset joins only with
// its equal. Size and bold are not compared; PaintUnderlines settles those.
bool MergesWith(const TUnderlineSegment& a, const TUnderlineSegment& b) {
  const int32_t oa = a.state[cpVerticalOffset];
  const int32_t ob = b.state[cpVerticalOffset];
  return b.first == a.end && a.state[cpUnderline] == b.state[cpUnderline] &&
         a.state[cpUnderlineColor] == b.state[cpUnderlineColor] && a.state[cpColor] == b.state[cpColor] &&
         (oa <= 0 && ob <= 0 ? true : oa == ob);
}

// The stretches of a word underline: characters that are neither spaces nor below U+000C.
std::vector<std::pair<int32_t, int32_t>> WordStretches(const TLine& line, int32_t first, int32_t end) {
  std::vector<std::pair<int32_t, int32_t>> stretches;
  int32_t start = -1;
  // The loop runs one step past the last character and reads a space there, which closes a word
  // reaching the end. "ab cd" gives [0, 2) and [3, 5).
  for (int32_t k = first; k <= end; ++k) {
    const char16_t c = k < end ? LineChar(line, k) : u' ';
    const bool gap = c == u' ' || c < 0x000C;
    if (!gap && start < 0) start = k;
    if (gap && start >= 0) {
      stretches.emplace_back(start, k);
      start = -1;
    }
  }
  return stretches;
}

// Draws the copies from back to front: first the shadow, then the line itself. Embossed or
// engraved text gets a grey line in place and a coloured one shifted up or down over it.
void DrawUnderlineWithEffects(TLinePaint& p, const TUnderlineSegment& segment) {
  const TCharProps& s = segment.state;
  const int32_t cell = segment.ascent + segment.descent;
  const uint32_t ownColor = static_cast<uint32_t>(s[cpUnderlineColor]);
  // The underline's own colour counts only when it is set, not automatic, and the line is not
  // dimmed; otherwise the line follows the text.
  const uint32_t color = p.dimmed || ownColor == kColorAuto || s[cpUnderlineColor] == kUnsetProp ? segment.textColor
                                                                                                  : ownColor & 0xFFFFFF;
  if (s[cpShadow] > 0) {
    // For a cell height of 50 the shadow is shifted by 2 pixels right and down, and by 3 when the
    // text is outlined as well.
    const int32_t d = std::max(1, Percent(cell, 40)) + (s[cpOutline] > 0 ? 1 : 0);
    DrawUnderline(p, segment, d, d, kMarkGrey);
  }
  if (s[cpEmboss] > 0 || s[cpEngrave] > 0) {
    const int32_t d = std::max(1, Percent(cell, 20));
    DrawUnderline(p, segment, 0, 0, kEffectGrey);
    DrawUnderline(p, segment, 0, s[cpEmboss] > 0 ? -d : d, color);
    // The coloured line has already been drawn with its shift; going on would cover the grey copy.
    return;
  }
  DrawUnderline(p, segment, 0, 0, color);
}

}  // namespace

// Turns runs of adjoining segments into single lines, so a change of font size does not break the
// underline into steps. The list is left filled, so it must be emptied before another line's
// segments are collected.
void PaintUnderlines(TLinePaint& p) {
  std::vector<TUnderlineSegment>& segments = p.underlines;
  for (size_t i = 0; i < segments.size();) {
    TUnderlineSegment merged = segments[i];
    bool allBold = merged.state[cpBold] > 0;
    size_t j = i + 1;
    for (; j < segments.size() && MergesWith(merged, segments[j]); ++j) {
      const TUnderlineSegment& next = segments[j];
      allBold = allBold && next.state[cpBold] > 0;
      // The tallest font decides position and thickness. Top, ascent and descent are taken
      // together, since the baseline is computed as top + ascent. A segment with ascent 12
      // followed by one with 20 is drawn wholly at the second one's height.
      if (next.ascent > merged.ascent) {
        merged.top = next.top;
        merged.ascent = next.ascent;
        merged.descent = next.descent;
      }
      merged.end = next.end;
    }
    // A joined line is bold only if each of its parts is. Other properties, such as the shadow,
    // remain those of the first segment.
    merged.state[cpBold] = allBold ? 1 : 0;
    if (merged.state[cpUnderline] == usWords) {
      for (const auto& [a, b] : WordStretches(p.line, merged.first, merged.end)) {
        TUnderlineSegment stretch = merged;
        stretch.first = a;
        stretch.end = b;
        DrawUnderlineWithEffects(p, stretch);
      }
    } else {
      DrawUnderlineWithEffects(p, merged);
    }
    // j is at least i + 1, so each pass moves on even when nothing was joined.
    i = j;
  }
}

// Derives each gap and thickness from the ascent, with a minimum in pixels so that small text
// keeps a visible line. For an ascent of 100 a single underline starts 12 below the base and is 7
// thick, or 11 when bold. dx and dy shift the whole line for the effects in
// DrawUnderlineWithEffects.
void DrawUnderline(TLinePaint& p, const TUnderlineSegment& segment, int32_t dx, int32_t dy, uint32_t color) {
  const TCharProps& s = segment.state;
  const int32_t style = s[cpUnderline];
  const int32_t A = segment.ascent;
  const bool bold = s[cpBold] > 0;
  const int32_t L = p.CharX(segment.first) + dx;
  const int32_t R = p.CharX(segment.end) + dx;
  if (R <= L) return;
  // Text effects reach below the baseline, so the line moves down by the largest of them, not by
  // their sum.
  int32_t effect = 0;
  if (s[cpOutline] > 0) effect = 1;
  if (s[cpShadow] > 0) effect = std::max(effect, Percent(A, 40));
  if (s[cpEmboss] > 0 || s[cpEngrave] > 0) effect = std::max(effect, Percent(A, 20));
  const int32_t base = segment.top + A + dy + effect;
  const bool dashDot = style == usDashDot || style == usDashDotDot || style == usThickDashDot || style == usThickDashDotDot;
  const int32_t dot = std::max(2, Percent(A, dashDot ? 120 : 40));
  const bool longDash = style == usLongDash || style == usThickLongDash;
  const int32_t dash = longDash ? std::max(18, Percent(A, 1300)) : std::max(7, Percent(A, 600));
  const int32_t gap = longDash ? std::max(5, Percent(A, 350)) : std::max(2, Percent(A, 150));

  auto bar = [&](int32_t top, int32_t height) { p.dc.FillRect({L, top, R, top + height}, color); };
  switch (style) {
    case usSingle:
    case usWords:
      bar(base + std::max(1, Percent(A, 120)), std::max(1, Percent(A, bold ? 110 : 70)));
      return;
    case usDouble: {
      const int32_t top = base + std::max(1, Percent(A, 68));
      const int32_t height = std::max(1, Percent(A, bold ? 53 : 33));
      bar(top, height);
      // The minimum distance of 2 leaves a clear pixel between the two bars when each is only one
      // pixel thick.
      bar(top + std::max(2, Percent(A, bold ? 163 : 155)), height);
      return;
    }
    case usThick:
      bar(base + std::max(1, Percent(A, 70)), std::max(2, Percent(A, 120)));
      return;
    case usWave:
    case usHeavyWave:
    case usDoubleWave: {
      const bool doubleWave = style == usDoubleWave;
      int32_t period = std::max(4 * ScreenDpi / 96, Percent(A, doubleWave ? 200 : 180));
      // An even period divides into two halves of whole pixels.
      if (period % 2 != 0) ++period;
      const int32_t thickness = style == usHeavyWave ? std::max(2, Percent(A, bold ? 60 : 50))
                                                     : std::max(1, Percent(A, bold ? 40 : 30));
      const int32_t amplitude = std::max(1, Percent(A, doubleWave ? 40 : 60));
      const int32_t y = base + Percent(A, doubleWave ? 100 : 120);
      // Makes the same choice as PatternStart: the wave's phase belongs to the line's own left
      // edge when direct, and to the scroll position otherwise.
      const int32_t origin = p.direct ? -L : p.scrollX;
      DrawWaveLine(p.dc, L, R, color, thickness, amplitude, period, origin, y);
      if (doubleWave) DrawWaveLine(p.dc, L, R, color, thickness, amplitude, period, origin, y + std::max(2, Percent(A, 100)));
      return;
    }
    default:
      break;
  }
  // The styles left over are repeated lengths, alternately drawn and skipped, so each pattern
  // needs an even number of entries. For an ascent of 20, usDashDot gives {12, 2, 2, 2}, a period
  // of 18 pixels.
  std::vector<int32_t> pattern;
  switch (style) {
    case usDotted:
    case usThickDotted:
      pattern = {dot, dot};
      break;
    case usDash:
    case usThickDash:
    case usLongDash:
    case usThickLongDash:
      pattern = {dash, gap};
      break;
    case usDashDot:
    case usThickDashDot:
      pattern = {dash, dot, dot, dot};
      break;
    case usDashDotDot:
    case usThickDashDotDot:
      pattern = {dash, dot, dot, dot, dot, dot};
      break;
    default:
      return;  // other values draw nothing
  }
  const bool thick = style == usThickDotted || style == usThickDash || style == usThickDashDot ||
                     style == usThickDashDotDot || style == usThickLongDash;
  const int32_t top = base + std::max(1, Percent(A, thick ? 80 : 120));
  const int32_t height = thick ? std::max(2, Percent(A, bold ? 130 : 110)) : std::max(1, Percent(A, bold ? 90 : 70));
  // The plain sum matches the period FillPattern works with, because each length here is already
  // at least 2. PatternStart would otherwise align to a different period.
  int32_t period = 0;
  for (int32_t length : pattern) period += length;
  FillPattern(p, PatternStart(p, L, period), L, R, top, height, pattern, color);
}

void DrawStrike(TLinePaint& p, int32_t first, int32_t end, int32_t top, const TSharedFont& font) {
  const bool strike = p.state[cpStrike] > 0;
  const bool doubleStrike = p.state[cpDoubleStrike] > 0;
  if (!strike && !doubleStrike) return;
  // As for underlines, the paragraph's final mark is left out unless a list label is being
  // painted.
  if (end == p.line.CharCount && IsLastLineOfPar(p.line) && !p.listLabel) --end;
  if (end <= first) return;
  const int32_t ascent = font.Metrics().ascent;
  const int32_t h = std::max(1, Percent(ascent, 70));
  // A single strike wins when both are set. For an ascent of 100 it lies at 70 to 77, while a
  // double strike has bars at 60 to 67 and 74 to 81, one thickness apart.
  const int32_t barTop = top + MulDiv(ascent, strike ? 70 : 60, 100);
  uint32_t color = p.textColor;
  // White embossed or engraved text gets the palette's automatic text colour for its bar instead
  // of the white of the text.
  if ((p.state[cpEmboss] > 0 || p.state[cpEngrave] > 0) && static_cast<uint32_t>(p.state[cpColor]) == kColorWhite)
    color = ColorManager().ActivePalette().PaintColor(crAutoText);
  const int32_t left = p.CharX(first);
  const int32_t right = p.CharX(end);
  p.dc.FillRect({left, barTop, right, barTop + h}, color);
  if (doubleStrike && !strike) p.dc.FillRect({left, barTop + 2 * h, right, barTop + 3 * h}, color);
}

// ---- Tabs ------------------------------------------------------------------------------------

void DrawTab(TLinePaint& p, int32_t k, int32_t top, int32_t alignment, int32_t leader, TSharedFont& font) {
  const int32_t left = p.CharX(k);
  const int32_t right = p.CharX(k + 1);
  const int32_t ascent = font.Metrics().ascent;
  const int32_t unit = FrameWidth;
  if (p.symbols && !p.direct) {
    int32_t h = 6 * ScreenDpi / 96;
    // h is half the shaft's length and is made even because the head below is built from h / 2.
    if (h % 2 != 0) ++h;
    const int32_t centre = (left + right) / 2;
    const int32_t shaftTop = (top + top + ascent - unit) / 2;
    p.dc.FillRect({centre - h, shaftTop, centre + h, shaftTop + unit}, p.markColor);
    if (h > 3) {
      int32_t column = centre;
      // Each column is two pixels wide and two pixels shorter than the one before, which makes a
      // head pointing right. With h = 6 there are two columns, n = 2 at the centre and n = 1
      // beside it.
      for (int32_t n = h / 2 - 1; n >= 1; --n, column += 2)
        p.dc.FillRect({column, shaftTop - n, column + 2, shaftTop - n + 2 * n + unit}, p.markColor);
    }
  }
  static constexpr std::array<char16_t, 4> kLeaders = {0, u'.', u'-', u'_'};
  if (leader <= 0 || leader >= static_cast<int32_t>(kLeaders.size()) || right <= left) return;
  const char16_t c = kLeaders[static_cast<size_t>(leader)];
  const int32_t w = std::max(1, font.GetCharWidth(c));
  const int32_t cellWidth = right - left;
  // A cell of 100 pixels and a dot of 7 give 14 dots and a remainder of 2. The remainder goes in
  // front, so the dots end at the right edge; a centre tab puts only half of it there. Underscores
  // start at the left instead, and 14 of them become 16.
  int32_t n = cellWidth / w;
  int32_t offset = 0;
  if (c == u'_') {
    n += std::max(1, n * 20 / 100);  // overlapping underscores leave no gaps
  } else {
    offset = cellWidth % w;
    if (alignment == static_cast<int32_t>(TTabAlign::Center)) offset /= 2;
  }
  if (n <= 0) return;
  const std::u16string dots(static_cast<size_t>(n), c);
  const platform::TRect cell{left, top, right, top + font.Metrics().height};
  p.dc.TextOutInCell(cell, left + offset, top + ascent, dots, w);
}

void PaintBarTabs(TLinePaint& p) {
  const int32_t own = GetParProp(p.par.Format(), ppTabTable);
  // A value of 0 or less means the paragraph has no tab table of its own, so there are no bars to
  // draw.
  if (own <= 0) return;
  const TDocView& view = p.doc.View();
  const int32_t width = std::max(1, view.TwipsToPixelsX(20));
  for (uint32_t packed : TabManager().Table(own).Stops()) {
    const TTabStop stop = UnpackTabStop(packed);
    if (stop.alignment != TTabAlign::Bar) continue;
    const int32_t left = view.TwipsToPixelsX(stop.position) + p.originX;
    // Inverting the same pixels twice restores them, so this must run once per painting of a line,
    // after its background. The bar takes the full line height and so continues into the next
    // line.
    p.dc.InvertRect({left, p.y, left + width, p.y + p.height});
  }
}

// ---- Marks of the "Special Symbols" view -----------------------------------------------------

void DrawBreakMark(TLinePaint& p, int32_t k, int32_t index, int32_t baseline) {
  static constexpr std::array<std::u16string_view, 6> kLabels = {
      u"Page Break", u"Column Break", u"Section Break (Continuous)", u"Section Break (Next Page)",
      u"Section Break (Even Page)", u"Section Break (Odd Page)"};
  // Index 0 is a page break, 1 a column break and 2 to 5 are section breaks, which the line style
  // below depends on too.
  const std::u16string_view label = kLabels[static_cast<size_t>(std::clamp(index, 0, 5))];
  TCharProps props = DefaultCharProps();
  props[cpFont] = static_cast<int32_t>(FontManager().DefaultFont().Handle);
  props[cpSize] = 16;
  TSharedFont& font = FontManager().SelectFont(props, p.doc.View().FontHeightFromSize(16));
  std::vector<int32_t> advances;
  int32_t labelWidth = 0;
  for (char16_t c : label) {
    advances.push_back(font.GetCharWidth(c));
    labelWidth += advances.back();
  }
  const int32_t left = p.CharX(k);
  // The mark takes the width of the break character, but at least the label plus 30 pixels, so
  // dots show on both sides. A label of 60 in a cell of 50 gives d = 90 and starts 15 pixels in.
  const int32_t d = std::max(p.CharX(k + 1) - left, labelWidth + 30);
  const int32_t labelLeft = left + (d - labelWidth) / 2;
  p.dc.SetFont(CanvasFontOf(font, p.markColor));
  p.dc.TextOutAdvances(labelLeft, baseline, label, advances);
  if (labelWidth >= d - 2) return;
  const int32_t unit = FrameWidth;
  const bool section = index >= 2;
  // Section breaks have two dotted lines two units apart. Starting one unit higher keeps the pair
  // centred on the label.
  const int32_t middle = baseline - font.Metrics().ascent + font.Metrics().height / 2 - unit / 2 - (section ? unit : 0);
  // A column break has gaps twice as long, which sets it apart from a page break.
  const int32_t off = index == 1 ? 2 * unit : unit;
  for (int32_t line = 0; line < (section ? 2 : 1); ++line) {
    const int32_t y = middle + line * 2 * unit;
    p.dc.DottedLine(left, labelLeft - 1, y, unit, unit, off, p.markColor);
    p.dc.DottedLine(labelLeft + labelWidth + 1, left + d, y, unit, unit, off, p.markColor);
  }
}

void DrawLineBreakMark(TLinePaint& p, int32_t k, int32_t top, int32_t ascent) {
  const int32_t u = FrameWidth;
  const int32_t left = p.CharX(k);
  const int32_t width = p.CharX(k + 1) - left;
  // The arrow is nine units wide and is centred on the character, so in a narrower cell it sticks
  // out equally on both sides.
  const int32_t shaftLeft = left + (width - 9 * u) / 2;
  const int32_t shaftTop = top + (ascent + 4 * u) / 2 - u;
  const uint32_t c = p.markColor;
  p.dc.FillRect({shaftLeft, shaftTop, shaftLeft + 9 * u, shaftTop + u}, c);                   // shaft
  p.dc.FillRect({shaftLeft + 8 * u, shaftTop - 4 * u, shaftLeft + 9 * u, shaftTop}, c);       // stem
  // The columns are 3 and 5 units high going right, so the head points to the shaft's left end.
  for (int32_t i = 1; i <= 2; ++i)                                                             // head
    p.dc.FillRect({shaftLeft + i * u, shaftTop - i * u, shaftLeft + (i + 1) * u, shaftTop + (i + 1) * u}, c);
}

void DrawOptionalHyphenMark(TLinePaint& p, int32_t k, int32_t top, int32_t fontHeight) {
  const int32_t u = FrameWidth;
  const int32_t centre = (p.CharX(k) + p.CharX(k + 1)) / 2;
  const int32_t barTop = top + 2 * u;
  // The bar stops two units short of the font height at top and bottom, and is never shorter than
  // one unit, so a tiny font cannot turn it upside down.
  const int32_t barBottom = barTop + std::max(u, fontHeight - 4 * u);
  const uint32_t c = p.markColor;
  p.dc.FillRect({centre, barTop, centre + u, barBottom}, c);
  p.dc.FillRect({centre, barTop, centre + 3 * u, barTop + u}, c);
  p.dc.FillRect({centre - 2 * u, barBottom - u, centre + u, barBottom}, c);
}

void DrawFieldBracket(TLinePaint& p, int32_t k, TFieldBracket bracket) {
  const TDocView& view = p.doc.View();
  const TParFormat& format = p.par.Format();
  const int32_t spacing = GetParProp(format, ppLineSpacing);
  const int32_t mode = GetParProp(format, ppLineSpacingMode);
  int32_t top = p.y + p.spaceAbove;
  // Follows the text where line spacing moves it. With a fixed height the baseline is taken at 80
  // per cent: -300 twips give 240, or 16 pixels at 15 twips each, so an ascent of 12 lowers the
  // top by 4. In mode 1 a spacing below 240 raises it by the missing share of the text ascent, a
  // quarter for 180.
  if (mode == 0 && spacing < 0) top += view.TwipsToPixelsY(-spacing * 80 / 100) - view.ZoomScale(p.line.Ascent / 16);
  else if (mode == 1 && spacing < 240) top -= view.ZoomScale(p.line.TextAscent / 16) * (240 - spacing) / 240;
  const int32_t bottom = top + view.ZoomScale((p.line.Ascent + p.line.Descent) / 16);
  const int32_t u = FrameWidth;
  const int32_t x = p.CharX(k);
  const bool typingPoint = bracket == TFieldBracket::TypingPoint;
  // Dimming overrides the red of the typing point as well as the usual mark colour.
  const uint32_t c = p.dimmed ? p.textColor : typingPoint ? ColorManager().AdaptColor(kTypingPointRed) : p.markColor;
  if (typingPoint) {
    p.dc.FillRect({x - u, top, x + u, bottom}, c);
    return;
  }
  if (bracket == TFieldBracket::IndexEntry) {
    const int32_t left = x - 4 * u;
    const int32_t right = left + 8 * u;
    for (int32_t row = 0; row < 4; ++row) {  // a V from the outer corners
      const int32_t y = top + row * u;
      // The two arms move inwards by one unit per row and meet in the fourth, over units 3 to 5,
      // exactly where the stem below begins.
      p.dc.FillRect({left + row * u, y, left + (row + 2) * u, y + u}, c);
      p.dc.FillRect({right - (row + 2) * u, y, right - row * u, y + u}, c);
    }
    p.dc.FillRect({x - u, top + 4 * u, x + u, bottom - 2 * u}, c);
    p.dc.FillRect({left, bottom - 2 * u, right, bottom}, c);
    return;
  }
  const bool start = bracket == TFieldBracket::BookmarkStart;
  // The opening bracket's upright lies across x, while the closing bracket ends at x. With u = 2
  // they cover x - 3 to x + 7 and x - 10 to x. Any kind not handled above other than BookmarkStart
  // is drawn as a closing bracket.
  const int32_t left = start ? x - 2 * u + u / 2 : x - 5 * u;
  const int32_t right = left + 5 * u;
  p.dc.FillRect({left, top, right, top + 2 * u}, c);
  p.dc.FillRect({left, bottom - 2 * u, right, bottom}, c);
  if (start) p.dc.FillRect({left, top, left + 2 * u, bottom}, c);
  else p.dc.FillRect({right - 2 * u, top, right, bottom}, c);
}

// ---- Spelling marks --------------------------------------------------------------------------

TSpellMarkDisplay& SpellMarkDisplay() { return OptionRecords().Get<TSpellMarkDisplay>(); }

void ApplySpellMarkDisplay(int32_t spellCheckFlags) {
  constexpr int32_t kCheckAsYouType = 0x80;
  constexpr int32_t kUnderlineMisspellings = 0x100;
  // Both options must be on: 0x180 shows the marks, 0x80 or 0x100 alone does not.
  SpellMarkDisplay().shown = (spellCheckFlags & kCheckAsYouType) && (spellCheckFlags & kUnderlineMisspellings);
}

// More than a query: it may have the line's text checked first. True means that the paragraph has
// marks, not that this line has any; PaintSpellMarks clips them to the line.
bool SpellMarksReady(TLinePaint& p) {
  // A document shows no marks before its first check was started.
  if (!SpellMarkDisplay().shown || p.doc.View().PrintPreview() || p.dimmed ||
      p.doc.spellState.state == TSpellState::NotStarted)
    return false;
  const int32_t first = p.line.FirstChar;
  const int32_t last = first + p.line.CharCount;
  // This must come before the test of the marks, since the check can change them.
  if (!IsSpellCheckValid(p.par, first, last)) Proofing().CheckBeforePainting(p.doc, p.par.GetIndex(), first, last);
  return p.par.SpellData() && !p.par.SpellData()->marks.empty();
}

void PaintSpellMarks(TLinePaint& p) {
  const int32_t unit = FrameWidth;
  int32_t period = 4 * ScreenDpi / 96;
  // Rounding up to a multiple of 4 gives the wave four equal steps and keeps step at 1 or more, so
  // the division below is valid. 96 DPI gives a period of 4; 120 DPI gives 5, rounded to 8.
  period = std::max(4, (period + 3) / 4 * 4);
  const int32_t step = period / 4;
  static constexpr std::array<int32_t, 4> kRise = {0, -1, 0, 1};
  const int32_t base = p.y + 2 * unit + p.spaceAbove + p.doc.View().ZoomScale(p.line.Ascent / 16);
  std::vector<TSpellMark>& marks = p.par.Spell().marks;
  for (const TSpellMark& mark : marks) {
    // Marks with exactly this value are kept in the list but not drawn.
    if (mark.value == kPlainSpellMark) continue;
    // Marks hold character positions within the paragraph. They are shifted to the line and cut to
    // it, so a mark that crosses a line break is drawn partly on each line.
    const int32_t a = std::max(static_cast<int32_t>(mark.key) - p.line.FirstChar, 0);
    const int32_t b = std::min(static_cast<int32_t>(mark.key2) - p.line.FirstChar, p.line.CharCount);
    if (b <= a) continue;
    const uint32_t color = ColorManager().AdaptColor(mark.value & 0xFFFFFF);
    for (int32_t c = p.CharX(a); c < p.CharX(b); ++c) {
      // The phase is counted from p.x, not from the mark's start, so the waves of neighbouring
      // marks fit together. The second modulo handles columns left of p.x: with a period of 4, an
      // offset of -1 becomes phase 3.
      const int32_t phase = ((c - p.x) % period + period) % period;
      const int32_t y = base + kRise[static_cast<size_t>(phase / step % 4)];
      p.dc.FillRect({c, y, c + 1, y + unit}, color);
    }
  }
  // Under memory pressure the marks are found again when next needed.
  if (platform::PoolMemoryIsHigh()) marks.clear();
}
