/*
 * Keeps the document's selection, a list of text ranges, in one canonical form, and derives from
 * it the state that depends on what is selected. A new selection enters through SelectRange, which
 * orders the ends, settles the anchor, writes the range alone or on top of the stored base, has
 * NormalizeSelection reshape the list, then notifies and repaints the difference. SelectionChanged
 * splits the result into the visible selection and a copy that includes collapsed text. The
 * fragment functions work on whatever list they are given, so the questions below can normalise a
 * clone and leave the selection alone. StoreSelectionBase has to run before SelectRange is used
 * with sfAddToBase.
 */
#include "document/model/SelectionFragments.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "base/ShellServices.h"
#include "document/model/CaretAttributes.h"
#include "document/model/CollapsedHeadings.h"
#include "document/model/DocNavigation.h"
#include "document/model/DocView.h"
#include "document/model/Document.h"
#include "document/model/InstanceSearch.h"
#include "document/model/LayoutServices.h"
#include "document/model/Paragraph.h"
#include "document/model/SelectionQueries.h"
#include "document/model/Shape.h"
#include "document/model/TableRow.h"
#include "document/model/TableStructure.h"

namespace {

// Character offsets run from 0 to this count; the count itself is the place behind the paragraph's
// mark.
int32_t ParLength(const TDoc& doc, int32_t par) { return doc.Par(par).CharCount(); }

TTextPos ParEndPos(const TDoc& doc, int32_t par) { return TextPosAt(par, ParLength(doc, par)); }

bool AtParEnd(const TDoc& doc, const TTextPos& pos) { return pos.character >= ParLength(doc, pos.paragraph); }

// Both return a reference to one of their arguments, so the result has to be copied before a
// temporary argument goes. On a tie the first argument is returned.
const TTextPos& EarlierOf(const TTextPos& a, const TTextPos& b) { return ComparePositions(a, b) <= 0 ? a : b; }
const TTextPos& LaterOf(const TTextPos& a, const TTextPos& b) { return ComparePositions(a, b) >= 0 ? a : b; }

bool InTable(const TDoc& doc, const TTextPos& pos) { return IsTablePar(doc, pos.paragraph); }

// The range ends exactly where its paragraph's cell ends, the cell mark included.
bool EndsAtCellEnd(const TDoc& doc, const TTextRange& r) {
  return InTable(doc, r.end) && SamePos(r.end, CellRange(doc, r.end.paragraph).end);
}

bool StartsAtCellStart(const TDoc& doc, const TTextRange& r) {
  return InTable(doc, r.start) && SamePos(r.start, CellRange(doc, r.start.paragraph).start);
}

// Two ranges that meet at a paragraph end: prev ends after its paragraph's mark, next starts at
// the following paragraph, in one story.
bool MeetAtParEnd(const TDoc& doc, const TTextRange& prev, const TTextRange& next) {
  // The two positions differ although no text lies between them: when paragraph 4 has 10
  // characters, (4,10) and (5,0) meet here, while a plain comparison of positions would call them
  // apart.
  return next.start.character == 0 && next.start.paragraph == prev.end.paragraph + 1 && AtParEnd(doc, prev.end) &&
         doc.StoryOfPar(prev.end.paragraph) == doc.StoryOfPar(next.start.paragraph);
}

// Cells closes joints inside one cell or between cells of one row; Rows closes joints where
// complete rows border other rows or text outside the table.
enum class TJoinPass : uint8_t { Cells, Rows };

// Joining across a table cell keeps the selection a set of whole cells or whole rows.
bool CellJoinAllowed(const TDoc& doc, const TTextRange& prev, const TTextRange& next, TJoinPass pass) {
  if (pass == TJoinPass::Cells) {
    if (!InTable(doc, prev.start) || !InTable(doc, prev.end) || !InTable(doc, next.start) || !InTable(doc, next.end))
      return false;
    // The starts share a cell and so do the ends; as prev lies before next, both ranges are then
    // inside that one cell.
    if (InSameCell(doc, prev.start.paragraph, next.start.paragraph) &&
        InSameCell(doc, prev.end.paragraph, next.end.paragraph))
      return true;
    // Different cells may join only within one row, and only if prev opens at its cell's start and
    // next closes at its cell's end; otherwise the joined range would hold part of a cell.
    return SameRange(RowRange(doc, prev.start.paragraph), RowRange(doc, next.end.paragraph)) &&
           StartsAtCellStart(doc, prev) && EndsAtCellEnd(doc, next);
  }
  // In the Rows pass each side of the joint that lies in a table must cover its row there
  // completely. A side outside tables sets no condition, so a full last row can join the paragraph
  // below it.
  if (InTable(doc, prev.end)) {
    const TTextRange row = RowRange(doc, prev.end.paragraph);
    if (!SamePos(prev.end, row.end) || ComparePositions(prev.start, row.start) > 0) return false;
  }
  if (!InTable(doc, next.start)) return true;
  const TTextRange row = RowRange(doc, next.start.paragraph);
  return SamePos(next.start, row.start) && ComparePositions(next.end, row.end) >= 0;
}

// Expects an ordered list. Going from the last pair to the first lets a range that has just taken
// in its follower be joined in turn: of three ranges that meet, 2 goes into 1, then 1 into 0.
// Deleting k also leaves the lower indexes valid. Without a cellPass, a joint that touches a table
// stays open.
void JoinAtParEnds(const TDoc& doc, TCompoundFragment& f, std::optional<TJoinPass> cellPass) {
  for (int32_t k = f.GetCount() - 1; k > 0; --k) {
    TTextRange& prev = f.GetRange(k - 1);
    const TTextRange next = f.GetRange(k);
    if (!MeetAtParEnd(doc, prev, next)) continue;
    const bool cellAtJoint = InTable(doc, prev.end) || InTable(doc, next.start);
    if (cellAtJoint && !(cellPass && CellJoinAllowed(doc, prev, next, *cellPass))) continue;
    prev.end = next.end;
    f.DeleteRange(k);
  }
}

// The block of cells a range from one cell to another of the same table spans: the cells of its
// rows whose extent meets the band of its two end cells.
TFragmentPtr CellBlockOf(TDoc& doc, const TTextRange& r) {
  const TTextRange table = TableRange(doc, r.start.paragraph);
  PaginateToPar(doc, table.end.paragraph);
  const auto [startLeft, startRight] = GetCellBoundaries(doc, r.start.paragraph);
  const auto [endLeft, endRight] = GetCellBoundaries(doc, r.end.paragraph);
  const TTableRow* firstRow = RowProps(doc, r.start.paragraph);
  const TTableRow* lastRow = RowProps(doc, r.end.paragraph);
  // The lower row bound comes from the start and the upper one from the end without a comparison,
  // so the range has to be ordered already.
  const int32_t low = firstRow ? firstRow->rowNumber : kNoRowBound;
  const int32_t high = lastRow ? lastRow->rowNumber : kNoRowBound;
  // The end cell may lie left of the start cell, hence the outer edges of both: cells spanning 200
  // to 300 and 0 to 100 give the band 0 to 300, which also takes in the columns between them.
  return GetColumnCellRanges(doc, table, std::min(startLeft, endLeft), std::max(startRight, endRight), low, high);
}

void RepaintFragments(TDoc& doc, std::initializer_list<TTextRange> ranges) {
  // The list is emptied first so that it holds just the non-empty ranges passed in; if there are
  // none, no repaint is requested.
  TFragmentPtr f = NewCompoundFragment();
  f->SetCount(0);
  for (const TTextRange& r : ranges)
    if (!IsRangeEmpty(r)) f->InsertRange(f->GetCount(), r);
  if (f->GetCount() > 0) RepaintRange(doc, *f);
}

// Repaints what the change from the old selection to the current one touched.
void RepaintSelectionDifference(TDoc& doc, const TCompoundFragment& old) {
  const TCompoundFragment& now = doc.Selection();
  // With several ranges on either side no exact difference is worked out. The stretch from the
  // earlier start to the later end is repainted, unchanged text between included; if the selection
  // is now empty, the old ranges are enough.
  if (old.GetCount() > 1 || now.GetCount() > 1) {
    if (now.IsEmpty()) {
      RepaintRange(doc, old);
      return;
    }
    const TTextRange a = old.GetOuterRange();
    const TTextRange b = now.GetOuterRange();
    TTextRange both;
    MakeTextRange(both, EarlierOf(a.start, b.start), LaterOf(a.end, b.end));
    RepaintFragments(doc, {both});
    return;
  }
  // Index 0 is read unchecked from here on, so both lists must hold at least one range, even if it
  // is empty.
  const TTextRange& before = old.GetRange(0);
  const TTextRange& after = now.GetRange(0);
  // A picture's selection frame goes as a whole when the selection shrinks inside it.
  if (IsSingleObjectRange(doc, before) && ComparePositions(after.start, before.start) >= 0 &&
      ComparePositions(after.end, before.end) <= 0) {
    RepaintFragments(doc, {before});
    return;
  }
  TTextRange first;
  TTextRange second;
  // The returned count says how many of the two ranges to use. A selection growing from characters
  // 2 to 8 into 2 to 12 needs only 8 to 12 repainted; a count of 0 repaints nothing.
  const int count = RangeSymmetricDifference(first, second, before, after);
  if (count == 1) RepaintFragments(doc, {first});
  if (count == 2) RepaintFragments(doc, {first, second});
}

}  // namespace

