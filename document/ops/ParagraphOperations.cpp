/*
 * Joins, splits, sorts and moves whole paragraphs addressed by their numbers in the document. The
 * methods registered at the end unpack the arguments and call the functions above them, which edit
 * the text and leave the resulting caret and selection in the current post actions. Paragraph
 * numbers shift while text is edited, so the loops run in an order, or adjust their bounds, so
 * that the numbers still to be used stay valid. Sorting and moving first detach the marks of
 * objects that reach out of the moved text, then rearrange the paragraphs, then put the marks back
 * and reorder the notes. The offer to select duplicates runs separately, as the sort's after-end
 * step.
 */
#include "document/ops/ParagraphOperations.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/CharClasses.h"
#include "base/MessageBox.h"
#include "base/ShellServices.h"
#include "document/model/Bookmarks.h"
#include "document/model/CaretAttributes.h"
#include "document/model/DocShell.h"
#include "document/model/DocStateFlags.h"
#include "document/model/DocWindow.h"
#include "document/model/Document.h"
#include "document/model/LayoutServices.h"
#include "document/model/Line.h"
#include "document/model/Paragraph.h"
#include "document/model/PostActions.h"
#include "document/model/TableStructure.h"
#include "document/ops/MoveParsOperation.h"
#include "document/ops/OperationDispatcher.h"
#include "document/ops/RangeObjectEditing.h"
#include "document/ops/SortParsOperation.h"
#include "document/ops/TableRowFormats.h"
#include "document/ops/TextDeletion.h"
#include "document/ops/TextInsertion.h"
#include "document/ops/UndoHistory.h"

namespace {

constexpr int32_t kProgressThreshold = 50;

// The last character is the paragraph mark and is left out of the test, so a paragraph holding
// nothing but its mark counts as blank.
bool IsBlankPar(const TPar& par) {
  for (int32_t i = 0; i + 1 < par.CharCount(); ++i)
    if (!WhitespaceSet().Contains(GetParChar(par, i))) return false;
  return true;
}

// Sorts one run of paragraphs. A mark in a sorted paragraph whose object reaches outside that
// paragraph would travel with it and could land behind its partner: marks at the run's own edges
// stay there, the others go to the run's edge on their side (starts to the front, ends to the
// back), so their object widens over the run instead. False when the run was in order.
bool SortRunKeepingObjectsInOrder(TDoc& doc, int32_t first, int32_t last, bool descending) {
  auto sort = std::make_unique<TSortParsOperation>(doc, first, last, descending);
  // Asked before any mark is detached, so a run already in order leaves the document untouched.
  if (!sort->NeedsSorting()) return false;
  std::vector<TDetachedMark> atFront;
  std::vector<TDetachedMark> atBack;
  std::vector<TDetachedMark> runEnd;
  for (int32_t p = first; p <= last; ++p) {
    // Each paragraph is its own block here: an object lying wholly inside one paragraph is not
    // detached and travels with it.
    for (const TDetachedMark& mark : DetachMarksReachingOutOfBlock(doc, p, p)) {
      if (p == first && mark.atRangeStart)
        atFront.push_back(mark);
      else if (p == last && mark.atRangeEnd)
        runEnd.push_back(mark);
      else
        (mark.isStart ? atFront : atBack).push_back(mark);
    }
  }
  // Marks from the run's end go in last, so they stay behind the end marks that were moved back
  // from inside the run.
  atBack.insert(atBack.end(), runEnd.begin(), runEnd.end());
  // The sort is carried out before the history takes it over, since the move leaves this pointer
  // null.
  sort->Redo();
  doc.History().AddSubOperation(std::move(sort));
  ReattachInOrder(doc, atFront, TextPosAt(first, 0), false);
  // The position is in front of the last character of whichever paragraph the sort has put at the
  // end, so its length is read only now.
  ReattachInOrder(doc, atBack, TextPosAt(last, doc.Par(last).CharCount() - 1), true);
  return true;
}

void DropSelection(TDoc& doc) {
  TFlagGuard dropping(doc.Flags(), TDocFlag::TypingAttributesChanged);
  doc.Selection().Clear();
}

}  // namespace

