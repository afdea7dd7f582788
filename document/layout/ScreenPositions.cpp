/*
 * Gives the characters of a line whole-pixel widths at the current zoom and answers position
 * questions from them. ComputeLineScreenPositions formats the line again at the zoom, lets
 * SpreadScreenWidths even out the drift from the layout, and stores the result in a byte cache on
 * the paragraph. The cache is valid on two levels: a zoom key for the whole paragraph and a flag
 * on each line. GetLineCharX fills the cache when needed and turns its sums back into pixels at
 * 100 %; hit testing and column selection are built on it.
 */
#include "document/layout/ScreenPositions.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/ContentToken.h"
#include "base/FormatProps.h"
#include "base/ScreenMeasures.h"
#include "base/TabTable.h"
#include "document/layout/CharStates.h"
#include "document/layout/LayoutContext.h"
#include "document/layout/LayoutUnits.h"
#include "document/layout/LineFormatter.h"
#include "document/layout/LineMetrics.h"
#include "document/layout/LineQueries.h"
#include "document/model/Document.h"
#include "document/model/DocumentOptions.h"
#include "document/model/Line.h"
#include "document/model/Paragraph.h"
#include "document/model/ParTextPool.h"

namespace {

// The cache starts with the zoom key, followed by two bytes per character of the paragraph, low
// byte first: character 3 is at offset 4 + 2 * 3 = 10.
constexpr size_t kKeyBytes = 4;

uint32_t ReadU32(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t{b[at]} | uint32_t{b[at + 1]} << 8 | uint32_t{b[at + 2]} << 16 | uint32_t{b[at + 3]} << 24;
}

void WriteU32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}

int32_t ReadWidth(const std::vector<uint8_t>& b, int32_t parChar) {
  const size_t at = kKeyBytes + 2 * static_cast<size_t>(parChar);
  if (parChar < 0 || at + 1 >= b.size()) return 0;
  return b[at] | b[at + 1] << 8;
}

// Widths are held to 0..65535 to fit their two bytes; a character outside the cache is ignored.
void WriteWidth(std::vector<uint8_t>& b, int32_t parChar, int32_t width) {
  const size_t at = kKeyBytes + 2 * static_cast<size_t>(parChar);
  if (parChar < 0 || at + 1 >= b.size()) return;
  const uint16_t w = static_cast<uint16_t>(std::clamp(width, 0, 0xFFFF));
  b[at] = static_cast<uint8_t>(w);
  b[at + 1] = static_cast<uint8_t>(w >> 8);
}

// Formats the line again in screen pixels at the zoom, leaving the line as it was; the measured
// widths go to the context's screen widths.
void MeasureScreenWidths(TLayoutContext& context, TLine& line) {
  TPar& par = *line.Par;
  TDoc& doc = par.Owner();
  // The layout positions are moved out before the line is copied, because formatting overwrites
  // them. The end of the function puts back the copy first and then the positions.
  TLinePositions layoutPositions = std::move(line.Positions);
  const TLine saved = line;
  doc.layoutState.noLimit = true;
  doc.layoutState.screenMeasuring = true;
  TCharProps state;
  LoadCharState(doc, state, line.StartState);
  const int32_t zoom = doc.View().EffectiveZoom();
  // The font is chosen at the zoomed size, so a size of 24 at 150 % is measured as 36. Kerning is
  // scaled with it only when positive.
  state[cpSize] = MulDiv(state[cpSize], zoom, 100);
  if (state[cpKerning] > 0) state[cpKerning] = MulDiv(state[cpKerning], zoom, 100);
  context.SelectLayoutFont(doc, state, kFormatterFontOptions);
  TabManager().PrepareTabs(doc.defaultTabWidth, par.Format());
  {
    const TParText text = GetParText(par);
    TContentCursor cursor{line.ContentOffset, line.ContentOffset + line.ContentLength};
    FormatLine(context, line, cursor, text.Text(), nullptr);
    CompleteLine(line);
  }
  doc.layoutState.screenMeasuring = false;
  std::vector<int32_t>& widths = context.ScreenWidths();
  // Sized by the saved count, since formatting again may change the line's own. Characters for
  // which no position came back keep width 0.
  widths.assign(static_cast<size_t>(saved.CharCount), 0);
  for (size_t i = 0; i < widths.size() && i + 1 < line.Positions.size(); ++i) widths[i] = line.Positions[i + 1] - line.Positions[i];
  doc.layoutState.noLimit = false;
  line = saved;
  line.Positions = std::move(layoutPositions);
}

}  // namespace

