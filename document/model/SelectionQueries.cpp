/*
 * Answers what the selection covers and computes the ranges of stories, headers and notes that
 * commands, search and navigation work on. Ranges are half-open: the end character lies just past
 * the covered text. Content questions mostly walk a range paragraph by paragraph through
 * ForEachParPart and read characters, styles or shapes there; questions about the whole selection
 * loop over its ranges and hand each to the variant for a single range. The repaint helpers reduce
 * a selection change to the parts that differ before they paint. SwapLockedSelection alters the
 * document's selection itself, so its calls have to come in pairs.
 */
#include "document/model/SelectionQueries.h"

#include <algorithm>
#include <unordered_set>

#include "base/CharClasses.h"
#include "base/ContentToken.h"
#include "base/FormatProps.h"
#include "base/StyleSheet.h"
#include "document/model/CollapsedHeadings.h"
#include "document/model/DocWindow.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/FieldList.h"
#include "document/model/HeaderFooterEditing.h"
#include "document/model/LayoutServices.h"
#include "document/model/Paragraph.h"
#include "document/model/ParagraphQueries.h"
#include "document/model/Shape.h"
#include "document/model/TableStructure.h"

namespace {

// Marks an inline object both in plain text and in a content token; ShapeAt checks for it before
// it reads the token's value as a shape handle.
constexpr char16_t kObjectChar = 10;

TTextRange Range(int32_t startPar, int32_t startChar, int32_t endPar, int32_t endChar) {
  TTextRange range;
  SetTextRange(range, startPar, startChar, endPar, endChar);
  return range;
}

// Calls fn(par, from, to) for each paragraph's part of the range: characters from..to-1.
template <typename TFn>
void ForEachParPart(const TDoc& doc, const TTextRange& range, TFn fn) {
  // Out-of-range paragraphs are clipped here. The range 2:5 to 4:3 gives (2, 5, count of 2), (3,
  // 0, count of 3) and (4, 0, 3). An empty range still yields one call, with from equal to to.
  for (int32_t p = std::max(range.start.paragraph, 0); p <= range.end.paragraph && p < doc.ParCount(); ++p) {
    const int32_t from = p == range.start.paragraph ? range.start.character : 0;
    const int32_t to = p == range.end.paragraph ? range.end.character : doc.Par(p).CharCount();
    // A true result ends the walk: searching callbacks return their found flag, collecting ones
    // return false.
    if (fn(p, from, to)) return;
  }
}

bool InNoteStory(const TDoc& doc, int32_t par) { return doc.IsNotePar(par); }

TField* NoteTextAt(TDoc& doc, const TTextPos& pos) { return FieldAt(doc, pos, TFieldKind::NoteText); }

// The last character of a note text: its final paragraph mark.
TTextPos NoteLastChar(const TField& note) {
  // The end of a note's range is exclusive, hence the step back by one; an end at character 0
  // stays at 0.
  return TextPosAt(note.range.end.paragraph, std::max(note.range.end.character - 1, 0));
}

// The position one character before (the cell-end mark before a cell's end).
TTextPos PosBefore(const TTextPos& pos) { return TextPosAt(pos.paragraph, std::max(pos.character - 1, 0)); }

// An index outside the paragraph gives false, so callers may pass i - 1 or the character count
// unchecked.
bool IsNonWordAt(const TPar& par, int32_t i) { return i >= 0 && i < par.CharCount() && IsNonWordChar(GetParChar(par, i)); }

bool EdgeIsWordBoundary(const TPar& par, int32_t i) {
  // Position i lies between characters i - 1 and i. In "ab cd" positions 2 and 3 both touch the
  // space and are boundaries, while 1 and 4 lie inside words.
  return i == 0 || i == par.CharCount() || IsNonWordAt(par, i - 1) || IsNonWordAt(par, i);
}

}  // namespace

