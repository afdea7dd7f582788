#pragma once
// The layout of documents that are never shown: lines and boxes come from its pools but it
// breaks no paragraph into lines, builds no pages and shows nothing. Tests derive their layouts
// from it.

#include "document/model/LayoutPools.h"
#include "document/model/LayoutServices.h"

class TNullLayout : public TLayoutServices {
 public:
  TNullLayout();
  ~TNullLayout() override;

  TLine* NewLine() override;
  void ReleaseLine(TLine* line) override;
  TBox* NewBox(TBoxKind kind) override;
  void FreePageBox(TBox* box) override;
  // Drops the paragraph's lines.
  void InvalidateParLayout(TDoc& doc, int32_t parIndex) override;
  bool RelayoutParInPlace(TDoc& doc, int32_t parIndex) override;
  // Drops the lines; Rebreak normalises the content and makes no lines.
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
  void LocatePosition(TDoc& doc, TTextPos& pos) override;
  // Only moves the caret.
  void SetCaretPos(TDoc& doc, const TTextPos& pos, uint32_t flags) override;
  void SelectionChanged(TDoc& doc) override;
  void UpdateCaretShape(TDoc& doc) override;
  void ScrollToCaret(TDoc& doc, TScrollMode mode) override;
  std::optional<TRect> GetLineRect(const TDoc& doc, const TTextPos& pos) const override;
  void ScrollToShow(TDoc& doc, const TRect& rect) override;
  bool IsRangeOnScreen(TDoc& doc, const TTextRange& range) override;
  void Paint(TDoc& doc, const TTextRange* range) override;
  void RelayoutHeaderFooterBox(TDoc& doc, int32_t page, TField& container) override;

  // Numbers the tables up to the paragraph in table order.
  void PaginateToPar(TDoc& doc, int32_t par) override;
  std::optional<TCellBoxMerge> CellBoxMerge(const TDoc& doc, int32_t par) const override;
  std::optional<int32_t> CellBoxHeight(const TDoc& doc, int32_t par) const override;
  std::vector<TTableRowHeight> GetTableRowHeights(TDoc& doc, const std::vector<TTableRow*>& rows) override;
  std::optional<TInlineShapePlace> GetInlineShapePlace(TDoc& doc, const TShape& shape) override;

  size_t PooledLineCount() const { return m_pools.PooledLineCount(); }
  size_t PooledBoxCount(TBoxKind kind) const { return m_pools.PooledBoxCount(kind); }

 private:
  TLayoutPools m_pools;
};

// The program's null layout, shared by every document made without a layout.
TNullLayout& NullLayout();
