/*
 * Places hidden bookmarks at the selected ranges, for typing into several places and for fast
 * navigation. Both kinds are built the same way and told apart by a flag bit, by which the
 * multi-selection marks are found again later. Starting multi-selection typing replaces the
 * earlier marks, empties the ranges and records a step whose undo ends that mode.
 */
#include "document/ops/TypingMarks.h"

#include <string>
#include <unordered_set>

#include "document/model/CompoundFragment.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/FieldList.h"
#include "document/model/PostActions.h"
#include "document/ops/RangeObjectEditing.h"
#include "document/ops/SubOperation.h"
#include "document/ops/TextDeletion.h"

namespace {

// Undone with its operation, it ends multi-selection typing; its runs forward change nothing.
class TLeaveMultiSelectionOperation : public TSubOperation {
 public:
  using TSubOperation::TSubOperation;
  void Undo() override { EndMultiSelectionTyping(m_doc); }
  void Redo() override {}
};

std::u16string Decimal(size_t n) {
  const std::string digits = std::to_string(n);
  return std::u16string(digits.begin(), digits.end());
}

std::unique_ptr<TField> HiddenMark(std::u16string_view name, uint8_t kindFlag) {
  std::unique_ptr<TField> mark = CreateBookmark(name);
  mark->flags = ffHidden | kindFlag;
  return mark;
}

}  // namespace

std::vector<TField*> MultiSelectionMarks(TDoc& doc) {
  RefreshFieldList(doc);
  std::vector<TField*> marks;
  for (TField* field : doc.RangeObjects())
    if (field->Kind() == TFieldKind::Bookmark && (field->flags & ffMultiSelection) != 0) marks.push_back(field);
  return marks;
}

bool BeginMultiSelectionTyping(TDoc& doc) {
  // Works on a copy, so that the ranges stay available whatever the edits below do to the
  // selection.
  TFragmentPtr ranges = CloneCompoundFragment(doc.Selection());
  if (ranges->IsEmpty()) return false;
  for (TField* earlier : MultiSelectionMarks(doc)) RemoveField(doc, *earlier);
  for (int32_t i = ranges->GetCount() - 1; i >= 0; --i) {
    const TTextPos at = ranges->GetRange(i).start;
    // The number is the index of the range: three ranges are marked in the order 2, 1, 0. The
    // marks go in before the text is deleted, while the starts of the ranges are still known.
    InsertFieldAt(doc, HiddenMark(u"\u0001" + Decimal(static_cast<size_t>(i)), ffMultiSelection), at, at);
  }
  DeleteRange(doc, ranges.get(), {}, 0, {});
  Perform(std::make_unique<TLeaveMultiSelectionOperation>(doc));
  return true;
}

void EndMultiSelectionTyping(TDoc& doc) { doc.Flags().Clear(TDocFlag::MultiSelectionTyping); }

std::vector<TField*> SetFastNavMarks(TDoc& doc) {
  TFlagGuard placing(doc.Flags(), TDocFlag::PlacingFastNavMarks);
  RefreshFieldList(doc);
  std::unordered_set<std::u16string> used;
  for (const TField* field : doc.RangeObjects())
    if (field->Kind() == TFieldKind::Bookmark) used.insert(field->text);
  size_t number = 1;
  // The counter carries on between calls, and each name given counts as used. With numbers 1 and 3
  // taken, two ranges get 2 and 4.
  auto nextName = [&] {
    while (used.contains(u"__fastnav" + Decimal(number))) ++number;
    const std::u16string name = u"__fastnav" + Decimal(number);
    used.insert(name);
    return name;
  };
  std::vector<TTextRange> ranges;
  const TCompoundFragment& selection = doc.Selection();
  for (int32_t i = 0; i < selection.GetCount(); ++i) ranges.push_back(selection.GetRange(i));
  if (ranges.empty()) ranges.push_back(TTextRange{doc.caret, doc.caret});
  std::vector<TField*> marks;
  for (const TTextRange& range : ranges) {
    std::unique_ptr<TField> mark = HiddenMark(nextName(), ffFastNav);
    // The plain pointer is taken before the move hands the mark over; the returned list does not
    // own the marks.
    marks.push_back(mark.get());
    InsertFieldAt(doc, std::move(mark), range.start, range.end);
  }
  doc.CurrentPostActions().caret = doc.caret;
  return marks;
}
