/*
 * Lays the document's pages out in rows inside the window and derives the document's pixel size
 * from them. ArrangePages picks a style and the number of pages per row, then walks slots left to
 * right and top to bottom, giving built pages a pixel rectangle and pages still to come an
 * estimated one. A slot's height starts as a span in twips: the full page, the text with a little
 * margin, or the bare draft content. Row tops, estimates and the cached draft widths live in the
 * document's layout state. The view gets the new size before the scroll position is clamped and
 * the scroll bars are told.
 */
#include "document/layout/PageArrangement.h"

#include <algorithm>
#include <vector>

#include "base/FormatRecords.h"
#include "base/OptionRecords.h"
#include "base/ScreenMeasures.h"
#include "document/layout/BoxGeometry.h"
#include "document/layout/BoxTree.h"
#include "document/layout/Caret.h"
#include "document/layout/PageMarks.h"
#include "document/model/DocWindow.h"
#include "document/model/Document.h"
#include "document/model/DocumentOptions.h"
#include "document/model/Paragraph.h"
#include "document/model/Section.h"
#include "document/model/Shape.h"
#include "document/model/TableRow.h"
#include "document/model/TableStructure.h"

namespace {

// Side margin of the Draft views in pixels, passed through ScaleToUIFont before it is turned into
// twips.
constexpr int32_t kDraftMarginPixels = 28;
// Hidden space between pages leaves this much of the margins above and below the text (twips).
constexpr int32_t kHiddenSpaceMargin = 100;
// The extra gap above the first row when the space between pages is hidden.
constexpr int32_t kHiddenSpaceFirstGap = 3;
// Stands in for kPageGap below the last row when the space between pages is hidden.
constexpr int32_t kHiddenSpaceBottomGap = 5;
// The scroll bars page by this share of the window.
constexpr int32_t kScrollPagePercent = 90;

// The widest table: from the leftmost row start (0 at most) to the rightmost last-cell boundary.
int32_t WidestTable(const TDoc& doc) {
  int32_t widest = 0;
  std::vector<TTableRow*> rows;
  for (int32_t i = 0; i < doc.ParCount(); ++i) {
    if (GetParProp(doc.Par(i).Format(), ppInTable) <= 0) continue;
    const TTextRange table = GetTableRows(doc, i, rows);
    // Both edges start at 0, so a table indented to the right is still measured from 0: a left
    // edge of 200 and a last boundary of 9000 give 9000, while a left edge of -100 gives 9100.
    int32_t left = 0, right = 0;
    for (const TTableRow* row : rows) {
      left = std::min(left, row->format.leftEdge);
      // The stored count is held within the cell array before it is used as an index; a row
      // without cells adds nothing on the right.
      const int32_t cells = std::clamp(row->format.cellCount, 0, kMaxTableCells);
      if (cells > 0) right = std::max(right, row->format.cells[static_cast<size_t>(cells - 1)].rightBoundary);
    }
    widest = std::max(widest, right - left);
    // Continues after the table just measured; the max keeps the index from moving backwards, so
    // the loop must end.
    i = std::max(i, table.end.paragraph);
  }
  return widest;
}

// Floating shapes count with the width they were placed at, the others with their natural width
// times their horizontal scale: 3000 twips at 50 % count as 1500.
int32_t WidestShape(const TDoc& doc) {
  int32_t widest = 0;
  for (const TShape* shape : doc.Shapes()) {
    if (shape->IsRemoved() || shape->IsHorizontalRule()) continue;
    if (shape->IsFloating()) {
      widest = std::max(widest, shape->placedRect.Width());
      continue;
    }
    int32_t w = 0, h = 0, scaleX = 0, scaleY = 0;
    shape->GetNaturalPixelSize(w, h);
    shape->GetScale(scaleX, scaleY);
    widest = std::max(widest, doc.View().PixelsToTwips(w) * scaleX / 100);
  }
  return widest;
}

enum class TArrangeStyle : uint8_t { Draft, SpaceShown, SpaceHidden };

// The order of the tests matters: a Draft view ignores the hidden space option, and so does the
// print preview, which shows full sheets.
TArrangeStyle ArrangeStyleOf(const TDoc& doc) {
  const TDocView& view = doc.View();
  if (view.IsDraft()) return TArrangeStyle::Draft;
  if (view.PrintPreview() || !PageViewOptions().Has(TPageViewOptions::kHideSpaceBetweenPages))
    return TArrangeStyle::SpaceShown;
  return TArrangeStyle::SpaceHidden;
}

// A shape whose anchor index is outside the document counts as body content, so DropHeaderFooter
// keeps it.
bool IsHeaderFooterShape(const TDoc& doc, const TShape& shape) {
  const int32_t anchor = shape.AnchorParIndex();
  return anchor >= 0 && anchor < doc.ParCount() && doc.StoryOfPar(anchor) == TStory::HeadersFooters;
}

// Hidden space shows no headers and footers: their boxes and shapes leave the page.
void DropHeaderFooter(TDoc& doc, TPage& page) {
  if (page.headerBox && !page.children.empty() && page.children.front() == page.headerBox) {
    ReleaseBox(page.headerBox);
    page.headerBox = nullptr;
  }
  if (page.footerBox && !page.children.empty() && page.children.back() == page.footerBox) {
    ReleaseBox(page.footerBox);
    page.footerBox = nullptr;
  }
  // The rectangles run parallel to the shapes only when both lists have the same length; only then
  // are they compacted along with them, otherwise they stay as they are.
  const bool withRects = page.headerFooterShapeRects.size() == page.floatingShapes.size();
  size_t kept = 0;
  for (size_t i = 0; i < page.floatingShapes.size(); ++i) {
    if (IsHeaderFooterShape(doc, *page.floatingShapes[i])) continue;
    page.floatingShapes[kept] = page.floatingShapes[i];
    if (withRects) page.headerFooterShapeRects[kept] = page.headerFooterShapeRects[i];
    ++kept;
  }
  page.floatingShapes.resize(kept);
  if (withRects) page.headerFooterShapeRects.resize(kept);
}

// The part of the page a slot shows (twips) and how much of its top is left out.
struct TSlotSpan {
  int32_t height = 0;
  int32_t topShift = 0;
  bool empty = false;  // hidden space: the page takes no room
};

// Runs from the first box's top inside its inset to the last box's bottom inside its inset, or to
// the lowest shape that hangs below it. Boxes from 1440 to 5000 without insets and a shape ending
// at 5600 give a height of 4160 and a shift of 1440.
TSlotSpan DraftSpan(const TPage& page) {
  if (page.children.empty()) return {};
  const TBox& first = *page.children.front();
  const TBox& last = *page.children.back();
  const int32_t top = first.rect.top + first.insets.top;
  int32_t bottom = last.rect.bottom - last.insets.bottom;
  for (const TShape* shape : page.floatingShapes)
    if (!shape->IsRemoved()) bottom = std::max(bottom, shape->placedRect.bottom);
  return {bottom - top, top, false};
}

TSlotSpan HiddenSpaceSpan(TDoc& doc, TPage& page, bool lastOfDocument) {
  if (IsEmptyTree(page)) {
    page.floatingShapes.clear();
    page.headerFooterShapeRects.clear();
    // Handing back the shift the page already has means ApplyTopShift will not move its shapes
    // again.
    return {0, page.topShift, true};
  }
  // Has to come before measuring, so that the first and last child are text boxes and not the
  // header and footer.
  DropHeaderFooter(doc, page);
  if (page.children.empty()) return {0, page.topShift, true};
  const int32_t pageHeight = page.rect.Height();
  // For text from 1440 to 14000 on a page 15840 high, the span runs from 1340 to 14100, a height
  // of 12760. As the document's last page it runs on to the sheet's bottom edge and is 14500 high.
  const int32_t top = std::max(0, page.children.front()->rect.top - kHiddenSpaceMargin);
  const int32_t bottom = std::min(pageHeight, page.children.back()->rect.bottom + kHiddenSpaceMargin);
  int32_t height = bottom - top;
  if (lastOfDocument) height = std::max(height, pageHeight - top);
  return {height, top, false};
}

// Moves the page's content up by its top shift: shapes (twips) by the change, child boxes by the
// whole shift in pixels, as their pixel rectangles are computed afresh.
void ApplyTopShift(TDoc& doc, TPage& page, int32_t shift) {
  // topShift records what the shapes already carry, so only the difference is applied: going from
  // 1000 to 1340 moves them up by 340, and repeating 1340 moves nothing.
  if (shift != page.topShift) {
    const int32_t change = shift - page.topShift;
    for (TShape* shape : page.floatingShapes) {
      shape->placedRect.top -= change;
      shape->placedRect.bottom -= change;
    }
    for (TRect& rect : page.headerFooterShapeRects) {
      rect.top -= change;
      rect.bottom -= change;
    }
    page.topShift = shift;
  }
  const int32_t pixels = doc.View().TwipsToPixelsY(shift);
  if (pixels == 0) return;
  // This step keeps no record of itself. It relies on ComputeBoxPixelRects having just run;
  // calling it twice in between would shift the boxes twice.
  for (TBox* child : page.children) {
    child->pixelRect.top -= pixels;
    child->pixelRect.bottom -= pixels;
  }
}

// The result is at least 1, which the slot arithmetic in ArrangePages needs for its division.
// Where the zoom leaves it open, as many of the widest pages as fit are taken: a window of 1000
// and pages of 400 give 990 / 410 = 2, but never more than there are pages.
int32_t PagesPerRow(const TDoc& doc, int32_t clientWidth, int32_t pageWidth) {
  const TDocView& view = doc.View();
  const TZoomMode zoom = view.ZoomMode();
  const bool oneColumn = PageArrangementOptions().oneColumnOfPages && !view.PrintPreview();
  if (view.IsDraft() || oneColumn || zoom == TZoomMode::PageWidth ||
      zoom == TZoomMode::TextWidth || zoom == TZoomMode::WholePage)
    return 1;
  if (zoom == TZoomMode::TwoPages) return 2;
  const auto pages = static_cast<int32_t>(doc.Pages().size());
  return std::max(1, std::min(pages, (clientWidth - kPageGap) / (pageWidth + kPageGap)));
}

}  // namespace

