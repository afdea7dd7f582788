#pragma once
// The layout of documents that are shown: lines and boxes from the null layout's pools, paragraphs
// broken into lines, pages built on demand, and the page queries the window and caret use.

#include "document/model/NullLayout.h"

class TPageLayout : public TNullLayout {
 public:
  // Drops the paragraph's lines.
  void InvalidateParLayout(TDoc& doc, int32_t parIndex) override;
  bool RelayoutParInPlace(TDoc& doc, int32_t parIndex) override;
  // Rebreak breaks for the width, or with 0 the text width of the paragraph's page section.
  void RebuildParLines(TPar& par, TRebreak rebreak, int32_t width) override;
  void Paginate(TDoc& doc, int32_t pagesToKeep, int32_t pageLimit) override;
  int32_t LastVisiblePage(const TDoc& doc) const override;
  int32_t MostVisiblePage(const TDoc& doc) const override;
  std::optional<TRect> GetPageRect(const TDoc& doc, int32_t page) const override;
  void ArrangePages(TDoc& doc) override;
  void ScrollToCaret(TDoc& doc, TScrollMode mode) override;
  void ScrollToShow(TDoc& doc, const TRect& rect) override;
  bool IsRangeOnScreen(TDoc& doc, const TTextRange& range) override;
  void Paint(TDoc& doc, const TTextRange* range) override;
  // Nothing when the page is not built.
  void RelayoutHeaderFooterBox(TDoc& doc, int32_t page, TField& container) override;
  // Opens collapsed headings and paginates until the position's line is placed.
  void LocatePosition(TDoc& doc, TTextPos& pos) override;
  // Flags: see TCaretFlag.
  void SetCaretPos(TDoc& doc, const TTextPos& pos, uint32_t flags) override;
  void UpdateCaretShape(TDoc& doc) override;
  // Keeps the selection's copy, hidden text and common formats.
  void SelectionChanged(TDoc& doc) override;
  // Paginates until the paragraph is placed.
  void PaginateToPar(TDoc& doc, int32_t par) override;
};
