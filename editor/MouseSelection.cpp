// The mouse selection routines of the document window: extending the selection by characters
// or whole words, the caret placed without touching the selection, where a block selection may
// go and the block itself, list labels selected by a click, the cells beside a dragged table
// border, and Easy Hand scrolling.

#include <QWidget>
#include <algorithm>
#include <optional>

#include "base/FormatRecords.h"

#include "document/layout/LayoutContext.h"
#include "document/layout/ScreenPositions.h"
#include "document/model/AutoList.h"
#include "document/model/CollapsedHeadings.h"
#include "document/model/Document.h"
#include "document/model/EditPositionRing.h"
#include "document/model/HeaderFooterEditing.h"
#include "document/model/ListQueries.h"
#include "document/model/Paragraph.h"
#include "document/model/SelectionFragments.h"
#include "document/model/SelectionQueries.h"
#include "document/model/TableRow.h"
#include "document/model/TableStructure.h"
#include "document/model/TextBoundaries.h"
#include "editor/DocForm.h"
#include "editor/DocFormHooks.h"
#include "platform/ui/Capture.h"
#include "platform/ui/Cursors.h"

namespace {

// Turns pointer positions into selections, a caret position or a scroll offset, with the state
// between calls kept in the document and the window. ExtendSelectionTo works from the stored
// anchor and the last pointer position, so the result of a drag depends on the way the pointer
// came. UpdateBlockSelection replaces the selection with a range for each line that has characters
// inside the dragged rectangle, and asks CanBlockSelectTo which paragraphs take part.
// SelectListLabels stores labels as one-character ranges plus a flag in the document.
// BeginHandScroll must run before HandScroll, which measures from the press it recorded.
constexpr int32_t kHandScrollStartSound = 10040;

// Equal ends mean that no word is taken; otherwise end lies just after the word's last character.
struct TWord {
  TTextPos start;
  TTextPos end;
};

// The word around the position, collapsed to the position where it stands at the edge of its
// word that faces away from the other end of the drag.
TWord WordFacing(TDoc& doc, const TTextPos& pos, const TTextPos& other) {
  const TTextSpan span = GetWordAt(doc, pos);
  TWord word{pos, pos};
  // Without a word here the pair stays collapsed, so the selection ends exactly at the position.
  if (span.length == 0) return word;
  word.start = TextPosAt(span.paragraph, span.first);
  word.end = TextPosAt(span.paragraph, span.first + span.length);
  const bool after = ComparePositions(pos, other) > 0;
  // A word the drag has only reached is not taken yet. With a word at 5 to 10 and the other end at
  // 2, position 5 stays collapsed while position 6 gives the whole word. Coming from the right,
  // position 10 stays collapsed and 9 gives the word.
  if ((after && ComparePositions(word.start, pos) >= 0) || (!after && ComparePositions(word.end, pos) <= 0))
    return {pos, pos};
  return word;
}

// Both edges count as inside, so a pointer resting right before or right after the word still
// belongs to it.
bool Inside(const TTextPos& pos, const TWord& word) {
  return ComparePositions(pos, word.start) >= 0 && ComparePositions(pos, word.end) <= 0;
}

}  // namespace

// Hidden paragraphs cannot show a caret, so the position first walks back to the end of the
// nearest visible paragraph before it, stopping at paragraph 0 at the latest. The document's caret
// is set only when the position really differs.
void TDocForm::MoveCaretKeepingSelection(TTextPos pos) {
  if (!CanEdit()) return;
  TDoc& doc = *Doc;
  while (pos.paragraph > 0 && IsParHidden(doc, pos.paragraph)) SetPosToParEnd(doc, pos, pos.paragraph - 1);
  TFlagGuard keepView(doc.Flags(), TDocFlag::KeepView);
  doc.Layout().LocatePosition(doc, pos);
  if (!SamePos(pos, doc.caret)) doc.Layout().SetCaretPos(doc, pos, 0);
}

