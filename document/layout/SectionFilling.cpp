/*
 * Builds one section part on a page. Columns are appended left to right, and each takes pending
 * footnotes first, then main text from where the last placed line stopped, then endnotes once they
 * are due. The balancing entry point runs the same fill under page snapshots: once at unlimited
 * height, then at trial heights narrowed by halving, with the page restored between trials.
 * Progress is kept on the page and document (pending note fragments, note numbers, floating
 * shapes, lines that have a box), so each call finds its own starting point. Snapshots nest, and
 * each push here is matched by a drop, also on the early relayout return.
 */
#include "document/layout/SectionFilling.h"

#include <algorithm>
#include <vector>

#include "document/layout/BoxFilling.h"
#include "document/layout/BoxGeometry.h"
#include "document/layout/BoxTree.h"
#include "document/layout/LineQueries.h"
#include "document/layout/PageArrangement.h"
#include "document/layout/PageSnapshots.h"
#include "document/layout/PlacedText.h"
#include "document/model/CollapsedHeadings.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/Line.h"
#include "document/model/Paragraph.h"
#include "document/model/Section.h"
#include "document/model/SelectionQueries.h"
#include "document/model/Shape.h"
#include "document/model/ShapeProps.h"
#include "document/model/TableStructure.h"

namespace {

constexpr uint8_t kFootnoteStory = static_cast<uint8_t>(TStory::Footnotes);
constexpr uint8_t kEndnoteStory = static_cast<uint8_t>(TStory::Endnotes);
// Reserved as the top inset of a note area when its first notes are placed.
constexpr int32_t kNoteSeparatorHeight = 270;
// Offered to the last text box of each column after filling; what is granted is remembered, so the
// line between columns can leave it out.
constexpr int32_t kColumnSpareSpace = 48;
// These values are compared with different section settings, so equal numbers are unrelated: 1 is
// a placement for footnotes here and a restart rule below.
constexpr uint8_t kFootnotesAtPageBottom = 1;
constexpr uint8_t kRestartEachSection = 1;
constexpr uint8_t kRestartEachPage = 2;
constexpr uint8_t kEndnotesAtSectionEnd = 0;
constexpr uint8_t kEndnotesAtDocumentEnd = 3;

bool IsDraft(const TDoc& doc) { return doc.View().IsDraft(); }

// Returns the page's own pointer by reference, so a caller can create the fragment in place. Any
// story other than footnotes gives the endnotes.
TFragmentPtr& PendingNotes(TPage& page, uint8_t story) {
  return story == kFootnoteStory ? page.pendingFootnotes : page.pendingEndnotes;
}

// A fragment may exist and still be empty; both cases count as nothing pending.
bool HasPending(const TFragmentPtr& notes) { return notes && !notes->IsEmpty(); }

// The notes of every line of the paragraphs added to the fragment.
void CollectParNotes(TDoc& doc, int32_t first, int32_t last, TNoteKind kind, TFragmentPtr& notes) {
  for (int32_t i = first; i <= last; ++i) {
    // References in hidden paragraphs add no pending notes.
    if (IsParHidden(doc, i)) continue;
    for (const TLine* line : doc.Par(i).Lines()) CollectLineNotes(*line, kind, notes);
  }
}

// The section's endnotes, with those of the preceding sections that deferred theirs.
void CollectSectionEndnotes(TPage& page, TSection& section) {
  TDoc& doc = *page.doc;
  const std::vector<TSection*>& sections = doc.Sections();
  const auto it = std::find(sections.begin(), sections.end(), &section);
  if (it == sections.end()) return;
  // A section that defers its endnotes leaves them to a later one. The last section has no later
  // one, so it collects them in spite of the setting.
  if (section.pageSettings.endnotesNotHere && it + 1 != sections.end()) return;
  // Steps back over the run of deferring sections just before this one. With sections A, B, C
  // where A and B defer, the call for C collects from A's first paragraph to C's last.
  auto first = it;
  while (first != sections.begin() && (*(first - 1))->pageSettings.endnotesNotHere) --first;
  CollectParNotes(doc, (*first)->firstPar, section.lastPar, TNoteKind::Endnote, page.pendingEndnotes);
}

// Every note of the story as pending ranges, runs of notes of collapsed text left out.
void CollectAllNotes(TPage& page, TStory story) {
  TDoc& doc = *page.doc;
  TFragmentPtr& notes = PendingNotes(page, static_cast<uint8_t>(story));
  if (!notes) notes = NewCompoundFragment();
  int32_t runStart = -1;
  const int32_t first = doc.StoryFirstPar(story), last = doc.StoryLastPar(story);
  // Runs one step past the last paragraph so that a run reaching the story's end is closed by the
  // same code. For paragraphs 0 to 5 with 3 left out, step 3 adds 0 to 2 and step 6 adds 4 to 5.
  for (int32_t i = first; i <= last + 1; ++i) {
    const bool inRun = i <= last && !IsNoteOfCollapsedText(doc, i);
    if (inRun && runStart < 0) runStart = i;
    if (inRun || runStart < 0) continue;
    TTextRange run = GetParRange(doc, runStart);
    run.end = GetParRange(doc, i - 1).end;
    // An empty fragment takes the run as its range; otherwise the run goes after the existing
    // ranges, so notes already pending stay ahead.
    if (notes->IsEmpty()) notes->SetRange(run.start.paragraph, run.start.character, run.end.paragraph, run.end.character);
    else notes->InsertRange(notes->GetCount(), run);
    runStart = -1;
  }
}

// Where the main text continues: after the last placed line, a table from its start unless it
// is placed whole.
TTextPos MainTextResumePos(TDoc& doc, const TLastPlaced& last) {
  if (!last.line) return {doc.StoryFirstPar(TStory::Main), 0};
  // The first character after the line: a line starting at 20 with 15 characters resumes at 35 of
  // the same paragraph, unless the line ends the paragraph.
  TTextPos pos{last.par, last.line->FirstChar + last.line->CharCount};
  if (last.endsPar) pos = {last.par + 1, 0};
  // The count is tested first because the position may lie past the last paragraph, where there is
  // no paragraph to read.
  if (pos.paragraph >= doc.ParCount() || GetParProp(doc.Par(pos.paragraph).Format(), ppInTable) <= 0) return pos;
  const TTextRange table = TableRange(doc, pos.paragraph);
  // The table begins after the last placed paragraph, so none of it is placed and the position
  // already points to its start.
  if (table.start.paragraph > last.par) return pos;
  // One visible paragraph whose last line has no box is enough to make the table unfinished,
  // wherever the last placed line stands. Hidden paragraphs don't count, or a table containing one
  // could never be finished.
  for (int32_t i = table.start.paragraph; i <= table.end.paragraph; ++i) {
    const std::vector<TLine*>& lines = doc.Par(i).Lines();
    const bool placed = !lines.empty() && lines.back()->Box;
    if (!placed && !IsParHidden(doc, i)) return {table.start.paragraph, 0};
  }
  return {table.end.paragraph + 1, 0};
}

// Searches from the end, as new parts go in after the earlier ones.
TBox* LastSectionPart(TPage& page) {
  for (auto it = page.children.rbegin(); it != page.children.rend(); ++it)
    if ((*it)->HasFlag(bfSectionPart)) return *it;
  return nullptr;
}

// The part starts with no height below the previous part, else below the header, else at the
// page's top inset. Its columns' content makes it grow up to the limit.
TBox& NewSectionPart(TPage& page, int32_t heightLimit) {
  int32_t top = page.insets.top;
  if (const TBox* previous = LastSectionPart(page)) top = previous->rect.bottom;
  else if (page.headerBox) top = page.headerBox->rect.bottom;
  TBox* part = NewBox(page, TBoxKind::Plain);
  part->flags = bfSectionPart;
  part->rect = {0, top, page.Width(), top};
  part->heightLimit = heightLimit;
  // The footer has to stay the last child, so the part is put in before it.
  if (!page.children.empty() && page.children.back() == page.footerBox) page.children.insert(page.children.end() - 1, part);
  else page.children.push_back(part);
  return *part;
}

void PlaceColumn(TBox& column, const TPage& page, const TSection& section, int32_t index, const TBox* previous) {
  TDoc& doc = *page.doc;
  // A page can hold parts of several sections, so the page measures come from the page's own
  // section when it has one, while the column layout comes from the section being filled.
  const TPageSettings& s = page.section ? page.section->pageSettings : section.pageSettings;
  const int32_t width = column.parent->Width();
  if (IsDraft(doc)) {
    const int32_t margin = GetDraftLayoutWidths(doc).margin;
    column.rect = {0, 0, width, 0};
    column.insets.left = column.insets.right = margin;
    return;
  }
  const TPageSideMargins margins = GetPageSideMargins(doc, s, page.pageIndex);
  if (section.format.columnCount <= 1) {
    column.rect = {0, 0, width, 0};
    column.insets.left = margins.left;
    column.insets.right = margins.right;
    return;
  }
  column.columnIndex = static_cast<uint8_t>(index);
  const TColumnBounds bounds = GetColumnBounds(section.format, s, index);
  // Column boxes touch each other and the gaps become insets, half on each side. With a left
  // margin of 1000, bounds 0 to 4300 and a gap of 600, the first box spans 0 to 5300 with insets
  // 1000 and 300, leaving 4000 for text.
  if (index == 0) {
    column.rect = {0, 0, margins.left + bounds.right, 0};
    column.insets.left = margins.left;
  } else {
    const TColumnBounds before = GetColumnBounds(section.format, s, index - 1);
    // Needs the previous column already placed, since this box starts at its right edge; columns
    // must therefore be placed in index order.
    column.rect = {previous->rect.right, 0, previous->rect.right + bounds.right - bounds.left, 0};
    column.insets.left = before.gap / 2;
  }
  column.insets.right = bounds.gap / 2;
  // The last column also covers the right margin, which replaces the half gap set just above.
  if (index == section.format.columnCount - 1) {
    column.rect.right += margins.right;
    column.insets.right = margins.right;
  }
}

// The note numbers of a new part: carried from the page of the last placed line, restarted where
// the section asks.
void CarryNoteNumbers(TPage& page, const TLastPlaced& last, const TSection& section, bool sectionEnded) {
  TDoc& doc = *page.doc;
  // No main text is placed yet, so both counters start from the first section's numbers.
  if (!last.line) {
    page.nextFootnoteNumber = doc.Sections().front()->footnotes.startNumber;
    page.nextEndnoteNumber = doc.Sections().front()->endnotes.startNumber;
    return;
  }
  // On the same page the counters are already running and must not be overwritten by a further
  // part.
  if (last.page != &page) {
    page.nextFootnoteNumber = last.page->nextFootnoteNumber;
    page.nextEndnoteNumber = last.page->nextEndnoteNumber;
  }
  if (IsDraft(doc)) return;
  // A per-page restart applies only when the last line is on another page, so a second section
  // part on the same page goes on counting.
  if ((section.footnotes.restart == kRestartEachSection && sectionEnded) ||
      (section.footnotes.restart == kRestartEachPage && last.page != &page))
    page.nextFootnoteNumber = section.footnotes.startNumber;
  if (section.endnotes.restart == kRestartEachSection && sectionEnded)
    page.nextEndnoteNumber = section.endnotes.startNumber;
}

// Looks only into the column's last area, which may hold notes rather than main text; null when
// that area has no text box.
TBox* LastTextBox(TBox& column) {
  if (column.children.empty()) return nullptr;
  TBox& area = *column.children.back();
  for (auto it = area.children.rbegin(); it != area.children.rend(); ++it)
    if ((*it)->HasFlag(bfTextBox)) return *it;
  return nullptr;
}

TBox* ColumnArea(TBox& column, uint8_t story) {
  for (TBox* child : column.children)
    if (child->HasFlag(bfArea) && child->story == story) return child;
  return nullptr;
}

// Note areas go last; footnotes at the page bottom stand at the column's foot.
void ArrangeColumnAreas(TBox& column, const TSection& section) {
  TBox* footnotes = ColumnArea(column, kFootnoteStory);
  TBox* endnotes = ColumnArea(column, kEndnoteStory);
  const bool atBottom = section.footnotes.placement == kFootnotesAtPageBottom;
  // Only the pointer changes its place in the list; the box stays the same, so the pointers found
  // above remain good.
  auto moveLast = [&column](TBox* area) {
    if (!area) return;
    std::erase(column.children, area);
    column.children.push_back(area);
  };
  if (atBottom) {
    moveLast(endnotes);
    moveLast(footnotes);
  } else {
    moveLast(footnotes);
    moveLast(endnotes);
  }
  if (atBottom && footnotes) {
    // With footnotes alone there is no box above them to stretch, so they are moved to the foot
    // directly.
    if (column.children.size() == 1) {
      BottomAlignChildren(column, TShapeFollow::No);
      return;
    }
    // The area above the footnotes is stretched by the free height, so stacking pushes the
    // footnotes to the foot. In a column of 12000 without insets, text of 7000 and notes of 2000
    // give the text 3000 more, and the notes start at 10000.
    TBox& before = **(column.children.end() - 2);
    int32_t used = column.insets.top + column.insets.bottom;
    for (const TBox* child : column.children) used += child->Height();
    if (column.Height() > used) before.rect.bottom += column.Height() - used;
  }
  StackChildren(column);
}

void FinishSectionPart(TPage& page, TBox& part, const TSection& section, TPartResult result) {
  TDoc& doc = *page.doc;
  const bool print = !IsDraft(doc);
  // When the page takes no further section, the part fills the height left over by the other
  // boxes. After a section that ended on the page it keeps its size, leaving room for the next
  // part.
  if (result == TPartResult::PageDone && print) {
    int32_t used = page.insets.top + page.insets.bottom;
    for (const TBox* child : page.children) used += child->Height();
    if (page.Height() > used) (void)GrowBox(part, page.Height() - used, TGrowForce::Yes);
  }
  // Pinned to the height reached while the columns are stretched to it, and lifted again
  // afterwards.
  part.heightLimit = part.Height();
  for (TBox* column : part.children) {
    // All columns get the part's height first, so that footnotes arranged next share one foot
    // line.
    if (part.Height() > column->Height()) (void)GrowBox(*column, part.Height() - column->Height(), TGrowForce::Yes);
    if (print) ArrangeColumnAreas(*column, section);
    else StackChildren(*column);
    for (TBox* area : column->children) StackChildren(*area);
  }
  part.heightLimit = kUnlimitedHeight;
  if (part.children.size() > 1 && section.format.lineBetween) {
    // The line reaches down to the lowest content of any column, without the spare space granted
    // after filling.
    int32_t bottom = 0;
    for (TBox* column : part.children)
      if (!column->children.empty()) bottom = std::max(bottom, column->children.back()->rect.bottom - column->spareSpace);
    // The field has 16 bits, so a bottom of 40000 is stored as 32767 instead of wrapping to a
    // negative number.
    part.columnLineBottom = static_cast<int16_t>(std::min<int32_t>(bottom, INT16_MAX));
  }
}

// Expects the caller's snapshot of the page without this part on top. A relayout means a shape was
// just anchored, so the page goes back with its shapes kept and the text is filled again around
// them. The bound is read anew on each pass and grows with the shapes; if it runs out, Relayout is
// returned.
TPartResult RepeatWhileRelayout(TPage& page, int32_t limit, const TTextPos& endLimit) {
  TPartResult result = FillPageSection(page, limit, endLimit);
  for (size_t repeats = 0; result == TPartResult::Relayout && repeats < page.floatingShapes.size() + 2; ++repeats) {
    page.flags |= bfKeepShapesOnRestore;
    RestoreSnapshot(page);
    page.flags &= ~bfKeepShapesOnRestore;
    result = FillPageSection(page, limit, endLimit);
  }
  return result;
}

// A borrowed shape with the rectangle it had, since later trials may place it elsewhere.
struct TSavedShape {
  TShape* shape = nullptr;
  platform::TRect rect;
};

std::vector<TSavedShape> SaveShapes(const TPage& page) {
  std::vector<TSavedShape> saved;
  for (TShape* shape : page.floatingShapes) saved.push_back({shape, shape->placedRect});
  return saved;
}

void PutBackShapes(TPage& page, const std::vector<TSavedShape>& saved) {
  page.floatingShapes.clear();
  for (const TSavedShape& s : saved) {
    s.shape->placedRect = s.rect;
    // The wrap region depends on the rectangle just put back, so a region computed for another
    // trial must not be used.
    s.shape->InvalidateWrapRegion();
    page.floatingShapes.push_back(s.shape);
  }
}

// Shapes placed by their column, character, paragraph or line move with the balanced text: those
// of the section's text not yet on the page leave it and are placed again in each trial.
void RemoveShapesFollowingText(TPage& page, const TSection& section) {
  const TLine* last = GetLastBoxLine(page, kMainTextOnly);
  // With no main text on the page, -1 makes every paragraph of the section count as still to come.
  const int32_t after = last ? last->Par->GetIndex() : -1;
  std::erase_if(page.floatingShapes, [&](const TShape* shape) {
    const int32_t par = shape->AnchorParIndex();
    const int32_t h = shape->Props().GetProp(kShapePropPosRelH);
    const int32_t v = shape->Props().GetProp(kShapePropPosRelV);
    const bool follows = h == srColumn || h == srCharacter || v == srColumn || v == srCharacter;
    return follows && par > after && par <= section.lastPar;
  });
}

// The least part height (twips) at which the section still ends on the page. With shapes each
// trial is repeated while it anchors one, and the shapes of the last fitting trial are kept in
// fitting.
int32_t BalancedHeight(TPage& page, int32_t height, const TTextPos& endLimit, std::vector<TSavedShape>* fitting) {
  TDoc& doc = *page.doc;
  doc.layoutState.balancingColumns = true;
  // A height known to fit is kept in hi, and everything below lo is known not to. From 1 to 1000
  // with 400 as the least fit, 500 fits, 250 and 375 fail, and the halving closes in on 400. The
  // given height must itself fit, as it is returned untested when nothing lower does.
  int32_t lo = 1, hi = height;
  while (lo < hi) {
    const int32_t mid = lo + (hi - lo) / 2;
    if (mid < 1 || mid == hi) break;
    const TPartResult trial = fitting ? RepeatWhileRelayout(page, mid, endLimit) : FillPageSection(page, mid, endLimit);
    if (trial == TPartResult::SectionEnded) {
      hi = mid;
      // Has to come before the restore below, which takes the trial off the page.
      if (fitting) *fitting = SaveShapes(page);
    } else {
      lo = mid + 1;
    }
    // The last trial is undone too, so the caller gets a clean page and must fill it once more at
    // the returned height.
    RestoreSnapshot(page);
  }
  doc.layoutState.balancingColumns = false;
  return hi;
}

// Balances the columns of a page with floating shapes; the full-height trial is on the page.
TPartResult FillBalancedAroundShapes(TPage& page, const TSection& section, int32_t height, const TTextPos& endLimit) {
  // Takes the full-height trial off the page but keeps the shapes it anchored, as they are the
  // fallback if no lower height fits.
  page.flags |= bfKeepShapesOnRestore;
  RestoreSnapshot(page);
  page.flags &= ~bfKeepShapesOnRestore;
  std::vector<TSavedShape> fitting = SaveShapes(page);
  RemoveShapesFollowingText(page, section);
  // Taken after the shapes were removed, so each restore during the search returns to a page
  // without them and lets the trial place them anew.
  PushSnapshot(page);
  const int32_t balanced = BalancedHeight(page, height, endLimit, &fitting);
  // The final fill starts with the shapes where the last fitting trial had them, so the text wraps
  // as it did when that height was found to fit.
  PutBackShapes(page, fitting);
  const TPartResult result = RepeatWhileRelayout(page, balanced, endLimit);
  DropTopSnapshot(page);
  return result;
}

}  // namespace

