#include "document/ops/TextDeletion.h"

#include <algorithm>
#include <vector>

#include "base/FormatProps.h"
#include "document/model/CaretAttributes.h"
#include "document/model/CompoundFragment.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/FieldList.h"
#include "document/model/Paragraph.h"
#include "document/model/PostActions.h"
#include "document/ops/InsDelOperation.h"
#include "document/ops/RangeObjectEditing.h"
#include "document/ops/TextInsertion.h"
#include "document/ops/UndoHistory.h"

namespace {

TTextPos ParStart(int32_t paragraph) {
  TTextPos pos;
  SetParStartPos(pos, paragraph);
  return pos;
}

// Moves the end of a range that holds a paragraph mark: paragraphs join, and a story keeps its
// last mark unless the whole last paragraph may go.
void AdjustForParagraphMarks(TDoc& doc, const TTextPos& start, TTextPos& end, uint32_t flags) {
  if ((flags & dfKeepRangeAsIs) != 0 || end.character < doc.Par(end.paragraph).CharCount()) return;
  const TStory story = doc.StoryOfPar(start.paragraph);
  if (end.paragraph != doc.StoryLastPar(story)) {
    SetParStartPos(end, end.paragraph + 1);
    return;
  }
  const bool mayTakeLast = (flags & dfWholeLastPar) != 0 && story == TStory::Main &&
                           start.paragraph != doc.StoryFirstPar(story) && start.character == 0 &&
                           doc.Sections().size() == 1;
  if (mayTakeLast)
    SetParStartPos(end, end.paragraph + 1);
  else
    end.character -= 1;
}

// The note texts of the note references that lie wholly inside the range.
std::vector<TField*> NoteTextsIn(TDoc& doc, const TTextRange& range) {
  std::vector<TField*> references;
  CollectFields(doc, range, references, kAnyFieldType, static_cast<uint8_t>(TFieldKind::NoteReference));
  std::vector<TField*> texts;
  for (TField* reference : references)
    if (ComparePositions(reference->range.start, range.start) >= 0 &&
        ComparePositions(reference->range.end, range.end) <= 0 && reference->partner != nullptr)
      texts.push_back(reference->partner);
  return texts;
}

bool DeleteOne(TDoc& doc, TTextPos start, TTextPos end, uint32_t flags) {
  if (end.paragraph >= doc.ParCount()) SetTextPos(end, doc.ParCount() - 1, doc.Par(doc.ParCount() - 1).CharCount());
  AdjustForParagraphMarks(doc, start, end, flags);
  TTextRange range;
  MakeTextRange(range, start, end);
  if (ComparePositions(start, end) >= 0) return false;
  const TStory story = doc.StoryOfPar(start.paragraph);
  std::vector<TField*> noteTexts;
  if ((flags & dfLeaveNotes) == 0 && story == TStory::Main) noteTexts = NoteTextsIn(doc, range);
  const std::vector<TDetachedMark> detached = DetachFieldsForEdit(doc, range);
  auto sub = TInsDelOperation::Removal(doc, story, range,
                                       (flags & dfNoObjects) != 0 ? TTextObjects::None : TTextObjects::Held);
  sub->Redo();
  doc.History().AddSubOperation(std::move(sub));
  ReattachFields(doc, detached, start);
  doc.caret = start;
  // The texts of deleted note references go with them, the last first so that earlier places hold.
  std::vector<TTextRange> notes;
  for (TField* text : noteTexts) notes.push_back(FieldRange(doc, *text));
  std::sort(notes.begin(), notes.end(), [](const TTextRange& a, const TTextRange& b) {
    return ComparePositions(a.start, b.start) > 0;
  });
  for (const TTextRange& note : notes)
    DeleteOne(doc, ParStart(note.start.paragraph), ParStart(note.end.paragraph + 1), flags | dfLeaveNotes | dfKeepRangeAsIs);
  doc.caret = start;
  doc.CurrentPostActions().caret = start;
  return true;
}

}  // namespace

bool DeleteRange(TDoc& doc, const TCompoundFragment* list, TTextPos start, uint32_t flags, TTextPos end) {
  bool deleted = false;
  if (list != nullptr) {
    TFragmentPtr ranges = CloneCompoundFragment(*list);
    ranges->Normalize();
    for (int32_t i = ranges->GetCount() - 1; i >= 0; --i) {
      TTextRange range = ranges->GetRange(i);
      if (deleted) {
        // Later ranges are gone; earlier ones cannot reach past the caret.
        if (ComparePositions(range.start, doc.caret) > 0) range.start = doc.caret;
        if (ComparePositions(range.end, doc.caret) > 0) range.end = doc.caret;
      }
      if (IsRangeEmpty(range)) continue;
      deleted = DeleteOne(doc, range.start, range.end, flags) || deleted;
    }
  } else {
    deleted = DeleteOne(doc, start, end, flags);
  }
  if (!deleted && !doc.Flags().Test(TDocFlag::DeletingWholeStory)) return false;
  if (doc.Flags().Test(TDocFlag::DeletingWholeStory)) {
    // Nothing may stay open at the start of an emptied story but note texts and headers.
    const TTextPos storyStart = ParStart(doc.StoryFirstPar(doc.StoryOfPar(doc.caret.paragraph)));
    TTextRange at;
    MakeTextRange(at, storyStart, storyStart);
    for (TField* field : FieldsInRange(doc, at)) {
      if (field->Kind() == TFieldKind::NoteText || field->Kind() == TFieldKind::HeaderFooter) continue;
      if (PosInRangeInclusive(storyStart, field->range)) RemoveField(doc, *field);
    }
  }
  doc.CurrentPostActions().selection->Clear();
  return deleted;
}

TTextPos TypeText(TDoc& doc, TTextPos start, TTextPos end, uint32_t flags, std::u16string_view text) {
  if (end.character >= doc.Par(end.paragraph).CharCount() &&
      end.paragraph == doc.StoryLastPar(doc.StoryOfPar(start.paragraph)))
    end.character = std::max(end.character - 1, 0);
  // Typed text takes the look of the text it replaces, but keeps the typing highlight.
  TCharProps typing = TypingAttributesAt(doc, start);
  if (ComparePositions(start, end) < 0) {
    const int32_t highlight = typing[cpHighlight];
    CharPropsAt(doc.Par(start.paragraph), start.character, typing);
    typing[cpHighlight] = highlight;
  }
  DeleteRange(doc, nullptr, start, flags & ~0x40u, end);
  const TTextPos after = InsertPlainText(doc, text, start, flags, &typing);
  if ((flags & ifSelectInserted) == 0) doc.CurrentPostActions().selection->Clear();
  return after;
}
