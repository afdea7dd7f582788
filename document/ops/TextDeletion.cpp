/*
 * Takes ranges of text out of a document and settles what depended on them. DeleteRange walks a
 * normalized copy of the list from its last range to its first and hands the non-empty ones to
 * DeleteOne, which trims the range, detaches the field marks, performs the removal as an undo
 * sub-operation and puts the marks back. DeleteOne is entered again, through helpers, for cells,
 * note texts and orphaned headers. One TDeletion carries properties, touched tables and the count
 * through that recursion, while the caret passes through doc.caret. Table repair waits until the
 * ranges are gone.
 */
#include "document/ops/TextDeletion.h"

#include <algorithm>
#include <vector>

#include "document/model/CaretAttributes.h"
#include "document/model/CompoundFragment.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/FieldList.h"
#include "document/model/Paragraph.h"
#include "document/model/PostActions.h"
#include "document/model/ParagraphQueries.h"
#include "document/model/Section.h"
#include "document/model/SelectionQueries.h"
#include "document/model/Shape.h"
#include "document/model/TableStructure.h"
#include "document/ops/DropCaps.h"
#include "document/ops/EditingHooks.h"
#include "document/ops/FormatRecording.h"
#include "document/ops/HyperlinkSync.h"
#include "document/ops/InsDelOperation.h"
#include "document/ops/RangeObjectEditing.h"
#include "document/ops/ShapeOperations.h"
#include "document/ops/SmartSpaces.h"
#include "document/ops/UndoHistory.h"

