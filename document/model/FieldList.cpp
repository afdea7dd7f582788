/*
 * Keeps the positions, nesting and derived lists of a document's range objects in step with the
 * start and end tokens in its paragraphs, and answers lookups on them. RefreshFieldList does the
 * full walk, but only when RangeObjectsStale is set; FollowParagraphEdit and RefreshFieldPositions
 * cover edits that leave the order of the tokens alone. Lookups such as FindBookmark and
 * FieldsInRange refresh first, so an edit only has to set the flag. Most position lookups go
 * through FieldsInRange and then FindInnermostField. ClassifySelectionObjects sorts what the
 * selection or caret touches into lists that stay valid until an edit.
 */
#include "document/model/FieldList.h"

#include <algorithm>
#include <unordered_set>

#include "base/ContentToken.h"
#include "base/HandleTable.h"
#include "document/model/CollapsedHeadings.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/FieldCodes.h"
#include "document/model/DocumentOptions.h"
#include "document/model/Paragraph.h"
#include "platform/Collation.h"
#include "platform/LocaleServices.h"

namespace {

// The document's object of a token, reported and null when the handle names none of its objects:
// a damaged file or a token left behind must not make the walk touch a foreign object.
TField* OwnObject(const std::unordered_set<TField*>& own, THandle handle) {
  // A handle can be live and still belong to another document, so finding it in the table isn't
  // enough: it must also be in this document's own set.
  TField* field = FieldHandles().Lookup(handle);
  if (field != nullptr && own.contains(field)) return field;
  ReportBadHandle(THandleKind::RangeObject, handle);
  return nullptr;
}

// FindBookmark searches with the same comparison. If the two ever differed, its binary search
// would miss names that are in the list.
bool NameLess(const TField* a, const TField* b) { return platform::CompareTextNoCase(a->text, b->text) < 0; }

// ordered comes in with the objects met in the text, in order of their start tokens, and is
// extended here with the rest. previous has to be a copy, since the document's own list is
// overwritten.
void RebuildLists(TDoc& doc, std::vector<TField*>& ordered, const std::vector<TField*>& previous) {
  // Objects whose tokens are not in the text stay listed at the end: the document still owns them.
  std::unordered_set<TField*> met(ordered.begin(), ordered.end());
  for (TField* field : previous)
    if (!met.contains(field)) ordered.push_back(field);
  auto& all = doc.EditRangeObjects(kAllRangeObjects);
  all = ordered;
  auto& bookmarks = doc.EditRangeObjects(kBookmarkList);
  auto& locked = doc.EditRangeObjects(kLockedFragmentList);
  auto& entries = doc.EditRangeObjects(kIndexEntryList);
  bookmarks.clear();
  locked.clear();
  entries.clear();
  for (TField* field : ordered) {
    // Objects without tokens have no current place, so they stay in the full list only and don't
    // appear as bookmarks, locked fragments or index entries.
    if (!met.contains(field)) continue;
    if (field->IsVisibleBookmark()) bookmarks.push_back(field);
    if (field->Kind() == TFieldKind::LockedFragment) locked.push_back(field);
    if (field->IsIndexEntry()) entries.push_back(field);
  }
  auto& sorted = doc.EditRangeObjects(kSortedBookmarkList);
  sorted = bookmarks;
  // The sort is stable, so bookmarks whose names differ only in case keep their text order and
  // FindBookmark returns the first of them.
  std::stable_sort(sorted.begin(), sorted.end(), NameLess);
}

// Puts the index entries in the order the option asks for: by their texts (then places), or
// by their places.
void SortIndexEntries(TDoc& doc) {
  // Needs current ranges, because places decide between equal texts. Only the order changes here;
  // which entries are listed is settled by RebuildLists.
  auto& entries = doc.EditRangeObjects(kIndexEntryList);
  const bool byText = DocumentOptions().sortIndexEntries;
  std::stable_sort(entries.begin(), entries.end(), [byText](const TField* a, const TField* b) {
    const int order = byText ? platform::CompareTextCollated(a->text, b->text) : 0;
    return order != 0 ? order < 0 : ComparePositions(a->range.start, b->range.start) < 0;
  });
  doc.Flags().Clear(TDocFlag::IndexEntriesStale);
}

// The locked ranges, and their normalised copy that the view draws.
void RebuildLockedRanges(TDoc& doc) {
  // lockedRanges keeps one range for each fragment, in text order; only the copy for the view is
  // normalised, so the first can still be matched to the fragments.
  TCompoundFragment& ranges = *doc.lockedRanges;
  ranges.SetCount(0);
  for (const TField* fragment : doc.RangeObjects(kLockedFragmentList)) ranges.InsertRange(ranges.GetCount(), fragment->range);
  if (ranges.GetCount() == 0) ranges.Clear();
  doc.lockedRangesShown->Assign(ranges);
  doc.lockedRangesShown->Normalize();
}

// Hyperlinks and TOC fields are kept out of the general field list; a TOC field can enter only
// ofType here. A note reference adds its partner, the note text, so selecting both halves lists
// the note once.
void Classify(TSelectionObjects& lists, TField& field, uint8_t fieldType) {
  auto add = [](std::vector<TField*>& list, TField* f) {
    if (f != nullptr && std::find(list.begin(), list.end(), f) == list.end()) list.push_back(f);
  };
  auto addNote = [&](TField* note) {
    if (note != nullptr) add(note->noteKind == TNoteKind::Endnote ? lists.endnotes : lists.footnotes, note);
  };
  switch (field.Kind()) {
    case TFieldKind::Field:
      if (field.FieldType() == kFieldTypeHyperlink) {
        add(lists.hyperlinks, &field);
      } else if (field.FieldType() != kFieldTypeToc) {
        add(lists.fields, &field);
      }
      if (fieldType != kAnyFieldType && field.FieldType() == fieldType) add(lists.ofType, &field);
      break;
    case TFieldKind::NoteText: addNote(&field); break;
    case TFieldKind::NoteReference: addNote(field.partner); break;
    default: break;
  }
}

bool IsOutlinePar(TDoc& doc, int32_t par) {
  // Outline levels below 9 count as headings, and only in the main story: a heading style used in
  // a header or note is ignored.
  return doc.StoryOfPar(par) == TStory::Main && GetParProp(doc.Par(par).Format(), ppOutlineLevel) < 9;
}

// The note's place in the text: the start of its reference mark.
TTextPos NoteOrder(const TField* note) { return note->partner != nullptr ? note->partner->range.start : note->range.start; }

// Note texts are ordered by their reference marks, not by where the note texts themselves stand.
void SortNotes(std::vector<TField*>& notes) {
  std::stable_sort(notes.begin(), notes.end(), [](const TField* a, const TField* b) {
    return ComparePositions(NoteOrder(a), NoteOrder(b)) < 0;
  });
}

// A lookup at the caret that also counts the caret at an object's end when nothing holds it.
TField* AtCaret(TDoc& doc, const TTextPos& caret, uint8_t fieldType, uint8_t kind) {
  // The exact search goes first, so an object that holds the caret wins over one that merely ends
  // there. Only when it finds nothing is the end position counted as inside.
  if (TField* found = FindInnermostField(doc, caret, nullptr, nullptr, fieldType, kind)) return found;
  TFlagGuard endInside(doc.Flags(), TDocFlag::EndInsideRange);
  return FindInnermostField(doc, caret, nullptr, nullptr, fieldType, kind);
}

// kAnyKind leaves out bookmarks, note texts, header and footer containers, locked fragments and
// drop caps; these are found only when their kind is asked for. Otherwise a lookup for a field
// could return the container around it.
bool KindMatches(const TField& field, uint8_t kind) {
  if (kind != kAnyKind) return static_cast<uint8_t>(field.Kind()) == kind;
  switch (field.Kind()) {
    case TFieldKind::Bookmark:
    case TFieldKind::NoteText:
    case TFieldKind::HeaderFooter:
    case TFieldKind::LockedFragment:
    case TFieldKind::DropCap: return false;
    default: return true;
  }
}

bool TypeMatches(const TField& field, uint8_t fieldType, const TFieldTypeSet* excluded) {
  if (fieldType != kAnyFieldType && field.FieldType() != fieldType) return false;
  // The size is compared before test is called, so a type beyond the set counts as not excluded.
  return excluded == nullptr || field.FieldType() >= excluded->size() || !excluded->test(field.FieldType());
}

}  // namespace