bool IsSinglePictureSelected(TDoc& doc) {
  const TCompoundFragment& selection = doc.Selection();
  int32_t nonEmpty = 0;
  const TTextRange* found = nullptr;
  for (int32_t i = 0; i < selection.GetCount(); ++i) {
    if (IsRangeEmpty(selection.GetRange(i))) continue;
    ++nonEmpty;
    found = &selection.GetRange(i);
  }
  // Empty ranges were skipped, so a picture selected beside an empty range still qualifies, and
  // found is set whenever the count is 1.
  if (nonEmpty != 1) return false;
  return IsSingleObjectRange(doc, *found);
}

bool IsSingleObjectRange(const TDoc& doc, const TTextRange& range) {
  return range.start.paragraph == range.end.paragraph && range.end.character - range.start.character == 1 &&
         GetParChar(doc.Par(range.start.paragraph), range.start.character) == kObjectChar;
}

int32_t CountSelectedPictures(TDoc& doc, std::vector<TShape*>* shapes, TCompoundFragment* ranges, uint8_t kindBits) {
  uint16_t parFlags = 0;
  // The paragraph flags only serve to skip paragraphs that hold none of the wanted kinds before
  // their characters are read.
  if (kindBits & pkInline) parFlags |= pfInlineShape;
  if (kindBits & pkHorizontalRule) parFlags |= pfHorizontalRule;
  std::unordered_set<TShape*> counted;  // ranges of a cell selection may cover a paragraph twice
  const TCompoundFragment& selection = doc.Selection();
  for (int32_t r = 0; r < selection.GetCount(); ++r) {
    ForEachParPart(doc, selection.GetRange(r), [&](int32_t p, int32_t from, int32_t to) {
      TPar& par = doc.Par(p);
      NormalizeParContent(par);
      if ((par.Flags() & parFlags) == 0) return false;
      for (int32_t c = from; c < to; ++c) {
        if (GetParChar(par, c) != kObjectChar) continue;
        TShape* shape = ShapeAt(doc, TextPosAt(p, c));
        if (shape == nullptr || counted.contains(shape)) continue;
        // A paragraph can hold pictures and rules together, so passing the flag test isn't enough
        // and the kind is checked again for each shape.
        const uint8_t bit = shape->IsHorizontalRule() ? pkHorizontalRule : pkInline;
        if ((kindBits & bit) == 0) continue;
        counted.insert(shape);
        shape->notedPar = p;
        if (shapes != nullptr) shapes->push_back(shape);
        if (ranges != nullptr) {
          TTextRange one;
          SetCharRange(one, p, c);
          // Shapes and ranges grow in step here. The floating shapes added below have no character
          // of their own and go to shapes alone, so ranges can end up shorter.
          ranges->InsertRange(ranges->GetCount(), one);
        }
      }
      return false;
    });
  }
  // Floating shapes go through the same set, so one that is selected and also anchored in a
  // covered paragraph counts once. With two inline pictures selected as well, the result is 3,
  // with three shapes but two ranges.
  if ((kindBits & pkInline) != 0) {
    const auto count = [&](TShape* shape) {
      if (!counted.insert(shape).second) return;
      if (shapes != nullptr) shapes->push_back(shape);
    };
    for (TShape* shape : doc.selectedShapes) count(shape);
    for (TShape* shape : FloatingShapesInWholeParagraphs(doc, selection)) count(shape);
  }
  return static_cast<int32_t>(counted.size());
}

std::vector<TShape*> FloatingShapesInWholeParagraphs(const TDoc& doc, const TCompoundFragment& ranges) {
  std::vector<TShape*> found;
  for (TShape* shape : doc.Shapes()) {
    if (shape->IsRemoved() || !shape->IsFloating()) continue;
    const int32_t par = shape->AnchorParIndex();
    if (par < 0 || par >= doc.ParCount()) continue;
    const TTextPos parStart = TextPosAt(par, 0);
    // This is the position of the paragraph mark, not the one after it: in a paragraph of 6
    // characters a range from 0 to 5 already counts as covering it, though the mark itself is left
    // out.
    const TTextPos parEnd = TextPosAt(par, std::max(doc.Par(par).CharCount() - 1, 0));
    for (int32_t r = 0; r < ranges.GetCount(); ++r) {
      const TTextRange& range = ranges.GetRange(r);
      if (IsRangeEmpty(range) || ComparePositions(range.start, parStart) > 0 || ComparePositions(range.end, parEnd) < 0) continue;
      found.push_back(shape);
      // One covering range is enough; going on could list the shape twice.
      break;
    }
  }
  return found;
}

