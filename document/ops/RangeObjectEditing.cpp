/*
 * Puts the start and end tokens of range objects into the text and takes them out, as
 * sub-operations handed to Perform. An edit that would split objects detaches their tokens,
 * changes the text and reattaches them, as RemoveRangeKeepingObjects shows in its shortest form.
 * Detaching first collects tokens with their positions and only then removes them.
 * DetachFieldsForEdit raises doc.detachNesting and ReattachFields lowers it, so the two belong
 * together even when no token came out. The pair for whole paragraph blocks,
 * DetachMarksReachingOutOfBlock and ReattachInOrder, leaves that counter alone.
 */
#include "document/ops/RangeObjectEditing.h"

#include <algorithm>
#include <limits>
#include <unordered_set>

#include "base/ContentToken.h"
#include "document/model/CaretAttributes.h"
#include "document/model/Paragraph.h"

#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/FieldCodes.h"
#include "document/model/FieldList.h"
#include "document/model/PostActions.h"
#include "document/model/CompoundFragment.h"
#include "document/ops/FieldPropsOperations.h"
#include "document/ops/InsDelFieldOperation.h"
#include "document/ops/InsDelOperation.h"
#include "document/ops/TextInsertion.h"

void InsertFieldAt(TDoc& doc, std::unique_ptr<TField> field, const TTextPos& start, const TTextPos& end,
                   TMarkPlacement placement) {
  // The operation takes the object over from the unique_ptr, so the caller must not count on
  // owning it afterwards.
  auto sub = std::make_unique<TInsDelFieldOperation>(doc, false, field.release());
  sub->startPar = start.paragraph;
  sub->startChar = start.character;
  // A skip says how many of the marks already at the place the token goes behind: 0 puts it in
  // front of them, the maximum behind them all. Enclosing gives 0 and maximum, Innermost maximum
  // twice, Inside maximum and 0.
  sub->startSkip = placement == TMarkPlacement::Enclosing ? 0 : std::numeric_limits<int32_t>::max();
  sub->endPar = end.paragraph;
  sub->endChar = end.character;
  sub->endSkip = placement == TMarkPlacement::Inside ? 0 : std::numeric_limits<int32_t>::max();
  Perform(std::move(sub));
}

namespace {

constexpr int32_t kBehindMarks = std::numeric_limits<int32_t>::max();

// Takes both tokens of an object out at the given range.
void RemoveFieldAt(TDoc& doc, TField& field, const TTextRange& range) {
  auto sub = std::make_unique<TInsDelFieldOperation>(doc, true, &field);
  if (field.Kind() == TFieldKind::ShapeAnchor) sub->options = fmoShapeAnchor;
  sub->startPar = range.start.paragraph;
  sub->startChar = range.start.character;
  sub->endPar = range.end.paragraph;
  sub->endChar = range.end.character;
  Perform(std::move(sub));
}

}  // namespace

void RemoveField(TDoc& doc, TField& field) { RemoveFieldAt(doc, field, FieldRange(doc, field)); }

// The object goes first, then the references at the ranges read beforehand. Those ranges still fit
// because tokens take up no character position, so removing some does not shift the others.
void RemoveFieldWithReferences(TDoc& doc, TField& field) {
  const TTextRange range = FieldRange(doc, field);
  std::vector<TField*> references;
  for (TField* other : FieldsInRange(doc, range)) {
    if (other == &field || other->Kind() != TFieldKind::Field) continue;
    if (other->FieldType() != kFieldTypePageRef && other->FieldType() != kFieldTypeHyperlink) continue;
    // The start alone decides here; where the reference ends is not tested.
    if (PosInRange(other->range.start, range)) references.push_back(other);
  }
  // Ranges are read before any token goes, so that no refresh sees half an object.
  std::vector<TTextRange> ranges;
  for (TField* reference : references) ranges.push_back(reference->range);
  RemoveFieldAt(doc, field, range);
  for (size_t i = 0; i < references.size(); ++i) RemoveFieldAt(doc, *references[i], ranges[i]);
}