uint8_t PlaceNotes(TBox& column, uint8_t story) {
  TPage& page = *column.page;
  TDoc& doc = *page.doc;
  TFragmentPtr& pending = PendingNotes(page, story);
  // Having nothing to place counts as complete, and no area is created.
  if (!HasPending(pending)) return frComplete;
  PushSnapshot(page);
  TBox& area = GetStoryArea(column, story);
  uint8_t result = 0;
  if (area.children.empty()) {
    // Notes that don't begin at the story's first paragraph continue earlier ones; in Draft these
    // get no separator space.
    const bool continued = pending->GetRange(0).start.paragraph != doc.StoryFirstPar(static_cast<TStory>(story));
    if (!(IsDraft(doc) && continued)) {
      // The separator is not forced: if it doesn't fit, the loop is skipped and the new area is
      // undone below.
      if (GrowBox(area, kNoteSeparatorHeight, TGrowForce::No)) area.insets.top = kNoteSeparatorHeight;
      else result = frNothingPlaced;
    }
  }
  bool reachedFull = false;
  while (result == 0) {
    TTextRange& range = pending->GetRange(0);
    const uint8_t filled = FillBox(area, range);
    if (filled & frNothingPlaced) {
      result = reachedFull ? frBoxFull : frNothingPlaced;
      break;
    }
    // A used-up range is removed only while another follows; the last one stays as an empty range,
    // which the completion test below recognises.
    if (IsEmptyRange(range) && pending->GetCount() > 1) pending->DeleteRange(0);
    // What is left of the range stays pending for the next column or page.
    if (filled & frBoxFull) {
      reachedFull = true;
      result = frBoxFull;
      break;
    }
    if (pending->IsEmpty() || (pending->GetCount() == 1 && IsEmptyRange(pending->GetRange(0)))) result = frComplete;
  }
  if (result == frNothingPlaced) RestoreSnapshot(page);
  DropTopSnapshot(page);
  return result;
}