void RefreshFieldList(TDoc& doc) {
  if (!doc.Flags().Test(TDocFlag::RangeObjectsStale)) return;
  // A copy, because RebuildLists overwrites the document's list and still needs the old one to
  // keep objects without tokens.
  const std::vector<TField*> previous = doc.RangeObjects(kAllRangeObjects);
  const std::unordered_set<TField*> own(previous.begin(), previous.end());
  std::vector<TField*> ordered;
  std::unordered_set<TField*> started;
  // The null at the bottom stands for "no enclosing object": open.back() is valid at any time, and
  // outermost objects get a null enclosing pointer.
  std::vector<TField*> open{nullptr};
  for (int32_t p = 0; p < doc.ParCount(); ++p) {
    TPar& par = doc.Par(p);
    par.Normalize();
    ForEachRangeMark(par, [&](bool isStart, THandle handle, int32_t counter) {
      TField* field = OwnObject(own, handle);
      if (field == nullptr) return;
      if (isStart) {
        if (!started.insert(field).second) {
          ReportBadHandle(THandleKind::RangeObject, handle);  // a second start token
          return;
        }
        SetTextPos(field->range.start, p, counter);
        // Until its end token turns up, an object is an empty range at its start; if the end is
        // missing, it stays that way.
        field->range.end = field->range.start;
        field->enclosingAtStart = open.back();
        field->enclosingAtEnd = nullptr;
        ordered.push_back(field);
        open.push_back(field);
        return;
      }
      // The search starts after the null at the bottom. It covers the whole stack and not just the
      // top, because ranges may overlap without nesting.
      const auto it = std::find(open.begin() + 1, open.end(), field);
      if (it == open.end()) {
        ReportBadHandle(THandleKind::RangeObject, handle);  // an end token without its start
        return;
      }
      SetTextPos(field->range.end, p, counter);
      open.erase(it);
      // Read after the erase, so it names what is still open. With tokens A start, B start, A end,
      // B end: B has A as enclosingAtStart, A has B as enclosingAtEnd, and the other two pointers
      // are null.
      field->enclosingAtEnd = open.back();
    });
  }
  // The order matters: sorting the entries and collecting locked ranges both read lists made by
  // RebuildLists. The flag is cleared last, when everything agrees.
  RebuildLists(doc, ordered, previous);
  SortIndexEntries(doc);
  RebuildLockedRanges(doc);
  doc.Flags().Clear(TDocFlag::RangeObjectsStale);
}