namespace {

// The state a deletion of several ranges carries from range to range.
struct TDeletion {
  TDoc& doc;
  uint32_t flags;
  // Ranges are deleted from the last to the first, so the values of the range nearest the
  // document's start are the ones that remain.
  TDeletedProps props;
  TFragmentPtr tables = NewCompoundFragment();  // tables the deletion cut into
  int32_t count = 0;
};

bool DeleteOne(TDeletion& run, TTextPos start, TTextPos end, uint32_t flags);

// Cell-content mode: every cell from the start's to the end's loses its content, not its end mark.
void DeleteCellContents(TDeletion& run, const TTextPos& start, const TTextPos& end) {
  TDoc& doc = run.doc;
  const int32_t last = end.character == 0 ? end.paragraph - 1 : end.paragraph;
  std::vector<std::pair<int32_t, int32_t>> cells;  // first and last paragraph
  // Groups paragraphs into cells: with paragraphs 4 and 5 in one cell, 6 in the next and 7 the row
  // end, the list becomes (4, 5), (6, 6).
  for (int32_t par = start.paragraph; par <= last; ++par) {
    if (IsRowEnd(doc, par)) continue;
    const int32_t first = par;
    while (par < last && !EndsCell(doc, par)) ++par;
    cells.emplace_back(first, par);
  }
  // The nested calls must take the plain path. With Deleting still set, an empty cell right after
  // another cell would pass the cell-mode test again, because its end lies at character 0 behind a
  // cell's end.
  TFlagGuard cellMode(doc.Flags(), TDocFlag::Deleting, false);
  // Backwards, since emptying a cell of several paragraphs joins them and shifts the numbers of
  // the cells after it.
  for (auto it = cells.rbegin(); it != cells.rend(); ++it) {
    // The character count includes the end mark: a cell of one paragraph with count 4 loses
    // characters 0 to 2 and keeps the mark at 3.
    const int32_t endChar = std::max(doc.Par(it->second).CharCount() - 1, 0);
    DeleteOne(run, TextPosAt(it->first, 0), TextPosAt(it->second, endChar), run.flags);
  }
}

// Moves the end of a range that holds a paragraph mark: paragraphs join, the mark before a table
// stays, and a story keeps its last mark unless the whole last paragraph may go.
void AdjustForParagraphMarks(TDoc& doc, const TTextPos& start, TTextPos& end, uint32_t flags) {
  if ((flags & dfKeepRangeAsIs) != 0 || end.character < doc.Par(end.paragraph).CharCount()) return;
  const TStory story = doc.StoryOfPar(start.paragraph);
  const int32_t par = end.paragraph;
  // Taking this mark would join the rest of a text paragraph into the first cell of the table that
  // follows, so the end steps back before it.
  if (start.character > 0 && par < doc.ParCount() - 1 && !IsTablePar(doc, par) && IsTablePar(doc, par + 1)) {
    end.character -= 1;
  } else if (par != doc.StoryLastPar(story)) {
    // The mark goes by ending at the next paragraph's start: in paragraph 2 with count 10, an end
    // at character 10 becomes paragraph 3, character 0.
    SetParStartPos(end, par + 1);
  } else if ((flags & dfWholeLastPar) != 0 && story == TStory::Main) {
    const bool tableBefore = (IsTablePar(doc, start.paragraph) && TableRange(doc, start.paragraph).start.paragraph < start.paragraph) ||
                             IsTablePar(doc, start.paragraph - 1);
    // The mark also stays when the range starts at a section's first paragraph and there are
    // several sections; otherwise the end moves past the last paragraph, to a number that may
    // equal ParCount.
    if (start.paragraph == doc.StoryFirstPar(story) || start.character > 0 || (!IsTablePar(doc, par) && tableBefore))
      end.character -= 1;
    else if (doc.Sections().size() == 1 || doc.SectionOfPar(start.paragraph).firstPar != start.paragraph)
      SetParStartPos(end, par + 1);
    else
      end.character -= 1;
  } else {
    end.character -= 1;
  }
}

// The note references that lie wholly inside the range.
std::vector<TField*> NoteReferencesIn(TDoc& doc, const TTextRange& range) {
  std::vector<TField*> found;
  CollectFields(doc, range, found, kAnyFieldType, static_cast<uint8_t>(TFieldKind::NoteReference));
  // A reference cut by the range's edge stays out, and one without a partner has no note text to
  // delete, so DeleteNoteTexts can follow partner without a test.
  std::erase_if(found, [&](TField* reference) {
    return ComparePositions(reference->range.start, range.start) < 0 || ComparePositions(reference->range.end, range.end) > 0 ||
           reference->partner == nullptr;
  });
  return found;
}

// Deletes whole paragraphs first..last of a story, the later ones first.
void DeleteParagraphRuns(TDeletion& run, std::vector<std::pair<int32_t, int32_t>> spans, uint32_t flags) {
  TDoc& doc = run.doc;
  std::sort(spans.begin(), spans.end());
  // Spans whose paragraphs follow each other go as one run.
  std::vector<std::pair<int32_t, int32_t>> runs;
  for (const auto& span : spans) {
    // Relies on the sorted order: (3, 4), (5, 5) and (9, 9) become (3, 5) and (9, 9). Overlapping
    // or repeated spans fold into one too, so no paragraph is deleted twice.
    if (!runs.empty() && span.first <= runs.back().second + 1) runs.back().second = std::max(runs.back().second, span.second);
    else runs.push_back(span);
  }
  const TTextPos caret = doc.caret;
  for (auto it = runs.rbegin(); it != runs.rend(); ++it) {
    // The end is the start of the paragraph after the run, so the marks go as well;
    // dfKeepRangeAsIs stops DeleteOne from shrinking it to spare a story's last mark.
    DeleteOne(run, TextPosAt(it->first, 0), TextPosAt(it->second + 1, 0), flags | dfKeepRangeAsIs);
    doc.caret = caret;
  }
}

// The note texts of the deleted references go with them.
void DeleteNoteTexts(TDeletion& run, const std::vector<TField*>& references) {
  std::vector<std::pair<int32_t, int32_t>> spans;
  for (TField* reference : references) {
    const TTextRange text = FieldRange(run.doc, *reference->partner);
    spans.emplace_back(text.start.paragraph, text.end.paragraph);
  }
  // dfLeaveNotes ends the recursion: the nested call looks for no notes or orphaned headers of its
  // own.
  if (!spans.empty()) DeleteParagraphRuns(run, spans, dfLeaveNotes);
}

// The containers of the header and footer links of sections no longer in the document go.
void DeleteOrphanedHeaders(TDeletion& run, const std::vector<TSection*>& sectionsBefore) {
  TDoc& doc = run.doc;
  std::vector<std::pair<int32_t, int32_t>> spans;
  for (TSection* section : sectionsBefore) {
    if (std::find(doc.Sections().begin(), doc.Sections().end(), section) != doc.Sections().end()) continue;
    for (TField* container : section->headers) {
      if (container == nullptr) continue;
      const TTextRange range = FieldRange(doc, *container);
      spans.emplace_back(range.start.paragraph, range.end.paragraph);
    }
  }
  if (!spans.empty()) DeleteParagraphRuns(run, spans, dfLeaveNotes | dfDetachFromEnd);
}

// The section that survives the merge keeps the header and footer links the other one had.
void MoveLinksToSurvivingSection(TDoc& doc, const TTextPos& start, const TTextPos& end) {
  int32_t endPar = std::min(end.paragraph, doc.ParCount() - 1);
  if (end.character == 0 && doc.StoryOfPar(endPar) != TStory::Main && endPar > 0) --endPar;
  TSection& first = doc.SectionOfPar(start.paragraph);
  TSection& second = doc.SectionOfPar(endPar);
  if (&first == &second) return;
  THeaderLinks firstLinks = first.headers;
  THeaderLinks secondLinks = second.headers;
  bool moved = false;
  // Slots the second section already fills are left alone: with links in slots 0 and 1 of the
  // first and in slot 1 of the second, just slot 0 moves.
  for (int k = 0; k < kHeaderLinkCount; ++k) {
    if (firstLinks[k] == nullptr || secondLinks[k] != nullptr) continue;
    secondLinks[k] = firstLinks[k];
    firstLinks[k] = nullptr;
    moved = true;
  }
  if (!moved) return;
  // The first section gives its links up before the second receives them, so no container is held
  // by two sections in between.
  SetSectionHeaders(doc, first, firstLinks);
  SetSectionHeaders(doc, second, secondLinks);
}

// Floating shapes anchored in paragraphs the range takes whole leave the z-order before their
// anchors go, so that undo puts them back at their old place in it.
void RemoveWholeParShapesFromZOrder(TDoc& doc, const TTextPos& start, const TTextPos& end) {
  if (doc.Shapes().empty() || start.character != 0) return;
  const bool endsAtParStart = end.character == 0 && end.paragraph > start.paragraph;
  // Stopping just before the mark still counts as whole: with count 6, an end at 5 or 6 passes and
  // an end at 4 does not.
  if (!endsAtParStart && end.character < doc.Par(end.paragraph).CharCount() - 1) return;
  const int32_t lastWhole = endsAtParStart ? end.paragraph - 1 : end.paragraph;
  const std::vector<TShape*> shapes = doc.Shapes();
  for (TShape* shape : shapes) {
    if (shape->IsRemoved() || !shape->IsFloating()) continue;
    const int32_t par = shape->AnchorParIndex();
    if (par >= start.paragraph && par <= lastWhole) RemoveShapeFromZOrder(doc, *shape);
  }
}

// The anchors of the selected floating shapes go, and the shapes with them; true when they went.
bool DeleteSelectedShapes(TDoc& doc, uint32_t flags) {
  RecordShapeSelection(doc);
  if ((flags & dfNoObjects) != 0) return false;
  const std::vector<TShape*> shapes = doc.selectedShapes;
  for (TShape* shape : shapes) {
    if (TField* anchor = shape->AnchorObject()) RemoveField(doc, *anchor);
  }
  doc.selectedShapes.clear();
  RecordShapeSelection(doc);
  return true;
}

// What needs the text as it stands, such as sections, links, note references and properties, is
// gathered before sub->Redo; what works on the remaining text comes after it. False means that
// nothing was removed.
bool DeleteOne(TDeletion& run, TTextPos start, TTextPos end, uint32_t flags) {
  TDoc& doc = run.doc;
  if (end.paragraph >= doc.ParCount()) end = TextPosAt(doc.ParCount() - 1, doc.Par(doc.ParCount() - 1).CharCount());
  // A range from outside a table into one deletes nothing.
  if (start.paragraph < end.paragraph && start.character > 0 && !IsTablePar(doc, start.paragraph) && IsTablePar(doc, end.paragraph))
    return false;
  // A selection of whole cells may end after the last cell's mark or at character 0 of the
  // paragraph after it; both forms count.
  const bool cellMode = doc.Flags().Test(TDocFlag::Deleting) && InSameTable(doc, start.paragraph, end.paragraph) &&
                        start.character == 0 && StartsCell(doc, start.paragraph) &&
                        ((end.character >= doc.Par(end.paragraph).CharCount() && EndsCell(doc, end.paragraph)) ||
                         (end.character == 0 && end.paragraph > 0 && IsTablePar(doc, end.paragraph - 1) && EndsCell(doc, end.paragraph - 1)));
  if (cellMode) {
    DeleteCellContents(run, start, end);
    return true;
  }
  const TStory story = doc.StoryOfPar(start.paragraph);
  // Read before the adjustment, which can pull the end back in front of the last mark.
  const bool reachesStoryEnd =
      end.paragraph == doc.StoryLastPar(story) && end.character >= doc.Par(end.paragraph).CharCount();
  AdjustForParagraphMarks(doc, start, end, flags);
  RemoveWholeParShapesFromZOrder(doc, start, end);
  // A cell's last mark alone is never deleted.
  if (!doc.Flags().Test(TDocFlag::CellEndsDeletable) && end.paragraph == start.paragraph + 1 && end.character == 0 &&
      start.character == doc.Par(start.paragraph).CharCount() - 1 && IsTablePar(doc, start.paragraph) &&
      EndsCell(doc, start.paragraph))
    return false;
  const int32_t lastTouched = std::min(end.paragraph, doc.ParCount() - 1);
  const bool tablesDiffer = (IsTablePar(doc, start.paragraph) || IsTablePar(doc, lastTouched)) &&
                            !InSameTable(doc, start.paragraph, lastTouched);
  if ((flags & dfKeepJoinFormat) == 0 && start.paragraph != end.paragraph && end.paragraph < doc.ParCount() &&
      doc.StoryOfPar(end.paragraph) == story) {
    const TPar& first = doc.Par(start.paragraph);
    const bool inList = GetParProp(first.Format(), ppList) != 0;
    // Of two joined paragraphs the later one's mark survives, so the first one's format is put on
    // that mark beforehand. From character 0 the first paragraph goes whole and the later one
    // keeps its own look, unless dfListFormatCarry asks otherwise for a list.
    if (start.character > 0 || ((flags & dfListFormatCarry) != 0 && inList)) {
      // The joined paragraph keeps the first one's format, its list number the first one's look.
      TTextRange mark;
      const int32_t markChar = doc.Par(end.paragraph).CharCount() - 1;
      SetTextRange(mark, end.paragraph, markChar, end.paragraph, markChar + 1);
      const TParFormat format = first.Format();
      FormatParagraphs(doc, nullptr, &mark, format);
      if (inList) FormatCharacterRange(doc, mark, ParMarkCharProps(first));
    }
  }
  TTextRange range;
  MakeTextRange(range, start, end);
  // Nothing is left to remove, for example in an empty cell, where start and end are both
  // character 0; the caller still gets the properties at the start.
  if (ComparePositions(start, end) >= 0) {
    CharPropsAt(doc.Par(start.paragraph), start.character, run.props.atStart);
    run.props.after = run.props.atStart;
    return false;
  }
  const std::vector<TSection*> sectionsBefore = doc.Sections();
  // The first section goes with its break when the range runs from inside it to the story's end:
  // its format is noted for the main text that remains.
  const TSection& firstSection = doc.SectionOfPar(0);
  const bool mergesFirstSection = (flags & dfKeepSectionLinks) == 0 && reachesStoryEnd && sectionsBefore.size() > 1 &&
                                  firstSection.lastPar >= start.paragraph;
  // Copied now, because the section may be gone after the removal while its format is still to be
  // applied.
  const TSectionFormat firstFormat = mergesFirstSection ? firstSection.format : TSectionFormat{};
  const TPageSettings firstPageSettings = mergesFirstSection ? firstSection.pageSettings : TPageSettings{};
  const std::vector<TField*> links = HyperlinksShowingAddress(doc, range);
  std::vector<TField*> references;
  if ((flags & dfLeaveNotes) == 0 && story == TStory::Main) references = NoteReferencesIn(doc, range);
  if ((flags & dfKeepSectionLinks) == 0 && story == TStory::Main) MoveLinksToSurvivingSection(doc, start, end);
  const bool replacing = doc.Flags().Test(TDocFlag::ReplacingRange);
  std::vector<TDetachedMark> detached;
  // Whole containers go out with their text: only the marks at the end are carried over.
  TTextRange detachRange = range;
  if ((flags & dfDetachFromEnd) != 0) MakeTextRange(detachRange, end, end);
  if (!replacing) detached = DetachFieldsForEdit(doc, detachRange);
  CharPropsAt(doc.Par(start.paragraph), start.character, run.props.atStart);
  if (end.paragraph < doc.ParCount()) CharPropsAt(doc.Par(end.paragraph), end.character, run.props.after);
  else CharPropsAt(doc.Par(doc.ParCount() - 1), doc.Par(doc.ParCount() - 1).CharCount(), run.props.after);
  auto sub = TInsDelOperation::Removal(doc, story, range,
                                       (flags & dfNoObjects) != 0 ? TTextObjects::None : TTextObjects::Held);
  if (doc.Flags().Test(TDocFlag::EditAtUserPlace) && !doc.Flags().Test(TDocFlag::AdjustingSpaces))
    sub->TrackEditPositions();
  sub->Redo();
  doc.History().AddSubOperation(std::move(sub));
  TTextPos caret = start;
  // Happens when the story's last paragraphs went whole: if paragraphs 3 and 4 of 0 to 4 go, start
  // 3 lies past the new last paragraph 2, and the caret goes before the mark of 2.
  const bool movedBack = start.paragraph > doc.StoryLastPar(story);
  if (movedBack) caret = TextPosAt(start.paragraph - 1, std::max(doc.Par(start.paragraph - 1).CharCount() - 1, 0));
  doc.caret = caret;
  const TDeletedProps kept = run.props;
  if (!replacing) ReattachFields(doc, detached, start);
  TTextRange none;
  MakeTextRange(none, start, start);
  // Tables noted by deletions further on in the document must shift with this removal to stay on
  // their paragraphs.
  run.tables->AdjustForEdit(range, none);
  if (mergesFirstSection) EditingHooks().ApplyFirstSectionToMainText(doc, firstFormat, firstPageSettings);
  doc.CurrentPostActions().caret = caret;
  const bool wholeParagraphs =
      start.character == 0 && (end.character == 0 || end.character >= doc.Par(std::min(end.paragraph, doc.ParCount() - 1)).CharCount());
  if ((flags & dfSmartSpaces) != 0 && !movedBack && !wholeParagraphs) AdjustSpacesAt(doc, start);
  if ((flags & dfLeaveNotes) == 0 && story == TStory::Main) {
    // Note texts and header containers are separate deletions, so their field marks must be
    // detached and reattached even if the outer range skips that.
    TFlagGuard notes(doc.Flags(), TDocFlag::ReplacingRange, false);
    DeleteNoteTexts(run, references);
    if (doc.Sections().size() != sectionsBefore.size()) DeleteOrphanedHeaders(run, sectionsBefore);
    // DeleteParagraphRuns restores doc.caret, but each nested DeleteOne also set the post-action
    // caret, which must point at the main deletion again.
    doc.caret = caret;
    doc.CurrentPostActions().caret = caret;
  }
  UpdateHyperlinkAddresses(doc, links);
  run.props = kept;
  if ((flags & dfNoObjects) == 0) CheckDropCaps(doc, doc.caret.paragraph);
  ++run.count;
  if (tablesDiffer) {
    TTextRange table;
    const int32_t tablePar = IsTablePar(doc, start.paragraph) ? start.paragraph : std::max(start.paragraph - 1, 0);
    SetTextRange(table, tablePar, 0, tablePar, 0);
    run.tables->InsertRange(run.tables->GetCount(), table);
    run.tables->Normalize();
  }
  return true;
}

}  // namespace

