/*
 * Works out where to scroll so that a rectangle or the caret can be seen, and whether part of a
 * text range is on screen. GetScrollPosToShow only computes a position; ScrollToShowRect and
 * ScrollCaretIntoView pass it on to the view. For the caret, the geometry from CaretView is first
 * widened to a target that depends on the mode. Rectangles are in document pixels, the same space
 * as the scroll position, and those of lines start from the origin of the line's box.
 */
#include "document/layout/ScrollPositions.h"

#include <algorithm>
#include <climits>

#include "base/ScreenMeasures.h"
#include "document/layout/BoxGeometry.h"
#include "document/layout/BoxTree.h"
#include "document/layout/Caret.h"
#include "document/layout/LayoutContext.h"
#include "document/layout/LayoutUnits.h"
#include "document/layout/LineMetrics.h"
#include "document/layout/Pagination.h"
#include "document/layout/ScreenPositions.h"
#include "document/layout/VisiblePages.h"
#include "document/model/CollapsedHeadings.h"
#include "document/model/Document.h"
#include "document/model/DocumentOptions.h"
#include "document/model/Line.h"
#include "document/model/Paragraph.h"
#include "document/model/ParagraphQueries.h"

namespace {

constexpr int32_t kTypingMarginPercent = 20;
constexpr int32_t kNearTopPercent = 5;
constexpr int32_t kCaretBottomRoom = 4;
constexpr int32_t kContextHeights = 6;
// A shown piece of a range counts when its middle is visible: this much of it is left out.
constexpr int32_t kRangeShrinkLimit = 10;

int32_t ClientWidth(const TDoc& doc) { return doc.View().ClientRect().Width(); }
int32_t ClientHeight(const TDoc& doc) { return doc.View().ClientRect().Height(); }

bool SpotlightKeepsCentre(const TDoc& doc) { return doc.View().IsSpotlightOn() && DocumentOptions().centerSpotlight; }

// The top-left of the line's box content in document pixels.
TPoint LineOrigin(const TLine& line) {
  // The line must have a box; both callers test that first.
  const TBox& box = *line.Box;
  return MapBoxPointToDocument(box, {box.pixelInsets.left, box.pixelInsets.top});
}

}  // namespace

// The steps build on each other: the least move that shows the rectangle, then extra context, then
// the snap to the top, and last the limits of the document, which may take back part of the move.
TPoint GetScrollPosToShow(const TDoc& doc, const TRect& rect, TScrollMode mode) {
  const TDocView& view = doc.View();
  TPoint pos = view.ScrollPos();
  if (SpotlightKeepsCentre(doc)) return pos;
  const TPoint start = pos;
  const int32_t w = ClientWidth(doc), h = ClientHeight(doc);
  const bool typing = mode == TScrollMode::Typing;
  if (rect.left < pos.x) {
    pos.x = rect.left;
    // Typing moves further than needed, by 200 pixels in a window 1000 wide, so that the view does
    // not shift again with the next characters.
    if (typing && view.ZoomMode() != TZoomMode::TextWidth) pos.x -= w * kTypingMarginPercent / 100;
  } else if (rect.right > pos.x + w) {
    // A rectangle at least as wide as the window cannot fit, so its left edge is shown.
    if (rect.Width() < w) pos.x += rect.right - (pos.x + w) + (typing ? w * kTypingMarginPercent / 100 : 0);
    else pos.x = rect.left;
  }

  // A rectangle above the view is put at the top in every mode, before Middle and NearTop are
  // looked at.
  if (rect.top < pos.y) {
    pos.y = rect.top;
  } else if (mode == TScrollMode::Middle || mode == TScrollMode::NearTop) {
    // Room is the distance from the window's top to the rectangle's bottom. For NearTop in a
    // window 800 high it is 40, or the rectangle's height if that is more, so its top is not cut
    // off. The maximum below keeps this step from scrolling up.
    const int32_t room = mode == TScrollMode::Middle ? h / 2 : std::max(h * kNearTopPercent / 100, rect.Height());
    pos.y = std::max(pos.y, rect.bottom - room);
  } else if (rect.bottom > pos.y + h) {
    pos.y = rect.Height() < h ? pos.y + rect.bottom - (pos.y + h) : rect.top;
  }

  // A jump leaves a third of the spare height as context on the side it came from.
  if (doc.Flags().Test(TDocFlag::JumpContext) && rect.Height() < h) {
    // In a window 900 high, a rectangle 300 high gets (900 - 300) / 3 = 200 pixels more. Both
    // directions are judged against the starting position, since pos.y has already moved.
    if (pos.y < start.y) pos.y -= (h - rect.Height()) / 3;
    else if (rect.bottom > start.y + h) pos.y += (h - rect.Height()) / 3;
  }

  // Going up to what fits under the document's top shows the top of the first page too.
  if (pos.y < start.y && rect.bottom <= h) pos.y = 0;

  // The limit of 0 is applied last, so a document smaller than the window stays at 0.
  pos.x = std::max(0, std::min(pos.x, view.DocumentWidth() - w));
  pos.y = std::max(0, std::min(pos.y, view.DocumentHeight() - h));
  return pos;
}

