#pragma once
// The selection as a fragment list kept in canonical form: ranges ordered and joined, widened to
// whole cells or rows where a range crosses table cells, hidden text taken out. Setting it, the
// questions asked about it, and what follows every change of it.

#include <cstdint>

#include "document/model/CompoundFragment.h"
#include "document/model/TextRange.h"

class TDoc;

// ---- Canonical form.
enum class TCellRule : uint8_t { Ignore, Respect };
// Clamps and orders the ends; a start after a paragraph's mark moves to the next paragraph (in a
// cell only within that cell), an end at character 0 back to the previous paragraph's end (kept
// in a cell when cells are respected).
void NormalizeRangeEnds(const TDoc& doc, TTextRange& range, TCellRule cells);
// Sorted and merged, a selected last paragraph of a cell widened to the cell, and ranges that meet
// at a paragraph end joined (in tables only where the joint keeps whole cells or rows).
void NormalizeFragments(const TDoc& doc, TCompoundFragment& f);
// The selection in canonical form: a range across cells of one table becomes the block of cells
// it spans, one crossing a table's edge takes whole rows.
void NormalizeSelection(TDoc& doc);
// Every range cut into the parts inside and between the cells it crosses.
void SplitFragmentsAtCells(const TDoc& doc, TCompoundFragment& f);
// The fragment becomes the gaps between its ranges within the range.
void ComplementFragments(const TDoc& doc, TCompoundFragment& f, const TTextRange& range);
// Ranges of whole paragraphs followed by collapsed text take that text in; true when any did.
bool ExtendToCollapsed(TDoc& doc, TCompoundFragment& f);
// Takes out the text under collapsed headings and the notes referenced only from it.
void RemoveCollapsedFromFragments(TDoc& doc, TCompoundFragment& f);
// Copies of both, normalised, hold the same ranges.
bool FragmentsEqual(const TDoc& doc, const TCompoundFragment& a, const TCompoundFragment& b);

// ---- Questions.
bool HasSelection(const TDoc& doc);
// Exactly one non-empty range.
bool HasSingleSelection(const TDoc& doc);
// The only range's start, else the caret.
TTextPos GetSelectionStartPos(const TDoc& doc);
// The position lies in a selected range (end exclusive).
bool IsPosSelected(const TDoc& doc, const TTextPos& pos);
// A range covers the whole paragraph, its mark included.
bool IsParSelected(const TDoc& doc, int32_t par);
// The selection, normalised, is one range.
bool IsSelectionOneRange(const TDoc& doc);
// The story (TStory) of the caret, or of the first range; kSeveralStories when ranges start in
// different stories.
constexpr uint8_t kSeveralStories = 255;
uint8_t GetSelectionStory(const TDoc& doc);
// In a table, the selection split at rows holds nothing (only row-end marks were selected).
bool SelectionHasOnlyRowEnds(const TDoc& doc);
// Every selected range is at least partly visible (pagination reaches them first) / none is.
bool IsSelectionFullyOnScreen(TDoc& doc);
bool IsSelectionOffScreen(TDoc& doc);

// ---- Changing the selection.
enum TSelectFlag : uint32_t {
  sfNoInterfaceUpdate = 0x1,
  sfReplace = 0x2,     // the range replaces the selection and its base
  sfAddToBase = 0x4,   // the range joins the selection base (multi-selection)
  sfNoNotify = 0x8,    // neither repaint nor SelectionChanged: the caller does it
};
// Selects start..end (in either order), normalised, and repaints what changed.
void SelectRange(TDoc& doc, const TTextPos& start, const TTextPos& end, uint32_t flags);
// The whole story of the caret, or the header or footer being edited.
void SelectAll(TDoc& doc);
// With a selection: the empty range at the document's start, selected with the flags.
void ClearSelection(TDoc& doc, uint32_t flags);
// The selection becomes the gaps between its ranges within the caret's story.
void InvertSelection(TDoc& doc);
// The selection base becomes the selection split at cells.
void StoreSelectionBase(TDoc& doc);
// An anchor inside a range moves to its nearer end; one in no range to the first range's start.
void AdjustAnchorToSelection(TDoc& doc);
// After every change of the selection: drops shapes and instance marks it no longer holds, keeps
// the copy with collapsed text, takes the hidden text out and works out the common formats.
void SelectionChanged(TDoc& doc);
// Brings the next selected part into view: the rest of a cut one, else the first one below the
// window, else (wrapping) the first one above.
void ScrollToNextSelectedPart(TDoc& doc);
