/*
 * Puts plain or formatted text at the caret or in place of a range. The two caret routines first
 * reduce the selection to something replaceable, then pass its first range to TypeText or
 * ReplaceRange, or insert at a caret moved out of row ends. Both range routines protect the
 * story's last mark, drop a hyperlink that matches the range, and go through Replace, which
 * deletes before it inserts. The deletion reports the look of the removed text, which TypeText's
 * insertion then reads from the typing attributes, so this order matters. The resulting caret and
 * selection are left in the post-actions.
 */
#include "document/ops/Typing.h"

#include <algorithm>
#include <vector>

#include "base/FormatProps.h"
#include "base/Memory.h"
#include "base/StyleSheet.h"
#include "document/model/CaretAttributes.h"
#include "document/model/CompoundFragment.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/FieldList.h"
#include "document/model/ParagraphQueries.h"
#include "document/model/Paragraph.h"
#include "document/model/PostActions.h"
#include "document/model/TableStructure.h"
#include "document/model/TypingLanguage.h"
#include "document/ops/DropCaps.h"
#include "document/ops/EditingHooks.h"
#include "document/ops/FormatRecording.h"
#include "document/ops/RangeObjectEditing.h"
#include "document/ops/TextDeletion.h"
#include "document/ops/TextInsertion.h"