// Rereads positions from the tokens of the given paragraphs, without touching lists, nesting or
// the order of index entries. It still clears both stale flags, so the caller must know that token
// order is unchanged and that positions outside these paragraphs are right.
void RefreshFieldPositions(TDoc& doc, int32_t firstPar, int32_t lastPar) {
  const std::vector<TField*>& all = doc.RangeObjects();
  const std::unordered_set<TField*> own(all.begin(), all.end());
  for (int32_t p = std::max(firstPar, 0); p <= lastPar && p < doc.ParCount(); ++p) {
    TPar& par = doc.Par(p);
    par.Normalize();
    ForEachRangeMark(par, [&](bool isStart, THandle handle, int32_t counter) {
      if (TField* field = OwnObject(own, handle)) SetTextPos(isStart ? field->range.start : field->range.end, p, counter);
    });
  }
  RebuildLockedRanges(doc);
  doc.Flags().Clear(TDocFlag::RangeObjectsStale);
  doc.Flags().Clear(TDocFlag::IndexEntriesStale);
}

// Records the marks in text order without their positions. Take it before an edit and pass it to
// FollowParagraphEdit, which compares it with the marks found afterwards. Paragraph numbers
// outside the document are skipped.
std::vector<TRangeMark> RangeMarksOf(const TDoc& doc, int32_t first, int32_t count) {
  std::vector<TRangeMark> marks;
  for (int32_t p = std::max(first, 0); p < first + count && p < doc.ParCount(); ++p)
    ForEachRangeMark(doc.Par(p), [&marks](bool isStart, THandle handle, int32_t) { marks.push_back({handle, isStart}); });
  return marks;
}