void ScrollToShowRect(TDoc& doc, const TRect& rect) {
  const TPoint pos = GetScrollPosToShow(doc, rect, TScrollMode::Default);
  doc.View().ScrollTo(pos.x, pos.y);
}

TCaretView CaretView(TDoc& doc) {
  const TCaretState& state = doc.caretState;
  TCaretView caret;
  caret.rect = GetCaretRect(doc);
  caret.height = state.metrics.height;
  caret.bottom = state.y + state.metrics.height;
  const TTextPos& pos = doc.caret;
  if (pos.paragraph < 0 || pos.paragraph >= doc.ParCount()) return caret;
  TPar& par = doc.Par(pos.paragraph);
  const int32_t index = FindLine(par, pos.character, pos.line, TPreferPrevious::No);
  // Adding 8 before dividing by 16 rounds to the nearest pixel: an ascent of 200 gives 13. Without
  // a line for the caret lineAscent is not set here.
  if (index >= 0) caret.lineAscent = doc.View().ZoomScale((par.Lines()[static_cast<size_t>(index)]->Ascent + 8) / 16);
  return caret;
}

void ScrollCaretIntoView(TDoc& doc, TScrollMode mode, const TCaretView& caret) {
  TDocStateFlags& flags = doc.Flags();
  if (flags.Test(TDocFlag::KeepView)) return;
  TDocView& view = doc.View();
  // Spotlight centres its band at the next paint instead.
  if (SpotlightKeepsCentre(doc)) {
    view.RequestSpotlightCentering();
    return;
  }
  const int32_t w = ClientWidth(doc), h = ClientHeight(doc);
  TRect target = caret.rect;
  switch (mode) {
    case TScrollMode::Context:
      target.top -= 2 * caret.height;
      target.bottom += 2 * caret.height;
      break;
    case TScrollMode::ContextAbove:
      // Up to six caret heights, but no more than the window has to spare: with a caret and target
      // 20 high that is 120 in a window of 600 and 80 in one of 100.
      target.top -= std::clamp(h - target.Height(), 0, kContextHeights * caret.height);
      break;
    case TScrollMode::ContextBelow:
      target.bottom += std::clamp(h - target.Height(), 0, kContextHeights * caret.height);
      break;
    case TScrollMode::AtBottom:
      // Makes the target reach a full window height up from the caret's bottom, which brings the
      // caret to the lower edge.
      target.top = caret.bottom - h;
      break;
    default:
      target.bottom += kCaretBottomRoom;
      break;
  }
  // Room for the tallest letters of the line above the caret's bottom.
  target.top = std::min(target.top, caret.bottom - std::min(caret.lineAscent * 110 / 100, h * 90 / 100));
  // The cap keeps a wide list label from taking up the whole window width.
  target.left -= std::min(caret.labelWidth, w * 90 / 100);
  const TPoint scroll = view.ScrollPos();
  const bool visible = target.left >= scroll.x && target.right <= scroll.x + w && target.top >= scroll.y &&
                       target.bottom <= scroll.y + h;
  // Middle and NearTop go on even when the target is visible, because they ask for a certain place
  // in the window.
  if (visible && mode != TScrollMode::Middle && mode != TScrollMode::NearTop) return;
  const TPoint pos = GetScrollPosToShow(doc, target, mode);
  view.ScrollTo(pos.x, pos.y);
}