void ComputeLineScreenPositions(TLayoutContext& context, TLine& line) {
  TPar& par = *line.Par;
  const TDoc& doc = par.Owner();
  const int32_t zoom = doc.View().EffectiveZoom();
  // The zoom fills both halves of the key: 100 gives 100 + 100 * 65536 = 6553700.
  const uint32_t key = static_cast<uint32_t>(zoom) | static_cast<uint32_t>(zoom) << 16;
  std::vector<uint8_t>& cache = par.ScreenPositions();
  const size_t size = kKeyBytes + 2 * static_cast<size_t>(std::max(par.CharCount(), 0));
  // A changed character count changes the size and drops all widths. The inverted key cannot
  // match, so the next test also clears the line flags.
  if (cache.size() != size) {
    cache.assign(size, 0);
    WriteU32(cache, 0, ~key);
  }
  if (ReadU32(cache, 0) != key) {
    WriteU32(cache, 0, key);
    for (TLine* other : par.Lines()) other->Flags &= ~uint32_t{lfScreenWidthsValid};
    // Cleared separately because the line may not be in the paragraph's list yet.
    line.Flags &= ~uint32_t{lfScreenWidthsValid};
  }
  if (line.HasFlag(lfScreenWidthsValid) || line.Positions.empty()) return;

  // The text stays pinned while it is measured and its characters are read. A pin that was there
  // before is left in place at the end.
  const bool pinnedBefore = PinnedTextOf(par) != nullptr;
  if (!pinnedBefore) PinParText(par);
  MeasureScreenWidths(context, line);
  std::vector<int32_t>& widths = context.ScreenWidths();
  const TLinePositions& x = line.Positions;
  // The zoom cancels out: ScreenX is in pixels at 100 %, unlike the cached widths.
  line.ScreenX = MulDiv(x[0], zoom, zoom * kLayoutScale);

  std::u16string chars(static_cast<size_t>(line.CharCount), u'\0');
  for (int32_t i = 0; i < line.CharCount; ++i) chars[static_cast<size_t>(i)] = LineChar(line, i);
  SpreadScreenWidths(x, chars, zoom, GetParProp(par.Format(), ppAlignment), DocumentOptions().justifyNonBreakingSpaces, widths);
  for (int32_t i = 0; i < line.CharCount && static_cast<size_t>(i) < widths.size(); ++i)
    WriteWidth(cache, line.FirstChar + i, widths[static_cast<size_t>(i)]);
  line.Flags |= lfScreenWidthsValid;
  if (!pinnedBefore) UnpinParText();
}

void SpreadScreenWidths(const TLinePositions& x, std::u16string_view chars, int32_t zoom, int32_t alignment,
                        bool justifyNonBreaking, std::vector<int32_t>& widths) {
  const int32_t z = zoom;
  int32_t h = MulDiv(x[0], z, 1600);
  // Kept out of the drift below, so that rounding the start does not move later characters. With
  // x[0] = 20 at 100 % the start is pixel 1 and e0 is 1600 - 2000 = -400.
  const int64_t e0 = int64_t{h} * 1600 - int64_t{x[0]} * z;  // the start's own rounding
  const int64_t t1 = int64_t{16} * z;  // one pixel at 100 %
  const bool justified = alignment == 3;
  const int64_t t0 = (alignment == 2 || alignment == 3) ? t1 : 2 * t1;
  // x must hold at least the start position; the caller returns early for a line without
  // positions.
  const int32_t count = static_cast<int32_t>(std::min({chars.size(), widths.size(), x.size() - 1}));
  for (int32_t i = 1; i <= count; ++i) {
    const char16_t c = chars[static_cast<size_t>(i - 1)];
    const char16_t p = i > 1 ? chars[static_cast<size_t>(i - 2)] : 0;
    int32_t next = 0;
    if (c == scTab || (justified && (c == u' ' || (justifyNonBreaking && c == scNonBreakingSpace)))) {
      // Never left of h, so the width cannot become negative. Setting an absolute end also removes
      // the drift gathered so far.
      next = std::max(h, MulDiv(x[static_cast<size_t>(i)], z, 1600));  // ends where layout puts it
    } else {
      next = h + widths[static_cast<size_t>(i - 1)];
      // How far the screen position has drifted right of the layout position, 1/1600 pixel.
      const int64_t u = int64_t{next} * 1600 - int64_t{x[static_cast<size_t>(i)]} * z - e0;
      if (i > 1) {
        int32_t& previous = widths[static_cast<size_t>(i - 2)];
        // After a space, text that runs too far right is pulled back sooner; the limit for text
        // too far left stays t0.
        const int64_t t = (p == u' ' || p == scNonBreakingSpace) ? t1 : t0;
        // Moving h and next together changes the previous width and keeps this character's own.
        // Left-aligned at 100 % from x[0] = 0, t0 is 3200: with next = 12 and x = 160, u is 19200
        // - 16000 = 3200, so the previous character gives up a pixel, if it has one.
        if (u <= -t0) {
          ++previous;
          ++h;
          ++next;
        } else if (u >= t && previous > 0) {
          --previous;
          --h;
          --next;
        }
      }
    }
    widths[static_cast<size_t>(i - 1)] = next - h;
    h = next;
  }
}