namespace {

// Inserts or removes one token; an inserted one goes behind `marksBefore` of the marks there.
void PerformFieldToken(TDoc& doc, TField& field, const TTextPos& pos, bool insert, bool isStart, int32_t marksBefore) {
  auto sub = std::make_unique<TInsDelFieldOperation>(doc, !insert, &field);
  sub->marks = isStart ? fmStart : fmEnd;
  // Just one token goes or comes while the object lives on, so the operation must not take
  // ownership of it.
  sub->options = fmoNotOwned;
  sub->startPar = sub->endPar = pos.paragraph;
  sub->startChar = sub->endChar = pos.character;
  // Both skips get the value, so the start and the end token need no separate case; a removal
  // leaves them at their defaults.
  if (insert) sub->startSkip = sub->endSkip = marksBefore;
  Perform(std::move(sub));
}

}  // namespace

void MoveFieldToken(TDoc& doc, TField& field, const TTextPos& pos, bool insert, bool isStart) {
  PerformFieldToken(doc, field, pos, insert, isStart, kBehindMarks);
}

void SetFieldCode(TDoc& doc, TField& field, std::u16string code) {
  Perform(std::make_unique<TEditFieldOperation>(doc, field, std::move(code)));
  doc.CurrentPostActions().caret = doc.caret;
}

TField& InsertFieldOfType(TDoc& doc, uint8_t fieldType, std::u16string_view arguments) {
  const TTextPos start = doc.caret;
  UpdateTypingAttrs(doc, start, false);
  // The placeholder gives the field some text to wrap; its returned end becomes the field's end
  // and later the caret.
  const TTextPos end = InsertPlainText(doc, fieldType == kFieldTypeNumWords ? u"a" : u"?", start, 0);
  std::unique_ptr<TField> field = CreateField(fieldType);
  field->text = FieldKeyword(fieldType);
  if (!arguments.empty()) field->text += u" " + std::u16string(arguments);
  // Taken before the pointer is moved away; the object itself stays where it is, so the reference
  // can still be returned.
  TField& made = *field;
  // The field wraps just the typed text, inside any range object starting at the caret.
  InsertFieldAt(doc, std::move(field), start, end, TMarkPlacement::Inside);
  doc.CurrentPostActions().caret = end;
  return made;
}


// A null list asks for locking, any other list for unlocking. An empty list is therefore an unlock
// request with nothing to do and gives false.
bool LockSelection(TDoc& doc, const std::vector<TField*>* lockedFragments) {
  if (lockedFragments != nullptr) {
    for (TField* fragment : *lockedFragments) RemoveField(doc, *fragment);
    doc.CurrentPostActions().caret = doc.caret;
    return !lockedFragments->empty();
  }
  RefreshFieldList(doc);
  // The loop goes through a copy, so the insertions cannot change the ranges under it.
  const TFragmentPtr selection = CloneCompoundFragment(doc.Selection());
  const std::vector<TField*> locked = doc.RangeObjects(kLockedFragmentList);
  bool changed = false;
  for (int32_t i = 0; i < selection->GetCount(); ++i) {
    const TTextRange& range = selection->GetRange(i);
    if (IsRangeEmpty(range)) continue;
    // Only an exact match counts as locked: with characters 2 to 8 locked, selecting 3 to 6 adds a
    // lock of its own.
    if (std::any_of(locked.begin(), locked.end(), [&](const TField* f) { return SameRange(f->range, range); })) continue;
    InsertFieldAt(doc, CreateFieldOfKind(TFieldKind::LockedFragment), range.start, range.end);
    changed = true;
  }
  doc.CurrentPostActions().caret = PosInFragmentInclusive(doc.caret, *selection) ? doc.caret : selection->Current().start;
  return changed;
}