void FollowParagraphEdit(TDoc& doc, int32_t first, int32_t oldCount, int32_t newCount,
                         const std::vector<TRangeMark>& marksBefore) {
  // If a full walk is due anyway, it will set the positions; adjusting them here would be wasted
  // work.
  if (doc.Flags().Test(TDocFlag::RangeObjectsStale)) return;
  const int32_t newEnd = std::min(first + newCount, doc.ParCount());
  for (int32_t p = first; p < newEnd; ++p) doc.Par(p).Normalize();
  // Marks in their old order keep the lists and the nesting as they are: only positions move.
  if (RangeMarksOf(doc, first, newCount) != marksBefore) {
    // A mark was added, removed or moved past another, so lists and nesting may have changed. The
    // next lookup that refreshes does the full walk.
    doc.Flags().Set(TDocFlag::RangeObjectsStale);
    return;
  }
  const int32_t oldEnd = first + oldCount;
  std::vector<TField*> inEdited;
  for (TField* field : doc.RangeObjects()) {
    bool edited = false;
    // Start and end are handled separately. With first 10, 3 old and 5 new paragraphs, a position
    // in paragraph 20 moves to 22, one in 10 to 12 is reread from its token below, and one before
    // 10 stays. An object spanning the whole edit thus only has its end shifted.
    for (TTextPos* pos : {&field->range.start, &field->range.end}) {
      if (pos->paragraph >= oldEnd) pos->paragraph += newCount - oldCount;
      else if (pos->paragraph >= first) edited = true;
    }
    if (edited) inEdited.push_back(field);
  }
  for (int32_t p = first; p < newEnd; ++p) {
    ForEachRangeMark(doc.Par(p), [&](bool isStart, THandle handle, int32_t counter) {
      // Only the document's own objects: a foreign mark must not move another document's object.
      TField* field = FieldHandles().Lookup(handle);
      // inEdited holds only this document's objects, so a handle that leads to nothing or to a
      // foreign object simply finds no match.
      if (std::find(inEdited.begin(), inEdited.end(), field) != inEdited.end())
        SetTextPos(isStart ? field->range.start : field->range.end, p, counter);
    });
  }
  // Locked ranges are copies of the fragments' ranges and would keep the old positions otherwise.
  RebuildLockedRanges(doc);
}

void RefreshIndexEntryList(TDoc& doc) {
  RefreshFieldList(doc);
  // A full refresh has already sorted the entries and cleared this flag; the extra sort runs only
  // when the entries went stale on their own.
  if (doc.Flags().Test(TDocFlag::IndexEntriesStale)) SortIndexEntries(doc);
}

