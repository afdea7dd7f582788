/*
 * Builds a windowless document from the selection by writing each range as RTF into memory and
 * pasting it at the end of that holder. Ordinary ranges follow one another. For whole table
 * columns the complete rows are copied, and the cells that were not selected are then deleted from
 * the holder. Trimming and joining are done on the holder, and a failed step makes the whole copy
 * null.
 */
#include "commands/SelectionCopy.h"

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "base/ContentToken.h"
#include "base/FormatProps.h"
#include "base/Memory.h"
#include "commands/ClipboardCommands.h"
#include "commands/EditCommands.h"
#include "document/model/CompoundFragment.h"
#include "document/model/Document.h"
#include "document/model/DocumentFiles.h"
#include "document/model/Paragraph.h"
#include "document/model/TableStructure.h"
#include "document/ops/CellOperations.h"
#include "document/ops/OperationArgs.h"
#include "document/ops/OperationDispatcher.h"
#include "document/ops/Paste.h"

namespace {

using TCellPlace = std::pair<int32_t, int32_t>;  // row within the copied rows, column

constexpr int32_t kHolderTextSize = 20;  // half points

// One empty paragraph whose mark has a size of its own, so the copy starts from known text.
std::unique_ptr<TDoc> MakeHolder(TDoc& source) {
  std::unique_ptr<TDoc> holder = CreateWindowlessDocument(&source.Layout());
  TPar& first = holder->Par(0);
  // The size token comes before the mark so that it applies to it; 20 half points are 10 point.
  if (first.CharCount() == 0) {
    first.AppendToken(cpSize, kHolderTextSize);
    first.AppendToken(ttSpecialChar, scParagraphMark);
  }
  return holder;
}

// Each piece goes after the ones before it.
bool PasteRtfAtEnd(TDoc& holder, const TMemory& rtf) {
  // With no selection the paste goes to the caret, in front of the final mark, which therefore
  // stays last.
  holder.Selection().Clear();
  holder.caret = MainTextFinalMark(holder);
  TPasteData data;
  data.kind = TPasteKind::RtfBuffer;
  data.command = kCmdPaste;
  // Only the address is passed, so rtf must stay alive until PerformOperation returns.
  data.payload = &rtf;
  data.flags = pdAtCaretOnly;
  return PerformOperation(holder, TOperationKind::Paste, TPasteArgs{&data});
}

bool CopyRangeTo(TDoc& source, const TTextRange& range, TDoc& holder) {
  TMemory rtf;
  return WriteRangeAsRtfCopy(source, range, rtf) && PasteRtfAtEnd(holder, rtf);
}

// Each selected cell's place, rows counted from the first selected row.
std::set<TCellPlace> SelectedCellPlaces(const TDoc& doc, const std::vector<int32_t>& cellStarts,
                                        std::vector<int32_t>& rowStarts) {
  for (const int32_t cell : cellStarts) rowStarts.push_back(RowRange(doc, cell).start.paragraph);
  std::ranges::sort(rowStarts);
  // Both unique and the lower_bound below need the sorted order. Cells in rows starting at
  // paragraphs 10, 10 and 16 leave 10 and 16, so a cell of the second row gets ordinal 1.
  rowStarts.erase(std::unique(rowStarts.begin(), rowStarts.end()), rowStarts.end());
  std::set<TCellPlace> places;
  for (const int32_t cell : cellStarts) {
    const int32_t row = RowRange(doc, cell).start.paragraph;
    const auto ordinal = std::ranges::lower_bound(rowStarts, row) - rowStarts.begin();
    places.emplace(static_cast<int32_t>(ordinal), CellColumn(doc, cell));
  }
  return places;
}

// Whole columns: the rows go over whole, then the cells that were not selected leave the copy.
bool CopySelectedColumns(TDoc& source, TDoc& holder) {
  std::vector<int32_t> rowStarts;
  const std::set<TCellPlace> selected = SelectedCellPlaces(source, GetSelectedCellStarts(source), rowStarts);
  if (rowStarts.empty()) return false;
  const TTextRange rows{RowRange(source, rowStarts.front()).start, RowRange(source, rowStarts.back()).end};
  if (!CopyRangeTo(source, rows, holder)) return false;

  TFragmentPtr unselected = NewCompoundFragment();
  unselected->SetCount(0);
  // Starts at -1 so that the first row start makes it 0, matching the ordinals in selected.
  int32_t row = -1;
  // The final paragraph only closes the holder and is left out. Row ends are no cells, and a cell
  // of several paragraphs counts once, at its first.
  for (int32_t par = 0; par < holder.StoryLastPar(TStory::Main); ++par) {
    if (!IsTablePar(holder, par) || IsRowEnd(holder, par) || !StartsCell(holder, par)) continue;
    if (StartsRow(holder, par)) ++row;
    if (!selected.contains({row, CellColumn(holder, par)})) unselected->InsertRange(unselected->GetCount(), CellRange(holder, par));
  }
  if (unselected->IsEmpty()) return true;
  // The cells go in a single operation, so no deletion can shift the columns of cells still to be
  // looked up.
  holder.Selection().Assign(*unselected);
  const bool trimmed = PerformOperation(holder, TOperationKind::DeleteCells,
                                        TDeleteCellsArgs{static_cast<uint8_t>(TDeleteCellsMode::ShiftLeft)});
  holder.Selection().Clear();
  return trimmed;
}

bool CopyRanges(TDoc& source, TDoc& holder) {
  const TCompoundFragment& ranges = source.Selection();
  const bool several = ranges.GetCount() > 1;
  bool copied = false;
  for (int32_t i = 0; i < ranges.GetCount(); ++i) {
    const TTextRange& range = ranges.GetRange(i);
    // A range inside a row's end paragraph holds no cell text.
    if (range.start.paragraph == range.end.paragraph && IsRowEnd(source, range.start.paragraph)) continue;
    // A new paragraph is needed only if the last one has text. With the final mark at 5 a break is
    // inserted; at 0 the previous range already ended its paragraph.
    if (several && MainTextFinalMark(holder).character > 0) {
      holder.caret = MainTextFinalMark(holder);
      (void)PerformOperation(holder, TOperationKind::InsertTextAtCaret, TInsertTextArgs{u"\r", 0});
    }
    if (!CopyRangeTo(source, range, holder)) return false;
    copied = true;
  }
  return copied;
}

}  // namespace