namespace {

// Leave lets the token share the fate of the text around it, Keep detaches it and hands it back
// for reattaching, and Delete removes the whole object with both tokens.
enum class TMarkChoice : uint8_t { Leave, Keep, Delete };

struct TMetMark {
  TField* field;
  bool isStart;
  TTextPos pos;
};

TMarkChoice ChooseForShapeAnchor(TDoc& doc, const TField& field, const TTextRange& range) {
  const TDocStateFlags& flags = doc.Flags();
  if (flags.Test(TDocFlag::DeletingWholeStory)) return TMarkChoice::Leave;
  // At a mere insertion point an anchor stays in the text unless one of the two keep flags asks
  // for it to be carried.
  if (IsRangeEmpty(range) && !flags.Test(TDocFlag::KeepAllRangeObjects) &&
      !flags.Test(TDocFlag::KeepBookmarksInInsertion))
    return TMarkChoice::Leave;
  // An anchor of a paragraph the edit empties from its start stays with that paragraph.
  if (field.range.start.paragraph == range.start.paragraph && range.start.character == 0 &&
      field.range.end.paragraph == range.end.paragraph &&
      doc.Par(range.end.paragraph).CharCount() <= range.start.character)
    return TMarkChoice::Leave;
  return TMarkChoice::Keep;
}

TMarkChoice ChooseForInsertion(TDoc& doc, const TField& field, bool isStart, bool bothListed) {
  const TDocStateFlags& flags = doc.Flags();
  const bool keepMarks = flags.Test(TDocFlag::KeepBookmarksInInsertion);
  const bool markLike = field.Kind() == TFieldKind::Bookmark || field.IsIndexEntry();
  // An end token is left in place, except that of a bookmark or index entry which has both tokens
  // in the range while bookmarks are being kept.
  if (!isStart && !(markLike && bothListed && keepMarks)) return TMarkChoice::Leave;
  // Comes before the KeepAllRangeObjects test on purpose of order: with that flag alone, a
  // bookmark's start is left while a field's start is kept.
  if (markLike && !keepMarks) return TMarkChoice::Leave;
  if (flags.Test(TDocFlag::KeepAllRangeObjects)) return TMarkChoice::Keep;
  switch (field.Kind()) {
    case TFieldKind::Field:
    case TFieldKind::NoteReference:
    case TFieldKind::NoteNumberMark: return TMarkChoice::Keep;
    case TFieldKind::Bookmark:
    // A bookmark gets here only with keepMarks set, as the test above returned otherwise; the
    // condition makes a difference for drop caps alone.
    case TFieldKind::DropCap: return keepMarks ? TMarkChoice::Keep : TMarkChoice::Leave;
    default: return TMarkChoice::Leave;
  }
}

TMarkChoice ChooseForMove(TDoc& doc, const TField& field) {
  if (!doc.Flags().Test(TDocFlag::MoveKeepsNotesOnly)) return TMarkChoice::Keep;
  return field.Kind() == TFieldKind::NoteText || field.Kind() == TFieldKind::HeaderFooter ? TMarkChoice::Keep
                                                                                          : TMarkChoice::Leave;
}

bool Touches(const TTextRange& object, const TTextPos& pos) {
  return SamePos(object.start, pos) || SamePos(object.end, pos);
}

// Whether an end token put at character 0 of the paragraph may stay there.
bool EndMayBeginParagraph(TDoc& doc, const TField& field, int32_t par) {
  if (field.IsIndexEntry() || field.Kind() == TFieldKind::ShapeAnchor) return true;
  if (field.Kind() != TFieldKind::Bookmark) return false;
  bool startsThere = false;
  // Finds the start token only if it is already back in the text. Detached tokens are listed in
  // text order, so a bookmark's start is reattached before its end asks.
  ForEachRangeMark(doc.Par(par), [&](bool isStart, THandle handle, int32_t counter) {
    if (isStart && counter == 0 && handle == field.Handle()) startsThere = true;
  });
  return startsThere;
}

}  // namespace