void ClassifySelectionObjects(TDoc& doc, uint8_t fieldType) {
  TSelectionObjects& lists = doc.selectionObjects;
  // Lists from before an edit may name objects that are gone.
  const bool fresh = doc.Flags().Test(TDocFlag::SelectionListsValid) && !doc.Flags().Test(TDocFlag::RangeObjectsStale);
  if (fresh && fieldType == kAnyFieldType) return;
  RefreshFieldList(doc);
  const uint8_t requested = fieldType != kAnyFieldType ? fieldType : lists.requestedType;
  std::vector<TField*> ofType = std::move(lists.ofType);
  lists = TSelectionObjects{};
  lists.requestedType = requested;
  if (fieldType == kAnyFieldType) lists.ofType = std::move(ofType);
  const TCompoundFragment& selection = doc.Selection();
  if (!selection.IsEmpty()) {
    // mark serves as a "seen" bit for this pass, so an object reached by several selection ranges
    // is classified once.
    for (TField* field : doc.RangeObjects()) field->mark = 0;
    for (int32_t i = 0; i < selection.GetCount(); ++i) {
      const TTextRange& range = selection.GetRange(i);
      for (TField* field : FieldsInRange(doc, range)) {
        // FieldsInRange also returns objects that only touch the range; the intersection test
        // drops those that share no text with it.
        if (field->mark != 0 || !IntersectRanges(nullptr, range, field->range)) continue;
        field->mark = 1;
        Classify(lists, *field, fieldType);
        if (field->Kind() == TFieldKind::DropCap && doc.Par(field->range.start.paragraph).HasFlag(pfDropCap))
          lists.dropCaps.push_back(field);
      }
      // The story is taken from the start of the range, so ranges in notes or headers add no
      // headings.
      if (doc.StoryOfPar(range.start.paragraph) != TStory::Main) continue;
      // Two selection ranges can meet in one paragraph, such as 5 to 7 and 7 to 9; comparing with
      // the last heading added keeps 7 from being listed twice.
      for (int32_t p = range.start.paragraph; p <= range.end.paragraph && p < doc.ParCount(); ++p)
        if (IsOutlinePar(doc, p) && CollapsedRangeOfPar(doc, p).first < 0 &&
            (lists.headings.empty() || lists.headings.back() != p))
          lists.headings.push_back(p);
    }
    // Tables of contents and indexes are looked up only at the start of the first range, so one
    // lying wholly further on isn't listed.
    const TTextPos& first = selection.GetRange(0).start;
    for (uint8_t type : {kFieldTypeToc, kFieldTypeIndex}) {
      TField* field = FieldOfTypeAt(doc, first, type);
      if (field != nullptr) (type == kFieldTypeToc ? lists.tablesOfContents : lists.indexes).push_back(field);
    }
  } else {
    // With no selection, each list gets at most one object, the innermost one at the caret.
    const TTextPos& caret = doc.caret;
    constexpr auto kField = static_cast<uint8_t>(TFieldKind::Field);
    if (fieldType != kAnyFieldType)
      if (TField* field = AtCaret(doc, caret, fieldType, kField)) lists.ofType.push_back(field);
    if (TField* link = AtCaret(doc, caret, kFieldTypeHyperlink, kField)) lists.hyperlinks.push_back(link);
    // Only the innermost field is looked at: with the caret in a hyperlink inside another field,
    // the outer field isn't listed.
    if (TField* field = AtCaret(doc, caret, kAnyFieldType, kField);
        field != nullptr && field->FieldType() != kFieldTypeHyperlink && field->FieldType() != kFieldTypeToc)
      lists.fields.push_back(field);
    TField* note = AtCaret(doc, caret, kAnyFieldType, static_cast<uint8_t>(TFieldKind::NoteReference));
    // No AtCaret is needed here, since FindInnermostField already counts the end of a note text as
    // inside.
    if (note == nullptr) note = FieldAt(doc, caret, TFieldKind::NoteText);
    if (note != nullptr) Classify(lists, *note, kAnyFieldType);
    if (TField* toc = AtCaret(doc, caret, kFieldTypeToc, kField)) lists.tablesOfContents.push_back(toc);
    if (TField* index = AtCaret(doc, caret, kFieldTypeIndex, kField)) lists.indexes.push_back(index);
    if (IsOutlinePar(doc, caret.paragraph)) lists.headings.push_back(caret.paragraph);
    if (doc.Par(caret.paragraph).HasFlag(pfDropCap))
      for (TField* field : doc.RangeObjects())
        if (field->Kind() == TFieldKind::DropCap && field->range.start.paragraph == caret.paragraph) {
          lists.dropCaps.push_back(field);
          break;
        }
  }
  SortNotes(lists.footnotes);
  SortNotes(lists.endnotes);
  // Footnotes and endnotes are joined and sorted once more, so notes runs through both kinds in
  // the order of their reference marks.
  lists.notes = lists.footnotes;
  lists.notes.insert(lists.notes.end(), lists.endnotes.begin(), lists.endnotes.end());
  SortNotes(lists.notes);
  doc.Flags().Set(TDocFlag::SelectionListsValid);
}