namespace {

// A story keeps its last mark: a range to the end of the caret's story stops before it.
void KeepStoryMark(TDoc& doc, const TTextPos& start, TTextPos& end, uint32_t flags) {
  // An end beyond the last paragraph is pulled back to the end of that paragraph, since the lines
  // below read the paragraph at the end position.
  if (end.paragraph >= doc.ParCount()) end = TextPosAt(doc.ParCount() - 1, doc.Par(doc.ParCount() - 1).CharCount());
  const TStory story = doc.StoryOfPar(doc.caret.paragraph);
  if (end.character < doc.Par(end.paragraph).CharCount() || end.paragraph != doc.StoryLastPar(story)) return;
  if ((flags & dfWholeLastPar) != 0) {
    // With dfWholeLastPar the last paragraph may go together with its mark, but just when the
    // range starts at a paragraph's beginning and that paragraph is neither the first of the story
    // nor, in a document of several sections, the first of its section.
    const bool firstOfSection =
        doc.Sections().size() > 1 && doc.SectionOfPar(start.paragraph).firstPar == start.paragraph;
    if (start.paragraph != doc.StoryFirstPar(story) && start.character == 0 && !firstOfSection) return;
  }
  // With 5 characters in the last paragraph, mark included, an end at 5 becomes 4. The lower bound
  // keeps an end at 0 from turning negative.
  end.character = std::max(end.character - 1, 0);
}

// A hyperlink whose range is exactly the replaced text stops being one; its text stays.
void DropHyperlinkTypedOver(TDoc& doc, const TTextPos& start, const TTextPos& end) {
  if (doc.Flags().Test(TDocFlag::KeepHyperlinkTypedOver)) return;
  TTextRange range;
  MakeTextRange(range, start, end);
  std::vector<TField*> links;
  // The links are gathered before any is removed, and a link that covers more or less than the
  // replaced text is kept.
  CollectFields(doc, range, links, kFieldTypeHyperlink, static_cast<uint8_t>(TFieldKind::Field));
  for (TField* link : links)
    if (SameRange(FieldRange(doc, *link), range)) RemoveField(doc, *link);
}

// The formats of the paragraphs a typed text of several paragraphs replaces.
struct TReplacedFormats {
  // The two lists run in parallel, one entry per replaced paragraph from the first on. Empty lists
  // tell TypeText that there is nothing to reapply.
  std::vector<TParFormat> formats;
  std::vector<TCharProps> props;
};

// Must run before the deletion, while the paragraphs still exist; an end just past the last
// paragraph is cut off by the loop's second condition.
TReplacedFormats SaveReplacedFormats(TDoc& doc, const TTextPos& start, const TTextPos& end) {
  TReplacedFormats saved;
  for (int32_t par = start.paragraph; par <= end.paragraph && par < doc.ParCount(); ++par) {
    saved.formats.push_back(doc.Par(par).Format());
    saved.props.push_back(ParMarkCharProps(doc.Par(par)));
  }
  return saved;
}

// Each new paragraph takes the format of the replaced one at its offset, the next-to-last
// serving for the extra ones; the caret's paragraph takes the last.
void ReapplyReplacedFormats(TDoc& doc, const TReplacedFormats& saved, int32_t firstPar, int32_t caretPar) {
  const auto count = static_cast<int32_t>(saved.formats.size());
  for (int32_t par = firstPar; par <= caretPar; ++par) {
    // With three saved formats and new paragraphs 10 to 14, the indexes are 0, 1, 1, 1 and 2. With
    // a single saved format, count - 2 is -1, which the next line lifts to 0.
    int32_t k = par == caretPar ? count - 1 : std::min(par - firstPar, count - 2);
    k = std::max(k, 0);
    TTextRange whole;
    SetTextRange(whole, par, 0, par, doc.Par(par).CharCount());
    FormatParagraphs(doc, nullptr, &whole, saved.formats[static_cast<size_t>(k)]);
    FormatCharacterRange(doc, whole, saved.props[static_cast<size_t>(k)]);
  }
}

// Deletes the range for a replacement with range objects held apart, then inserts through
// insert and puts the held objects back around the new text.
template <typename TInsert>
TTextPos Replace(TDoc& doc, const TTextPos& start, const TTextPos& end, uint32_t flags, TDeletedProps& props,
                 TInsert insert) {
  // This flag stays set through the deletion, the insertion and the reattaching, whereas
  // InsertingReplacement below covers the insertion alone.
  TFlagGuard replacing(doc.Flags(), TDocFlag::ReplacingRange);
  const bool handleObjects = !doc.Flags().Test(TDocFlag::NoRangeObjectsForReplace);
  std::vector<TDetachedMark> detached;
  if (handleObjects) {
    TTextRange range;
    MakeTextRange(range, start, end);
    detached = DetachFieldsForEdit(doc, range);
  }
  // Smart spaces are masked out for the deletion alone; the insertion callbacks still pass on the
  // full flags. The call fills props, which the callback may read, so it has to come before
  // insert.
  DeleteRange(doc, nullptr, start, flags & ~dfSmartSpaces, end, &props);
  TTextPos after;
  {
    TFlagGuard inserting(doc.Flags(), TDocFlag::InsertingReplacement);
    after = insert();
  }
  if (handleObjects) ReattachFields(doc, detached, start, after);
  return after;
}

bool HoldsLineEnd(std::u16string_view text) {
  return text.find_first_of(u"\r\n") != std::u16string_view::npos;
}

// A note's last paragraph mark lies in the range: it cannot be deleted.
bool HoldsNoteEnd(TDoc& doc, const TTextRange& range) {
  std::vector<TField*> notes;
  CollectFields(doc, range, notes, kAnyFieldType, static_cast<uint8_t>(TFieldKind::NoteText));
  return std::any_of(notes.begin(), notes.end(), [&](TField* note) {
    // The mark is the last character of the note's last paragraph: with 8 characters there, it is
    // the one at 7.
    const int32_t last = FieldRange(doc, *note).end.paragraph;
    return PosInRange(TextPosAt(last, doc.Par(last).CharCount() - 1), range);
  });
}

// One cell end can be written in two ways. For a cell whose last paragraph is 4 with 6 characters,
// both paragraph 5 character 0 and paragraph 4 character 6 lie right after it.
bool EndsAfterCell(const TDoc& doc, const TTextPos& end) {
  return (end.character == 0 && IsTablePar(doc, end.paragraph - 1) && EndsCell(doc, end.paragraph - 1)) ||
         (end.paragraph < doc.ParCount() && end.character >= doc.Par(end.paragraph).CharCount() && IsTablePar(doc, end.paragraph) &&
          EndsCell(doc, end.paragraph));
}

// An end at character 0 does not reach into its paragraph: paragraph 5 character 0 gives 4, while
// paragraph 5 character 3 gives 5.
int32_t LastParOf(const TDoc& doc, const TTextPos& end) {
  return end.character == 0 && end.paragraph > 0 ? end.paragraph - 1 : std::min(end.paragraph, doc.ParCount() - 1);
}

bool IsOneWholeCell(const TDoc& doc, const TTextRange& range) {
  if (range.start.character != 0 || !StartsCell(doc, range.start.paragraph) || !EndsAfterCell(doc, range.end)) return false;
  const int32_t last = LastParOf(doc, range.end);
  // A cell or row end before the last paragraph means that the range spans more than one cell.
  for (int32_t par = range.start.paragraph; par < last; ++par)
    if (EndsCell(doc, par) || IsRowEnd(doc, par)) return false;
  return true;
}

// Just the first and last paragraphs are tested, so a table lying wholly between ordinary
// paragraphs does not count. A single whole cell usually does count, which is why the caller asks
// about that case separately.
bool PartlyCoversRow(const TDoc& doc, const TTextRange& range) {
  const int32_t last = LastParOf(doc, range.end);
  if (!IsTablePar(doc, range.start.paragraph) && !IsTablePar(doc, last)) return false;
  const bool wholeRows = range.start.character == 0 && StartsRow(doc, range.start.paragraph) && IsRowEnd(doc, last);
  return !wholeRows;
}

void DropSelectionAt(TDoc& doc, const TTextPos& caret) {
  doc.caret = caret;
  doc.Selection().Clear();
  doc.Layout().SetCaretPos(doc, caret, 4);
}

// Enter left the caret in an empty paragraph: it takes the next style, and Enter in an empty
// list item ends the list.
void ApplyEnterRules(TDoc& doc, const TTextPos& caret) {
  const TPar& par = doc.Par(caret.paragraph);
  // A count of 1 means that the paragraph holds its mark and nothing else.
  if (caret.character != 0 || par.CharCount() != 1) return;
  // The style hook gets no position, so the caret must already stand in the new paragraph.
  doc.caret = caret;
  if (const TStyle* style = GetParStyle(par)) {
    const int32_t own = GetParProp(par.Format(), ppStyle);
    if (style->NextIndex != own && style->NextIndex >= 0) {
      EditingHooks().ApplyStyle(doc, style->NextIndex);
      doc.Flags().Clear(TDocFlag::TypingAttributesFromSelection);
    }
  }
  const int32_t previous = caret.paragraph - 1;
  // The paragraph before must belong to the same story, be empty and be in a list; an item with
  // text in it continues the list.
  if (previous < doc.StoryFirstPar(doc.StoryOfPar(caret.paragraph)) || doc.Par(previous).CharCount() != 1 ||
      GetParProp(doc.Par(previous).Format(), ppList) == 0)
    return;
  // Through the new paragraph's mark: a range ending at a paragraph's start leaves it out.
  doc.Selection().SetRange(previous, 0, caret.paragraph, doc.Par(caret.paragraph).CharCount());
  EditingHooks().RemoveListFromSelection(doc);
  // The selection was set just for the hook, so it is cleared here and in the post-actions, and
  // the caret stays in the new paragraph.
  doc.Selection().Clear();
  doc.CurrentPostActions().selection->Clear();
  doc.Flags().Set(TDocFlag::TypingAttributesFromSelection);
}

// The selected range typing replaces, or null when typing goes to the caret.
const TTextRange* RangeToReplace(TDoc& doc) {
  const TCompoundFragment& selection = doc.Selection();
  if (selection.IsEmpty() || IsRangeEmpty(selection.GetRange(0))) return nullptr;
  return &selection.GetRange(0);
}

// A caret in a row's end paragraph moves to the next paragraph that is none.
TTextPos CaretOutOfRowEnd(TDoc& doc) {
  TTextPos caret = doc.caret;
  while (IsTablePar(doc, caret.paragraph) && IsRowEnd(doc, caret.paragraph) && caret.paragraph + 1 < doc.ParCount()) caret = TextPosAt(caret.paragraph + 1, 0);
  return caret;
}

}  // namespace