// Lists the tokens met in the range, chooses for each, detaches the kept ones and finally removes
// the objects chosen for deletion. Only the kept tokens are returned.
std::vector<TDetachedMark> DetachFieldsForEdit(TDoc& doc, const TTextRange& editRange, TDetachMode mode) {
  RefreshFieldList(doc);
  ++doc.detachNesting;
  TTextRange range = editRange;
  // A range reaching the end of its paragraph is stretched to the start of the next, so marks
  // standing there are met too. With 10 characters in paragraph 4, an end at (4,10) becomes (5,0);
  // the last paragraph has no next one and keeps its end.
  if (range.end.paragraph + 1 < doc.ParCount() && range.end.character >= doc.Par(range.end.paragraph).CharCount())
    SetParStartPos(range.end, range.end.paragraph + 1);
  const std::vector<TField*>& all = doc.RangeObjects();
  const std::unordered_set<TField*> own(all.begin(), all.end());
  // The mark is scratch space for this call: bit 1 for a start token met, bit 2 for an end token,
  // so 3 means the object lies in the range with both.
  for (TField* field : all) field->mark = 0;
  std::vector<TMetMark> met;
  for (int32_t p = range.start.paragraph; p <= range.end.paragraph && p < doc.ParCount(); ++p) {
    ForEachRangeMark(doc.Par(p), [&](bool isStart, THandle handle, int32_t counter) {
      TTextPos pos;
      SetTextPos(pos, p, counter);
      // Both ends are inclusive, so tokens standing exactly at the range's start or end are
      // listed.
      if (ComparePositions(pos, range.start) < 0 || ComparePositions(pos, range.end) > 0) return;
      TField* field = FieldHandles().Lookup(handle);
      if (field == nullptr || !own.contains(field)) return;
      field->mark |= isStart ? 1u : 2u;
      met.push_back({field, isStart, pos});
    });
  }
  std::vector<TMetMark> kept;
  std::vector<TField*> deleted;
  for (const TMetMark& token : met) {
    TField& field = *token.field;
    const bool bothListed = field.mark == 3;
    const bool touchesStart = Touches(field.range, range.start);
    const bool touchesEnd = Touches(field.range, range.end);
    if (bothListed && !touchesStart && !touchesEnd) continue;  // goes with the text
    // The first token already decided for the whole object; a second entry would remove it twice.
    if (std::find(deleted.begin(), deleted.end(), &field) != deleted.end()) continue;
    TMarkChoice choice = field.Kind() == TFieldKind::ShapeAnchor ? ChooseForShapeAnchor(doc, field, range)
                         : mode == TDetachMode::Insertion    ? ChooseForInsertion(doc, field, token.isStart, bothListed)
                                                             : ChooseForMove(doc, field);
    if (choice == TMarkChoice::Keep && bothListed) {
      const bool empty = IsRangeEmpty(field.range);
      // An empty object normally survives the edit; this is the one exception, at character 0
      // where a range over several paragraphs starts.
      const bool emptyAtParagraphStart = empty && SamePos(field.range.start, range.start) &&
                                         range.start.character == 0 &&
                                         range.start.paragraph != range.end.paragraph;
      const bool oneEnd = touchesStart != touchesEnd;
      const bool bothEnds = touchesStart && touchesEnd && !doc.Flags().Test(TDocFlag::MarksTouchingBothEndsStay);
      // With the range at characters 3 to 9 inside a longer paragraph, an object at 3 to 6 touches
      // one end and is deleted. One at 3 to 9 touches both and is deleted unless
      // MarksTouchingBothEndsStay is set. An empty one at 3 is kept.
      if ((!empty || emptyAtParagraphStart) && (oneEnd || bothEnds)) choice = TMarkChoice::Delete;
    }
    if (choice == TMarkChoice::Delete) deleted.push_back(&field);
    else if (choice == TMarkChoice::Keep) kept.push_back(token);
  }
  // Positions were read before any token goes, so no refresh sees half an object.
  std::vector<TTextRange> deletedRanges;
  for (TField* field : deleted) deletedRanges.push_back(field->range);
  std::vector<TDetachedMark> detached;
  for (const TMetMark& token : kept) {
    if (std::find(deleted.begin(), deleted.end(), token.field) != deleted.end()) continue;
    MoveFieldToken(doc, *token.field, token.pos, false, token.isStart);
    // Tokens not exactly at the start, including those at the range's end, later go to newPos.
    detached.push_back({token.field, token.isStart, SamePos(token.pos, range.start)});
  }
  for (size_t i = 0; i < deleted.size(); ++i) RemoveFieldAt(doc, *deleted[i], deletedRanges[i]);
  return detached;
}