std::unique_ptr<TDoc> CopySelectionToHolder(TDoc& source) {
  if (source.Selection().IsEmpty()) return nullptr;
  // Lives until the function returns, so the scope covers every write of the copy.
  const TClipboardCopyScope copying;
  std::unique_ptr<TDoc> holder = MakeHolder(source);
  const bool columns = IsTableCellSelection(source, source.Selection()) &&
                       GetTableSelectionType(source) == TTableSelection::Columns;
  const bool copied = columns ? CopySelectedColumns(source, *holder) : CopyRanges(source, *holder);
  return copied ? std::move(holder) : nullptr;
}

// The mark is the last character counted: "abc" and its mark give a count of 4 and position 3.
TTextPos MainTextFinalMark(const TDoc& doc) {
  const int32_t last = doc.StoryLastPar(TStory::Main);
  return TTextPos{last, doc.Par(last).CharCount() - 1};
}

bool WriteRangeAsRtfCopy(TDoc& doc, const TTextRange& range, TMemory& rtf) {
  TDocSavingOptions options;
  options.flags = sfCopy;
  options.format = TDocFormat::Rtf;
  options.range = range;
  options.target = &rtf;
  return DocumentFiles().WriteToFile(doc, options).Ok() && rtf.Length() > 0;
}

TTextRange HolderContentRange(const TDoc& holder) {
  TTextPos end = MainTextFinalMark(holder);
  const int32_t last = end.paragraph;
  // A copy ending in a whole paragraph keeps that paragraph's mark.
  if (end.character == 0 && last > 0) end = TTextPos{last - 1, holder.Par(last - 1).CharCount()};
  return TTextRange{TTextPos{}, end};
}
