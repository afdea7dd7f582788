/*
 * Keeps a small program-wide array of edit positions and moves the caret between them. Recording
 * drops an equal entry and the stale ones, then takes a free slot or evicts the oldest entry.
 * Going back honours a pending quick-jump return first; otherwise it sorts the array and picks the
 * next entry after the caret. Document number 0 marks a free slot, so resetting an entry frees it.
 * Sorting may move entries freely because their age is read from the ticks, not from their index.
 */
#include "document/model/EditPositionRing.h"

#include <algorithm>

#include "document/model/CompoundFragment.h"
#include "document/model/DocShell.h"
#include "document/model/DocStateFlags.h"
#include "document/model/Document.h"
#include "document/model/LayoutServices.h"
#include "platform/TickClock.h"

namespace {

std::array<TEditPosition, kEditPositionCount>& Ring() {
  static std::array<TEditPosition, kEditPositionCount> ring{};
  return ring;
}

TDoc* OpenDocumentOfSerial(int32_t serial) {
  for (TDoc* doc : OpenDocuments())
    if (doc->Number() == serial) return doc;
  return nullptr;
}

// An entry that can no longer be visited: its document closed, its paragraph gone, or in a
// header or footer.
bool IsStale(const TEditPosition& entry) {
  TDoc* doc = OpenDocumentOfSerial(entry.document);
  // The count is tested before StoryOfPar, so that is asked only about a paragraph below the
  // document's current count.
  if (doc == nullptr || entry.pos.paragraph >= doc->ParCount()) return true;
  return doc->StoryOfPar(entry.pos.paragraph) == TStory::HeadersFooters;
}

void FreeStaleEntries() {
  for (TEditPosition& entry : Ring())
    if (entry.document != 0 && IsStale(entry)) entry = {};
}

bool Before(const TEditPosition& a, const TEditPosition& b) {
  if (a.document != b.document) return a.document < b.document;
  return ComparePositions(a.pos, b.pos) < 0;
}

// Back to where a quick jump left: that document, its caret and its selection.
TDoc& ReturnFromQuickJump(const TQuickJumpReturn& point) {
  TDoc& target = *point.doc;
  DocShell().ActivateDocument(target);
  target.ActivateWindow();
  {
    // KeepView is held only while the caret is placed, so the scroll to the caret further down
    // runs after this scope has ended.
    TFlagGuard keepView(target.Flags(), TDocFlag::KeepView);
    target.Layout().SetCaretPos(target, point.caret, 0);
  }
  if (point.selection) target.Selection().Assign(*point.selection);
  else target.Selection().Clear();
  target.Layout().SelectionChanged(target);
  {
    TFlagGuard recordsOnly(target.Flags(), TDocFlag::ScrollRecordsOnly);
    target.Layout().ScrollToCaret(target, TScrollMode::Default);
  }
  DocShell().UpdateUserInterfaceNow();
  target.Layout().Paint(target, nullptr);
  return target;
}

}  // namespace

const std::array<TEditPosition, kEditPositionCount>& EditPositions() { return Ring(); }

void ClearEditPositions() { Ring().fill({}); }

void RememberEditPos(TDoc& doc, const TTextPos& pos) {
  // Dropping an equal entry first gives a repeated position a fresh tick instead of a second slot.
  // This happens even when the position is then refused by the test below.
  RemoveEditPos(doc, pos);
  if (pos.paragraph < 0 || pos.paragraph >= doc.ParCount() || doc.StoryOfPar(pos.paragraph) == TStory::HeadersFooters)
    return;
  // Stale entries go before the search for a free slot, so a closed document's slot is reused
  // before a live entry is evicted.
  FreeStaleEntries();
  auto& ring = Ring();
  int target = -1;
  for (int i = kEditPositionCount - 1; i >= 0 && target < 0; --i)
    if (ring[static_cast<size_t>(i)].document == 0) target = i;
  if (target < 0) {
    // The oldest entry goes; among equally old ones the one with the highest index.
    const uint32_t now = platform::TickCount();
    // The strict comparison below keeps the higher index on a tie: with ages 50, 80, 80, 20, 10 in
    // slots 0 to 4, slot 2 is replaced.
    target = kEditPositionCount - 1;
    uint32_t oldest = platform::TickDiff(now, ring[static_cast<size_t>(target)].tick);
    for (int i = kEditPositionCount - 2; i >= 0; --i) {
      const uint32_t age = platform::TickDiff(now, ring[static_cast<size_t>(i)].tick);
      if (age > oldest) {
        target = i;
        oldest = age;
      }
    }
  }
  ring[static_cast<size_t>(target)] = {doc.Number(), pos, platform::TickCount()};
}

void RemoveEditPos(TDoc& doc, const TTextPos& pos) {
  for (TEditPosition& entry : Ring())
    if (entry.document == doc.Number() && SamePos(entry.pos, pos)) entry = {};
}

void RemoveEditPosInRange(TDoc& doc, const TCompoundFragment& fragment) {
  for (TEditPosition& entry : Ring())
    if (entry.document == doc.Number() && PosInFragmentInclusive(entry.pos, fragment)) entry = {};
}

TDoc& GoBack(TDoc& doc) {
  TQuickJumpReturn point;
  // A return point with a document wins over the ring, which is then neither cleaned nor sorted.
  if (DocShell().TakeQuickJumpReturn(point) && point.doc != nullptr) return ReturnFromQuickJump(point);
  auto& ring = Ring();
  // This must come before a target is chosen, because the document looked up for the target is
  // dereferenced without a null test.
  FreeStaleEntries();
  // Ordered by document and position, free entries first; of two equal neighbours one stays.
  std::stable_sort(ring.begin(), ring.end(), [](const TEditPosition& a, const TEditPosition& b) {
    if ((a.document == 0) != (b.document == 0)) return a.document == 0;
    return Before(a, b);
  });
  // Sorting has put equal positions side by side, so comparing neighbours finds every duplicate.
  // The earlier one is cleared, which can leave free slots between used ones; the loops below skip
  // them.
  for (size_t i = 0; i + 1 < ring.size(); ++i)
    if (ring[i].document != 0 && ring[i].document == ring[i + 1].document && SamePos(ring[i].pos, ring[i + 1].pos))
      ring[i] = {};
  const TEditPosition* target = nullptr;
  // With entries at paragraph 3 of document 1 and paragraphs 4 and 9 of document 2, a caret in
  // paragraph 7 of document 2 goes to paragraph 9. An entry exactly at the caret doesn't qualify,
  // so repeated calls move on.
  for (const TEditPosition& entry : ring) {
    if (entry.document == 0) continue;
    if (entry.document > doc.Number() ||
        (entry.document == doc.Number() && ComparePositions(entry.pos, doc.caret) > 0)) {
      target = &entry;
      break;
    }
  }
  // Nothing lies after the caret, so the search wraps to the first used entry, the lowest in the
  // sort order.
  if (target == nullptr)
    for (const TEditPosition& entry : ring)
      if (entry.document != 0) {
        target = &entry;
        break;
      }
  // With an empty ring the caret stays where it is but still gets the mark.
  if (target == nullptr) {
    doc.caretState.goBackMarkTime = platform::TickCount();
    doc.Layout().SetCaretPos(doc, doc.caret, 4);
    return doc;
  }
  TDoc& other = *OpenDocumentOfSerial(target->document);
  DocShell().ActivateDocument(other);
  other.ActivateWindow();
  // The caret shows the large indicator until the shell's idle pass clears the mark.
  other.caretState.goBackMarkTime = platform::TickCount();
  other.Layout().SetCaretPos(other, target->pos, 4);
  return other;
}
