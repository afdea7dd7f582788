#pragma once
// The layout of documents that are shown: lines and boxes from its own pools, paragraphs broken
// into lines, pages built on demand, and the page, line and table queries the window, the caret
// and the commands use.

#include "document/model/LayoutPools.h"
#include "document/model/LayoutServices.h"

class TPageLayout : public TLayoutServices {
 public:
  TPageLayout();
  ~TPageLayout() override;

  TLine* NewLine() override;
  void ReleaseLine(TLine* line) override;
  TBox* NewBox(TBoxKind kind) override;
  void FreePageBox(TBox* box) override;
  // Drops the paragraph's lines.
  void InvalidateParLayout(TDoc& doc, int32_t parIndex) override;
  bool RelayoutParInPlace(TDoc& doc, int32_t parIndex) override;
  // Rebreak breaks for the width, or with 0 the text width of the paragraph's page section.
  void RebuildParLines(TPar& par, TRebreak rebreak, int32_t width) override;
  void TrimPools() override;

  void Paginate(TDoc& doc, int32_t pagesToKeep, int32_t pageLimit) override;
  int32_t LastVisiblePage(const TDoc& doc) const override;
  int32_t MostVisiblePage(const TDoc& doc) const override;
  std::optional<TRect> GetPageRect(const TDoc& doc, int32_t page) const override;
  std::optional<int32_t> TextAreaLeft(const TDoc& doc, int32_t page) const override;
  void ArrangePages(TDoc& doc) override;
  void ClearAllParLines(TDoc& doc) override;
  void ClearPages(TDoc& doc) override;
  // Opens collapsed headings and paginates until the position's line is placed.
  void LocatePosition(TDoc& doc, TTextPos& pos) override;
  // Flags: see TCaretFlag.
  void SetCaretPos(TDoc& doc, const TTextPos& pos, uint32_t flags) override;
  // Keeps the selection's copy, hidden text and common formats.
  void SelectionChanged(TDoc& doc) override;
  void UpdateCaretShape(TDoc& doc) override;
  void ScrollToCaret(TDoc& doc, TScrollMode mode) override;
  std::optional<TRect> GetLineRect(const TDoc& doc, const TTextPos& pos) const override;
  void ScrollToShow(TDoc& doc, const TRect& rect) override;
  bool IsRangeOnScreen(TDoc& doc, const TTextRange& range) override;
  void Paint(TDoc& doc, const TTextRange* range) override;
  // Nothing when the page is not built.
  void RelayoutHeaderFooterBox(TDoc& doc, int32_t page, TField& container) override;

  // Paginates until the paragraph is placed.
  void PaginateToPar(TDoc& doc, int32_t par) override;
  std::optional<TCellBoxMerge> CellBoxMerge(const TDoc& doc, int32_t par) const override;
  std::optional<int32_t> CellBoxHeight(const TDoc& doc, int32_t par) const override;
  std::vector<TTableRowHeight> GetTableRowHeights(TDoc& doc, const std::vector<TTableRow*>& rows) override;
  std::optional<TInlineShapePlace> GetInlineShapePlace(TDoc& doc, const TShape& shape) override;

 private:
  TLayoutPools m_pools;
};