bool FragmentHasHeadings(TDoc& doc, const TCompoundFragment& ranges) {
  for (int32_t r = 0; r < ranges.GetCount(); ++r) {
    bool found = false;
    // The character bounds are ignored: a paragraph counts as soon as the range touches it, even
    // where the range is empty or ends at its character 0.
    ForEachParPart(doc, ranges.GetRange(r), [&](int32_t p, int32_t, int32_t) {
      const TStyle* style = GetParStyle(doc.Par(p));
      found = style != nullptr && style->IsHeading();
      return found;
    });
    if (found) return true;
  }
  return false;
}

bool SelectionHasHeadings(TDoc& doc) {
  // Working on SelectionCopy makes a bare caret count as its whole paragraph.
  TFragmentPtr ranges = SelectionCopy(doc);
  return FragmentHasHeadings(doc, *ranges);
}

bool RangeSplitsTableRow(TDoc& doc, const TTextRange& range) {
  const int32_t startPar = range.start.paragraph;
  const int32_t endPar = range.end.paragraph;
  if (IsTablePar(doc, startPar) && IsTablePar(doc, endPar) && InSameCell(doc, startPar, endPar)) {
    const TTextRange cell = CellRange(doc, startPar);
    // With the cell's range ending at character 12, its end mark is character 11. A range that
    // ends at 11 or earlier stays inside the cell; one that ends at 12 takes in the mark and must
    // pass the row tests below.
    if (ComparePositions(range.end, PosBefore(cell.end)) <= 0) return false;
  }
  if (IsTablePar(doc, startPar) && !SamePos(range.start, RowRange(doc, startPar).start)) return true;
  // The start is known to be outside a table or exactly at a row start by now, so only an end
  // short of its row's end can still split a row.
  return IsTablePar(doc, endPar) && ComparePositions(range.end, RowRange(doc, endPar).end) < 0;
}

bool RangeHasNoteEndMark(TDoc& doc, const TTextRange& range) {
  // Spares the field search when neither end lies in a note story.
  if (!InNoteStory(doc, range.end.paragraph) && !InNoteStory(doc, range.start.paragraph)) return false;
  std::vector<TField*> notes;
  CollectFields(doc, range, notes, kAnyFieldType, static_cast<uint8_t>(TFieldKind::NoteText));
  return std::any_of(notes.begin(), notes.end(), [&](const TField* note) {
    const TTextPos mark = NoteLastChar(*note);
    // The mark has to lie before the exclusive end: with the mark at character 9, a range ending
    // at 9 leaves it out and one ending at 10 covers it.
    return ComparePositions(range.start, mark) <= 0 && ComparePositions(mark, range.end) < 0;
  });
}

bool SelectionHasNoteEndMark(TDoc& doc) {
  const TCompoundFragment& selection = doc.Selection();
  for (int32_t i = 0; i < selection.GetCount(); ++i)
    if (RangeHasNoteEndMark(doc, selection.GetRange(i))) return true;
  return false;
}

bool RangeCrossesNotes(TDoc& doc, const TTextRange& range) {
  if (!InNoteStory(doc, range.start.paragraph)) return false;
  // The end is looked up at character 0 of its paragraph because the exclusive end can lie just
  // past the note text it belongs to. Notes are compared by pointer, so an end outside every note
  // text also counts as crossing.
  return NoteTextAt(doc, range.start) != NoteTextAt(doc, TextPosAt(range.end.paragraph, 0));
}