void ReattachFields(TDoc& doc, const std::vector<TDetachedMark>& marks, const TTextPos& oldPos, const TTextPos& newPos) {
  for (const TDetachedMark& mark : marks) {
    TTextPos at = mark.atRangeStart ? oldPos : newPos;
    // An end token due at (5,0) goes to the end of paragraph 4 instead, say (4,12) if that has 12
    // characters. The paragraph count is tested first because EndMayBeginParagraph reads the
    // paragraph.
    if (!mark.isStart && at.character == 0 && at.paragraph > 0 &&
        (at.paragraph >= doc.ParCount() || !EndMayBeginParagraph(doc, *mark.field, at.paragraph))) {
      // The minimum covers a position behind the last paragraph: with 5 paragraphs, both 5 and 6
      // lead to index 4.
      const int32_t previous = std::min(at.paragraph, doc.ParCount()) - 1;
      SetTextPos(at, previous, doc.Par(previous).CharCount());
    }
    // Each token goes behind the marks already there, so tokens sharing a place keep the order of
    // the list.
    MoveFieldToken(doc, *mark.field, at, true, mark.isStart);
  }
  doc.CurrentPostActions().caret = doc.caret;
  if (doc.detachNesting > 0) --doc.detachNesting;
}

void ReattachFields(TDoc& doc, const std::vector<TDetachedMark>& marks, const TTextPos& at) {
  ReattachFields(doc, marks, at, at);
}

std::vector<TDetachedMark> DetachMarksReachingOutOfBlock(TDoc& doc, int32_t first, int32_t last) {
  RefreshFieldList(doc);
  std::vector<TMetMark> met;
  for (int32_t p = first; p <= last; ++p) {
    ForEachRangeMark(doc.Par(p), [&](bool isStart, THandle handle, int32_t counter) {
      TField* field = FieldHandles().Lookup(handle);
      if (field == nullptr) return;
      const TTextPos& other = isStart ? field->range.end : field->range.start;
      // Both tokens lie in the block, so the object moves with its paragraphs unharmed.
      if (other.paragraph >= first && other.paragraph <= last) return;  // goes along
      TTextPos pos;
      SetTextPos(pos, p, counter);
      met.push_back({field, isStart, pos});
    });
  }
  // The last character position of the block: with 8 characters in the last paragraph, a token at
  // 7 counts as standing at the block's end.
  const int32_t edgeEnd = doc.Par(last).CharCount() - 1;
  std::vector<TDetachedMark> detached;
  for (const TMetMark& token : met) {
    MoveFieldToken(doc, *token.field, token.pos, false, token.isStart);
    detached.push_back({token.field, token.isStart, token.pos.paragraph == first && token.pos.character == 0,
                        token.pos.paragraph == last && token.pos.character == edgeEnd});
  }
  return detached;
}

void ReattachInOrder(TDoc& doc, const std::vector<TDetachedMark>& marks, const TTextPos& at, bool behindMarks) {
  int32_t marksBefore = 0;
  if (behindMarks) {
    ForEachRangeMark(doc.Par(at.paragraph), [&](bool, THandle, int32_t counter) {
      if (counter == at.character) ++marksBefore;
    });
  }
  // The count grows with each token, which keeps their order: with two marks there and three
  // tokens, behindMarks gives 2, 3, 4, otherwise 0, 1, 2. A fixed count would reverse them.
  for (const TDetachedMark& mark : marks) PerformFieldToken(doc, *mark.field, at, true, mark.isStart, marksBefore++);
}

void RemoveRangeKeepingObjects(TDoc& doc, const TTextRange& range) {
  const TStory story = doc.StoryOfPar(range.start.paragraph);
  if (range.end.paragraph >= doc.ParCount()) {
    // Trailing paragraphs: no paragraph after them whose marks could go along.
    Perform(TInsDelOperation::Removal(doc, story, range, TTextObjects::Held));
    return;
  }
  // Saved here because ReattachFields overwrites the post-actions caret.
  const TTextPos caret = doc.CurrentPostActions().caret;
  const std::vector<TDetachedMark> detached = DetachFieldsForEdit(doc, range);
  Perform(TInsDelOperation::Removal(doc, story, range, TTextObjects::Held));
  // The text between is gone, so old and new place are the same point and the surviving tokens
  // gather there.
  ReattachFields(doc, detached, range.start);
  doc.CurrentPostActions().caret = caret;  // the caller places the caret
}