TPageArrangementOptions& PageArrangementOptions() { return OptionRecords().Get<TPageArrangementOptions>(); }

// Page indexes count from 0, so mirroring affects the second page, the fourth and so on: margins
// of 1800 and 1440 become 1440 and 1800 there. The pixel values are taken after the swap.
TPageSideMargins GetPageSideMargins(const TDoc& doc, const TPageSettings& settings, int32_t pageIndex) {
  TPageSideMargins m{settings.marginLeft, settings.marginRight, 0, 0};
  if (settings.mirrorMargins && pageIndex % 2 == 1) std::swap(m.left, m.right);
  m.leftPixels = doc.View().TwipsToPixelsX(m.left);
  m.rightPixels = doc.View().TwipsToPixelsX(m.right);
  return m;
}

// While DraftLayoutFixed is set the stored widths are returned without looking at the document, so
// that flag must be cleared for changed text, tables or window size to count.
TDraftWidths GetDraftLayoutWidths(TDoc& doc) {
  TDocLayoutState& state = doc.layoutState;
  TDocStateFlags& flags = doc.Flags();
  if (flags.Test(TDocFlag::DraftLayoutFixed)) return {state.draftMargin, state.draftLayoutWidth, state.draftSectionTextWidth};
  TDraftWidths widths;
  widths.margin = doc.View().PixelsToTwips(ScaleToUIFont(kDraftMarginPixels));
  for (const TSection* section : doc.Sections())
    widths.sectionTextWidth =
        std::max(widths.sectionTextWidth, doc.PageSectionOfPar(section->firstPar).pageSettings.textWidth);
  if (doc.View().ViewMode() == TViewMode::DraftWrapped) {
    // The wrapped view fits the text to the window: 12000 twips of client width with margins of
    // 420 leave 11160.
    widths.layoutWidth = doc.View().PixelsToTwips(doc.View().ClientRect().Width()) - 2 * widths.margin;
  } else {
    // Without wrapping, the column is as wide as the widest section text, table or shape, so none
    // of them is cut off.
    widths.layoutWidth = std::max({widths.sectionTextWidth, WidestTable(doc), WidestShape(doc)});
  }
  const TDraftWidths cached{state.draftMargin, state.draftLayoutWidth, state.draftSectionTextWidth};
  // DraftWidthsChanged is raised only if one of the three widths differs from the stored one; it
  // is not cleared here.
  if (!(widths == cached)) {
    state.draftMargin = widths.margin;
    state.draftLayoutWidth = widths.layoutWidth;
    state.draftSectionTextWidth = widths.sectionTextWidth;
    flags.Set(TDocFlag::DraftWidthsChanged);
  }
  flags.Set(TDocFlag::DraftLayoutFixed);
  return widths;
}