void NormalizeRangeEnds(const TDoc& doc, TTextRange& range, TCellRule cells) {
  const int32_t last = doc.ParCount() - 1;
  for (TTextPos* p : {&range.start, &range.end}) {
    // The paragraph is clamped before the character because the character's limit is that
    // paragraph's length. The document needs at least one paragraph, or the upper bound would fall
    // below the lower one.
    p->paragraph = std::clamp(p->paragraph, 0, last);
    p->character = std::clamp(p->character, 0, ParLength(doc, p->paragraph));
  }
  if (ComparePositions(range.start, range.end) > 0) std::swap(range.start, range.end);
  // A start behind the mark selects nothing of its paragraph: with 5 characters in paragraph 2,
  // (2,5) becomes (3,0). At the end of a cell it stays, since moving on would put it into the next
  // cell.
  const int32_t startPar = range.start.paragraph;
  if (AtParEnd(doc, range.start) && startPar < last &&
      (!IsTablePar(doc, startPar) || InSameCell(doc, startPar, startPar + 1)))
    SetTextPos(range.start, startPar + 1, 0);
  const int32_t endPar = range.end.paragraph;
  if (range.end.character == 0 && endPar > 0 && !(cells == TCellRule::Respect && IsTablePar(doc, endPar)))
    range.end = ParEndPos(doc, endPar - 1);
  // The two moves can make the ends cross. An empty range at (2,5), outside tables and with 5
  // characters in paragraph 2, gets its start moved to (3,0) while its end stays; the end then
  // follows, leaving an empty range at (3,0).
  if (ComparePositions(range.end, range.start) < 0) range.end = range.start;
}

