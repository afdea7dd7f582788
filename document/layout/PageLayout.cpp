/*
 * Gives the rest of the program one object through which to reach the layout. Most methods hand
 * their arguments to a free function that does the work, while lines and boxes come from and go
 * back to the object's own pools. A few add a step of their own: filling in a default width,
 * placing the caret before scrolling, or paginating far enough before table rows are measured.
 */
#include "document/layout/PageLayout.h"

#include "document/layout/Caret.h"
#include "document/layout/DocumentPainter.h"
#include "document/layout/InlineShapePlace.h"
#include "document/layout/PageArrangement.h"
#include "document/layout/PageHeaders.h"
#include "document/layout/ParLayoutInvalidation.h"
#include "document/layout/ParLines.h"
#include "document/layout/Pagination.h"
#include "document/layout/ScrollPositions.h"
#include "document/layout/TableBoxQueries.h"
#include "document/layout/VisiblePages.h"
#include "document/model/Document.h"
#include "document/model/Line.h"
#include "document/model/Paragraph.h"
#include "document/model/Section.h"
#include "document/model/SelectionFragments.h"
#include "document/model/TableStructure.h"

TPageLayout::TPageLayout() = default;

TPageLayout::~TPageLayout() = default;

TLine* TPageLayout::NewLine() { return m_pools.NewLine(); }

void TPageLayout::ReleaseLine(TLine* line) { m_pools.ReleaseLine(line); }

TBox* TPageLayout::NewBox(TBoxKind kind) { return m_pools.NewBox(kind); }

void TPageLayout::FreePageBox(TBox* box) { m_pools.FreeBoxTree(box); }

// Drops the lines without formatting new ones, so the width of 0 is not a real measure.
void TPageLayout::InvalidateParLayout(TDoc& doc, int32_t parIndex) {
  ::RebuildParLines(doc.Par(parIndex), TFormatNow::No, 0);
}

// The leading :: picks the free function; without it the call would find this method again and
// never return. The same holds for the other wrappers of equal name.
bool TPageLayout::RelayoutParInPlace(TDoc& doc, int32_t parIndex) { return ::RelayoutParInPlace(doc, parIndex); }

void TPageLayout::RebuildParLines(TPar& par, TRebreak rebreak, int32_t width) {
  if (rebreak == TRebreak::DropOnly) {
    ::RebuildParLines(par, TFormatNow::No, 0);
    return;
  }
  // The content is normalized before lines are built from it. A width of 0 means the text width of
  // the paragraph's section.
  NormalizeParContent(par);
  if (width == 0) width = par.Owner().PageSectionOfPar(par.GetIndex()).pageSettings.textWidth;
  ::RebuildParLines(par, TFormatNow::Yes, width);
}

void TPageLayout::TrimPools() { m_pools.Trim(); }

void TPageLayout::Paginate(TDoc& doc, int32_t pagesToKeep, int32_t pageLimit) { ::Paginate(doc, pagesToKeep, pageLimit); }

int32_t TPageLayout::LastVisiblePage(const TDoc& doc) const { return ::LastVisiblePage(doc); }

int32_t TPageLayout::MostVisiblePage(const TDoc& doc) const { return ::MostVisiblePage(doc); }

std::optional<TRect> TPageLayout::GetPageRect(const TDoc& doc, int32_t page) const { return ::GetPageRect(doc, page); }

std::optional<int32_t> TPageLayout::TextAreaLeft(const TDoc& doc, int32_t page) const { return ::TextAreaLeft(doc, page); }

void TPageLayout::ArrangePages(TDoc& doc) { ::ArrangePages(doc); }

void TPageLayout::ClearAllParLines(TDoc& doc) { DropAllParLines(doc); }

void TPageLayout::ClearPages(TDoc& doc) { FreeAllPages(doc); }

void TPageLayout::ScrollToCaret(TDoc& doc, TScrollMode mode) {
  // Refreshes move the caret without placing its point.
  ComputeCaretPoint(doc);
  ScrollCaretIntoView(doc, mode, CaretView(doc));
}

std::optional<TRect> TPageLayout::GetLineRect(const TDoc& doc, const TTextPos& pos) const { return ::GetLineRect(doc, pos); }

void TPageLayout::ScrollToShow(TDoc& doc, const TRect& rect) { ScrollToShowRect(doc, rect); }

bool TPageLayout::IsRangeOnScreen(TDoc& doc, const TTextRange& range) { return ::IsRangeOnScreen(doc, range); }

void TPageLayout::Paint(TDoc& doc, const TTextRange* range) {
  if (!range) {
    PaintDocument(doc, nullptr);
    return;
  }
  // PaintDocument gets a bare pointer, so the fragment is held here until painting is done.
  const TFragmentPtr fragment = NewCompoundFragmentFromRange(*range);
  PaintDocument(doc, fragment.get());
}

void TPageLayout::RelayoutHeaderFooterBox(TDoc& doc, int32_t page, TField& container) {
  // A page index outside the built pages is ignored.
  if (page < 0 || page >= static_cast<int32_t>(doc.Pages().size())) return;
  ::RelayoutHeaderFooterBox(*doc.Pages()[static_cast<size_t>(page)], container);
}

void TPageLayout::LocatePosition(TDoc& doc, TTextPos& pos) { ::LocatePosition(doc, pos); }

void TPageLayout::SetCaretPos(TDoc& doc, const TTextPos& pos, uint32_t flags) { ::SetCaretPos(doc, pos, flags); }

void TPageLayout::UpdateCaretShape(TDoc& doc) { ::UpdateCaretShape(doc); }

void TPageLayout::SelectionChanged(TDoc& doc) { ::SelectionChanged(doc); }

// Builds pages in steps of five until the paragraph's last line has a box, which means the whole
// paragraph is placed: with 12 pages present the limits are 17, then 22. Table rows are numbered
// afterwards however the loop ended.
void TPageLayout::PaginateToPar(TDoc& doc, int32_t par) {
  constexpr int32_t kPagesPerStep = 5;
  for (;;) {
    const std::vector<TLine*>& lines = doc.Par(par).Lines();
    const bool placed = !lines.empty() && lines.back()->Box;
    if (placed || doc.Flags().Test(TDocFlag::AllPagesExist)) break;
    const auto count = static_cast<int32_t>(doc.Pages().size());
    ::Paginate(doc, count, count + kPagesPerStep);
    // A step that adds no page would repeat forever, so it ends the loop even if the paragraph is
    // not placed.
    if (static_cast<int32_t>(doc.Pages().size()) == count) break;
  }
  NumberTableRows(doc, par);
}

std::optional<TCellBoxMerge> TPageLayout::CellBoxMerge(const TDoc& doc, int32_t par) const { return GetCellBoxMerge(doc, par); }

std::optional<int32_t> TPageLayout::CellBoxHeight(const TDoc& doc, int32_t par) const { return GetCellBoxHeight(doc, par); }

std::vector<TTableRowHeight> TPageLayout::GetTableRowHeights(TDoc& doc, const std::vector<TTableRow*>& rows) {
  if (rows.empty()) return {};
  // Reaching the end of the last row also places the rows before it, so the heights are measured
  // on laid-out boxes. The rows must therefore be in document order.
  PaginateToPar(doc, RowEndPar(doc, rows.back()));
  return MeasureTableRowHeights(doc, rows);
}

std::optional<TInlineShapePlace> TPageLayout::GetInlineShapePlace(TDoc& doc, const TShape& shape) {
  return ::GetInlineShapePlace(doc, shape);
}