bool SelectionCrossesNotes(TDoc& doc) {
  const TCompoundFragment& selection = doc.Selection();
  for (int32_t i = 0; i < selection.GetCount(); ++i)
    if (RangeCrossesNotes(doc, selection.GetRange(i))) return true;
  return false;
}

bool SelectionInNotes(TDoc& doc) {
  const TCompoundFragment& selection = doc.Selection();
  if (selection.IsEmpty()) return InNoteStory(doc, doc.caret.paragraph);
  // Only range starts are tested: a range that begins in the main text and runs on into the notes
  // doesn't count by itself.
  for (int32_t i = 0; i < selection.GetCount(); ++i)
    if (InNoteStory(doc, selection.GetRange(i).start.paragraph)) return true;
  return false;
}

bool IsAtNoteEnd(TDoc& doc, const TTextPos& pos) {
  if (doc.StoryParCount(TStory::Footnotes) + doc.StoryParCount(TStory::Endnotes) == 0) return false;
  const TField* note = NoteTextAt(doc, pos);
  return note != nullptr && SamePos(NoteLastChar(*note), pos);
}

std::vector<TField*> ListNotesOfStory(TDoc& doc, TStory story) {
  std::vector<TField*> notes;
  const int32_t last = doc.StoryLastPar(story);
  for (int32_t p = doc.StoryFirstPar(story); p <= last;) {
    TField* note = NoteTextAt(doc, TextPosAt(p, 0));
    if (note == nullptr) break;  // a paragraph outside any note text ends the walk
    notes.push_back(note);
    // Jumps over the rest of the note: one that ends in paragraph 14 continues the walk at 15.
    // Taking the maximum with p makes each step advance by at least one paragraph.
    p = std::max(note->range.end.paragraph, p) + 1;
  }
  return notes;
}

TShape* ShapeAt(TDoc& doc, const TTextPos& pos) {
  if (pos.paragraph < 0 || pos.paragraph >= doc.ParCount()) return nullptr;
  const TPar& par = doc.Par(pos.paragraph);
  if (pos.character < 0 || pos.character >= par.CharCount()) return nullptr;
  const auto location = LocateChar(par.Content().Data(), par.Content().Length(), pos.character, 0);
  if (!location || !location->isToken || location->code != kObjectChar) return nullptr;
  const TContentToken token = ReadContentToken(par.Content().Data() + location->offset);
  // The content stores a handle, not a pointer; the table leads to the shape that registered under
  // it in its constructor.
  return ShapeHandles().Lookup(static_cast<THandle>(token.value));
}

bool RangeOverlapsFieldEdge(TDoc& doc, const TTextRange& range, bool strict) {
  for (const TField* field : FieldsInRange(doc, range)) {
    const TTextRange& f = field->range;
    if (IsRangeEmpty(f) || !IntersectRanges(nullptr, range, f)) continue;
    // Only paragraphs are compared, not characters. For a range over paragraphs 5 to 8, an object
    // over 3 to 10 is ignored, one over 3 to 6 counts in both modes, and one over 6 to 7 counts
    // only when strict is off.
    const bool startsBefore = f.start.paragraph < range.start.paragraph;
    const bool endsAfter = f.end.paragraph > range.end.paragraph;
    if (startsBefore && endsAfter) continue;
    if (!strict || startsBefore || endsAfter) return true;
  }
  return false;
}

bool IsWholeWordRange(TDoc& doc, const TTextRange& range) {
  if (IsRangeEmpty(range)) return false;
  const TPar& startPar = doc.Par(range.start.paragraph);
  if (range.start.paragraph == range.end.paragraph && range.end.character - range.start.character == 1 &&
      GetParChar(startPar, range.start.character) == kObjectChar)
    return false;
  // An end paragraph equal to the paragraph count is judged on the last paragraph, with its
  // character index unchanged.
  const int32_t lastPar = std::min(range.end.paragraph, doc.ParCount() - 1);
  return EdgeIsWordBoundary(startPar, range.start.character) && EdgeIsWordBoundary(doc.Par(lastPar), range.end.character);
}