TTextPos TypeText(TDoc& doc, TTextPos start, TTextPos end, uint32_t flags, std::u16string_view text) {
  KeepStoryMark(doc, start, end, flags);
  const TSuspendedDropCap dropCap = SuspendDropCap(doc, start);
  // An end past the paragraph's mark counts as reaching the next paragraph. In paragraph 3 with 8
  // characters, an end at 8 gives 4 and an end at 5 gives 3, so replacing text within one
  // paragraph saves no formats.
  const int32_t spannedEnd =
      end.character >= doc.Par(end.paragraph).CharCount() ? end.paragraph + 1 : end.paragraph;
  TReplacedFormats saved;
  if (doc.Flags().Test(TDocFlag::ReapplyReplacedFormats) && spannedEnd > start.paragraph && HoldsLineEnd(text))
    saved = SaveReplacedFormats(doc, start, end);
  DropHyperlinkTypedOver(doc, start, end);
  // InsertPlainText is called without attributes of its own and so relies on these being current
  // for the position. The highlight kept below also comes from here.
  UpdateTypingAttrs(doc, start, false);
  TDeletedProps replaced;
  const TTextPos after = Replace(doc, start, end, flags, replaced, [&] {
    if (!doc.Flags().Test(TDocFlag::TypingAtParagraphEnd) && ComparePositions(start, end) < 0) {
      // Typed text takes the look of the text it replaces, but keeps the typing highlight.
      const int32_t highlight = doc.typingAttrs[cpHighlight];
      // The deletion in Replace has filled this by the time the callback runs. An empty range
      // replaces nothing, so the condition leaves the typing attributes as they are.
      doc.typingAttrs = replaced.atStart;
      doc.typingAttrs[cpHighlight] = highlight;
      doc.typingAttrs[cpLanguage] = GetTypingLanguage(doc, doc.typingAttrs[cpLanguage]);
    }
    return InsertPlainText(doc, text, start, flags);
  });
  // Runs after the insertion, because the number of new paragraphs is known from the returned
  // position.
  if (!saved.formats.empty()) ReapplyReplacedFormats(doc, saved, start.paragraph, after.paragraph);
  RestoreDropCap(doc, dropCap);
  if ((flags & ifSelectInserted) == 0) doc.CurrentPostActions().selection->Clear();
  doc.CurrentPostActions().caret = after;
  return after;
}