// The range member may be out of date after an edit. Going through here refreshes it first and
// returns a copy that later refreshes don't change.
TTextRange FieldRange(TDoc& doc, const TField& field) {
  RefreshFieldList(doc);
  return field.range;
}

// Finds visible bookmarks only, ignoring case; hidden ones aren't in the sorted list.
TField* FindBookmark(TDoc& doc, std::u16string_view name) {
  RefreshFieldList(doc);
  const auto& sorted = doc.RangeObjects(kSortedBookmarkList);
  const auto it = std::lower_bound(sorted.begin(), sorted.end(), name, [](const TField* f, std::u16string_view n) {
    return platform::CompareTextNoCase(f->text, n) < 0;
  });
  // lower_bound stops at the first name not less than the one sought, which may be a different
  // name, so equality has to be checked.
  if (it == sorted.end() || platform::CompareTextNoCase((*it)->text, name) != 0) return nullptr;
  return *it;
}

TField* FindReferencedNote(TDoc& doc, const TField& field) {
  const TField* bookmark = FindBookmark(doc, ParseNoteRefField(field.text).bookmark);
  if (bookmark == nullptr) return nullptr;
  constexpr auto kReference = static_cast<uint8_t>(TFieldKind::NoteReference);
  TField* reference = FindInnermostField(doc, bookmark->range.start, nullptr, nullptr, kAnyFieldType, kReference);
  // The bookmark may begin before the note mark. With a bookmark over characters 4 to 6 and the
  // mark at 5, the search at 4 fails and the one at 5, the last character inside, succeeds. At
  // character 0 there is nothing to step back to in that paragraph.
  if (reference == nullptr && !IsRangeEmpty(bookmark->range) && bookmark->range.end.character > 0) {
    TTextPos last = bookmark->range.end;
    last.character -= 1;
    reference = FindInnermostField(doc, last, nullptr, nullptr, kAnyFieldType, kReference);
  }
  return reference;
}

bool HeadersHaveFieldOfTypes(TDoc& doc, const TFieldTypeSet& types) {
  RefreshFieldList(doc);
  return std::any_of(doc.RangeObjects().begin(), doc.RangeObjects().end(), [&doc, &types](const TField* field) {
    // The story of the paragraph where the field starts decides whether it counts as being in a
    // header or footer.
    return field->Kind() == TFieldKind::Field && field->FieldType() < types.size() && types.test(field->FieldType()) &&
           doc.StoryOfPar(field->range.start.paragraph) == TStory::HeadersFooters;
  });
}

// The reference is to the document's own list, which the next refresh rewrites; copy it before
// editing while looping over it.
const std::vector<TField*>& IndexEntries(TDoc& doc) {
  RefreshIndexEntryList(doc);
  return doc.RangeObjects(kIndexEntryList);
}

// Returns objects that overlap or just touch the range, in order of their starts; callers apply
// their own stricter test. For range 7 to 8, with objects at 2 to 20, 5 to 6 and 9 to 10, the
// search stops before 9, the end test drops 5 to 6, and 2 to 20 is returned.
std::vector<TField*> FieldsInRange(TDoc& doc, const TTextRange& range) {
  RefreshFieldList(doc);
  const auto& all = doc.RangeObjects(kAllRangeObjects);
  // Objects are in order of their starts: those starting after the range cannot touch it.
  const auto last = std::upper_bound(all.begin(), all.end(), range.end, [](const TTextPos& p, const TField* f) {
    return ComparePositions(p, f->range.start) < 0;
  });
  std::vector<TField*> found;
  for (auto it = all.begin(); it != last; ++it)
    if (ComparePositions((*it)->range.end, range.start) >= 0) found.push_back(*it);
  return found;
}