bool DeleteRange(TDoc& doc, const TCompoundFragment* list, TTextPos start, uint32_t flags, TTextPos end,
                 TDeletedProps* props) {
  const bool shapesDeleted = (flags & dfSelectedShapes) != 0 && !doc.selectedShapes.empty() && DeleteSelectedShapes(doc, flags);
  TDeletion run{.doc = doc, .flags = flags, .props = {}};
  run.tables->SetCount(0);
  {
    // While this flag is set FixUpTable does nothing, so half-deleted tables are left alone. The
    // guard must end before the repair loop, hence the inner block.
    TFlagGuard deleting(doc.Flags(), TDocFlag::TableRepairWaits);
    if (list != nullptr) {
      TFragmentPtr ranges = CloneCompoundFragment(*list);
      ranges->Normalize();
      for (int32_t i = ranges->GetCount() - 1; i >= 0; --i) {
        TTextRange range = ranges->GetRange(i);
        if (run.count > 0) {
          // Later ranges are gone; earlier ones cannot reach past the caret.
          if (ComparePositions(range.start, doc.caret) > 0) range.start = doc.caret;
          if (ComparePositions(range.end, doc.caret) > 0) range.end = doc.caret;
        }
        if (IsRangeEmpty(range)) continue;
        uint32_t rangeFlags = flags;
        // Decided per range and before it goes, as the test needs the words still in the text.
        if ((flags & dfSmartSpacesForWords) != 0)
          rangeFlags = IsWholeWordRange(doc, range) ? rangeFlags | dfSmartSpaces : rangeFlags & ~dfSmartSpaces;
        DeleteOne(run, range.start, range.end, rangeFlags);
      }
    } else {
      DeleteOne(run, start, end, flags);
    }
  }
  for (int32_t i = 0; i < run.tables->GetCount(); ++i) {
    const int32_t par = run.tables->GetRange(i).start.paragraph;
    if (par < doc.ParCount() && IsTablePar(doc, par)) EditingHooks().FixUpTable(doc, par);
  }
  if (props != nullptr) *props = run.props;
  const bool wholeStory = doc.Flags().Test(TDocFlag::DeletingWholeStory);
  // A deletion made by the space adjustment stops here and leaves the selection and an emptied
  // story alone. With DeletingWholeStory set, a story that was already empty goes on, so its style
  // and range objects are still reset.
  if ((run.count == 0 && !wholeStory) || doc.Flags().Test(TDocFlag::AdjustingSpaces)) return run.count > 0 || shapesDeleted;
  if (wholeStory) {
    const TStory story = doc.StoryOfPar(doc.caret.paragraph);
    const int32_t firstPar = doc.StoryFirstPar(story);
    if (story == TStory::Main && GetParProp(doc.Par(doc.caret.paragraph).Format(), ppStyle) != 0) {
      EditingHooks().ApplyStyle(doc, 0);
    } else {
      TTextRange first;
      SetTextRange(first, firstPar, 0, firstPar, 0);
      EditingHooks().ResetParagraphsToStyle(doc, first);
    }
    // Nothing may stay open at the start of an emptied story but note texts and headers.
    TTextPos storyStart;
    SetParStartPos(storyStart, firstPar);
    TTextRange at;
    MakeTextRange(at, storyStart, storyStart);
    for (TField* field : FieldsInRange(doc, at)) {
      if (field->Kind() == TFieldKind::NoteText || field->Kind() == TFieldKind::HeaderFooter) continue;
      if (PosInRangeInclusive(storyStart, field->range)) RemoveField(doc, *field);
    }
  }
  doc.CurrentPostActions().selection->Clear();
  return run.count > 0 || shapesDeleted;
}