void TDocForm::ExtendSelectionTo(const TTextPos& pos, bool ctrl) {
  if (!CanEdit()) return;
  TDoc& doc = *Doc;
  // Remembered edit positions inside the old selection are dropped first; the new caret is
  // remembered at the end of either path.
  if (HasSelection(doc)) RemoveEditPosInRange(doc, doc.Selection());
  uint32_t adding = 0;
  if (ctrl) {
    // With Ctrl the existing ranges become the base that the dragged range is added to. The base
    // is stored once, while it is still empty, so later moves of the same drag do not add their
    // own intermediate ranges to it.
    if (doc.selectionState.base->IsEmpty()) StoreSelectionBase(doc);
    adding = sfAddToBase;
  }
  // Taken as a copy, because the word path selects from a word edge and must put this exact
  // position back afterwards.
  const TTextPos anchor = doc.selectionState.anchor;
  const bool byWords = DocFormOptions().selectWholeWords || SelectionUnit == kWordUnit;
  if (!byWords) {
    SelectRange(doc, anchor, pos, adding);
    MoveCaretKeepingSelection(HasSelection(doc) ? pos : anchor);
    RememberEditPos(doc, doc.caret);
    return;
  }

  const bool forward = ComparePositions(anchor, pos) <= 0;
  // The two references below alias these copies, so trimming the earlier or later end changes a or
  // p while anchor and pos keep their exact values.
  TTextPos a = anchor, p = pos;
  TTextPos& earlier = forward ? a : p;
  TTextPos& later = forward ? p : a;
  // A drag over a paragraph end does not take the empty rest of the paragraph.
  if (earlier.paragraph < later.paragraph && !IsTablePar(doc, earlier.paragraph) &&
      earlier.character >= doc.Par(earlier.paragraph).CharCount() - 1)
    earlier = TextPosAt(earlier.paragraph + 1, 0);
  // An end at the very start of a paragraph goes back to the end of the one before. This runs
  // after the step above on purpose: from the end of paragraph 4 to 5:0, earlier has already
  // become 5:0, the paragraphs are equal, and later stays put instead of falling before it.
  if (later.character == 0 && later.paragraph > earlier.paragraph && !IsTablePar(doc, later.paragraph)) {
    SetPosToParEnd(doc, later, later.paragraph - 1);
  }

  // A drag that selects by word unit keeps the word stored in WordRange as its fixed end;
  // otherwise the anchor's word is worked out afresh, since its facing side changes when the
  // pointer crosses the anchor.
  const TWord anchorWord = SelectionUnit == kWordUnit ? TWord{WordRange.start, WordRange.end} : WordFacing(doc, a, p);
  const TWord pointerWord = WordFacing(doc, p, a);
  TTextPos start = forward ? anchorWord.start : pointerWord.start;
  TTextPos end = forward ? pointerWord.end : anchorWord.end;
  if (SelectionUnit != kWordUnit) {
    // While both ends are in one word the selection goes by characters, so part of a word can be
    // selected. Whole words start once the pointer takes in another one.
    const bool sameWord = SamePos(anchorWord.start, pointerWord.start) && SamePos(anchorWord.end, pointerWord.end);
    if (sameWord) {
      start = forward ? anchor : pos;
      end = forward ? pos : anchor;
    } else if (HasSelection(doc) && !SamePos(pointerWord.start, pointerWord.end) &&
               m_lastPointer.paragraph == pos.paragraph && Inside(m_lastPointer, pointerWord)) {
      // Within the word the pointer went back into, the selection follows it by characters.
      const TTextRange& current = doc.Selection().Current();
      // True when the moving end already lies strictly within the pointer's word, meaning that the
      // selection has been following by characters there.
      const bool endInside = forward ? ComparePositions(current.end, pointerWord.start) > 0 &&
                                           ComparePositions(current.end, pointerWord.end) < 0
                                     : ComparePositions(current.start, pointerWord.start) > 0 &&
                                           ComparePositions(current.start, pointerWord.end) < 0;
      // With the pointer's word at 10 to 16, going back from 15 to 13 sets the end to 13. A move
      // on to 14 then finds the end equal to the last pointer position and keeps following by
      // characters instead of jumping to 16.
      if (forward && (ComparePositions(pos, m_lastPointer) < 0 || SamePos(current.end, m_lastPointer) || endInside))
        end = pos;
      if (!forward && (ComparePositions(pos, m_lastPointer) > 0 || SamePos(current.start, m_lastPointer) || endInside))
        start = pos;
    }
  }
  m_lastPointer = pos;

  const TTextRange& current = doc.Selection().Current();
  const bool changed = !SamePos(current.start, start) || !SamePos(current.end, end);
  // An unchanged single range is left alone, which spares a new selection on each small move
  // within a word. Several ranges or Ctrl force a rebuild, because comparing the current range
  // alone does not cover the others.
  if (doc.Selection().GetCount() > 1 || ctrl || changed) {
    SelectRange(doc, start, end, adding);
    MoveCaretKeepingSelection(!HasSelection(doc) ? anchor : forward ? end : start);
  }
  // The next move must measure from the exact anchor, whatever edge the widened range began at.
  doc.selectionState.anchor = anchor;
  RememberEditPos(doc, doc.caret);
}