bool FragmentsAreWholeWords(TDoc& doc, const TCompoundFragment& ranges) {
  // A fragment without ranges passes, but a single empty range in it makes the answer false.
  for (int32_t i = 0; i < ranges.GetCount(); ++i)
    if (!IsWholeWordRange(doc, ranges.GetRange(i))) return false;
  return true;
}

bool RangeContainsControlChars(TDoc& doc, const TTextRange& range) {
  bool found = false;
  ForEachParPart(doc, range, [&](int32_t p, int32_t from, int32_t to) {
    const TPar& par = doc.Par(p);
    for (int32_t c = from; c < to && !found; ++c) found = GetParChar(par, c) < 32;
    return found;
  });
  return found;
}

bool IsMouseOrRulerTracking(const TDoc& doc) {
  // The tracking mask holds every bit of the busy mask plus 0x20, so a busy window also counts as
  // tracking. Without a window both questions give false.
  return doc.Window() != nullptr && (doc.Window()->InteractionState() & (kTrackingInteractions | kRulerTracking)) != 0;
}

bool IsWindowBusy(const TDoc& doc) {
  return doc.Window() != nullptr && (doc.Window()->InteractionState() & (kBusyInteractions | kRulerTracking)) != 0;
}

TFragmentPtr SelectionCopy(TDoc& doc) {
  if (!doc.Selection().IsEmpty()) return CloneCompoundFragment(doc.Selection());
  return NewCompoundFragmentFromRange(GetParRange(doc, doc.caret.paragraph));
}

int32_t FirstSelectedPar(const TDoc& doc) {
  const TCompoundFragment& selection = doc.Selection();
  return selection.IsEmpty() ? doc.caret.paragraph : selection.GetRange(0).start.paragraph;
}

void SetPosToParLastChar(const TDoc& doc, TTextPos& pos, int32_t par) {
  // With a negative par, pos must lie in paragraph 1 or later, since the paragraph before it is
  // read.
  if (par < 0) par = pos.paragraph - 1;
  SetTextPos(pos, par, std::max(doc.Par(par).CharCount() - 1, 0));
}

void SetPosToParEnd(const TDoc& doc, TTextPos& pos, int32_t par) {
  if (par < 0) par = pos.paragraph - 1;
  // One past the last character, as an exclusive range end needs it: for 8 characters this sets 8,
  // where SetPosToParLastChar sets 7.
  SetTextPos(pos, par, doc.Par(par).CharCount());
}

TTextRange GetParRange(const TDoc& doc, int32_t par) { return Range(par, 0, par, doc.Par(par).CharCount()); }

TTextRange GetWholeDocRange(const TDoc& doc) {
  const int32_t last = doc.ParCount() - 1;
  return Range(0, 0, last, doc.Par(last).CharCount());
}

TTextRange StoryRange(const TDoc& doc, TStory story) {
  const int32_t first = doc.StoryFirstPar(story);
  // An empty story gives an empty range at its first paragraph, without asking for a last one.
  if (doc.StoryParCount(story) == 0) return Range(first, 0, first, 0);
  const int32_t last = doc.StoryLastPar(story);
  return Range(first, 0, last, doc.Par(last).CharCount());
}

TTextRange MainTextRange(const TDoc& doc) { return StoryRange(doc, TStory::Main); }

TField* EditedHeaderFooter(TDoc& doc) { return EditedContainer(doc); }

TTextRange EditedHeaderFooterRange(TDoc& doc) {
  const TField* container = EditedHeaderFooter(doc);
  // The empty range at the document start stands for "no container", so CaretStoryRange and
  // SearchRange ask EditedHeaderFooter first instead of testing the range.
  if (container == nullptr) return Range(0, 0, 0, 0);
  return FieldRange(doc, *container);
}