bool JoinParagraphs(TDoc& doc, int32_t first, int32_t last) {
  if (last <= first) return false;
  // The number of neighbouring pairs, which is also the largest possible number of joins:
  // paragraphs 3..7 give 4.
  const int32_t span = last - first;
  std::optional<TProgressDisplay> progress;
  if (span > kProgressThreshold) progress.emplace("Performing join paragraphs ...", span + span / 10);
  int32_t blankPairs = 0;
  // Counts the pairs that cannot be joined because one side is blank. When that is all of them, as
  // for text, blank, text (2 of 2), the selection is left as it is and the result is false.
  for (int32_t i = last; i > first; --i)
    if (IsBlankPar(doc.Par(i)) || IsBlankPar(doc.Par(i - 1))) ++blankPairs;
  bool joined = false;
  if (blankPairs != span) {
    DropSelection(doc);
    int32_t e = last;
    // After a join i stays put, because the paragraph now at i + 1 is a new neighbour to test, and
    // e drops by one. For A, B, blank, C at 0..3, A and B join and e becomes 2; then i steps over
    // the two pairs with the blank and stops at 2, leaving AB, blank, C.
    for (int32_t i = first; i < e;) {
      if (progress) progress->Step(span / 10 + i - first);
      if (IsBlankPar(doc.Par(i)) || IsBlankPar(doc.Par(i + 1))) {
        ++i;
        continue;
      }
      const int32_t mark = doc.Par(i).CharCount() - 1;
      // The range runs from the mark of paragraph i to the start of the next one, so the mark is
      // all it spans.
      DeleteRange(doc, nullptr, TextPosAt(i, mark), dfSmartSpaces, TextPosAt(i + 1, 0));
      --e;
      joined = true;
    }
    TPostActions& post = doc.CurrentPostActions();
    post.selection->SetRange(first, 0, e, doc.Par(e).CharCount());
  }
  return joined;
}

bool SplitParagraphs(TDoc& doc, int32_t first, int32_t last) {
  if (first == last && doc.Par(first).Lines().size() < 2) return false;
  // Noted before the selection is dropped, so that it can be given back when no paragraph turns
  // out to have a second line. Without a selection it is an empty range at the caret.
  const TTextRange kept = doc.Selection().IsEmpty() ? TTextRange{doc.caret, doc.caret} : doc.Selection().GetRange(0);
  DropSelection(doc);
  // The breaks come from the layout, so it must reach the last paragraph before any lines are
  // read.
  PaginateToPar(doc, last);
  int32_t added = 0;
  // Runs from the last paragraph back, since each inserted mark renumbers the paragraphs behind it
  // but not those still to be split.
  for (int32_t p = last; p >= first; --p) {
    // The line starts are copied out before the first insertion, because inserting changes the
    // paragraph these lines belong to.
    std::vector<int32_t> starts;
    const std::vector<TLine*>& lines = doc.Par(p).Lines();
    for (size_t k = 1; k < lines.size(); ++k) starts.push_back(lines[k]->FirstChar);
    // Later breaks go in first so the earlier offsets stay right: with starts 40 and 80, inserting
    // at 80 does not move 40.
    for (auto it = starts.rbegin(); it != starts.rend(); ++it) {
      const TTextPos at = TextPosAt(p, *it);
      const TCharProps typing = TypingAttributesAt(doc, at);
      InsertPlainText(doc, u"\r", at, ifNoFallbackFonts, &typing);
      ++added;
    }
  }
  TPostActions& post = doc.CurrentPostActions();
  if (added == 0) {
    post.selection->SetRange(kept.start.paragraph, kept.start.character, kept.end.paragraph, kept.end.character);
    return false;
  }
  // Each inserted mark adds one paragraph: 3..4 with three and two lines get 2 + 1 marks and end
  // at 7.
  const int32_t end = last + added;
  post.caret = TextPosAt(end, doc.Par(end).CharCount() - 1);
  post.selection->SetRange(first, 0, end, doc.Par(end).CharCount());
  return true;
}