void NormalizeFragments(const TDoc& doc, TCompoundFragment& f) {
  // A cell's last paragraph selected up to its mark stands for the whole cell.
  for (int32_t k = 0; k < f.GetCount(); ++k) {
    TTextRange& r = f.GetRange(k);
    const int32_t par = r.start.paragraph;
    // Only a range within one paragraph is widened, wherever in it the range starts. In a cell of
    // paragraphs 6 to 8, a range from (8,3) to the end of 8 grows back to the cell's start in 6.
    if (r.end.paragraph != par || !AtParEnd(doc, r.end) || !IsTablePar(doc, par) || IsRowEnd(doc, par) ||
        !EndsCell(doc, par))
      continue;
    r.start = CellRange(doc, par).start;
  }
  // Widening comes first because it can make ranges overlap. The joins below compare neighbours
  // only, so they depend on the sorted and merged list this call leaves.
  f.Normalize();
  if (doc.TableRows().empty()) {
    JoinAtParEnds(doc, f, std::nullopt);
    return;
  }
  // Cells has to run before Rows: the first pass can build a full row out of its cells, and the
  // second joins nothing in a table but full rows.
  JoinAtParEnds(doc, f, TJoinPass::Cells);
  JoinAtParEnds(doc, f, TJoinPass::Rows);
}