TTextRange CaretStoryRange(TDoc& doc) {
  if (EditedHeaderFooter(doc) != nullptr) return EditedHeaderFooterRange(doc);
  return StoryRange(doc, doc.StoryOfPar(doc.caret.paragraph));
}

TTextRange SearchRange(TDoc& doc) {
  if (EditedHeaderFooter(doc) != nullptr) return EditedHeaderFooterRange(doc);
  const int32_t last = doc.StoryLastPar(TStory::Endnotes);
  // One continuous range from paragraph 0 through the endnote story, where FillStoryRanges gives a
  // separate range for each story.
  return Range(0, 0, last, doc.Par(last).CharCount());
}

TTextRange GetNavigationRange(TDoc& doc) {
  TTextRange range = doc.Flags().Test(TDocFlag::FindWorking) ? SearchRange(doc) : CaretStoryRange(doc);
  // Only the end moves back past hidden paragraphs; the start stays where the story or container
  // begins.
  if (range.end.paragraph < doc.ParCount())
    SetPosToParEnd(doc, range.end, VisibleParAtOrBefore(doc, range.end.paragraph));
  return range;
}

void FillStoryRanges(TDoc& doc, TCompoundFragment& ranges) {
  ranges.SetCount(0);
  if (EditedHeaderFooter(doc) != nullptr) {
    ranges.InsertRange(0, EditedHeaderFooterRange(doc));
    return;
  }
  // Empty stories are left out, as StoryRange would add an empty range for them.
  for (TStory story : {TStory::Main, TStory::Footnotes, TStory::Endnotes})
    if (doc.StoryParCount(story) > 0) ranges.InsertRange(ranges.GetCount(), StoryRange(doc, story));
}

void RepaintRange(TDoc& doc, const TCompoundFragment& ranges) {
  if (ranges.IsEmpty()) return;
  bool whole = false;
  if (!doc.TableRows().empty()) {
    for (int32_t i = 0; i < ranges.GetCount() && !whole; ++i) {
      ForEachParPart(doc, ranges.GetRange(i), [&](int32_t p, int32_t, int32_t to) {
        // Reaching the paragraph's character count means its final mark is covered; if that mark
        // closes a cell or row, repainting lines is not enough.
        whole = to >= doc.Par(p).CharCount() && (EndsCell(doc, p) || IsRowEnd(doc, p));
        return whole;
      });
    }
  }
  if (whole && doc.Window() != nullptr) {
    doc.Window()->RepaintAll();
    return;
  }
  for (int32_t i = 0; i < ranges.GetCount(); ++i) doc.Layout().Paint(doc, &ranges.GetRange(i));
}

void RepaintSelectionChange(TDoc& doc, const TTextRange& oldRange) {
  TTextRange first;
  TTextRange second;
  // A selection grown from 3:0-3:10 to 3:0-3:15 leaves one part, 3:10-3:15. Moved to 3:4-3:15 it
  // leaves two, 3:0-3:4 and 3:10-3:15, and only then is second used.
  const int count = RangeSymmetricDifference(first, second, oldRange, doc.Selection().GetOuterRange());
  if (count == 0) return;
  TFragmentPtr changed = NewCompoundFragmentFromRange(first);
  if (count == 2) changed->InsertRange(1, second);
  RepaintRange(doc, *changed);
}

bool ShowsLockedFragments(const TDoc& doc) {
  return doc.Window() != nullptr && !doc.RangeObjects(kLockedFragmentList).empty();
}

void SwapLockedSelection(TDoc& doc) {
  // The copy keeps the selection's ranges while Assign overwrites them. The contents are
  // exchanged, not the fragment objects, so a second call restores both sides and the drawing
  // flag. lockedRangesShown must not be null.
  TFragmentPtr selection = CloneCompoundFragment(doc.Selection());
  doc.Selection().Assign(*doc.lockedRangesShown);
  doc.lockedRangesShown->Assign(*selection);
  doc.drawingLockedRanges = !doc.drawingLockedRanges;
}