// Rebuilds the row tops and estimates from scratch on each call. Built pages come first; while
// pagination is unfinished, estimated slots follow to fill up the document's previous height.
void ArrangePages(TDoc& doc) {
  TDocWindow* window = doc.Window();
  if (!window) return;
  TDocView& view = doc.View();
  TDocStateFlags& flags = doc.Flags();
  TDocLayoutState& state = doc.layoutState;
  if (!flags.Test(TDocFlag::KeepClientSize)) view.RefreshClientRect();
  const int32_t clientWidth = view.ClientRect().Width();
  const int32_t clientHeight = view.ClientRect().Height();
  if (view.MaxPageExtents().pageWidthPixels == 0) view.UpdatePageMetrics();
  const int32_t maxWidth = view.MaxPageExtents().pageWidthPixels;
  const int32_t maxHeight = view.MaxPageExtents().pageHeightPixels;
  const TArrangeStyle style = ArrangeStyleOf(doc);
  const bool draft = style == TArrangeStyle::Draft;
  const std::vector<TPage*>& pages = doc.Pages();
  const auto pageCount = static_cast<int32_t>(pages.size());
  const bool complete = flags.Test(TDocFlag::AllPagesExist);
  const TPageArrangementOptions& options = PageArrangementOptions();

  const int32_t perRow = PagesPerRow(doc, clientWidth, maxWidth);
  // The Print Layout view's arrangement options (one column, the title page alone) are not the
  // preview's: it shows the sheets side by side from the first, as they come off the printer.
  const bool titleAlone = view.ZoomMode() == TZoomMode::TwoPages && view.ViewMode() == TViewMode::PrintLayout &&
                          !view.PrintPreview() && options.titlePageOnItsOwn;
  state.pagesPerRow = perRow;
  state.titlePageAlone = titleAlone;

  int32_t draftWidth = 0, draftMargin = 0;
  if (draft) {
    const TDraftWidths widths = GetDraftLayoutWidths(doc);
    draftWidth = view.TwipsToPixelsX(2 * widths.margin + widths.layoutWidth);
    draftMargin = view.TwipsToPixelsX(widths.margin);
  }
  // Never narrower than the window. Two pages of 400 side by side need 2 * 410 + 10 = 830.
  const int32_t docWidth = std::max(clientWidth, draft ? draftWidth : (maxWidth + kPageGap) * perRow + kPageGap);
  int32_t rowStartX = kPageGap;
  if (draft) {
    const bool centred = view.ViewMode() == TViewMode::DraftWrapped ||
                         PageViewOptions().Has(TPageViewOptions::kCenteredDraftView);
    rowStartX = centred ? (docWidth - draftWidth) / 2 : draftMargin;
  } else if (options.centeredPrintLayout) {
    // The gap after the last page is given back before halving: in a width of 1000, two pages of
    // 400 cover 810 and start at 95, leaving 95 on the right as well.
    rowStartX = (docWidth - perRow * (maxWidth + kPageGap) + kPageGap) / 2;
  }
  const bool spotlightCentred = view.IsSpotlightOn() && DocumentOptions().centerSpotlight;
  // Half a monitor of space goes above the first row and again below the last, so that the
  // document's first and last lines can also be scrolled to the middle.
  const int32_t spotlightSpace = spotlightCentred ? window->MonitorHeight() / 2 : 0;
  // Read before SetDocumentSize replaces it; it bounds the estimates and the final height below.
  const int32_t previousHeight = view.DocumentHeight();
  const bool tableFirst = draft && doc.ParCount() > 0 && IsTablePar(doc, 0);

  state.rowTops.clear();
  state.estimatedPageRects.clear();
  state.lastEstimatedPage = -1;
  std::vector<int32_t> slotHeights(static_cast<size_t>(pageCount), 0);
  int32_t rowTop = 0, rowHeight = 0, x = 0;
  int32_t docHeight = spotlightSpace;
  for (int32_t slot = 0;; ++slot) {
    // With the title page alone, slot 0 has page index -1 and stays blank: page 0 stands in slot
    // 1, and page 1 opens the next row.
    const int32_t pageIndex = slot - (titleAlone ? 1 : 0);
    if (complete && pageIndex >= pageCount) break;
    const bool estimated = pageIndex >= pageCount;
    TPage* page = pageIndex >= 0 && !estimated ? pages[static_cast<size_t>(pageIndex)] : nullptr;

    // The slot's height in pixels.
    int32_t height = 0;
    TSlotSpan span;
    if (page) {
      if (draft) span = DraftSpan(*page);
      else if (style == TArrangeStyle::SpaceHidden) span = HiddenSpaceSpan(doc, *page, complete && pageIndex == pageCount - 1);
      else span = {page->rect.Height(), 0, false};
      // An empty page gets a height of -2, which cancels the gap of 2 added before the next row,
      // so with one page per row the next one starts at the same top.
      height = span.empty ? -kHiddenSpaceGap : view.TwipsToPixelsY(span.height) - (draft && span.height > 0 ? 1 : 0);
      slotHeights[static_cast<size_t>(pageIndex)] = height;
    } else if (estimated && pageCount == 0) {
      height = doc.Sections().empty() ? maxHeight : view.TwipsToPixelsY(doc.Sections().front()->pageSettings.pageHeight);
    } else if (estimated) {
      // Estimates take the last page's size, or the one before an empty last page.
      int32_t model = pageCount - 1;
      if (model > 0 && IsEmptyTree(*pages[static_cast<size_t>(model)])) --model;
      // A slot that takes no room would never end the estimates.
      height = std::max(1, slotHeights[static_cast<size_t>(model)]);
    }

    const bool newRow = slot % perRow == 0;
    const bool firstRow = slot < perRow;
    int32_t top = rowTop;
    if (newRow) {
      // Later rows start below the tallest slot of the row before, not below its last one.
      const int32_t previousBottom = firstRow ? spotlightSpace : rowTop + rowHeight;
      if (draft) top = firstRow ? previousBottom + kPageGap + (tableFirst ? kPageGap : 0) : previousBottom;
      else if (style == TArrangeStyle::SpaceShown) top = previousBottom + kPageGap;
      else top = previousBottom + kHiddenSpaceGap + (firstRow ? kHiddenSpaceFirstGap : 0);
    }
    // While pages are still being made, estimates never lengthen the document beyond what it was.
    if (estimated && !complete && !firstRow && top + height + kPageGap > previousHeight) break;
    // The row is recorded only after the check above, so a rejected estimate leaves no row top
    // behind.
    if (newRow) {
      rowTop = top;
      rowHeight = height;
      x = rowStartX;
      state.rowTops.push_back(rowTop);
    } else {
      rowHeight = std::max(rowHeight, height);
    }

    if (page) {
      // The box rectangles must be fresh before the shift is taken off them, and the page's width
      // is read before its rectangle is replaced by its place in the document.
      ComputeBoxPixelRects(*page);
      ApplyTopShift(doc, *page, span.topShift);
      const int32_t width = page->pixelRect.Width();
      int32_t left = x;
      // Centred in the window; never left of the document.
      if (!draft && perRow == 1 && width < maxWidth) left = std::max(0, (clientWidth - 2 * kPageGap - width) / 2);
      page->pixelRect = {left, rowTop, left + width, rowTop + height};
    } else if (estimated) {
      // The list is indexed by page, so the entries of pages already built remain empty
      // rectangles.
      if (static_cast<int32_t>(state.estimatedPageRects.size()) <= pageIndex)
        state.estimatedPageRects.resize(static_cast<size_t>(pageIndex) + 1);
      state.estimatedPageRects[static_cast<size_t>(pageIndex)] = {x, rowTop, x + maxWidth, rowTop + height};
      state.lastEstimatedPage = pageIndex;
    }
    // Columns advance by the widest page, which keeps them aligned when a page is narrower.
    x += maxWidth + kPageGap;
    docHeight = rowTop + rowHeight;
  }

  docHeight += style == TArrangeStyle::SpaceHidden ? kHiddenSpaceBottomGap : kPageGap;
  docHeight = std::max(docHeight, clientHeight) + spotlightSpace;
  // Until all pages exist the document does not become shorter than it was, so the scroll range
  // does not shrink during pagination.
  if (!complete) docHeight = std::max(docHeight, previousHeight);
  view.SetDocumentSize(docWidth, docHeight);

  if (!flags.Test(TDocFlag::NoScrollBarUpdate)) {
    // The new size can leave the old position beyond the document's end.
    const TPoint clamped = view.ClampScrollPos(view.ScrollPos());
    if (clamped != view.ScrollPos()) {
      TFlagGuard recordOnly(flags, TDocFlag::ScrollRecordsOnly);
      view.ScrollTo(clamped.x, clamped.y);
    }
    // At the whole-page zooms one step of the vertical scroll bar is a page with its gap;
    // otherwise it is 90 % of the window, 720 for a height of 800.
    const bool wholePages =
        !draft && (view.ZoomMode() == TZoomMode::WholePage || view.ZoomMode() == TZoomMode::TwoPages);
    window->SetScrollBarPages(docWidth, ScalePercent(clientWidth, kScrollPagePercent), docHeight,
                              wholePages ? maxHeight + kPageGap : ScalePercent(clientHeight, kScrollPagePercent));
  }
  // The pages moved: the caret follows its line.
  ComputeCaretPoint(doc);
  if (window->HasFocus()) window->UpdateCaret();
}