void NormalizeSelection(TDoc& doc) {
  TCompoundFragment& selection = doc.Selection();
  if (selection.IsEmpty()) return;
  if (selection.GetCount() == 1) {
    const TTextRange& only = selection.GetRange(0);
    // A single range that is exactly one table is left as it is; the loop below would break it up
    // into a block of cells.
    if (InTable(doc, only.start) && SameRange(only, TableRange(doc, only.start.paragraph))) return;
  }
  // Backwards, because a range can be replaced by several cell ranges at its index, which shifts
  // only the ranges already handled.
  for (int32_t k = selection.GetCount() - 1; k >= 0; --k) {
    TTextRange r = selection.GetRange(k);
    NormalizeRangeEnds(doc, r, TCellRule::Respect);
    // A range inside one cell that takes in the cell's mark stands for the whole cell, so its
    // start moves back to the cell's start.
    if (EndsAtCellEnd(doc, r) && InSameCell(doc, r.start.paragraph, r.end.paragraph) && InTable(doc, r.start))
      r.start = CellRange(doc, r.end.paragraph).start;
    selection.GetRange(k) = r;
    if (r.start.paragraph == r.end.paragraph) continue;
    const bool startInTable = InTable(doc, r.start);
    const bool endInTable = InTable(doc, r.end);
    if (!startInTable && !endInTable) continue;
    if (startInTable && endInTable && InSameTable(doc, r.start.paragraph, r.end.paragraph)) {
      if (InSameCell(doc, r.start.paragraph, r.end.paragraph)) continue;
      TFragmentPtr block = CellBlockOf(doc, r);
      selection.DeleteRange(k);
      // Inserting from the last cell to the first at the same index k leaves the cells in their
      // original order.
      for (int32_t b = block->GetCount() - 1; b >= 0; --b)
        if (!IsRangeEmpty(block->GetRange(b))) selection.InsertRange(k, block->GetRange(b));
      continue;
    }
    // Crossing a table's edge takes whole rows.
    if (startInTable) r.start = RowRange(doc, r.start.paragraph).start;
    // Both edge rules apply when the range runs from one table into another: it then takes the
    // whole row at its start and the whole row at its end.
    if (endInTable) r.end = ParEndPos(doc, RowRange(doc, r.end.paragraph).end.paragraph);
    selection.GetRange(k) = r;
  }
  // A range whose block had no non-empty cell was deleted without replacement. An empty list gets
  // one range back, since other code here reads range 0 without checking the count.
  if (selection.GetCount() == 0) selection.SetCount(1);
  NormalizeFragments(doc, selection);
}

void SplitFragmentsAtCells(const TDoc& doc, TCompoundFragment& f) {
  // Cut-off parts are collected here and inserted after the loop, so the indexes of the ranges
  // still to be visited do not shift.
  std::vector<TTextRange> pieces;
  for (int32_t k = f.GetCount() - 1; k >= 0; --k) {
    TTextRange& r = f.GetRange(k);
    // Walks from the range's end back to its start and cuts off the tail at each cell. With text
    // in paragraphs 1 and 4 and one-paragraph cells in 2 and 3, the pieces are 4, then 3, then 2,
    // and the range itself keeps 1.
    for (int32_t par = r.end.paragraph; par >= r.start.paragraph && !IsRangeEmpty(r);) {
      if (!IsTablePar(doc, par)) {
        --par;
        continue;
      }
      const TTextRange cell = CellRange(doc, par);
      par = cell.start.paragraph - 1;
      const int startOrder = ComparePositions(cell.start, r.start);
      // A range that starts inside this cell, or that the cell covers from its start to the
      // range's end, keeps what is left as its own part. The loop then ends, because par now lies
      // before the range's start.
      if (startOrder < 0 || (startOrder == 0 && ComparePositions(cell.end, r.end) >= 0)) continue;
      TTextRange after;
      // The end has already been pulled back past later cells, so this is the text between this
      // cell and the next one cut. For adjacent cells the start falls behind the end and nothing
      // is added.
      MakeTextRange(after, TextPosAt(cell.end.paragraph + 1, 0), r.end);
      if (ComparePositions(after.start, after.end) < 0) pieces.push_back(after);
      TTextRange own;
      MakeTextRange(own, LaterOf(cell.start, r.start), EarlierOf(cell.end, r.end));
      pieces.push_back(own);
      // If the range began exactly at the cell, nothing remains in front of it; making the range
      // empty ends the inner loop.
      if (startOrder == 0) r.end = r.start;
      else r.end = ParEndPos(doc, cell.start.paragraph - 1);
    }
  }
  for (const TTextRange& piece : pieces) f.InsertRange(f.GetCount(), piece);
  f.Normalize();
}

// Expects the list in text order. Within paragraphs 0 to 9, selecting 3 to 5 whole gives the raw
// gaps (0,0) to (3,0) and the end of 5 to the end of 9; addGap trims them to paragraphs 0 to 2 and
// 6 to 9.
void ComplementFragments(const TDoc& doc, TCompoundFragment& f, const TTextRange& range) {
  std::vector<TTextRange> gaps;
  TTextPos from = range.start;
  auto addGap = [&](const TTextPos& to) {
    TTextRange gap;
    MakeTextRange(gap, from, EarlierOf(to, range.end));
    if (AtParEnd(doc, gap.start) && gap.start.paragraph < range.end.paragraph)
      SetTextPos(gap.start, gap.start.paragraph + 1, 0);
    if (gap.end.character == 0 && gap.end.paragraph > range.start.paragraph)
      gap.end = ParEndPos(doc, gap.end.paragraph - 1);
    if (ComparePositions(gap.end, gap.start) < 0) gap.end = gap.start;
    gaps.push_back(gap);
  };
  for (int32_t k = 0; k < f.GetCount(); ++k) {
    const TTextRange& r = f.GetRange(k);
    addGap(r.start);
    // The later position is kept so that a range lying inside an earlier one cannot move the start
    // of the next gap back.
    from = LaterOf(from, r.end);
  }
  addGap(range.end);
  // The size tested is the one before erasing, so of two or more gaps all the empty ones go, even
  // if none remains. That happens when the whole range was selected; the list then gets a single
  // range again below.
  std::erase_if(gaps, [&](const TTextRange& gap) { return IsRangeEmpty(gap) && gaps.size() > 1; });
  f.SetCount(0);
  for (const TTextRange& gap : gaps) f.InsertRange(f.GetCount(), gap);
  if (f.GetCount() == 0) f.SetCount(1);
  // A gap can run across cells. Cutting it there first leaves it to NormalizeFragments to join
  // only those parts that make up whole cells or rows.
  SplitFragmentsAtCells(doc, f);
  NormalizeFragments(doc, f);
}

