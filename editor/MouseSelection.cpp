// The mouse selection routines of the document window: extending the selection by characters
// or whole words, the caret placed without touching the selection, where a block selection may
// go, the cells beside a dragged table border, and Easy Hand scrolling.

#include <QWidget>
#include <algorithm>
#include <optional>

#include "base/FormatRecords.h"

#include "document/model/CollapsedHeadings.h"
#include "document/model/Document.h"
#include "document/model/EditPositionRing.h"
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

constexpr int32_t kHandScrollStartSound = 10040;

struct TWord {
  TTextPos start;
  TTextPos end;
};

// The word around the position, collapsed to the position where it stands at the edge of its
// word that faces away from the other end of the drag.
TWord WordFacing(TDoc& doc, const TTextPos& pos, const TTextPos& other) {
  const TTextSpan span = GetWordAt(doc, pos);
  TWord word{pos, pos};
  if (span.length == 0) return word;
  word.start = TextPosAt(span.paragraph, span.first);
  word.end = TextPosAt(span.paragraph, span.first + span.length);
  const bool after = ComparePositions(pos, other) > 0;
  if ((after && ComparePositions(word.start, pos) >= 0) || (!after && ComparePositions(word.end, pos) <= 0))
    return {pos, pos};
  return word;
}

bool Inside(const TTextPos& pos, const TWord& word) {
  return ComparePositions(pos, word.start) >= 0 && ComparePositions(pos, word.end) <= 0;
}

}  // namespace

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
  if (HasSelection(doc)) RemoveEditPosInRange(doc, doc.Selection());
  uint32_t adding = 0;
  if (ctrl) {
    if (doc.selectionState.base->IsEmpty()) StoreSelectionBase(doc);
    adding = sfAddToBase;
  }
  const TTextPos anchor = doc.selectionState.anchor;
  const bool byWords = DocFormOptions().selectWholeWords || SelectionUnit == kWordUnit;
  if (!byWords) {
    SelectRange(doc, anchor, pos, adding);
    MoveCaretKeepingSelection(HasSelection(doc) ? pos : anchor);
    RememberEditPos(doc, doc.caret);
    return;
  }

  const bool forward = ComparePositions(anchor, pos) <= 0;
  TTextPos a = anchor, p = pos;
  TTextPos& earlier = forward ? a : p;
  TTextPos& later = forward ? p : a;
  // A drag over a paragraph end does not take the empty rest of the paragraph.
  if (earlier.paragraph < later.paragraph && !IsTablePar(doc, earlier.paragraph) &&
      earlier.character >= doc.Par(earlier.paragraph).CharCount() - 1)
    earlier = TextPosAt(earlier.paragraph + 1, 0);
  if (later.character == 0 && later.paragraph > earlier.paragraph && !IsTablePar(doc, later.paragraph)) {
    SetPosToParEnd(doc, later, later.paragraph - 1);
  }

  const TWord anchorWord = SelectionUnit == kWordUnit ? TWord{WordRange.start, WordRange.end} : WordFacing(doc, a, p);
  const TWord pointerWord = WordFacing(doc, p, a);
  TTextPos start = forward ? anchorWord.start : pointerWord.start;
  TTextPos end = forward ? pointerWord.end : anchorWord.end;
  if (SelectionUnit != kWordUnit) {
    const bool sameWord = SamePos(anchorWord.start, pointerWord.start) && SamePos(anchorWord.end, pointerWord.end);
    if (sameWord) {
      start = forward ? anchor : pos;
      end = forward ? pos : anchor;
    } else if (HasSelection(doc) && !SamePos(pointerWord.start, pointerWord.end) &&
               m_lastPointer.paragraph == pos.paragraph && Inside(m_lastPointer, pointerWord)) {
      // Within the word the pointer went back into, the selection follows it by characters.
      const TTextRange& current = doc.Selection().Current();
      const bool endInside = forward ? ComparePositions(current.end, pointerWord.start) > 0 &&
                                           ComparePositions(current.end, pointerWord.end) < 0
                                     : ComparePositions(current.start, pointerWord.start) > 0 &&
                                           ComparePositions(current.start, pointerWord.end) < 0;
      if (forward && (ComparePositions(pos, m_lastPointer) < 0 || SamePos(current.end, m_lastPointer) || endInside))
        end = pos;
      if (!forward && (ComparePositions(pos, m_lastPointer) > 0 || SamePos(current.start, m_lastPointer) || endInside))
        start = pos;
    }
  }
  m_lastPointer = pos;

  const TTextRange& current = doc.Selection().Current();
  const bool changed = !SamePos(current.start, start) || !SamePos(current.end, end);
  if (doc.Selection().GetCount() > 1 || ctrl || changed) {
    SelectRange(doc, start, end, adding);
    MoveCaretKeepingSelection(!HasSelection(doc) ? anchor : forward ? end : start);
  }
  doc.selectionState.anchor = anchor;
  RememberEditPos(doc, doc.caret);
}

bool TDocForm::CanBlockSelectTo(int32_t paragraph, int32_t anchorParagraph) const {
  if (!CanEdit()) return false;
  const TDoc& doc = *Doc;
  const bool inTable = IsTablePar(doc, paragraph);
  const bool anchorInTable = IsTablePar(doc, anchorParagraph);
  if (!inTable && !anchorInTable) return true;
  return inTable && anchorInTable && InSameCell(doc, paragraph, anchorParagraph);
}

TDocForm::TBorderCells TDocForm::BorderCellsOf(const TTableRow& row) const {
  const TRowFormat& format = row.format;
  const int32_t count = std::clamp(format.cellCount, 0, kMaxTableCells);
  // Boundary 0 is the row's left edge, boundary i the right edge of cell i - 1.
  for (int32_t i = 0; i <= count; ++i) {
    const int32_t boundary = i == 0 ? format.leftEdge : format.cells[static_cast<size_t>(i - 1)].rightBoundary;
    if (!IsNearlyEqual(boundary, DraggedBorderX)) continue;
    return {.left = i - 1, .right = i < count ? i : -1};
  }
  return {};
}

void TDocForm::BeginHandScroll(int32_t x, int32_t y) {
  if (!CanEdit()) return;
  Flags |= kHandScrolling;
  const ::TPoint scroll = Doc->View().ScrollPos();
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
  const QPoint topLeft = Widget()->mapToGlobal(QPoint(std::min(left, x), std::min(top, y)));
  const QPoint bottomRight = Widget()->mapToGlobal(QPoint(std::max(right, x + 1), std::max(bottom, y + 1)));
  platform::ui::ClipCursor(platform::TRect{topLeft.x(), topLeft.y(), bottomRight.x(), bottomRight.y()});
  if (x == m_handScroll.press.x && y == m_handScroll.press.y) return;
  view.ScrollTo(m_handScroll.scroll.x + m_handScroll.press.x - x, m_handScroll.scroll.y + m_handScroll.press.y - y);
  if (DocFormHooks().noteUserActivity) DocFormHooks().noteUserActivity();
}