bool SortParagraphs(TDoc& doc, int32_t first, int32_t last, bool descending) {
  bool sorted = false;
  // Stops before last, because a run starting there would hold a single paragraph and have nothing
  // to sort.
  for (int32_t index = first; index < last;) {
    const char16_t end = doc.Par(index).GetLastChar();
    if (end == 4 || end == 5) {
      ++index;
      continue;
    }
    // In a table the run extends up to and including the paragraph that ends in character 4;
    // elsewhere it stops just before the next table paragraph. Neither kind goes beyond last.
    int32_t runEnd = index;
    if (IsTablePar(doc, index)) {
      while (runEnd < last && doc.Par(runEnd).GetLastChar() != 4) ++runEnd;
    } else {
      while (runEnd < last && !IsTablePar(doc, runEnd + 1)) ++runEnd;
    }
    if (runEnd > index && SortRunKeepingObjectsInOrder(doc, index, runEnd, descending)) sorted = true;
    index = runEnd + 1;
  }
  ReorderNotes(doc);
  TPostActions& post = doc.CurrentPostActions();
  // The caret keeps its paragraph number, not its text: after the sort another paragraph may stand
  // there.
  post.caret = TextPosAt(doc.caret.paragraph, 0);
  post.selection->SetRange(first, 0, last, doc.Par(last).CharCount());
  return sorted;
}

namespace {

constexpr int kOptMsgSelectDuplicates = 36;

// The text is taken without the paragraph's last character, so two paragraphs that differ only in
// their end mark compare equal.
std::u16string ParagraphText(TDoc& doc, int32_t par) {
  TTextRange range;
  SetRangeInPar(range, par, 0, std::max(0, doc.Par(par).CharCount() - 1));
  return RangeText(doc, range);
}

// After a sort: paragraphs that repeat the text of the one before them are offered for selection.
void OfferDuplicateParagraphs(TDoc& doc, const TOperationArgs& args, bool sorted) {
  if (!sorted) return;
  const auto& a = std::get<TSortParagraphsArgs>(args);
  std::vector<int32_t> duplicates;
  // Comparing neighbours is enough within a sorted run, where equal texts stand together. The
  // first of each group is not listed: A, A, A, B at 4..7 gives 5 and 6.
  for (int32_t p = std::max(a.firstPar, 0) + 1; p <= a.lastPar && p < doc.ParCount(); ++p)
    if (ParagraphText(doc, p) == ParagraphText(doc, p - 1)) duplicates.push_back(p);
  if (duplicates.empty()) return;
  const int answer = ShowOptionalMessage(
      "The current selection includes several paragraphs with identical text. Would you like Corvanta to select all "
      "the duplicate items?",
      TMessageKind::Confirmation, kOptMsgSelectDuplicates);
  if (answer != kResultYes) return;
  SetParStartPos(doc.caret, duplicates.front());
  TCompoundFragment& selection = doc.Selection();
  // The first range replaces the old selection and the others are appended to it.
  for (size_t i = 0; i < duplicates.size(); ++i) {
    TTextRange whole;
    SetRangeInPar(whole, duplicates[i], 0, doc.Par(duplicates[i]).CharCount());
    if (i == 0) selection.SetRange(whole.start.paragraph, 0, whole.end.paragraph, whole.end.character);
    else selection.InsertRange(selection.GetCount(), whole);
  }
  selection.Normalize();
  // This step sets the document's own caret and selection instead of post actions, so it has to
  // tell the layout, the interface and the window itself.
  doc.Layout().SelectionChanged(doc);
  ShellServices().InvalidateUserInterface();
  if (TDocWindow* window = doc.Window()) window->RepaintAll();
}

}  // namespace