TPartResult FillPageSection(TPage& page, int32_t heightLimit, const TTextPos& endLimit) {
  TDoc& doc = *page.doc;
  const bool draft = IsDraft(doc);
  const TTextPos mainEnd = MainTextRange(doc).end;
  TBox& part = NewSectionPart(page, heightLimit);
  TSection* section = nullptr;
  TSection* justEnded = nullptr;
  bool pageBreakMet = false, sectionBreakMet = false, mainEnded = false;
  TBox* previousColumn = nullptr;
  // The section is known only after the first pass has chosen it, so that pass always runs; then
  // its column count sets the limit, or one column in Draft.
  for (int32_t i = 0; !section || i < (draft ? 1 : std::max(section->format.columnCount, 1)); ++i) {
    // Looked up again for each column, because filling the previous one moved it.
    const TLastPlaced last = FindLastPlacedMainLine(doc);
    justEnded = last.line && last.endsPar && EndsWithSectionBreak(doc, last.par) ? &doc.SectionOfPar(last.par) : nullptr;
    if (i == 0) {
      int32_t par = std::max(last.par, doc.StoryFirstPar(TStory::Main));
      // After a section break the part belongs to the next section, except while notes are
      // pending: then it still serves the ended section and its notes.
      if (justEnded && !page.HasPendingNotes()) par = std::min(par + 1, doc.StoryLastPar(TStory::Main));
      section = &doc.SectionOfPar(par);
      CarryNoteNumbers(page, last, *section, justEnded != nullptr);
    }
    TBox* column = AppendNewBox(part, TBoxKind::Plain);
    column->flags = bfColumn;
    PlaceColumn(*column, page, *section, i, previousColumn);
    previousColumn = column;

    (void)PlaceNotes(*column, kFootnoteStory);
    // Endnotes wait until no footnotes are pending, and in print also until the section or the
    // main text has ended.
    if (!HasPending(page.pendingFootnotes) && (draft || justEnded || mainEnded)) (void)PlaceNotes(*column, kEndnoteStory);
    if (!draft && !page.HasPendingNotes()) {
      const bool blankBefore =
          justEnded && ((justEnded->format.breakType == TSectionBreak::EvenPage && page.pageIndex % 2 == 0) ||
                        (justEnded->format.breakType == TSectionBreak::OddPage && page.pageIndex % 2 == 1));
      if (blankBefore || pageBreakMet || sectionBreakMet) break;
    }
    // Notes left from the ended section go before any text of the next one, so the remaining
    // columns are offered to them alone.
    if (justEnded && page.HasPendingNotes()) continue;

    uint8_t result = frComplete;
    if (!MainTextPlacedCompletely(doc)) {
      TTextRange range{MainTextResumePos(doc, last), endLimit};
      PushSnapshot(page);
      result = FillBox(GetStoryArea(*column, 0), range);
      // The half-filled page is left as it is; only this snapshot is dropped, so the caller's is
      // on top again for its restore.
      if (result & frRelayout) {
        DropTopSnapshot(page);
        return TPartResult::Relayout;
      }
      // Undoes only this column's text attempt; notes placed in the column before the snapshot
      // stay.
      if (result & frNothingPlaced) RestoreSnapshot(page);
      DropTopSnapshot(page);
      if (result & frPageBreak) pageBreakMet = true;
      // Collected right behind the section's last text, so that its endnotes can begin in this
      // same column.
      if (result & frSectionBreak) {
        sectionBreakMet = true;
        if (!draft && section->endnotes.placement == kEndnotesAtSectionEnd) {
          CollectSectionEndnotes(page, *section);
          (void)PlaceNotes(*column, kEndnoteStory);
        }
      }
      // Complete only means that endLimit was reached. The main text is over only when that limit
      // is the story's end, and only then are the closing notes gathered.
      if ((result & frComplete) && endLimit.paragraph == mainEnd.paragraph && endLimit.character == mainEnd.character) {
        mainEnded = true;
        if (draft) CollectAllNotes(page, TStory::Footnotes);
        if (draft || section->endnotes.placement == kEndnotesAtDocumentEnd) CollectAllNotes(page, TStory::Endnotes);
        else if (section->endnotes.placement == kEndnotesAtSectionEnd) CollectSectionEndnotes(page, *section);
        // In Draft the notes stay pending, and a later part places them from the top of its
        // column, footnotes before endnotes.
        if (!draft) (void)PlaceNotes(*column, kEndnoteStory);
      }
    }
    if (result & frNothingPlaced) break;
    // While notes are pending the loop goes on, so the remaining columns can take them.
    if ((result & frComplete) && !page.HasPendingNotes()) break;
    if ((pageBreakMet || sectionBreakMet) && !page.HasPendingNotes()) break;
  }

  for (TBox* column : part.children) {
    int32_t granted = 0;
    if (TBox* text = LastTextBox(*column)) (void)GrowBox(*text, kColumnSpareSpace, TGrowForce::Yes, &granted);
    column->spareSpace = static_cast<int16_t>(granted);
  }
  const TLastPlaced last = FindLastPlacedMainLine(doc);
  TSection* endedNow = last.line && last.endsPar && EndsWithSectionBreak(doc, last.par) ? &doc.SectionOfPar(last.par) : nullptr;
  TPartResult result = TPartResult::PageDone;
  // The second test also catches a section whose break paragraph was placed without this fill
  // reporting the break.
  if (sectionBreakMet || endedNow == section) {
    const bool pageBreakKept = last.line && last.line->HasFlag(lfPageBreakKept);
    // The next section may share the page only after a continuous break, with no kept page break,
    // no notes left over and something placed in this part.
    if (section->format.breakType == TSectionBreak::Continuous && !pageBreakKept && !page.HasPendingNotes() &&
        !IsEmptyTree(part))
      result = TPartResult::SectionEnded;
  }
  if (result == TPartResult::SectionEnded && doc.StoryParCount(TStory::Footnotes) > 0 &&
      section->footnotes.placement == kFootnotesAtPageBottom && CountBoxLines(page, StoryBit(kFootnoteStory)) > 0)
    result = TPartResult::PageDone;  // the next section starts below the footnotes, on a new page
  // Must precede the next test, which reads the section's last paragraph.
  doc.UpdateSectionRanges();
  // Filling was asked for only up to here, so the page is closed; this also keeps such a section
  // from being balanced.
  if (section->lastPar >= endLimit.paragraph) result = TPartResult::PageDone;
  return result;
}