bool ExtendToCollapsed(TDoc& doc, TCompoundFragment& f) {
  bool changed = false;
  for (int32_t k = 0; k < f.GetCount(); ++k) {
    TTextRange& r = f.GetRange(k);
    // Only ranges that run from a paragraph's start to a paragraph's end qualify, and only if
    // another paragraph follows.
    if (r.start.character != 0 || !AtParEnd(doc, r.end) || r.end.paragraph + 1 >= doc.ParCount()) continue;
    const auto [first, last] = CollapsedRangeOfPar(doc, r.end.paragraph + 1);
    // The collapsed run must begin right behind the range. With paragraphs 5 to 8 collapsed, a
    // range ending with 4 is extended to the end of 8, while one ending with 6 stays as it is.
    if (first != r.end.paragraph + 1) continue;
    r.end = ParEndPos(doc, last);
    changed = true;
  }
  if (changed) NormalizeFragments(doc, f);
  return changed;
}

void RemoveCollapsedFromFragments(TDoc& doc, TCompoundFragment& f) {
  const bool hasNotes = doc.StoryParCount(TStory::Footnotes) + doc.StoryParCount(TStory::Endnotes) > 0;
  // With nothing collapsed the list is returned untouched, not even normalised.
  if (UpdateCollapsedRanges(doc) == 0) return;
  TFragmentPtr hidden = NewCompoundFragment();
  hidden->SetCount(0);
  for (const auto& [first, last] : doc.Navigation().collapsed.pairs) {
    TTextRange r;
    MakeTextRange(r, TextPosAt(first, 0), ParEndPos(doc, last));
    hidden->InsertRange(hidden->GetCount(), r);
  }
  if (hasNotes) {
    const int32_t mainLast = doc.StoryLastPar(TStory::Main);
    for (int32_t k = f.GetCount() - 1; k >= 0; --k) {
      const TTextRange& r = f.GetRange(k);
      // Only paragraphs behind the main story can be notes. The list is in text order, so going
      // from the back, the first range that ends in the main story ends the search.
      if (r.end.paragraph <= mainLast) break;
      for (int32_t par = std::max(r.start.paragraph, mainLast + 1); par <= r.end.paragraph; ++par)
        if (IsNoteOfCollapsedText(doc, par)) hidden->InsertRange(hidden->GetCount(), GetParRange(doc, par));
    }
  }
  if (hidden->GetCount() == 0) return;
  f.Subtract(*hidden);
  // Subtracting leaves ends at the borders of the hidden text. With 5 to 8 hidden, a range over 4
  // to 9 leaves one part ending at (5,0) and one starting at the end of 8; these become the end of
  // 4 and (9,0).
  for (int32_t k = 0; k < f.GetCount(); ++k) NormalizeRangeEnds(doc, f.GetRange(k), TCellRule::Ignore);
  NormalizeFragments(doc, f);
}

bool FragmentsEqual(const TDoc& doc, const TCompoundFragment& a, const TCompoundFragment& b) {
  TFragmentPtr x = CloneCompoundFragment(a);
  TFragmentPtr y = CloneCompoundFragment(b);
  NormalizeFragments(doc, *x);
  NormalizeFragments(doc, *y);
  return x->SameAs(*y);
}

bool HasSelection(const TDoc& doc) { return !doc.Selection().IsEmpty(); }

bool HasSingleSelection(const TDoc& doc) { return doc.Selection().GetCount() == 1 && HasSelection(doc); }

TTextPos GetSelectionStartPos(const TDoc& doc) {
  return HasSingleSelection(doc) ? doc.Selection().GetRange(0).start : doc.caret;
}

