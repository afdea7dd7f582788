/*
 * Gathers from the document, at the caret, what the rulers need to draw, and compares two such
 * snapshots. BuildRulerState fills one TRulerState in a fixed order, since later steps read fields
 * set by earlier ones: the margin swap needs the caret and page, and the table step needs the
 * section, caret column and row-end flag. RowCellGaps turns a table row into cell gaps in twips.
 * SameState then tells whether a new snapshot would change the ruler of one orientation.
 */
#include "editor/RulerState.h"

#include <algorithm>

#include "base/ScreenMeasures.h"
#include "document/layout/BoxTree.h"
#include "document/layout/PageArrangement.h"
#include "document/layout/PageMarks.h"
#include "document/layout/VisiblePages.h"
#include "document/model/CaretAttributes.h"
#include "document/model/DocNavigation.h"
#include "document/model/Document.h"
#include "document/model/HeaderFooterEditing.h"
#include "document/model/Line.h"
#include "document/model/Paragraph.h"
#include "document/model/SectionQueries.h"
#include "document/model/SelectionQueries.h"
#include "document/model/TableRow.h"
#include "document/model/TableStructure.h"

// Kept at 1 or more because Twips divides by it. A 96 dpi screen at 150% zoom gives 144.
int32_t TRulerState::Ppi() const { return std::max(1, MulDivRound(screenDpi, zoom, 100)); }
int32_t TRulerState::Pixels(int32_t twips) const { return MulDivRound(twips, Ppi(), 1440); }
// Pixels loses detail, so a round trip need not return the same twips: at 96 per inch a pixel is
// 15 twips, and 20 twips become 1 pixel, then 15.
int32_t TRulerState::Twips(int32_t pixels) const { return MulDivRound(pixels, 1440, Ppi()); }

// A field that starts to affect drawing must be compared here, in the shared test or in its
// orientation's branch, or its changes go unnoticed. Of the caret only the page counts directly;
// its paragraph and line matter through the values derived from them.
bool SameState(const TRulerState& a, const TRulerState& b, TRulerOrientation orientation) {
  if (a.valid != b.valid || a.zoom != b.zoom || a.screenDpi != b.screenDpi || a.caret.page != b.caret.page ||
      a.pageRect != b.pageRect || a.docArea != b.docArea || a.unit != b.unit || a.printPreview != b.printPreview ||
      a.viewMode != b.viewMode)
    return false;
  if (orientation == TRulerOrientation::Vertical)
    return a.page.pageHeight == b.page.pageHeight && a.page.marginTop == b.page.marginTop &&
           a.page.marginBottom == b.page.marginBottom && a.page.headerDistance == b.page.headerDistance &&
           a.page.footerDistance == b.page.footerDistance && a.scroll.y == b.scroll.y &&
           a.whiteSpaceHidden == b.whiteSpaceHidden && a.editedContainer == b.editedContainer &&
           a.editedArea == b.editedArea;
  return a.commonFormat == b.commonFormat && a.firstFormat == b.firstFormat && a.page.pageWidth == b.page.pageWidth &&
         a.page.marginLeft == b.page.marginLeft && a.page.marginRight == b.page.marginRight &&
         a.page.mirrorMargins == b.page.mirrorMargins && a.page.textWidth == b.page.textWidth &&
         a.scroll.x == b.scroll.x && a.defaultTabWidth == b.defaultTabWidth && a.draftMargin == b.draftMargin &&
         a.draftTextWidth == b.draftTextWidth && a.section == b.section && a.caretColumn == b.caretColumn &&
         a.atRowEnd == b.atRowEnd && a.cellGaps == b.cellGaps && a.cellLeft == b.cellLeft &&
         a.cellRight == b.cellRight;
}

namespace {

// A cell's own padding on the side (0 left, 2 right), else the row's; 0 outside the row.
int32_t CellPadding(const TRowFormat& row, int cell, int side) {
  // Callers pass -1 and the cell count for the neighbours beyond the row's ends, so these indexes
  // must give 0 rather than reach into the array.
  const int count = std::clamp(row.cellCount, 0, kMaxTableCells);
  if (cell < 0 || cell >= count) return 0;
  const int32_t own = row.cells[static_cast<size_t>(cell)].paddings[static_cast<size_t>(side)];
  const int32_t value = own == kUnsetProp ? row.paddings[static_cast<size_t>(side)] : own;
  return value == kUnsetProp ? 0 : value;
}

}  // namespace

std::vector<TRulerCellGap> RowCellGaps(const TRowFormat& row, int32_t rowOffset) {
  // A damaged row may claim more cells than a row holds; the ruler keeps to what it can mark.
  const int count = std::clamp(row.cellCount, 0, kMaxTableCells);
  std::vector<TRulerCellGap> gaps;
  // Cell -1 stands for the row's left edge, so a row with n set boundaries yields n + 1 gaps, up
  // to the limit. With left edge 0, boundaries 3000 and 6000 and paddings of 108, the gaps are 0
  // to 108, 2892 to 3108 and 5892 to 6000.
  int32_t boundary = row.leftEdge;
  for (int cell = -1; cell < count && static_cast<int>(gaps.size()) < kMaxRulerCellGaps; ++cell) {
    if (cell >= 0) {
      const int32_t right = row.cells[static_cast<size_t>(cell)].rightBoundary;
      // A cell without a boundary adds no gap, so a gap's index need not match its cell's.
      if (right == kUnsetProp) continue;
      boundary = right;
    }
    gaps.push_back({rowOffset + boundary - CellPadding(row, cell, 2), rowOffset + boundary + CellPadding(row, cell + 1, 0)});
  }
  return gaps;
}

