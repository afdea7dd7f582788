/*
 * Paints the visible pages of a document into the shared service bitmap and copies the result to
 * its window. PaintDocument keeps out nested paints and runs PaintPass, which fills the
 * background, paints each page box, and collects highlight rectangles in regions on the way.
 * Afterwards the spotlight dims what lies outside its band, the highlights are blended over the
 * pixels, and the changed rectangles are shown. When the spotlight scrolls the view, the pass
 * stops before anything is shown and PaintDocument runs a second, full one. The bitmap's clip is
 * narrowed during a pass and reset after it.
 */
#include "document/layout/DocumentPainter.h"

#include <algorithm>
#include <array>
#include <optional>

#include "base/ColorManager.h"
#include "base/InterfaceMetrics.h"
#include "base/OptionRecords.h"
#include "base/ServiceBitmap.h"
#include "base/ShellServices.h"
#include "document/layout/BoxGeometry.h"
#include "document/layout/BoxTree.h"
#include "document/layout/LayoutContext.h"
#include "document/layout/LineMetrics.h"
#include "document/layout/LinePainter.h"
#include "document/layout/PagePainter.h"
#include "document/layout/Pagination.h"
#include "document/layout/VisiblePages.h"
#include "document/model/DocWindow.h"
#include "document/model/Document.h"
#include "document/model/DocumentOptions.h"
#include "document/model/Line.h"
#include "document/model/NavigationOptions.h"
#include "document/model/Paragraph.h"
#include "document/model/ParagraphQueries.h"
#include "document/model/SpotlightRange.h"
#include "document/model/TemporaryShow.h"
#include "document/model/TypingAnimation.h"