TFragmentPtr GetMoveSelection(const TDoc& doc) {
  const TCompoundFragment& sel = doc.Selection();
  const int32_t caretPar = doc.caret.paragraph;
  if (sel.IsEmpty()) {
    if (IsTablePar(doc, caretPar)) return NewCompoundFragmentFromRange(RowRange(doc, caretPar));
    TTextRange r;
    SetTextRange(r, caretPar, 0, caretPar, doc.Par(caretPar).CharCount());
    return NewCompoundFragmentFromRange(r);
  }
  // Works on a copy, so widening the ranges leaves the document's selection alone.
  TFragmentPtr f = CloneCompoundFragment(sel);
  for (int32_t k = 0; k < f->GetCount(); ++k) {
    TTextRange& r = f->GetRange(k);
    if (!IsTablePar(doc, r.start.paragraph) || !IsTablePar(doc, r.end.paragraph)) continue;
    const TTextRange row = RowRange(doc, r.start.paragraph);
    // Both ends must lie in the same row for the range to grow to that row.
    if (SameRange(row, RowRange(doc, r.end.paragraph))) r = row;
  }
  return f;
}

void MoveParagraphs(TDoc& doc, int32_t first, int32_t last, int32_t target) {
  // A target of last + 1 is where the block already stands, so it counts as no move too.
  if (target >= first && target <= last + 1) return;
  TMoveParsInfo info;
  info.from = first;
  info.count = last - first + 1;
  info.to = target;
  // Marks of objects reaching out of the block stay at the place it leaves: in front of the
  // paragraph that followed it, or at the story's end behind the text of the one before it.
  const bool followed = last + 1 < doc.ParCount() && doc.StoryOfPar(last + 1) == doc.StoryOfPar(first);
  const std::vector<TDetachedMark> detached = DetachMarksReachingOutOfBlock(doc, first, last);
  Perform(std::make_unique<TMoveParsOperation>(doc, info));
  // Paragraph numbers have changed by now. Moving 4..5 down to 8 brings the former paragraph 6 to
  // 4, which is first; moving them up to 2 leaves it at 6, which is last + 1.
  if (followed)
    ReattachInOrder(doc, detached, TextPosAt(target > last ? first : last + 1, 0), false);
  else  // moved up from the story's end: the paragraph that was before it now ends the story
    ReattachInOrder(doc, detached, TextPosAt(last, doc.Par(last).CharCount() - 1), true);
  ReorderNotes(doc);
}