int32_t ScreenWidthOf(const TLine& line, int32_t parChar) { return ReadWidth(line.Par->ScreenPositions(), parChar); }

int32_t GetListLabelWidth(TLayoutContext& context, const TLine& line) {
  TPar* label = line.Par ? line.Par->ListLabel() : nullptr;
  if (!label || !LineShowsListLabel(line) || label->Lines().empty()) return 0;
  TLine& labelLine = *label->Lines().front();
  // Taking the difference of both ends removes the label line's own starting x.
  return GetLineCharX(context, labelLine, labelLine.CharCount) - GetLineCharX(context, labelLine, 0);
}

int32_t GetLineCharX(TLayoutContext& context, TLine& line, int32_t index) {
  // These lines use the layout positions directly and need no screen widths.
  if (IsDirectWriteLine(line)) return MulDiv(line.Positions[static_cast<size_t>(std::clamp(index, 0, line.CharCount))], 1, kLayoutScale);
  ComputeLineScreenPositions(context, line);
  int32_t sum = 0;
  for (int32_t i = 0; i < index && i < line.CharCount; ++i) sum += ScreenWidthOf(line, line.FirstChar + i);
  const int32_t zoom = line.Par->Owner().View().EffectiveZoom();
  if (zoom == 100) return line.ScreenX + sum;
  // The fixed remainder 50, not half the zoom: at 50 % or less the quotient never rounds up.
  const int64_t scaled = int64_t{sum} * 100;
  // At 150 % a sum of 31 gives 3100 / 150 = 20, remainder 100, so 21 is added; a sum of 20 gives
  // 13, remainder 50, so 14.
  return line.ScreenX + static_cast<int32_t>(scaled / zoom) + (scaled % zoom >= 50 ? 1 : 0);
}

int32_t LineCharAtX(TLayoutContext& context, TLine& line, int32_t x) {
  for (int32_t k = 0; k < line.CharCount; ++k) {
    const int32_t b = GetLineCharX(context, line, k);
    if (b < x) continue;
    if (k == 0) return 0;
    const int32_t c = GetLineCharX(context, line, k - 1);
    // With edges at 10 and 18, x = 13 gives the left one; x = 14 is equally far from both and
    // gives the right one.
    return x - c < b - x ? k - 1 : k;
  }
  return IsLastLineOfPar(line) ? line.CharCount - 1 : line.CharCount;
}

void LineColumnRange(TLayoutContext& context, TLine& line, int32_t x1, int32_t x2, int32_t& first, int32_t& last) {
  first = last = 0;
  if (x1 == x2) return;
  const int32_t left = std::min(x1, x2);
  const int32_t right = std::max(x1, x2);
  // Leaves the paragraph mark out of the selection on the last line.
  const int32_t n = IsLastLineOfPar(line) ? line.CharCount - 1 : line.CharCount;
  const TDocView& view = line.Par->Owner().View();
  auto x = [&](int32_t k) { return view.ZoomScale(GetLineCharX(context, line, k)); };
  // A character belongs to the column when the nearer of its edges lies inside.
  while (first < n && (x(first + 1) < left || (x(first) < left && left - x(first) >= x(first + 1) - left))) ++first;
  // The range ends before last, so first == last means no character. A character reaching over the
  // right side is left out when at least half of it is outside: one from 20 to 28 is out for right
  // = 24 and in for 25.
  last = first;
  while (last < n && !(x(last) > right || (x(last + 1) > right && x(last + 1) - right >= right - x(last)))) ++last;
}