bool IsPosSelected(const TDoc& doc, const TTextPos& pos) { return PosInFragment(pos, doc.Selection()); }

// One range has to cover the paragraph by itself; two ranges that cover it only together do not
// count.
bool IsParSelected(const TDoc& doc, int32_t par) {
  const TTextPos start = TextPosAt(par, 0);
  const TTextPos end = ParEndPos(doc, par);
  const TCompoundFragment& selection = doc.Selection();
  for (int32_t k = 0; k < selection.GetCount(); ++k) {
    const TTextRange& r = selection.GetRange(k);
    if (ComparePositions(r.start, start) <= 0 && ComparePositions(r.end, end) >= 0) return true;
  }
  return false;
}

// Counts after joining, on a clone: neighbouring paragraphs outside tables that were selected one
// by one count as one range, and the selection keeps its own list.
bool IsSelectionOneRange(const TDoc& doc) {
  TFragmentPtr copy = CloneCompoundFragment(doc.Selection());
  NormalizeFragments(doc, *copy);
  return copy->GetCount() == 1;
}

uint8_t GetSelectionStory(const TDoc& doc) {
  const TCompoundFragment& selection = doc.Selection();
  if (selection.IsEmpty()) return static_cast<uint8_t>(doc.StoryOfPar(doc.caret.paragraph));
  const TStory first = doc.StoryOfPar(selection.GetRange(0).start.paragraph);
  for (int32_t k = 1; k < selection.GetCount(); ++k)
    if (doc.StoryOfPar(selection.GetRange(k).start.paragraph) != first) return kSeveralStories;
  return static_cast<uint8_t>(first);
}

bool SelectionHasOnlyRowEnds(const TDoc& doc) {
  if (!HasSelection(doc) || !IsSelectionInTable(doc)) return false;
  return SplitFragmentsAtRows(doc, doc.Selection())->IsEmpty();
}

bool IsSelectionFullyOnScreen(TDoc& doc) {
  const TCompoundFragment& selection = doc.Selection();
  PaginateToPar(doc, selection.Current().end.paragraph);
  for (int32_t k = 0; k < selection.GetCount(); ++k)
    if (!doc.Layout().IsRangeOnScreen(doc, selection.GetRange(k))) return false;
  return true;
}

bool IsSelectionOffScreen(TDoc& doc) {
  const TCompoundFragment& selection = doc.Selection();
  // Whether a range is on screen is asked of the layout, so pagination is first brought to the
  // last paragraph, which covers every range.
  PaginateToPar(doc, doc.ParCount() - 1);
  for (int32_t k = 0; k < selection.GetCount(); ++k)
    if (doc.Layout().IsRangeOnScreen(doc, selection.GetRange(k))) return false;
  return true;
}

void SelectRange(TDoc& doc, const TTextPos& start, const TTextPos& end, uint32_t flags) {
  StopInstanceSearch(doc);
  TFragmentPtr old;
  // A replaced selection is repainted too, or the new one would not show.
  if (!(flags & sfNoNotify)) old = CloneCompoundFragment(doc.Selection());
  TTextRange range;
  MakeTextRange(range, start, end);
  // Has to be read before the selection is overwritten below, because without an earlier selection
  // the anchor is set anew.
  const bool hadSelection = HasSelection(doc);
  NormalizeRangeEnds(doc, range, TCellRule::Respect);
  // The anchor is the end the selection started from, whichever way it runs.
  TTextPos& anchor = doc.selectionState.anchor;
  // An anchor still inside or at an end of the new range is kept, so a selection can be extended
  // around it. Otherwise the caller's start is used, not the ordered one: selecting from (5,3)
  // back to (2,0) puts the anchor at (5,3). That raw position has not been clamped yet, hence the
  // two lines after it.
  if (!hadSelection || !PosInRangeInclusive(anchor, range)) {
    anchor = start;
    anchor.paragraph = std::clamp(anchor.paragraph, 0, doc.ParCount() - 1);
    anchor.character = std::clamp(anchor.character, 0, ParLength(doc, anchor.paragraph));
  }
  TCompoundFragment& selection = doc.Selection();
  // sfReplace wins over sfAddToBase when both are set. Replacing also clears the base, so ranges
  // stored earlier do not come back with a later sfAddToBase.
  if ((flags & sfReplace) || !(flags & sfAddToBase)) {
    selection.SetRange(range.start.paragraph, range.start.character, range.end.paragraph, range.end.character);
    doc.selectionState.base->Clear();
  } else {
    // Rebuilding from the base on each call lets the added range shrink again: after paragraphs 3
    // to 8, a call with 3 to 5 leaves the base and 3 to 5, without a remainder of 6 to 8.
    selection.Assign(*doc.selectionState.base);
    selection.SetShape(TFragmentShape::Ranges);
    if (selection.IsEmpty()) selection.SetCount(0);
    selection.InsertRange(0, range);
  }
  NormalizeSelection(doc);
  if (selection.IsEmpty()) selection.Clear();
  if (!(flags & sfNoNotify)) doc.Layout().SelectionChanged(doc);
  // Runs after the notification, so changes that it makes to the selection are part of the
  // difference. With sfNoNotify there is no old copy and this step is skipped.
  if (old && !doc.Flags().Test(TDocFlag::NoRepaint)) RepaintSelectionDifference(doc, *old);
  if (!(flags & sfNoInterfaceUpdate)) ShellServices().InvalidateUserInterface();
}