std::optional<TRect> GetLineRect(const TDoc& doc, const TTextPos& pos) {
  if (pos.paragraph < 0 || pos.paragraph >= doc.ParCount()) return std::nullopt;
  const TPar& par = doc.Par(pos.paragraph);
  const int32_t index = FindLine(par, pos.character, pos.line, TPreferPrevious::No);
  if (index < 0) return std::nullopt;
  const TLine& line = *par.Lines()[static_cast<size_t>(index)];
  if (!line.Box) return std::nullopt;
  const TDocView& view = doc.View();
  const TPoint origin = LineOrigin(line);
  // The layout's own positions: no measuring at the zoom for a rectangle to scroll to.
  auto xOf = [&](int32_t k) {
    if (line.Positions.empty()) return origin.x;
    // An index past the stored positions gets the last one; a line without positions gives a
    // rectangle of no width at the box origin.
    const size_t at = std::min(static_cast<size_t>(k), line.Positions.size() - 1);
    return origin.x + view.ZoomScale(MulDiv(line.Positions[at], 1, kLayoutScale));
  };
  const int32_t top = origin.y + view.TwipsToPixelsY(line.Top);
  return TRect{xOf(0), top, xOf(line.CharCount), top + GetLinePixelHeight(line)};
}

bool IsRangeOnScreen(TDoc& doc, const TTextRange& range) {
  // Pages are made until the last visible one exists. The visible range is asked for again in each
  // round, and the loop ends when a round leaves the page count unchanged, as it would otherwise
  // not stop.
  for (;;) {
    const auto count = static_cast<int32_t>(doc.Pages().size());
    const int32_t last = LastVisiblePage(doc);
    if (last < count || doc.Flags().Test(TDocFlag::AllPagesExist)) break;
    Paginate(doc, count, last);
    if (static_cast<int32_t>(doc.Pages().size()) == count) break;
  }
  const TDocView& view = doc.View();
  const TPoint scroll = view.ScrollPos();
  const TRect visible{scroll.x, scroll.y, scroll.x + ClientWidth(doc), scroll.y + ClientHeight(doc)};
  TLayoutContext& context = LayoutContextOf(doc);
  const bool emptyRange = IsRangeEmpty(range);
  // The visible range may reach past the pages that exist. Without pages last is -1 and nothing is
  // looked at.
  const int32_t last = std::min(LastVisiblePage(doc), static_cast<int32_t>(doc.Pages().size()) - 1);
  for (int32_t page = FirstVisiblePage(doc); page <= last; ++page) {
    for (TLine* line : CollectBoxLines(*doc.Pages()[static_cast<size_t>(page)], 0)) {
      if (!line->Par || !line->Box) continue;
      const int32_t par = line->Par->GetIndex();
      if (par < range.start.paragraph || par > range.end.paragraph) continue;
      const int32_t lineEnd = line->FirstChar + line->CharCount;
      // Cuts the range to this line: for a line of characters 20 to 39 and a range from 30 to 35
      // in the same paragraph, the piece runs from 10 to 15 within the line.
      const int32_t from = par == range.start.paragraph ? std::max(line->FirstChar, range.start.character) : line->FirstChar;
      const int32_t to = par == range.end.paragraph ? std::min(lineEnd, range.end.character) : lineEnd;
      // A piece without characters counts only for an empty range, such as a bare caret position;
      // otherwise a range that just touches a line's end would match there.
      if (from > to || (from == to && !emptyRange)) continue;
      const TPoint origin = LineOrigin(*line);
      TRect piece{origin.x + view.ZoomScale(GetLineCharX(context, *line, from - line->FirstChar)),
                  origin.y + view.TwipsToPixelsY(line->Top),
                  origin.x + view.ZoomScale(GetLineCharX(context, *line, to - line->FirstChar)), 0};
      piece.bottom = piece.top + GetLinePixelHeight(*line);
      // A piece 40 wide loses 8 on each side and one 200 wide loses 10; a height of 20 loses 4 at
      // top and bottom.
      const int32_t dx = std::min(kRangeShrinkLimit, piece.Width() / 5), dy = piece.Height() / 5;
      piece = {piece.left + dx, piece.top + dy, piece.right - dx, piece.bottom - dy};
      // Sideways, touching the window's edge is enough, which also lets a piece of no width count;
      // vertically the piece has to reach inside.
      if (piece.left <= visible.right && piece.right >= visible.left && piece.top < visible.bottom &&
          piece.bottom > visible.top)
        return true;
    }
  }
  return false;
}

