/*
 * Turns a filled line's ascent and descent into its final height in twips and derives pixel
 * heights, baselines and inline picture rectangles from it. CompleteLine runs first: it aligns the
 * line, raises its ascents to those of a list label and stores a height that includes the space
 * above and, at the paragraph's end, below. The pixel functions read those stored values, so they
 * need a completed line. Ascents are in layout units, heights and spacing in twips.
 */
#include "document/layout/LineMetrics.h"

#include <algorithm>
#include <vector>

#include "base/ContentToken.h"
#include "base/FormatRecords.h"
#include "base/ScreenMeasures.h"
#include "document/layout/LayoutUnits.h"
#include "document/layout/LineFormatter.h"
#include "document/layout/LineQueries.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/FieldList.h"
#include "document/model/Line.h"
#include "document/model/Paragraph.h"
#include "document/model/ParagraphQueries.h"
#include "document/model/Shape.h"

namespace {

int32_t BorderSpace(const TBorder& border) { return border.style == kBorderStyleNone ? 0 : border.width + border.spacing; }

int32_t BorderSetOf(const TPar& par) { return GetParProp(par.Format(), ppBorderSet); }

// The neighbouring paragraph shares the border set (same border group).
bool SameBorderGroup(const TPar& par, int32_t delta) {
  // A paragraph outside the document's list has a negative index and so never shares a group;
  // neither do neighbours in different stories.
  const int32_t index = par.GetIndex();
  const TDoc& doc = par.Owner();
  const int32_t other = index + delta;
  if (index < 0 || other < 0 || other >= doc.ParCount()) return false;
  if (doc.StoryOfPar(other) != doc.StoryOfPar(index)) return false;
  return BorderSetOf(doc.Par(other)) == BorderSetOf(par);
}

bool StartsWithBreak(const TLine& line) {
  const char16_t c = LineChar(line, 0);
  return c == 3 || c == scColumnBreak || c == scPageBreak;
}

}  // namespace

int32_t BottomBorderSpace(const TPar& par) {
  if (par.HasFlag(pfListLabel) || BorderSetOf(par) <= 0) return 0;
  const TBorderSet& set = GetBorderSet(BorderSetOf(par));
  // When the next paragraph continues the group, the border between them takes the place of the
  // bottom border.
  return BorderSpace(set.borders[SameBorderGroup(par, 1) ? bsBetween : bsBottom]);
}

int32_t GetLineSpaceAbove(const TLine& line) {
  const TLine* r = &line;
  const TPar* par = line.Par;
  if (par->HasFlag(pfListLabel)) {
    // A label line takes no space of its own in layout; when painting it takes the space of its
    // owner's line with the same index, so that both sit at the same height.
    if (!line.HasFlag(lfPainting) || !par->listState.owner) return 0;
    par = par->listState.owner;
    std::vector<TLine*>& ownerLines = const_cast<TPar*>(par)->Lines();
    if (line.Index >= static_cast<int32_t>(ownerLines.size())) return 0;
    r = ownerLines[static_cast<size_t>(line.Index)];
  }
  std::vector<TLine*>& lines = const_cast<TPar*>(par)->Lines();
  if (lines.empty()) return 0;
  // The line passed in may be a separate object from the one the paragraph stores at that index;
  // the stored line's flags and first character then decide.
  if (line.Index >= 0 && line.Index < static_cast<int32_t>(lines.size()) && lines[static_cast<size_t>(line.Index)] != &line &&
      !par->HasFlag(pfListLabel))
    r = lines[static_cast<size_t>(line.Index)];
  // Space goes to the first line or first row. A line flagged as on the previous row skips these
  // tests and always gets it.
  if (!r->HasFlag(lfOnPreviousRow)) {
    if (StartsWithBreak(*r)) return 0;
    const bool afterDropCap = r->Index == 1 && lines.front()->HasFlag(lfDropCap);
    const bool afterLoneBreak = r->Index == 1 && lines.front()->CharCount == 1 &&
                                (GetParChar(*par, r->FirstChar - 1) == scColumnBreak || GetParChar(*par, r->FirstChar - 1) == scPageBreak);
    if (r->Index != 0 && !r->HasFlag(lfFirstRow) && !afterDropCap && !afterLoneBreak) return 0;
  }
  int32_t space = par->effectiveSpaceBefore;
  if (BorderSetOf(*par) > 0) {
    const TBorderSet& set = GetBorderSet(BorderSetOf(*par));
    space += BorderSpace(set.borders[SameBorderGroup(*par, -1) ? bsBetween : bsTop]);
  }
  return space;
}

int32_t SpacedTextHeight(const TLine& line) {
  const TDoc& doc = line.Par->Owner();
  int32_t ascent = line.Ascent;
  int32_t textAscent = line.TextAscent;
  // The label shares the line's baseline, so the taller ascent of the two counts. Only local
  // copies change here, which lets the height be asked for before CompleteLine has stored the
  // raised ascents.
  if (!doc.layoutState.noLimit && LineShowsListLabel(line)) {
    std::vector<TLine*>& labelLines = line.Par->ListLabel()->Lines();
    if (!labelLines.empty()) {
      ascent = std::max<int32_t>(ascent, labelLines.front()->Ascent);
      textAscent = std::max<int32_t>(textAscent, labelLines.front()->TextAscent);
    }
  }
  int32_t h = LayoutToTwipsY(doc, ascent + line.Descent);
  const int32_t value = GetParProp(line.Par->Format(), ppLineSpacing);
  const int32_t mode = GetParProp(line.Par->Format(), ppLineSpacingMode);
  if (mode != 0) {
    // The multiple is in 240ths and scales only the text's part, not a taller picture. With value
    // 480, a line of 600 twips whose text takes 240 grows by 240 * 240 / 240 to 840, not to 1200.
    if (value != 240) h += MulDiv(LayoutToTwipsY(doc, textAscent + line.Descent), value - 240, 240);
    if (h <= 0) h = 1;
  } else if (value < 0) {
    // In mode 0 a negative value is an exact height, even if the content is taller, and a positive
    // one a minimum: -300 gives 300, while 300 raises 250 to 300 and leaves 400 alone.
    h = -value;
  } else if (h < value) {
    h = value;
  }
  return h;
}