void SelectAll(TDoc& doc) {
  const TTextRange story = CaretStoryRange(doc);
  SelectRange(doc, story.start, story.end, 0);
}

void ClearSelection(TDoc& doc, uint32_t flags) {
  if (!HasSelection(doc)) return;
  SelectRange(doc, TTextPos{}, TTextPos{}, flags);
}

void InvertSelection(TDoc& doc) {
  // The selection is changed in place and not through SelectRange, so this method has to notify
  // and paint by itself. It sets neither the anchor nor the base.
  ComplementFragments(doc, doc.Selection(), CaretStoryRange(doc));
  doc.Layout().SelectionChanged(doc);
  ShellServices().InvalidateUserInterface();
  doc.Layout().Paint(doc, nullptr);
}

void StoreSelectionBase(TDoc& doc) {
  TCompoundFragment& base = *doc.selectionState.base;
  base.Assign(doc.Selection());
  SplitFragmentsAtCells(doc, base);
}

void AdjustAnchorToSelection(TDoc& doc) {
  TTextPos& anchor = doc.selectionState.anchor;
  const TCompoundFragment& selection = doc.Selection();
  for (int32_t k = 0; k < selection.GetCount(); ++k) {
    const TTextRange& r = selection.GetRange(k);
    if (!PosInRangeInclusive(anchor, r)) continue;
    if (SamePos(anchor, r.start) || SamePos(anchor, r.end)) return;
    const bool onePar = r.start.paragraph == r.end.paragraph;
    // Distance is measured in characters within one paragraph and otherwise in whole paragraphs.
    // In a range over paragraphs 2 to 10, an anchor in 5 is 3 from the start and 5 from the end,
    // so it goes to the start, as it does on a tie.
    const int32_t toStart = onePar ? anchor.character - r.start.character : anchor.paragraph - r.start.paragraph;
    const int32_t toEnd = onePar ? r.end.character - anchor.character : r.end.paragraph - anchor.paragraph;
    anchor = toStart <= toEnd ? r.start : r.end;
    return;
  }
  anchor = selection.GetRange(0).start;
}

void SelectionChanged(TDoc& doc) {
  TSelectionState& state = doc.selectionState;
  doc.Flags().Clear(TDocFlag::SelectionListsValid);
  if (!doc.Flags().Test(TDocFlag::KeepShapeSelection) && HasSelection(doc) && !doc.selectedShapes.empty()) {
    // Selected text and selected shapes exclude each other.
    doc.selectedShapes.clear();
    doc.Layout().Paint(doc, nullptr);
  }
  state.shapesOfSelectedText.clear();
  // This matters when KeepShapeSelection let the shapes stay selected: one anchored in a fully
  // selected paragraph is dropped. Shapes with a negative anchor index are kept.
  std::erase_if(doc.selectedShapes, [&](const TShape* shape) {
    const int32_t anchor = shape->AnchorParIndex();
    return anchor >= 0 && IsParSelected(doc, anchor);
  });
  doc.CheckWrapPointsEditing();
  StopInstanceSearch(doc);
  // What typing takes is found again where the selection now is: the text there may have
  // changed (a style applied at the caret) although the caret stayed.
  if (!doc.Flags().Test(TDocFlag::KeepTypingAttrs)) doc.pendingTypingCaret = TTextPos{.paragraph = -1};
  // The copy is taken before hidden text is removed below; taken later, it would lack what was
  // selected under collapsed headings.
  state.copy->Assign(doc.Selection());
  if (HasSelection(doc)) {
    // Here the two lists part. With paragraphs 5 to 8 collapsed under a heading in 4, selecting 4
    // gives a copy of 4 to 8 and a selection of 4 alone. The formats below are therefore worked
    // out from the visible text.
    if (UpdateCollapsedRanges(doc) > 0) {
      ExtendToCollapsed(doc, *state.copy);
      RemoveCollapsedFromFragments(doc, doc.Selection());
      if (doc.Selection().IsEmpty()) state.copy->Clear();
    }
    GetCommonParFormat(doc, doc.Selection(), state.commonParFormat);
    GetCommonCharFormat(doc, doc.Selection(), state.commonCharFormat);
    if (doc.HasFloatingShapes()) state.shapesOfSelectedText = FloatingShapesInWholeParagraphs(doc, doc.Selection());
    return;
  }
  // The caret's paragraph index is limited to the last paragraph, so a caret beyond the end still
  // yields a format.
  state.commonParFormat = doc.Par(std::min(doc.caret.paragraph, doc.ParCount() - 1)).Format();
  if (!doc.Flags().Test(TDocFlag::KeepTypingAttrs)) CharAttrsAt(doc, ClampToVisible(doc, doc.caret), state.commonCharFormat);
}