TPartResult FillPageSectionBalanced(TPage& page, const TTextPos& endLimit) {
  TDoc& doc = *page.doc;
  PushSnapshot(page);
  // The unlimited fill shows whether the section ends on this page and gives the upper bound for
  // the balanced height.
  TPartResult result = FillPageSection(page, kUnlimitedHeight, endLimit);
  TBox* part = LastSectionPart(page);
  TSection* section = part ? GetBoxSection(*part) : nullptr;
  // A section running on to the next page keeps its full columns; balancing applies only to one
  // that ends here with several columns in print.
  if (result == TPartResult::SectionEnded && section && section->format.columnCount > 1 && !IsDraft(doc)) {
    // Read before the restore, which discards this part; the pointer is fetched again after the
    // final fill.
    const int32_t height = part->Height();
    if (page.floatingShapes.empty()) {
      RestoreSnapshot(page);
      result = FillPageSection(page, BalancedHeight(page, height, endLimit, nullptr), endLimit);
    } else {
      result = FillBalancedAroundShapes(page, *section, height, endLimit);
    }
    part = LastSectionPart(page);
  }
  if (result != TPartResult::Relayout && part) {
    // An empty part is removed by going back to the page as it was on entry. After a relayout
    // neither branch runs and the page is left to the caller.
    if (IsEmptyTree(*part)) RestoreSnapshot(page);
    else FinishSectionPart(page, *part, section ? *section : *doc.Sections().front(), result);
  }
  DropTopSnapshot(page);
  return result;
}