// Unlike TypeText, this leaves the typing attributes alone: formatted text brings its own
// properties, so what the deletion reports is not used.
TTextPos ReplaceRange(TDoc& doc, TTextPos start, TTextPos end, uint32_t flags, int32_t parEnds, TMemory& text) {
  KeepStoryMark(doc, start, end, flags);
  DropHyperlinkTypedOver(doc, start, end);
  TDeletedProps replaced;
  const TTextPos after = Replace(doc, start, end, flags, replaced, [&] {
    return InsertFragment(doc, text, start, flags, doc.StoryOfPar(start.paragraph), parEnds);
  });
  if ((flags & ifSelectInserted) == 0) doc.CurrentPostActions().selection->Clear();
  doc.CurrentPostActions().caret = after;
  return after;
}

void TrimSelectionForTyping(TDoc& doc) {
  TCompoundFragment& selection = doc.Selection();
  if (doc.Flags().Test(TDocFlag::CellEndsDeletable) || selection.IsEmpty()) return;
  // A copy, because DropSelectionAt clears the selection while its range is still needed.
  const TTextRange range = selection.GetRange(0);
  if (selection.GetCount() > 1 || HoldsNoteEnd(doc, range)) {
    DropSelectionAt(doc, range.end);
    return;
  }
  if (!PartlyCoversRow(doc, range)) return;
  if (!IsOneWholeCell(doc, range)) {
    DropSelectionAt(doc, range.end);
    return;
  }
  // One whole cell: its content is replaced, its end mark stays.
  TTextPos end = TextPosAt(LastParOf(doc, range.end), doc.Par(LastParOf(doc, range.end)).CharCount() - 1);
  // When the cell's last paragraph holds nothing but the mark, the end falls on its character 0.
  // It is rewritten as the end of the paragraph before: with an empty last paragraph 5, the end
  // becomes paragraph 4 at its full character count.
  if (ComparePositions(range.start, end) < 0 && end.character == 0 && end.paragraph > range.start.paragraph)
    end = TextPosAt(end.paragraph - 1, doc.Par(end.paragraph - 1).CharCount());
  // An empty cell leaves nothing to replace. The caret goes to its start, since the end of the
  // selected range lies after the cell.
  if (ComparePositions(range.start, end) >= 0) {
    DropSelectionAt(doc, range.start);
    return;
  }
  selection.SetRange(range.start.paragraph, range.start.character, end.paragraph, end.character);
}

void InsertTextAtCaret(TDoc& doc, std::u16string_view text, uint32_t flags) {
  TrimSelectionForTyping(doc);
  if (const TTextRange* range = RangeToReplace(doc)) {
    const TTextRange replaced = *range;
    TypeText(doc, replaced.start, replaced.end, flags, text);
    return;
  }
  doc.caret = CaretOutOfRowEnd(doc);
  const TTextPos at = doc.caret;
  UpdateTypingAttrs(doc, at, false);
  const TTextPos caret = InsertPlainText(doc, text, at, flags);
  // Overtype takes the character after the new one, never the paragraph mark.
  const bool overtypes = text.size() == 1 && (text[0] == u'\t' || text[0] >= 0x20) &&
                         caret.character < doc.Par(caret.paragraph).CharCount() - 1 && EditingHooks().OvertypeMode() &&
                         !doc.Flags().Test(TDocFlag::NoOvertype);
  // In a paragraph of three letters and the mark, typing at 1 gives 5 characters and the caret at
  // 2; 2 is below 4, so the next letter goes. Typing at 3 puts the caret at 4, and the mark stays.
  if (overtypes) {
    DeleteRange(doc, nullptr, caret, flags, TextPosAt(caret.paragraph, caret.character + 1));
    doc.CurrentPostActions().caret = caret;
  }
  // Enter is a lone carriage return typed at the caret; longer text that contains one, or a return
  // that replaced a selection, does not get here with these rules.
  if (text == u"\r") ApplyEnterRules(doc, caret);
}

void InsertFragmentAtCaret(TDoc& doc, TMemory& text, int32_t parEnds, uint32_t flags) {
  TrimSelectionForTyping(doc);
  if (const TTextRange* range = RangeToReplace(doc)) {
    const TTextRange replaced = *range;
    ReplaceRange(doc, replaced.start, replaced.end, flags, parEnds, text);
    return;
  }
  // The position is passed on without moving doc.caret, and neither overtype nor the Enter rules
  // apply to formatted text.
  const TTextPos at = CaretOutOfRowEnd(doc);
  InsertFragment(doc, text, at, flags, doc.StoryOfPar(at.paragraph), parEnds);
}