bool TDocForm::CanBlockSelectTo(int32_t paragraph, int32_t anchorParagraph) const {
  if (!CanEdit()) return false;
  const TDoc& doc = *Doc;
  const bool inTable = IsTablePar(doc, paragraph);
  const bool anchorInTable = IsTablePar(doc, anchorParagraph);
  // Outside tables any two paragraphs go together. Once either is in a table, both must be in the
  // same cell, so a block can neither enter, leave nor cross cells.
  if (!inTable && !anchorInTable) return true;
  return inTable && anchorInTable && InSameCell(doc, paragraph, anchorParagraph);
}

TDocForm::TBorderCells TDocForm::BorderCellsOf(const TTableRow& row) const {
  const TRowFormat& format = row.format;
  // The count is limited before it indexes the cell array.
  const int32_t count = std::clamp(format.cellCount, 0, kMaxTableCells);
  // Boundary 0 is the row's left edge, boundary i the right edge of cell i - 1.
  for (int32_t i = 0; i <= count; ++i) {
    const int32_t boundary = i == 0 ? format.leftEdge : format.cells[static_cast<size_t>(i - 1)].rightBoundary;
    if (!IsNearlyEqual(boundary, DraggedBorderX)) continue;
    // A missing neighbour is -1. In a row of three cells, boundary 0 gives left -1 and right 0,
    // boundary 1 gives 0 and 1, and boundary 3 gives 2 and -1.
    return {.left = i - 1, .right = i < count ? i : -1};
  }
  return {};
}

void TDocForm::BeginHandScroll(int32_t x, int32_t y) {
  if (!CanEdit()) return;
  Flags |= kHandScrolling;
  const ::TPoint scroll = Doc->View().ScrollPos();
  // Scroll position and press point are stored together; HandScroll derives each new position from
  // this pair, so rounding or limits met on the way do not add up.
  m_handScroll = {scroll, {x, y}};
  platform::ui::SetControlCursor(Widget(), "Fist", {8, 8});
  platform::ui::SetCapture(Widget());
  if (DocFormHooks().fireSoundEvent) DocFormHooks().fireSoundEvent(kHandScrollStartSound);
}

void TDocForm::HandScroll(int32_t x, int32_t y) {
  if (!CanEdit()) return;
  if (!(Flags & kHandScrolling)) {
    platform::ui::ClipCursor(std::nullopt);
    return;
  }
  TDocView& view = Doc->View();
  const ::TPoint scroll = view.ScrollPos();
  // The pointer may go only where the scroll position stays between 0 and the document's end.
  const int32_t left = x + scroll.x + DocArea.width - view.DocumentWidth();
  const int32_t right = x + scroll.x + 1;
  const int32_t top = y + scroll.y + DocArea.height - view.DocumentHeight();
  const int32_t bottom = y + scroll.y + 1;
  // A document smaller than the window puts the computed limit beyond the pointer, for example 600
  // for a pointer at 300. Taking in the pointer's own pixel keeps the clip rectangle from pushing
  // it away.
  const QPoint topLeft = Widget()->mapToGlobal(QPoint(std::min(left, x), std::min(top, y)));
  const QPoint bottomRight = Widget()->mapToGlobal(QPoint(std::max(right, x + 1), std::max(bottom, y + 1)));
  platform::ui::ClipCursor(platform::TRect{topLeft.x(), topLeft.y(), bottomRight.x(), bottomRight.y()});
  if (x == m_handScroll.press.x && y == m_handScroll.press.y) return;
  // The document moves with the hand: a pointer 20 pixels left of the press scrolls 20 pixels
  // further right.
  view.ScrollTo(m_handScroll.scroll.x + m_handScroll.press.x - x, m_handScroll.scroll.y + m_handScroll.press.y - y);
  if (DocFormHooks().noteUserActivity) DocFormHooks().noteUserActivity();
}

