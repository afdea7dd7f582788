#pragma once
// What the document model needs of the layout: the pools of lines and boxes, dropping and
// re-breaking a paragraph's lines, and the line, box and page records as the model reads them.
// Every method is the layout's to answer: the page layout implements them all, and documents
// without one use the null layout (NullLayout.h), which keeps no lines and shows nothing.

#include <cstdint>
#include <optional>
#include <vector>

#include "document/model/CompoundFragment.h"
#include "document/model/LayoutBox.h"
#include "document/model/Line.h"
#include "document/model/Section.h"

class TDoc;
class TField;
class TPar;
class TShape;

// Where an inline shape sits in its laid-out line, relative to its paragraph, in twips.
struct TInlineShapePlace {
  int32_t x = 0;         // of its object character
  int32_t baseline = 0;  // of its line
};

// What the layout keeps on the cell box of a vertically merged table cell.
struct TCellBoxMerge {
  bool continuation = false;   // the box continues the merge of the row above
  int32_t mergeStartPar = 0;   // first paragraph of the merge's first cell
  int32_t lastRowNumber = 0;   // the last row the merged box covers
};

// What the layout measured of one table row over the pieces of its table.
struct TTableRowHeight {
  int32_t height = 0;         // summed tallest cell box per piece
  int32_t contentHeight = 0;  // summed tallest content per piece
  int32_t pieces = 0;         // table pieces that showed the row
};

class TTableRow;

// What re-breaking a paragraph's lines does besides dropping them.
enum class TRebreak { DropOnly, Rebreak };

// How scrolling to the caret leaves room around it.
enum class TScrollMode : uint8_t {
  Default = 0,
  Middle = 1,   // the bottom comes up to the middle of the window
  NearTop = 2,  // the bottom comes up to near the window's top
  Typing = 3,   // a horizontal margin of a fifth of the window
  Context = 4,  // two caret heights of context
  ContextAbove = 5,  // up to six caret heights above
  ContextBelow = 6,  // up to six caret heights below
  AtBottom = 7,      // the caret's line at the window's bottom
};

class TLayoutServices {
 public:
  virtual ~TLayoutServices();

  // A line from the pool, reset.
  virtual TLine* NewLine() = 0;
  // Unlinks the line from its box, frees its positions and pools it.
  virtual void ReleaseLine(TLine* line) = 0;
  // A box of that kind (a TPage for pages) from its pool, reset.
  virtual TBox* NewBox(TBoxKind kind) = 0;
  // Gives a box tree back to the pools, taken out of its parent; lines that still name a box of
  // the tree are unlinked, a page's fragments, shapes and snapshots released.
  virtual void FreePageBox(TBox* box) = 0;
  // After a paragraph's content changed: re-break it in place where that is enough, else drop its
  // lines.
  virtual void InvalidateParLayout(TDoc& doc, int32_t parIndex) = 0;
  // Tried first after an edit of one paragraph: re-breaks it keeping the pages where its lines
  // keep their count and heights. True when it took care of the paragraph (its placement kept
  // and repainted, or its new lines left for the re-pagination it recorded).
  virtual bool RelayoutParInPlace(TDoc& doc, int32_t parIndex) = 0;
  // Frees the paragraph's lines; DropOnly clears its laid-out flags, Rebreak also normalises its
  // content and breaks it into lines for the width (0: its own).
  virtual void RebuildParLines(TPar& par, TRebreak rebreak, int32_t width) = 0;
  // Frees every pooled line and box (the memory trim).
  virtual void TrimPools() = 0;

  // ---- Pages, caret and view.

  // Keeps the document's first pagesToKeep pages and builds further pages until the document
  // ends or pageLimit is passed.
  virtual void Paginate(TDoc& doc, int32_t pagesToKeep, int32_t pageLimit) = 0;
  // Index of the last page visible in the window.
  virtual int32_t LastVisiblePage(const TDoc& doc) const = 0;
  // The first page wholly in the window, else the one nearest to filling it.
  virtual int32_t MostVisiblePage(const TDoc& doc) const = 0;
  // The page's rectangle in document pixels.
  virtual std::optional<TRect> GetPageRect(const TDoc& doc, int32_t page) const = 0;
  // The left edge of the page's text area in document pixels.
  virtual std::optional<int32_t> TextAreaLeft(const TDoc& doc, int32_t page) const = 0;
  // Places the pages in the window and computes the document's size in pixels.
  virtual void ArrangePages(TDoc& doc) = 0;
  // Drops the laid-out lines of every paragraph / every page box.
  virtual void ClearAllParLines(TDoc& doc) = 0;
  virtual void ClearPages(TDoc& doc) = 0;
  // Lays out the position's paragraph and fills in its page and line hints.
  virtual void LocatePosition(TDoc& doc, TTextPos& pos) = 0;
  // Places the caret (flag 8: keeps the typing attributes) and scrolls it into view unless the
  // document keeps the view.
  virtual void SetCaretPos(TDoc& doc, const TTextPos& pos, uint32_t flags) = 0;
  // After the selection changed: common attributes and typing attributes.
  virtual void SelectionChanged(TDoc& doc) = 0;
  // Rebuilds the caret shape from the attributes at the caret and computes its point.
  virtual void UpdateCaretShape(TDoc& doc) = 0;
  virtual void ScrollToCaret(TDoc& doc, TScrollMode mode) = 0;
  // The rectangle of the laid-out line that holds the position, in document pixels; none when
  // its paragraph is not laid out.
  virtual std::optional<TRect> GetLineRect(const TDoc& doc, const TTextPos& pos) const = 0;
  // Scrolls so that a rectangle in document pixels comes into view with the least movement.
  virtual void ScrollToShow(TDoc& doc, const TRect& rect) = 0;
  // True when part of the range is visible.
  virtual bool IsRangeOnScreen(TDoc& doc, const TTextRange& range) = 0;
  // Repaints the window: the range only, or everything when range is null.
  virtual void Paint(TDoc& doc, const TTextRange* range) = 0;
  // Lays the header or footer container out again in its area on the page, for the page's own
  // page-dependent field values (header and footer editing).
  virtual void RelayoutHeaderFooterBox(TDoc& doc, int32_t page, TField& container) = 0;

  // ---- Tables.

  // Pagination reaches the end of the paragraph, so that the tables up to it carry their row
  // numbers and row ranges.
  virtual void PaginateToPar(TDoc& doc, int32_t par) = 0;
  // The merge marks of the laid-out cell box of the paragraph; none when it is not laid out.
  virtual std::optional<TCellBoxMerge> CellBoxMerge(const TDoc& doc, int32_t par) const = 0;
  // The laid-out height (twips) of the cell that holds the paragraph; none when not laid out.
  virtual std::optional<int32_t> CellBoxHeight(const TDoc& doc, int32_t par) const = 0;
  // One record per row of the table the rows make (all its rows, in order), paginating up to its
  // end; empty when the table is not laid out.
  virtual std::vector<TTableRowHeight> GetTableRowHeights(TDoc& doc, const std::vector<TTableRow*>& rows) = 0;
  // Where the inline shape sits in its line; none while its paragraph is not laid out.
  virtual std::optional<TInlineShapePlace> GetInlineShapePlace(TDoc& doc, const TShape& shape) = 0;
};

// What every layout does alike: drop every paragraph's lines, and give every page box back to the
// document's layout.
void DropAllParLines(TDoc& doc);
void FreeAllPages(TDoc& doc);