TField* FindInnermostField(TDoc& doc, const TTextPos& pos, TTextRange* range, const TFieldTypeSet* excluded,
                           uint8_t fieldType, uint8_t kind) {
  TTextRange at;
  MakeTextRange(at, pos, pos);
  // A caret at the very end of a note text or a header still belongs to it, so these two kinds
  // include their end whatever the flag says.
  const bool endInside = doc.Flags().Test(TDocFlag::EndInsideRange) || kind == static_cast<uint8_t>(TFieldKind::NoteText) ||
                         kind == static_cast<uint8_t>(TFieldKind::HeaderFooter);
  // Candidates come in order of their starts. At position 5, an object at 4 to 8 replaces one at 2
  // to 10, but one at 4 to 9 doesn't replace one at 2 to 6, which it only overlaps. Of two equal
  // ranges the later listed wins.
  TField* result = nullptr;
  for (TField* field : FieldsInRange(doc, at)) {
    if (!KindMatches(*field, kind) || !TypeMatches(*field, fieldType, excluded)) continue;
    if (!(endInside ? PosInRangeInclusive(pos, field->range) : PosInRange(pos, field->range))) continue;
    // A later match replaces the result only when it lies within it.
    if (result == nullptr || (ComparePositions(field->range.start, result->range.start) >= 0 &&
                              ComparePositions(field->range.end, result->range.end) <= 0))
      result = field;
  }
  // When nothing matches, the caller's range is left untouched.
  if (result != nullptr && range != nullptr) *range = result->range;
  return result;
}

TField* FieldOfTypeAt(TDoc& doc, const TTextPos& pos, uint8_t fieldType) {
  return FindInnermostField(doc, pos, nullptr, nullptr, fieldType, static_cast<uint8_t>(TFieldKind::Field));
}

TField* FieldOfTypeAtCaret(TDoc& doc, uint8_t fieldType, TTextRange* range) {
  const TCompoundFragment& selection = doc.Selection();
  // The caret can lie outside the selection; then the start of the current selection range stands
  // in for it.
  const TTextPos at =
      selection.IsEmpty() || PosInFragment(doc.caret, selection) ? doc.caret : selection.Current().start;
  return FindInnermostField(doc, at, range, nullptr, fieldType, static_cast<uint8_t>(TFieldKind::Field));
}

TField* FieldAt(TDoc& doc, const TTextPos& pos, TFieldKind kind) {
  return FindInnermostField(doc, pos, nullptr, nullptr, kAnyFieldType, static_cast<uint8_t>(kind));
}

// Adds to list without clearing it, so calls for several ranges can gather into one list without
// duplicates. Unlike in FindInnermostField, kAnyKind here really admits all kinds, bookmarks and
// drop caps included.
void CollectFields(TDoc& doc, const TTextRange& range, std::vector<TField*>& list, uint8_t fieldType, uint8_t kind) {
  for (TField* field : FieldsInRange(doc, range)) {
    if (kind != kAnyKind && static_cast<uint8_t>(field->Kind()) != kind) continue;
    if (!TypeMatches(*field, fieldType, nullptr)) continue;
    // An empty range is treated as a caret position, so an object that ends right there isn't
    // collected.
    const bool overlaps = IsRangeEmpty(range) ? PosInRange(range.start, field->range)
                                              : IntersectRanges(nullptr, range, field->range);
    if (overlaps && std::find(list.begin(), list.end(), field) == list.end()) list.push_back(field);
  }
}

TField* DropCapOfPar(const TPar& par) {
  // The paragraph flag decides first: without it the answer is null, even if a drop-cap object
  // starts in this paragraph.
  if (!par.HasFlag(pfDropCap)) return nullptr;
  const int32_t index = par.GetIndex();
  TDoc& doc = par.Owner();
  for (TField* field : doc.RangeObjects())
    if (field->Kind() == TFieldKind::DropCap && FieldRange(doc, *field).start.paragraph == index) return field;
  return nullptr;
}