void ScrollToNextSelectedPart(TDoc& doc) {
  // The caret is moved below as a means of scrolling, so its position is kept here to be put back.
  const TTextPos savedCaret = doc.caret;
  PaginateToPar(doc, doc.ParCount() - 1);
  const TCompoundFragment& selection = doc.Selection();
  std::vector<TTextRange> onScreen;
  std::vector<TTextRange> offScreen;
  for (int32_t k = 0; k < selection.GetCount(); ++k) {
    const TTextRange& r = selection.GetRange(k);
    (doc.Layout().IsRangeOnScreen(doc, r) ? onScreen : offScreen).push_back(r);
  }
  const TDocView& view = doc.View();
  const int32_t windowTop = view.ScrollPos().y;
  const int32_t windowHeight = view.ClientRect().bottom - view.ClientRect().top;
  const int32_t windowBottom = windowTop + windowHeight;
  auto topOf = [&](const TTextRange& r) -> std::optional<int32_t> {
    const std::optional<TRect> line = doc.Layout().GetLineRect(doc, r.start);
    if (!line) return std::nullopt;
    return line->top;
  };
  // A visible range cut at the window's bottom: page on through it.
  for (const TTextRange& r : onScreen) {
    TTextRange last;
    // Tests just the last character of the range: if it shows, the range is not cut at the bottom.
    SetRangeInPar(last, r.end.paragraph, std::max(0, r.end.character - 1), r.end.character);
    if (doc.Layout().IsRangeOnScreen(doc, last)) continue;
    const TPoint before = view.ScrollPos();
    // Moves nine tenths of the window, so a window 1000 high scrolls by 900 and keeps 100 of the
    // old view. If the position does not change, the view cannot go further and the search
    // continues.
    doc.View().ScrollToY(before.y + windowHeight * 9 / 10);
    if (!(doc.View().ScrollPos() == before)) return;
  }
  const TTextRange* chosen = nullptr;
  int32_t chosenTop = 0;
  // The first pass accepts only tops at or below the window's bottom; the second accepts any. With
  // the window at 1000 to 2000 and parts at 300, 2500 and 4000, 2500 is chosen; if 300 is the only
  // one, the second pass wraps round to it.
  for (int pass = 0; pass < 2 && chosen == nullptr; ++pass) {
    for (const TTextRange& r : offScreen) {
      const std::optional<int32_t> top = topOf(r);
      if (!top || (pass == 0 && *top < windowBottom)) continue;
      if (chosen == nullptr || *top < chosenTop) {
        chosen = &r;
        chosenTop = *top;
      }
    }
  }
  if (chosen == nullptr) {
    // Everything selected shows at least in part: bring in the one cut at the window's top.
    for (const TTextRange& r : onScreen) {
      const std::optional<int32_t> top = topOf(r);
      if (!top || *top >= windowTop) continue;
      if (chosen == nullptr || *top < chosenTop) {
        chosen = &r;
        chosenTop = *top;
      }
    }
  }
  if (chosen == nullptr) return;
  TTextPos at = chosen->start;
  doc.Layout().LocatePosition(doc, at);
  doc.Layout().SetCaretPos(doc, at, 0);
  doc.Layout().ScrollToCaret(doc, TScrollMode::Middle);
  TTextPos back = savedCaret;
  doc.Layout().LocatePosition(doc, back);
  {
    // The caret returns with KeepView set so that this second move does not undo the scrolling
    // just done.
    TFlagGuard keepView(doc.Flags(), TDocFlag::KeepView);
    doc.Layout().SetCaretPos(doc, back, 0);
  }
  doc.Layout().Paint(doc, nullptr);
}