bool MoveSelectedParagraphs(TDoc& doc, int32_t direction) {
  if (direction == 0) return false;
  TFragmentPtr f = GetMoveSelection(doc);
  f->Normalize();
  const TTextRange range = f->GetRange(0);
  const int32_t f0 = range.start.paragraph;
  const TStory story = doc.StoryOfPar(f0);
  if (story == TStory::Footnotes || story == TStory::Endnotes) {
    ShowInfo(kMsgNotOnNotes);
    return false;
  }
  if (story == TStory::HeadersFooters) {
    ShowInfo(kMsgNotOnHeaders);
    return false;
  }
  if (f->GetCount() > 1) {
    ShowInfo(IsSelectionInTable(doc) ? kMsgNotOnTables : kMsgNotOnMultiSelection);
    return false;
  }
  int32_t lastPar = range.end.paragraph;
  // A selection that ends at the very start of a paragraph takes nothing of it: from the start of
  // 3 to the start of 5 moves 3..4.
  if (range.end.character == 0 && lastPar > f0) --lastPar;
  const int32_t n = lastPar - f0 + 1;
  const int32_t storyFirst = doc.StoryFirstPar(story);
  const int32_t storyLast = doc.StoryLastPar(story);
  int32_t target = 0;
  if (direction < 0) {
    if (storyFirst >= f0) return false;
    // Moving the story's last block up would make the paragraph above it the last one, which is
    // refused for a table row or a paragraph with a section break.
    if (lastPar >= storyLast && (IsTablePar(doc, f0 - 1) || doc.Par(f0 - 1).GetSectionBreak() != kNoHandle)) return false;
    target = f0 - 1;
    if (IsTablePar(doc, target)) target = RowRange(doc, target).start.paragraph;
  } else {
    const int32_t following = storyLast - lastPar;
    // A table row needs two paragraphs after it, so that one still follows when it has passed its
    // neighbour. The same holds for a section break below.
    if (following < 1 || (IsTablePar(doc, lastPar) && following < 2)) return false;
    if (doc.Par(lastPar).GetSectionBreak() != kNoHandle && following < 2) return false;
    // The target is the paragraph behind the neighbour: for 3..4 the neighbour is 5 and the target
    // 6. If the neighbour is in a table, the whole row is passed.
    target = f0 + n + 1;
    if (IsTablePar(doc, target - 1)) target = RowRange(doc, target - 1).end.paragraph + 1;
  }
  MoveParagraphs(doc, f0, lastPar, target);
  // The target counts paragraphs as they were before the move. Moving down takes n of them from in
  // front of it, so 3..4 with target 6 now starts at 4.
  const int32_t newFirst = target > f0 ? target - n : target;
  const int32_t newLast = newFirst + n - 1;
  TPostActions& post = doc.CurrentPostActions();
  if (!doc.Selection().IsEmpty() || IsTablePar(doc, newFirst)) {
    post.selection->SetRange(newFirst, 0, newLast, doc.Par(newLast).CharCount());
    doc.Flags().Set(TDocFlag::KeepCaretForSelection);
    post.caret = direction < 0 ? TextPosAt(newFirst, 0) : TextPosAt(newLast, doc.Par(newLast).CharCount());
  } else {
    // Without a selection outside tables just the caret's paragraph has moved, so the caret's
    // offset in it is still valid.
    post.caret = TextPosAt(newFirst, doc.caret.character);
    post.selection->Clear();
  }
  doc.Flags().Set(TDocFlag::ScrollCaretWithContext);
  // Repairs the tables at both ends of the moved block and at the place it left, with that last
  // number kept inside the document.
  for (const int32_t par : {newFirst, newLast, std::min(f0, doc.ParCount() - 1)})
    if (IsTablePar(doc, par)) FixUpTable(doc, par);
  return true;
}

void InstallParagraphOperationMethods() {
  SetOperationMethods(TOperationKind::JoinParagraphs, {.method = [](TDoc& doc, const TOperationArgs& args) {
                        const auto& a = std::get<TParagraphSpanArgs>(args);
                        return JoinParagraphs(doc, a.firstPar, a.lastPar);
                      }});
  SetOperationMethods(TOperationKind::SplitParagraphs, {.method = [](TDoc& doc, const TOperationArgs& args) {
                        const auto& a = std::get<TParagraphSpanArgs>(args);
                        return SplitParagraphs(doc, a.firstPar, a.lastPar);
                      }});
  // The only kind here with a second step: it receives the same arguments and the sort's result,
  // and does nothing when no run was sorted.
  SetOperationMethods(TOperationKind::SortParagraphs, {.method =
                                                           [](TDoc& doc, const TOperationArgs& args) {
                                                             const auto& a = std::get<TSortParagraphsArgs>(args);
                                                             return SortParagraphs(doc, a.firstPar, a.lastPar,
                                                                                   a.descending != 0);
                                                           },
                                                       .afterEnd = OfferDuplicateParagraphs});
  SetOperationMethods(TOperationKind::MoveParagraphs, {.method = [](TDoc& doc, const TOperationArgs& args) {
                        // Only the sign of the distance counts: 3 moves past one neighbour just as
                        // 1 does, and 0 does nothing.
                        return MoveSelectedParagraphs(doc, std::get<TMoveParagraphsArgs>(args).distance);
                      }});
}