namespace {

// The palette entry that outlines a fragment shown for a dialog.
constexpr int kTemporaryShowFrame = 13;
// The blur window is 2 * 5 + 1 = 11 pixels wide, and the divisor 198 in DimOutsideBand is 18 times
// 11, so both must change together.
constexpr int32_t kBlurReach = 5;  // pixels on each side

bool g_paintBusy = false;

// The destructor stores false, not the former value, so two of these must not be nested;
// PaintDocument tests the flag before it makes one.
class TPaintBusyScope {
 public:
  TPaintBusyScope() { g_paintBusy = true; }
  ~TPaintBusyScope() { g_paintBusy = false; }
  TPaintBusyScope(const TPaintBusyScope&) = delete;
  TPaintBusyScope& operator=(const TPaintBusyScope&) = delete;
};

uint32_t PaletteColor(int entry) { return ColorManager().ActivePalette().PaintColor(entry); }

platform::TRect Intersection(const platform::TRect& a, const platform::TRect& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

// The sum of x and y is the same along a diagonal, so locked ranges show stripes that take 2
// pixels in every 6, and the last two kinds take every second pixel like a chessboard. The
// remainders count on a sum that is not negative.
bool PatternTakes(THighlightKind kind, int32_t documentSum) {
  switch (kind) {
    case THighlightKind::Selection: return true;
    case THighlightKind::Locked: return documentSum % 6 <= 1;
    case THighlightKind::Instances:
    case THighlightKind::FindMatches: return documentSum % 2 == 1;
  }
  return true;
}

// The highlight's pixel rule for one channel of the colour.
struct TChannelBlend {
  int32_t c = 0;
  bool dark = false;
  // White takes the highlight colour itself and darker pixels move away from it, which keeps dark
  // text apart from its highlight: with c at 200, 255 gives 200 and 0 gives 30. A dark colour
  // works the other way: with c at 40, 255 gives 40 and 0 gives 255.
  uint8_t operator()(uint8_t p) const {
    if (dark) return static_cast<uint8_t>(std::min(255, c + 255 - p));
    return static_cast<uint8_t>(std::max(0, c - (255 - p) * 2 / 3));
  }
};

// ---- Spotlight

// The line that shows the position; none when its paragraph is not placed or the position lies
// past its last line.
TLine* LineOfPos(TDoc& doc, const TTextPos& pos) {
  if (pos.paragraph < 0 || pos.paragraph >= doc.ParCount()) return nullptr;
  TPar& par = doc.Par(pos.paragraph);
  const int32_t index = FindLine(par, pos.character, pos.line, TPreferPrevious::No);
  if (index < 0) return nullptr;
  TLine* line = par.Lines()[static_cast<size_t>(index)];
  if (!line->Box || pos.character > line->FirstChar + line->CharCount) return nullptr;
  return line;
}

struct TLineBand {
  int32_t top = 0;
  int32_t bottom = 0;
};

// The line's rows in window pixels.
TLineBand LineBandOnWindow(TDoc& doc, const TLine& line) {
  const TDocView& view = doc.View();
  const TBox& box = *line.Box;
  const TPoint origin = MapBoxPointToDocument(box, {0, box.pixelInsets.top});
  const int32_t top = origin.y + view.TwipsToPixelsY(line.Top) + view.ClientRect().top - view.ScrollPos().y;
  return {top, top + GetLinePixelHeight(line)};
}

platform::TRect BoxOnWindow(TDoc& doc, const TBox& box) {
  const TDocView& view = doc.View();
  const TPoint origin = MapBoxPointToDocument(box, {0, 0});
  const int32_t left = origin.x + view.ClientRect().left - view.ScrollPos().x;
  const int32_t top = origin.y + view.ClientRect().top - view.ScrollPos().y;
  return {left, top, left + box.pixelRect.Width(), top + box.pixelRect.Height()};
}

// Paragraph mode lights the run of the paragraph's lines in the column of the line the
// selection ends on (the caret's line without a selection).
void NarrowToColumnRun(TDoc& doc, TLine*& first, TLine*& last) {
  TTextPos focus = doc.Selection().IsEmpty() ? doc.caret : doc.Selection().Current().end;
  if (focus.paragraph != first->Par->GetIndex()) return;
  TLine* around = LineOfPos(doc, focus);
  if (!around) return;
  const std::vector<TLine*>& lines = around->Par->Lines();
  const TBox* column = FindColumnBox(around->Box);
  auto sameColumn = [&](const TLine* line) { return line->Box && FindColumnBox(line->Box) == column; };
  size_t from = static_cast<size_t>(around->Index), to = from;
  while (from > 0 && sameColumn(lines[from - 1])) --from;
  while (to + 1 < lines.size() && sameColumn(lines[to + 1])) ++to;
  first = lines[from];
  last = lines[to];
}

// The lit band in window pixels; none when the range's lines are not shown together.
std::optional<platform::TRect> SpotlightBand(TDoc& doc, const TTextRange& range) {
  TLine* first = LineOfPos(doc, range.start);
  TLine* last = LineOfPos(doc, range.end);
  if (!first || !last) return std::nullopt;
  const TDocView& view = doc.View();
  const bool draft = view.IsDraft();
  const TBox* firstColumn = FindColumnBox(first->Box);
  // Two different lines can be lit together in one column of one story; outside it, just in
  // paragraph mode when both belong to one paragraph, which is then cut down to one column's run.
  if (first != last && !draft) {
    const bool oneColumn = first->Box->story == last->Box->story && firstColumn == FindColumnBox(last->Box);
    const bool oneParagraph = NavigationOptions().spotlightParagraphs && first->Par == last->Par;
    if (!oneColumn && !oneParagraph) return std::nullopt;
    if (!oneColumn) {
      NarrowToColumnRun(doc, first, last);
      firstColumn = FindColumnBox(first->Box);
    }
  }
  const TLineBand top = LineBandOnWindow(doc, *first);
  TLineBand bottom = LineBandOnWindow(doc, *last);
  if (TCellBox* cell = FindCellBox(last->Box); cell && cell->HasFlag(bfRowEnd))
    bottom.bottom = BoxOnWindow(doc, *cell).bottom;
  platform::TRect band{view.ClientRect().left, top.top, view.ClientRect().right, bottom.bottom};
  const TTableBox* firstTable = FindTableBox(first->Box);
  const TTableBox* lastTable = FindTableBox(last->Box);
  // Tables are compared by their start, so two boxes of one table match; two lines outside tables
  // match as well. Otherwise the band keeps the client's full width.
  const bool sameTable = (firstTable == nullptr) == (lastTable == nullptr) &&
                         (!firstTable || firstTable->tableStart == lastTable->tableStart);
  if (!draft && sameTable) {
    const TBox* side = firstTable ? static_cast<const TBox*>(FindCellBox(first->Box)) : firstColumn;
    if (!side) side = first->Box;
    platform::TRect r = BoxOnWindow(doc, *side);
    // A column's insets hold the page margins (one column) or the gaps: its text lies within them.
    if (side == firstColumn) {
      r.left += side->pixelInsets.left;
      r.right -= side->pixelInsets.right;
    }
    band.left = r.left;
    band.right = r.right;
  }
  const int32_t least = SpotlightOptions().BandHeight();
  if (band.Height() < least) {
    // The odd pixel goes below: a band 20 high with a least height of 41 grows by 21, 10 above and
    // 11 below.
    const int32_t grow = least - band.Height();
    band.top -= grow / 2;
    band.bottom += grow - grow / 2;
  }
  return band;
}

}  // namespace

// The highest of bits 1 to 4 wins, so with bits 1 and 3 set the level is 3.
int32_t TSpotlightOptions::DimmingLevel() const {
  for (int32_t level = 4; level >= 1; --level)
    if (flags & (1u << level)) return level;
  return 0;
}

TSpotlightOptions& SpotlightOptions() { return OptionRecords().Get<TSpotlightOptions>(); }

// Changes the pixels in place, so a pixel covered by two calls is blended twice. The origin turns
// bitmap coordinates into document ones for the pattern test, which keeps the stripes in step with
// the text when the view scrolls.
void BlendHighlightRect(platform::TBitmap& bitmap, const platform::TRect& rect, uint32_t color, THighlightKind kind,
                        platform::TPoint origin) {
  const platform::TRect r = Intersection(rect, {0, 0, bitmap.Width(), bitmap.Height()});
  if (r.IsEmpty() || bitmap.Format() != platform::TPixelFormat::Bits32) return;
  std::array<int32_t, 3> c{static_cast<int32_t>(color & 0xFF), static_cast<int32_t>((color >> 8) & 0xFF),
                           static_cast<int32_t>((color >> 16) & 0xFF)};  // red, green, blue
  // The secondary highlights are a lighter tint of the selection colour.
  if (kind != THighlightKind::Selection)
    for (int32_t& channel : c) channel = std::max(208, channel + (255 - channel) / 3);
  // Below an average of 128 the colour counts as dark. The secondary tints have at least 208 in
  // each channel, 624 in all, so they take the light rule.
  const bool dark = c[0] + c[1] + c[2] < 384;
  const TChannelBlend red{c[0], dark}, green{c[1], dark}, blue{c[2], dark};
  for (int32_t y = r.top; y < r.bottom; ++y) {
    uint8_t* row = bitmap.ScanLine(y);
    uint32_t lastSource = 0, lastResult = 0;
    bool cached = false;
    for (int32_t x = r.left; x < r.right; ++x) {
      if (!PatternTakes(kind, x + origin.x + y + origin.y)) continue;
      uint8_t* pixel = row + 4 * x;
      const uint32_t source = pixel[0] | (pixel[1] << 8) | (pixel[2] << 16);
      // Runs of equal pixels take the result of the first.
      if (!cached || source != lastSource) {
        lastSource = source;
        // Packed in the bitmap's byte order, blue lowest, whereas color holds red lowest; the
        // fourth byte of the pixel is left alone.
        lastResult = blue(pixel[0]) | (green(pixel[1]) << 8) | (red(pixel[2]) << 16);
        cached = true;
      }
      pixel[0] = static_cast<uint8_t>(lastResult);
      pixel[1] = static_cast<uint8_t>(lastResult >> 8);
      pixel[2] = static_cast<uint8_t>(lastResult >> 16);
    }
  }
}

void DimOutsideBand(platform::TBitmap& bitmap, const platform::TRect& area, const platform::TRect& band, int32_t level,
                    bool blur) {
  const platform::TRect r = Intersection(area, {0, 0, bitmap.Width(), bitmap.Height()});
  if (r.IsEmpty() || bitmap.Format() != platform::TPixelFormat::Bits32) return;
  // Level 0 gives weight 6 and level 4 gives 2. White has the sum 765, so it becomes 6 * 765 / 18
  // = 255 at level 0 and 85 at level 4.
  const int32_t weight = 6 - std::clamp(level, 0, 4);
  std::vector<int32_t> sums;
  for (int32_t y = r.top; y < r.bottom; ++y) {
    uint8_t* row = bitmap.ScanLine(y);
    const bool rowInBand = y >= band.top && y < band.bottom;
    if (rowInBand && band.left <= r.left && band.right >= r.right) continue;
    // The sums of the whole row first: the blur reads pixels that are dimmed later.
    sums.assign(static_cast<size_t>(bitmap.Width()), 0);
    for (int32_t x = 0; x < bitmap.Width(); ++x) sums[static_cast<size_t>(x)] = row[4 * x] + row[4 * x + 1] + row[4 * x + 2];
    // The first window holds the 11 sums around r.left. Columns outside the bitmap count as white,
    // 765, so the blur does not darken the edges.
    int32_t window = 0;
    if (blur)
      for (int32_t x = r.left - kBlurReach; x <= r.left + kBlurReach; ++x)
        window += x < 0 || x >= bitmap.Width() ? 765 : sums[static_cast<size_t>(x)];
    for (int32_t x = r.left; x < r.right; ++x) {
      // Pixels in the band are left as they are, but the window below still slides past them, or
      // the sums right of the band would be wrong.
      if (!(rowInBand && x >= band.left && x < band.right)) {
        const int32_t grey = blur ? weight * window / 198 : weight * sums[static_cast<size_t>(x)] / 18;
        const auto value = static_cast<uint8_t>(std::min(255, grey));
        uint8_t* pixel = row + 4 * x;
        pixel[0] = pixel[1] = pixel[2] = value;
      }
      if (blur) {
        // From x to x + 1 the window loses x - 5 and gains x + 6: at x = 10 it goes from 5..15 to
        // 6..16.
        const int32_t leaving = x - kBlurReach, entering = x + kBlurReach + 1;
        window -= leaving < 0 || leaving >= bitmap.Width() ? 765 : sums[static_cast<size_t>(leaving)];
        window += entering < 0 || entering >= bitmap.Width() ? 765 : sums[static_cast<size_t>(entering)];
      }
    }
  }
}

namespace {

struct THighlightRegions {
  platform::TRegion selection, locked, instances, findMatches, shapeFrames;
};

void PaintHighlights(TDoc& doc, THighlightRegions& regions, platform::TPoint origin) {
  TServiceBitmap& bitmap = ServiceBitmap();
  const uint32_t color = PaletteColor(crSelection);
  const platform::TRect& clip = bitmap.Clip;
  auto blend = [&](const platform::TRegion& region, THighlightKind kind) {
    for (const platform::TRect& rect : region.Rects())
      BlendHighlightRect(bitmap.Dib(), Intersection(rect, clip), color, kind, origin);
  };
  blend(regions.selection, THighlightKind::Selection);
  blend(regions.shapeFrames, THighlightKind::Selection);
  if (TemporaryShowHighlightGrown(doc)) {
    const uint32_t frame = PaletteColor(kTemporaryShowFrame);
    for (const platform::TRect& rect : regions.selection.Rects()) {
      bitmap.FrameRect(rect, frame);
      bitmap.FrameRect({rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1}, frame);
    }
  }
  blend(regions.locked, THighlightKind::Locked);
  blend(regions.instances, THighlightKind::Instances);
  blend(regions.findMatches, THighlightKind::FindMatches);
}

// Dims what lies outside the lit band; true when the window scrolled to centre the band and the
// paint must start again.
bool PaintSpotlight(TDoc& doc, const TTextRange& range) {
  const TSpotlightOptions& options = SpotlightOptions();
  TDocStateFlags& flags = doc.Flags();
  const bool blur = (options.flags & TSpotlightOptions::kBlur) != 0;
  const int32_t level = options.DimmingLevel();
  const bool centring = flags.Test(TDocFlag::SpotlightCentering);
  if (!blur && level == 0 && !centring) return false;
  const std::optional<platform::TRect> band = SpotlightBand(doc, range);
  if (!band) return false;
  TDocView& view = doc.View();
  if (centring) {
    // Cleared before the scroll, so the second pass does not centre again; without a band the
    // function has already returned and the request stays pending.
    flags.Clear(TDocFlag::SpotlightCentering);
    if (DocumentOptions().centerSpotlight) {
      const TRect& client = view.ClientRect();
      // A band from 500 to 540 in a client area from 0 to 600 gives 520 - 300, a scroll of 220
      // down.
      const int32_t offset = (band->top + band->bottom) / 2 - (client.top + client.bottom) / 2;
      const TPoint before = view.ScrollPos();
      TFlagGuard recordOnly(flags, TDocFlag::ScrollRecordsOnly);
      view.ScrollToY(before.y + offset);
      // A view that cannot scroll further keeps its position, and the paint goes on without a
      // restart.
      if (view.ScrollPos() != before) return true;
    }
  }
  if (!blur && level == 0) return false;
  TServiceBitmap& bitmap = ServiceBitmap();
  DimOutsideBand(bitmap.Dib(), Intersection(bitmap.Clip, view.ClientRect()), *band, level, blur);
  return false;
}

// Calls paint(page, x, y) for each visible page with its window position, making the pages about
// to be shown, and no further.
template <typename TPagePaint>
void ForEachVisiblePage(TDoc& doc, TPagePaint&& paint) {
  const TDocView& view = doc.View();
  const TRect& client = view.ClientRect();
  int32_t last = LastVisiblePage(doc);
  for (int32_t index = FirstVisiblePage(doc); index <= last; ++index) {
    std::vector<TPage*>& pages = doc.Pages();
    if (index >= static_cast<int32_t>(pages.size())) {
      if (doc.Flags().Test(TDocFlag::AllPagesExist)) break;
      // Paginating can change which pages are visible, so the last index is read again afterwards,
      // and the loop ends if the wanted page still does not exist.
      Paginate(doc, static_cast<int32_t>(pages.size()), last);
      last = LastVisiblePage(doc);
      if (index >= static_cast<int32_t>(pages.size())) break;
    }
    TPage& page = *pages[static_cast<size_t>(index)];
    if (page.pixelRect.Height() <= 0) continue;
    paint(page, client.left + page.pixelRect.left - view.ScrollPos().x, client.top + page.pixelRect.top - view.ScrollPos().y);
  }
}

// What a partial repaint for the fragment must paint again, within the clip.
platform::TRegion FragmentRepaintRegion(TDoc& doc, const TCompoundFragment& fragment, const platform::TRect& clip) {
  platform::TRegion repaint;
  const platform::TRegion update(clip);
  TLinePaintTarget target{ServiceBitmap().DC()};
  target.repaintRegion = &repaint;
  target.updateRegion = &update;
  TLayoutContext& context = LayoutContextOf(doc);
  ForEachVisiblePage(doc, [&](TPage& page, int32_t x, int32_t y) { CollectRepaintRegion(context, page, target, x, y, fragment); });
  repaint.Intersect(clip);
  return repaint;
}

void PaintPass(TDoc& doc, const TCompoundFragment* fragment, bool& restart) {
  TDocWindow& window = *doc.Window();
  TDocView& view = doc.View();
  TServiceBitmap& bitmap = ServiceBitmap();
  EndTypingAnimation(doc);
  const bool spotlight = view.IsSpotlightOn();
  const TTextRange spotlightRange = spotlight ? GetSpotlightRange(doc) : TTextRange{};
  // SetCaretPos compares this with the current range to decide whether the lit band must move;
  // with the spotlight off a default range is recorded.
  LayoutContextOf(doc).PaintedSpotlightRange() = spotlightRange;
  THighlightRegions regions;

  // A partial repaint paints all there is within what the fragment's lines touch: the shared
  // bitmap holds whatever was painted into it last, by any window.
  const platform::TRect windowClip = Intersection(bitmap.Clip, view.ClientRect());
  std::optional<platform::TRegion> repaint;
  // The spotlight dims what lies outside its band, so with it on a fragment is ignored and the
  // whole clip is painted.
  if (fragment && !spotlight) repaint = FragmentRepaintRegion(doc, *fragment, windowClip);
  // The clip is one rectangle around the whole region, while update keeps the region's exact shape
  // for the painting.
  const platform::TRect clip = repaint ? Intersection(windowClip, repaint->Bounds()) : windowClip;
  bitmap.Clip = clip;
  const platform::TRegion update = repaint ? *repaint : platform::TRegion(clip);
  const bool draft = view.IsDraft();
  bitmap.FillRect(clip, PaletteColor(draft ? crPageBackground : crInterpageSpace));
  // The caret is drawn by exclusive or, so it has to leave the window before new pixels replace
  // those under it; PaintDocument shows it again.
  window.HideCaret();

  TLinePaintTarget target{bitmap.DC()};
  // The target keeps pointers to these local regions; painting the boxes fills them and
  // PaintHighlights reads them, so they must live until the pass ends.
  target.selectionRegion = &regions.selection;
  target.lockedRegion = &regions.locked;
  target.instanceRegion = &regions.instances;
  target.findRegion = &regions.findMatches;
  target.shapeFrameRegion = &regions.shapeFrames;
  target.updateRegion = &update;
  target.hoveredPar = view.hoveredPar;
  TLayoutContext& context = LayoutContextOf(doc);
  ForEachVisiblePage(doc, [&](TPage& page, int32_t x, int32_t y) {
    const platform::TRect onWindow{x, y, x + page.pixelRect.Width(), y + page.pixelRect.Height()};
    if (!draft) bitmap.FillRect(onWindow, PaletteColor(crPageBackground));
    PaintBox(context, page, target, x, y);
    if (!draft)
      bitmap.DrawThickFrame({x - FrameWidth, y - FrameWidth, onWindow.right + FrameWidth, onWindow.bottom + FrameWidth},
                            PaletteColor(crPageBorder));
  });

  // Dimming comes before the highlights, which would otherwise turn grey as well.
  if (spotlight && !SpotlightSettingsOpen && !IsRangeEmpty(spotlightRange)) restart = PaintSpotlight(doc, spotlightRange);
  if (restart) return;
  const TRect& client = view.ClientRect();
  PaintHighlights(doc, regions, {view.ScrollPos().x - client.left, view.ScrollPos().y - client.top});
  if (repaint) {
    for (const platform::TRect& rect : repaint->Rects()) window.ShowBitmapRect(rect);
  } else if (!clip.IsEmpty()) {
    window.ShowBitmapRect(clip);
  }
}

}  // namespace

void PaintDocument(TDoc& doc, const TCompoundFragment* fragment) {
  TServiceBitmap& bitmap = ServiceBitmap();
  if (g_paintBusy || !doc.Window()) {
    bitmap.ResetClip();
    return;
  }
  // Taken before the passes, since both of them can add pages.
  const size_t pagesBefore = doc.Pages().size();
  bool restart = false;
  {
    // The block ends the busy state before the interface and caret calls below.
    TPaintBusyScope busy;
    PaintPass(doc, fragment, restart);
    bitmap.ResetClip();
  }
  // The scroll moved the whole window content, so the fragment is dropped. The second result is
  // not read, which limits a call to two passes.
  if (restart) {
    TPaintBusyScope busy;
    bool again = false;
    PaintPass(doc, nullptr, again);
    bitmap.ResetClip();
  }
  // The status bar shows the page count.
  if (doc.Pages().size() != pagesBefore) ShellServices().InvalidateUserInterface();
  // The paint hid the caret; the focused window shows it again at its place.
  TDocWindow& window = *doc.Window();
  if (window.HasFocus()) window.UpdateCaret();
}