void CompleteLine(TLine& line) {
  if (line.HasFlag(lfDropCap)) {
    const TField* dropCap = DropCapOfPar(*line.Par);
    line.Height = (dropCap ? dropCap->dropCap.height : 0) + GetLineSpaceAbove(line);
    return;
  }
  if (line.CharCount > 0) AlignLine(line);
  if (!line.Par->Owner().layoutState.noLimit && LineShowsListLabel(line)) {
    std::vector<TLine*>& labelLines = line.Par->ListLabel()->Lines();
    if (!labelLines.empty()) {
      // Stored in the line because the baseline and picture positions are later computed from its
      // Ascent.
      line.Ascent = std::max(line.Ascent, labelLines.front()->Ascent);
      line.TextAscent = std::max(line.TextAscent, labelLines.front()->TextAscent);
    }
  }
  int32_t h = SpacedTextHeight(line);
  // Every line flagged as last row gets the space below, not just the paragraph's last line.
  if (IsLastLineOfPar(line) || line.HasFlag(lfLastRow)) h += BottomBorderSpace(*line.Par) + line.Par->effectiveSpaceAfter;
  line.Height = h + GetLineSpaceAbove(line);
}

int32_t GetLinePixelHeight(const TLine& line) {
  const TDocView& view = line.Par->Owner().View();
  int32_t a = view.TwipsToPixelsY(line.Height);
  if (line.Box && !line.HasFlag(lfDropCap)) {
    const std::vector<TLine*>& boxLines = line.Box->lines;
    const auto it = std::find(boxLines.begin(), boxLines.end(), &line);
    if (it != boxLines.end() && it + 1 != boxLines.end()) {
      auto next = it + 1;
      // Later pieces of a row share its top.
      while (next + 1 != boxLines.end() && *next && ((*next)->Flags & (lfWrapPiece | lfFirstPiece)) == lfWrapPiece) ++next;
      // Height and tops are rounded separately, which can leave a one-pixel gap. If the tops round
      // to 10 and 21 and the height to 10, the result is 11.
      if (*next && a < view.TwipsToPixelsY((*next)->Top) - view.TwipsToPixelsY(line.Top)) ++a;
    }
  }
  return a == 0 ? 1 : a;
}

int32_t GetLineBaselinePixels(const TDoc& doc, const TLine& line, int32_t offset) {
  const TDocView& view = doc.View();
  const TParFormat& format = line.Par->Format();
  const int32_t spaceAbove = GetLineSpaceAbove(line);
  if (line.HasFlag(lfDropCap))
    return view.TwipsToPixelsY((line.Height - spaceAbove) * 80 / 100 + spaceAbove - offset);
  const int32_t spacing = GetParProp(format, ppLineSpacing);
  const int32_t mode = GetParProp(format, ppLineSpacingMode);
  // Exact spacing ignores the ascent and puts the baseline at 80% of the fixed height: -240 gives
  // 192 twips below the space above.
  if (mode == 0 && spacing < 0) return view.TwipsToPixelsY(spaceAbove - spacing * 80 / 100 - offset);
  const int32_t zoom = view.Zoom();
  // At zoom 100, 16 layout units make one pixel, hence the divisor 1600.
  int32_t baseline = MulDiv(TwipsToLayoutY(doc, spaceAbove - offset) + line.Ascent, zoom, 1600);
  // A multiple below single spacing takes its cut from above the baseline: at 120, a text ascent
  // of 10 pixels moves it up by 5. Larger multiples leave it in place, so their extra height falls
  // below.
  if (mode == 1 && spacing < 240) baseline -= MulDiv(MulDiv(line.TextAscent, zoom, 1600), 240 - spacing, 240);
  return baseline;
}

platform::TRect InlineObjectRect(const TDoc& doc, const TShape& shape, const TLine& line, int32_t x, int32_t lineTop,
                                 int32_t offset, std::optional<int32_t> scale) {
  const TDocView& view = doc.View();
  int32_t scaleX = scale.value_or(100);
  int32_t scaleY = scaleX;
  // A scale passed in applies to both axes; otherwise the shape's own, possibly uneven, scales are
  // used.
  if (!scale) shape.GetScale(scaleX, scaleY);
  const int32_t width = view.ScaledTwipsToPixelsX(shape.Props().naturalWidth, scaleX);
  const int32_t height = view.ScaledTwipsToPixelsY(shape.Props().naturalHeight, scaleY);
  // The picture stands on the baseline and extends upward from it.
  const int32_t bottom = lineTop + view.ZoomScale(line.Ascent / 16) + view.TwipsToPixelsY(GetLineSpaceAbove(line)) -
                         view.TwipsToPixelsY(offset);
  return {x, bottom - height, x + width, bottom};
}