namespace {

TEditedArea EditedAreaOf(TDoc& doc, const TField* container) {
  if (container == nullptr) return TEditedArea::None;
  const int32_t page = doc.Navigation().headerFooter.page;
  if (page >= 0 && page < static_cast<int32_t>(doc.Pages().size()) && doc.Pages()[static_cast<size_t>(page)]->footerContainer == container)
    return TEditedArea::Footer;
  // Header is also the answer when the page index is out of range.
  return TEditedArea::Header;
}

// Null when the caret's paragraph or line index lies outside what the document holds now; the
// caller then leaves the caret column at -1.
const TBox* CaretLineBox(TDoc& doc) {
  if (doc.caret.paragraph < 0 || doc.caret.paragraph >= doc.ParCount()) return nullptr;
  std::vector<TLine*>& lines = doc.Par(doc.caret.paragraph).Lines();
  if (doc.caret.line < 0 || doc.caret.line >= static_cast<int32_t>(lines.size())) return nullptr;
  return lines[static_cast<size_t>(doc.caret.line)]->Box;
}

// The table cell around the caret: the row's gaps and the cell's distances from the column.
void TakeTableCell(TDoc& doc, TRulerState& state) {
  const int32_t par = doc.caret.paragraph;
  if (!IsTablePar(doc, par)) return;
  const TTableRow* row = RowProps(doc, par);
  if (row == nullptr) return;
  state.cellGaps = RowCellGaps(row->format, 0);
  // At the row end the gaps are still marked, but the caret is in no cell, so both cell offsets
  // stay 0.
  if (state.atRowEnd) return;
  const auto [left, right] = GetCellBoundaries(doc, par);
  if (left == kNoCellBoundary) return;
  // Without a known column, as in a header or footer, the page's text width serves as the column
  // width.
  const int32_t column = state.caretColumn >= 0 ? GetColumnBounds(state.section, state.page, state.caretColumn).width
                                                 : state.page.textWidth;
  const int cell = CellColumn(doc, par);
  state.cellLeft = std::max(0, left + CellPadding(row->format, cell, 0));
  // The right offset counts inward from the column's right edge. In a 9000 wide column, a cell
  // from 3000 to 6000 with paddings of 108 gives 3108 on both sides. Cells reaching past the
  // column are held at 0.
  state.cellRight = std::max(0, column - (right - CellPadding(row->format, cell, 2)));
}

}  // namespace

TRulerState BuildRulerState(TDoc& doc, const TRect& docArea) {
  TRulerState state;
  state.valid = true;
  GetCommonParFormat(doc, *SelectionCopy(doc), state.commonFormat);
  const int32_t first = FirstSelectedPar(doc);
  if (first >= 0 && first < doc.ParCount()) state.firstFormat = doc.Par(first).Format();
  state.caret = doc.caret;
  state.page = GetCaretPageParams(doc);
  // Must follow the caret and page assignments, which MirroredOddPage reads; from here on the
  // margins are as seen on this page.
  if (state.MirroredOddPage()) std::swap(state.page.marginLeft, state.page.marginRight);
  if (const std::optional<TRect> rect = GetPageRect(doc, doc.caret.page)) state.pageRect = *rect;
  const TDocView& view = doc.View();
  state.zoom = view.Zoom();
  state.screenDpi = ScreenDpi;
  state.scroll = view.ScrollPos();
  state.docArea = docArea;
  state.defaultTabWidth = doc.defaultTabWidth;
  state.unit = MeasurementUnit();
  state.printPreview = view.PrintPreview();
  state.whiteSpaceHidden = PageViewOptions().Has(TPageViewOptions::kHideSpaceBetweenPages);
  state.viewMode = view.ViewMode();
  if (view.IsDraft()) {
    const TDraftWidths widths = GetDraftLayoutWidths(doc);
    state.draftMargin = widths.margin;
    state.draftTextWidth = widths.layoutWidth;
  }
  // Gives 0 even for a document without paragraphs, where the upper bound would otherwise be
  // negative.
  const int32_t caretPar = std::clamp(doc.caret.paragraph, 0, std::max(0, doc.ParCount() - 1));
  state.section = doc.PageSectionOfPar(caretPar).format;
  state.editedContainer = EditedContainer(doc);
  state.editedArea = EditedAreaOf(doc, state.editedContainer);
  if (state.editedContainer != nullptr) {
    state.section.columnCount = 1;
  } else if (const TBox* lineBox = CaretLineBox(doc)) {
    const TBox* column = FindColumnBox(const_cast<TBox*>(lineBox));
    // Stays -1 when the line has no column box or the box carries no index.
    if (column != nullptr && column->columnIndex != kNoColumnIndex) state.caretColumn = column->columnIndex;
  }
  state.atRowEnd = IsRowEnd(doc, doc.caret.paragraph);
  TakeTableCell(doc, state);
  return state;
}