void TDocForm::UpdateBlockSelection(const TBlockSelection& block) {
  if (!CanEdit()) return;
  // The x is compared as well as the position, since the rectangle's edge can move while the
  // nearest text position stays the same.
  if (SamePos(block.current, BlockSelection.current) && block.currentX == BlockSelection.currentX) return;
  TDoc& doc = *Doc;
  // The old band, widened by the new end, is what may need repainting.
  TTextPos repaintStart = BlockSelection.start;
  TTextPos repaintEnd = BlockSelection.end;
  repaintStart.character = BlockSelection.startLineFirst;
  repaintEnd.character = BlockSelection.endLineAfter;

  BlockSelection = block;
  TTextPos anchor = block.anchor, current = block.current;
  doc.Layout().LocatePosition(doc, anchor);
  doc.Layout().LocatePosition(doc, current);
  const bool forward = ComparePositions(anchor, current) <= 0;
  TBlockSelection& b = BlockSelection;
  b.start = forward ? anchor : current;
  b.end = forward ? current : anchor;
  auto lineOf = [&](const TTextPos& pos) -> TLine* {
    const std::vector<TLine*>& lines = doc.Par(pos.paragraph).Lines();
    if (lines.empty()) return nullptr;
    return lines[static_cast<size_t>(std::clamp(pos.line, 0, static_cast<int32_t>(lines.size()) - 1))];
  };
  const TLine* startLine = lineOf(b.start);
  const TLine* endLine = lineOf(b.end);
  // The band is kept in whole lines, so a later repaint covers the full width of the first and
  // last line.
  b.startLineFirst = startLine ? startLine->FirstChar : b.start.character;
  b.endLineAfter = endLine ? endLine->FirstChar + endLine->CharCount : b.end.character;

  const int32_t left = std::min(b.anchorX, b.currentX);
  const int32_t right = std::max(b.anchorX, b.currentX);
  TLayoutContext& context = LayoutContextOf(doc);
  TFragmentPtr ranges = NewCompoundFragment();
  ranges->SetShape(TFragmentShape::Block);
  std::vector<TTextPos>& emptyRows = b.emptyRows;
  emptyRows.clear();
  for (int32_t par = b.start.paragraph; par <= b.end.paragraph; ++par) {
    if (!CanBlockSelectTo(par, b.anchor.paragraph)) continue;
    const std::vector<TLine*>& lines = doc.Par(par).Lines();
    const auto count = static_cast<int32_t>(lines.size());
    const int32_t from = par == b.start.paragraph ? std::max(b.start.line, 0) : 0;
    // A paragraph without lines gives -1 here and the loop does not run.
    const int32_t to = par == b.end.paragraph ? std::min(b.end.line, count - 1) : count - 1;
    for (int32_t i = from; i <= to; ++i) {
      TLine& line = *lines[static_cast<size_t>(i)];
      if (!line.Box) continue;
      int32_t first = -1, last = -1;
      for (int32_t k = 0; k < line.CharCount; ++k) {
        const int32_t x = line.Box->pixelInsets.left + doc.View().ZoomScale(GetLineCharX(context, line, k));
        // A character counts by its starting x, both edges included. With characters at 10, 18, 26
        // and 34 and a rectangle from 15 to 30, first is 1 and last is 2, and the range ends one
        // past last.
        if (x < left || x > right) continue;
        if (first < 0) first = k;
        last = k;
      }
      if (first < 0) {
        // Lines the rectangle crosses without meeting a character have no range, so their position
        // is kept separately.
        emptyRows.push_back({.paragraph = par, .character = line.FirstChar, .line = i});
        continue;
      }
      ranges->InsertRange(ranges->GetCount(), {TextPosAt(par, line.FirstChar + first), TextPosAt(par, line.FirstChar + last + 1)});
    }
  }
  // The new fragment's first range is the empty one it was made with.
  if (ranges->GetCount() > 1) ranges->DeleteRange(0);
  doc.Selection().Assign(*ranges);
  SelectionChanged(doc);
  if (DocFormHooks().invalidateUserInterface) DocFormHooks().invalidateUserInterface();

  // The repaint band is the union of old and new, so lines that left the block are repainted too.
  // A negative paragraph means there was no earlier band.
  if (ComparePositions(b.start, repaintStart) < 0 || repaintStart.paragraph < 0) repaintStart = TextPosAt(b.start.paragraph, b.startLineFirst);
  if (ComparePositions(b.end, repaintEnd) > 0) repaintEnd = TextPosAt(b.end.paragraph, b.endLineAfter);
  TFragmentPtr band = NewCompoundFragment();
  band->SetRange(repaintStart.paragraph, repaintStart.character, repaintEnd.paragraph, repaintEnd.character);
  RepaintRange(doc, *band);
}

