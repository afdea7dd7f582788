/*
 * Implements the layout services for documents without a display. Lines and boxes really come from
 * and return to the pools, and dropping lines or pages really changes the document, so the model
 * can rely on those calls. Questions about geometry get an empty or zero answer, and requests to
 * draw or scroll do nothing.
 */
#include "document/model/NullLayout.h"

#include "document/model/Document.h"
#include "document/model/Paragraph.h"
#include "document/model/TableStructure.h"

TNullLayout::TNullLayout() = default;

TNullLayout::~TNullLayout() = default;

TLine* TNullLayout::NewLine() { return m_pools.NewLine(); }

void TNullLayout::ReleaseLine(TLine* line) { m_pools.ReleaseLine(line); }

TBox* TNullLayout::NewBox(TBoxKind kind) { return m_pools.NewBox(kind); }

void TNullLayout::FreePageBox(TBox* box) { m_pools.FreeBoxTree(box); }

// Clears only pfLinesValid; the paragraph's content is untouched, so its normalised state still
// holds.
void TNullLayout::InvalidateParLayout(TDoc& doc, int32_t parIndex) {
  TPar& par = doc.Par(parIndex);
  par.ReleaseLines();
  par.ClearFlags(pfLinesValid);
}

// False reports that no layout was done in place.
bool TNullLayout::RelayoutParInPlace(TDoc&, int32_t) { return false; }

void TNullLayout::RebuildParLines(TPar& par, TRebreak rebreak, int32_t) {
  par.ReleaseLines();
  // DropOnly also clears pfNormalized, so the content counts as not normalised afterwards.
  // Otherwise normalisation runs at once, after the old lines are gone.
  if (rebreak == TRebreak::DropOnly) {
    par.ClearFlags(pfLinesValid | pfNormalized);
    return;
  }
  NormalizeParContent(par);
}

void TNullLayout::TrimPools() { m_pools.Trim(); }

void TNullLayout::Paginate(TDoc&, int32_t, int32_t) {}

int32_t TNullLayout::LastVisiblePage(const TDoc&) const { return 0; }

int32_t TNullLayout::MostVisiblePage(const TDoc&) const { return 0; }

std::optional<TRect> TNullLayout::GetPageRect(const TDoc&, int32_t) const { return std::nullopt; }

std::optional<int32_t> TNullLayout::TextAreaLeft(const TDoc&, int32_t) const { return std::nullopt; }

void TNullLayout::ArrangePages(TDoc&) {}

void TNullLayout::ClearAllParLines(TDoc& doc) { DropAllParLines(doc); }

void TNullLayout::ClearPages(TDoc& doc) { FreeAllPages(doc); }

void TNullLayout::LocatePosition(TDoc&, TTextPos&) {}

// The position is stored as given, without clamping or scrolling, and the flags are ignored.
void TNullLayout::SetCaretPos(TDoc& doc, const TTextPos& pos, uint32_t) { SetTextPos(doc.caret, pos.paragraph, pos.character); }

void TNullLayout::SelectionChanged(TDoc&) {}

void TNullLayout::UpdateCaretShape(TDoc&) {}

void TNullLayout::ScrollToCaret(TDoc&, TScrollMode) {}

std::optional<TRect> TNullLayout::GetLineRect(const TDoc&, const TTextPos&) const { return std::nullopt; }

void TNullLayout::ScrollToShow(TDoc&, const TRect&) {}

bool TNullLayout::IsRangeOnScreen(TDoc&, const TTextRange&) { return false; }

void TNullLayout::Paint(TDoc&, const TTextRange*) {}

void TNullLayout::RelayoutHeaderFooterBox(TDoc&, int32_t, TField&) {}

// Table rows still need their numbers without pages, so this part of pagination is carried out.
void TNullLayout::PaginateToPar(TDoc& doc, int32_t par) { NumberTableRows(doc, par); }

std::optional<TCellBoxMerge> TNullLayout::CellBoxMerge(const TDoc&, int32_t) const { return std::nullopt; }

std::optional<int32_t> TNullLayout::CellBoxHeight(const TDoc&, int32_t) const { return std::nullopt; }

std::vector<TTableRowHeight> TNullLayout::GetTableRowHeights(TDoc&, const std::vector<TTableRow*>&) { return {}; }

std::optional<TInlineShapePlace> TNullLayout::GetInlineShapePlace(TDoc&, const TShape&) { return std::nullopt; }

// Created on first call. Documents that use this instance also share its pools.
TNullLayout& NullLayout() {
  static TNullLayout layout;
  return layout;
}