void TDocForm::SelectListLabels(const TTextPos& pos, uint8_t clicks, int32_t paragraph) {
  if (!CanEdit()) return;
  TDoc& doc = *Doc;
  std::vector<int32_t> pars;
  // Read now because the flag is rewritten at the end, while the single-click case still needs the
  // old value.
  const bool wasLabels = doc.listLabelsSelected;
  // A text selection around the click, or any selection when a label is toggled, lends its list
  // paragraphs.
  if (HasSelection(doc) && (paragraph >= 0 || !wasLabels)) {
    const TCompoundFragment& selection = doc.Selection();
    bool counts = paragraph >= 0;
    for (int32_t i = 0; i < selection.GetCount() && !counts; ++i) {
      const TTextRange& r = selection.GetRange(i);
      counts = r.start.paragraph <= pos.paragraph && pos.paragraph <= r.end.paragraph;
    }
    if (counts)
      for (const TParSpan& span : SelectedParSpans(doc))
        for (int32_t par = span.first; par <= span.last; ++par)
          if (ListOfPar(doc.Par(par))) pars.push_back(par);
  }
  // The old selection has given up its paragraphs by now, so it no longer matters what moving the
  // caret does to it.
  doc.Layout().SetCaretPos(doc, pos, 0);
  if (paragraph >= 0) {
    // Toggles one label: with paragraphs 3 and 5 selected, 4 gives 3, 4, 5, and 5 gives just 3.
    // Inserting at the upper bound keeps document order.
    const auto found = std::find(pars.begin(), pars.end(), paragraph);
    if (found != pars.end()) pars.erase(found);
    else pars.insert(std::upper_bound(pars.begin(), pars.end(), paragraph), paragraph);
    doc.Layout().SetCaretPos(doc, pos, 0);
  } else if (const TAutoList* list = ListOfPar(doc.Par(pos.paragraph)); list && clicks != 1) {
    // A single-level list applies its one format to all its levels: its level numbers do not
    // tell its paragraphs apart.
    const int32_t level = EffectiveListLevel(doc.Par(pos.paragraph), *list);
    // A triple click takes the whole list; other multiple clicks take the paragraphs at the
    // clicked paragraph's level.
    const bool anyLevel = list->IsSingleLevel() || clicks == 3;
    std::vector<int32_t> candidates;
    if (IsEditingHeaderFooter(doc)) {
      const TTextRange edited = EditedHeaderFooterRange(doc);
      for (int32_t par = edited.start.paragraph; par <= edited.end.paragraph; ++par) candidates.push_back(par);
    } else {
      candidates = ListParagraphs(doc, *list);
    }
    pars.clear();
    for (int32_t par : candidates) {
      const TPar& candidate = doc.Par(par);
      // Needed above all for the header or footer range, which is gathered paragraph by paragraph
      // and may hold plain text or other lists.
      if (ListOfPar(candidate) != list) continue;
      if (anyLevel || EffectiveListLevel(candidate, *list) == level) pars.push_back(par);
    }
  } else if (clicks == 1 && (wasLabels || pars.empty())) {
    pars = {pos.paragraph};
  }

  // Happens, for instance, when the last selected label is toggled off.
  if (pars.empty()) {
    ClearSelection(doc, 0);
    doc.listLabelsSelected = false;
  } else {
    TFragmentPtr labels = NewCompoundFragment();
    // A label is stored as the first character of its paragraph; the flag below is what tells it
    // from selected text.
    for (int32_t par : pars) labels->InsertRange(labels->GetCount(), {TextPosAt(par, 0), TextPosAt(par, 1)});
    labels->DeleteRange(0);
    doc.Selection().Assign(*labels);
    doc.listLabelsSelected = true;
  }
  SelectionChanged(doc);
  if (DocFormHooks().invalidateUserInterface) DocFormHooks().invalidateUserInterface();
  RepaintAll();
}
