/*
 * Puts the rows, cells or paragraphs of a loaded content document into a table. The paste
 * functions go through their targets from the last to the first, so that pasted paragraphs do not
 * move a target still to come. The text goes through PasteCellRange, which builds a work document
 * from copies and inserts that. New cell formats are gathered per row in TRowFormatChanges and
 * applied in one FormatRows call at the end. Meanwhile the TableRepairWaits flag makes FixUpTable
 * return at once, since text and row formats do not agree in between.
 */
#include "document/ops/TablePaste.h"

#include <algorithm>
#include <map>
#include <memory>

#include "base/Memory.h"
#include "base/MessageBox.h"
#include "document/model/CompoundFragment.h"
#include "document/model/DocStateFlags.h"
#include "document/model/Field.h"
#include "document/model/ParContent.h"
#include "document/model/Document.h"
#include "document/model/Paragraph.h"
#include "document/model/ParagraphQueries.h"
#include "document/model/TableRow.h"
#include "document/model/TableStructure.h"
#include "document/ops/ContentObjectCopies.h"
#include "document/ops/DocumentImport.h"
#include "document/ops/FormatRecording.h"
#include "document/ops/FormatRowsOperation.h"
#include "document/ops/PastedFormatAdaptation.h"
#include "document/ops/TableInsertion.h"
#include "document/ops/TableRowFormats.h"
#include "document/ops/TextDeletion.h"
#include "document/ops/TextInsertion.h"

namespace {

// The selection as one range per whole cell, in document order.
std::vector<TTextRange> SelectedCells(const TDoc& doc, const TCompoundFragment& selection) {
  TFragmentPtr cells = SplitFragmentsAtRows(doc, selection);
  ExpandFragmentsToCells(doc, *cells);
  std::vector<TTextRange> out;
  for (int32_t i = 0; i < cells->GetCount(); ++i) {
    const TTextRange& r = cells->GetRange(i);
    if (IsRowEnd(doc, r.start.paragraph)) continue;
    // Fragments that begin in the same paragraph count once; otherwise a cell would be cleared and
    // filled twice.
    if (std::none_of(out.begin(), out.end(), [&r](const TTextRange& o) { return o.start.paragraph == r.start.paragraph; }))
      out.push_back(r);
  }
  // The callers pair targets with sources by index and walk backward over stored paragraph
  // numbers, so the order must follow the document.
  std::sort(out.begin(), out.end(),
            [](const TTextRange& a, const TTextRange& b) { return a.start.paragraph < b.start.paragraph; });
  return out;
}

// The paragraph range includes the last paragraph. The format is a copy, value-initialized when
// the row has none for that column.
struct TContentCell {
  int32_t firstPar;
  int32_t lastPar;
  TCellFormat format;
};

// The cells of the content's tables, row by row.
std::vector<TContentCell> ContentCells(const TDoc& content) {
  std::vector<TContentCell> cells;
  const int32_t last = content.StoryLastPar(TStory::Main);
  for (int32_t p = content.StoryFirstPar(TStory::Main); p <= last; ++p) {
    if (!IsTablePar(content, p) || IsRowEnd(content, p)) continue;
    const TTextRange cell = CellRange(content, p);
    const TTableRow* row = RowProps(content, p);
    const int32_t column = CellColumn(content, p);
    TCellFormat format{};
    if (row && column < row->format.cellCount) format = row->format.cells[static_cast<size_t>(column)];
    cells.push_back({cell.start.paragraph, cell.end.paragraph, format});
    // Jumps to the cell's last paragraph, and the loop's increment goes on from there: for a cell
    // of paragraphs 4 to 6, p becomes 6 and then 7.
    p = cell.end.paragraph;
  }
  return cells;
}

// Changed row formats, applied together once the cells are in place.
class TRowFormatChanges {
 public:
  // The first call for a row copies its present format and later calls return the same copy, so
  // changes to several cells of one row add up. References stay valid while other rows are added,
  // as std::map does not move its elements.
  TRowFormat& Of(TTableRow* row) {
    auto [it, added] = m_formats.try_emplace(row);
    if (added) it->second = row->format;
    return it->second;
  }
  // Rows and NewRows are filled side by side, because FormatRows pairs them by index. The anchor
  // must lie in the table whose column boundaries the new edges are snapped to.
  void Apply(TDoc& doc, int32_t anchorPar) {
    if (m_formats.empty()) return;
    TFormatRowsInfo info;
    info.Par = anchorPar;
    for (auto& [row, format] : m_formats) {
      info.Rows.push_back(row);
      info.NewRows.push_back(format);
    }
    FormatRows(doc, info);
  }

 private:
  std::map<TTableRow*, TRowFormat> m_formats;
};

int32_t CellCountOf(const TRowFormat& f) { return std::clamp(f.cellCount, 0, kMaxTableCells); }
// Column c may equal the cell count, which gives the row's right edge.
int32_t LeftOf(const TRowFormat& f, int32_t c) { return c == 0 ? f.leftEdge : f.cells[static_cast<size_t>(c - 1)].rightBoundary; }
int32_t WidthOf(const TRowFormat& f, int32_t c) { return f.cells[static_cast<size_t>(c)].rightBoundary - LeftOf(f, c); }

// The right boundary of the cell before the caret's, or its row's left edge.
int32_t InsertionEdge(const TRowFormat& f, int32_t caretColumn) { return LeftOf(f, std::min(caretColumn, CellCountOf(f))); }

// The rows of the table that starts the content; empty when it starts with text.
std::vector<TTableRow*> ContentRows(const TDoc& content) {
  const int32_t first = content.StoryFirstPar(TStory::Main);
  if (content.ParCount() == 0 || !IsTablePar(content, first)) return {};
  return TableRowsOf(content, first);
}

// Shows the message itself, so a caller only has to return false. The callers check the rows
// before they touch the document, so a refused paste changes nothing.
bool ExceedsColumns(int32_t cells) {
  if (cells <= kMaxTableCells) return false;
  ShowInfo(kMsgTooManyColumns);
  return true;
}

// Where a pasted row goes: the start of the row's cell at the column, or of its row end.
TTextPos CellStartOrRowEnd(const TDoc& doc, const TTableRow* row, int32_t column) {
  const std::vector<int32_t> cells = RowCellStarts(doc, RowEndPar(doc, row));
  return TextPosAt(column < static_cast<int32_t>(cells.size()) ? cells[static_cast<size_t>(column)] : RowEndPar(doc, row), 0);
}

// The whole content row goes in at the position.
void PasteContentRow(TDoc& doc, TDoc& content, const TTableRow* row, const TTextPos& at) {
  const int32_t rowEnd = RowEndPar(content, row);
  // The range includes the row-end paragraph, which PasteCellRange drops, so the cells join the
  // destination row and bring no row end of their own.
  PasteCellRange(doc, content, RowRange(content, rowEnd).start.paragraph, rowEnd, at);
}

// Deletes what the cell holds but its end mark.
void ClearCellText(TDoc& doc, int32_t cellFirstPar) {
  const TTextRange cell = CellRange(doc, cellFirstPar);
  // The last character is the end mark and stays: with 5 characters in the last paragraph, the
  // deletion ends at offset 4. In an empty cell both positions meet and nothing is deleted.
  const TTextPos end = TextPosAt(cell.end.paragraph, std::max(0, doc.Par(cell.end.paragraph).CharCount() - 1));
  if (ComparePositions(cell.start, end) < 0) DeleteRange(doc, nullptr, cell.start, 0, end);
}

// Makes the table at least rows long.
std::vector<TTableRow*> RowsAtLeast(TDoc& doc, int32_t par, size_t rows) {
  std::vector<TTableRow*> table = TableRowsOf(doc, par);
  if (rows > table.size()) {
    AddEmptyRowsAtTableEnd(doc, par, static_cast<int32_t>(rows - table.size()));
    table = TableRowsOf(doc, par);
  }
  return table;
}

}  // namespace

bool PasteAsNewColumns(TDoc& doc, TDoc& content) {
  const int32_t caretPar = doc.caret.paragraph;
  const std::vector<TTableRow*> source = ContentRows(content);
  std::vector<TTableRow*> table = TableRowsOf(doc, caretPar);
  if (source.empty() || table.empty()) return false;
  // Rows still to be added copy the last one.
  for (size_t r = 0; r < source.size(); ++r)
    if (ExceedsColumns(CellCountOf(table[std::min(r, table.size() - 1)]->format) + CellCountOf(source[r]->format)))
      return false;
  const int32_t edge = InsertionEdge(table.front()->format, CellColumn(doc, caretPar));
  const int32_t tableFirst = TableRange(doc, caretPar).start.paragraph;
  table = RowsAtLeast(doc, tableFirst, source.size());
  const TFlagGuard waits(doc.Flags(), TDocFlag::TableRepairWaits);
  TRowFormatChanges rows;
  for (size_t r = source.size(); r-- > 0;) {
    const TRowFormat& from = source[r]->format;
    TRowFormat& f = rows.Of(table[r]);
    const int32_t count = CellCountOf(f);
    // The new cells go first when the row starts at or right of the edge, else after the first
    // cell that reaches it: with left edge 0 and boundaries 1000, 2000 and 3000, an edge of 1000
    // gives 1, and 1500 gives 2.
    int32_t at = 0;
    if (f.leftEdge < edge) {
      for (int32_t c = 0; c < count; ++c)
        if (f.cells[static_cast<size_t>(c)].rightBoundary >= edge) {
          at = c + 1;
          break;
        }
    }
    const int32_t added = CellCountOf(from);
    int32_t total = 0;
    for (int32_t k = 0; k < added; ++k) total += WidthOf(from, k);
    // Opens a gap for the pasted cells. Source and target may overlap, so the copy runs from the
    // back; the column check above keeps count + added within kMaxTableCells.
    std::copy_backward(f.cells.begin() + at, f.cells.begin() + count, f.cells.begin() + count + added);
    for (int32_t k = 0; k < added; ++k) {
      TCellFormat& cell = f.cells[static_cast<size_t>(at + k)];
      cell = from.cells[static_cast<size_t>(k)];
      // The copied boundary belongs to the content's table and is replaced. LeftOf reads the
      // boundary just written for the cell before, so the order must be left to right: from 1000,
      // widths 500 and 700 give 1500 and 2200.
      cell.rightBoundary = LeftOf(f, at + k) + WidthOf(from, k);
    }
    // Cells behind the gap move right by the pasted width: with a total of 1200, a boundary of
    // 2000 becomes 3200.
    for (int32_t c = at + added; c < count + added; ++c) f.cells[static_cast<size_t>(c)].rightBoundary += total;
    f.cellCount = count + added;
    PasteContentRow(doc, content, source[r], CellStartOrRowEnd(doc, table[r], at));
  }
  rows.Apply(doc, tableFirst);
  return true;
}

bool PasteCells(TDoc& doc, TDoc& content) {
  const int32_t caretPar = doc.caret.paragraph;
  const std::vector<TTableRow*> source = ContentRows(content);
  std::vector<TTableRow*> table = TableRowsOf(doc, caretPar);
  const TTableRow* caretRow = RowProps(doc, caretPar);
  if (source.empty() || table.empty() || caretRow == nullptr) return false;
  const size_t firstRow = static_cast<size_t>(std::find(table.begin(), table.end(), caretRow) - table.begin());
  const int32_t edge = InsertionEdge(caretRow->format, CellColumn(doc, caretPar));
  // Finds the first cell that ends right of the edge. The test is strict, so a cell ending on the
  // edge is not replaced: with boundaries 1000 and 2000, an edge of 1000 gives column 1, and 2000
  // gives 2, the cell count.
  const auto insertionColumn = [edge](const TRowFormat& f) {
    for (int32_t c = 0; c < CellCountOf(f); ++c)
      if (f.cells[static_cast<size_t>(c)].rightBoundary > edge) return c;
    return CellCountOf(f);
  };
  for (size_t r = 0; r < source.size(); ++r)
    if (ExceedsColumns(insertionColumn(table[std::min(firstRow + r, table.size() - 1)]->format) +
                       CellCountOf(source[r]->format)))
      return false;
  const int32_t tableFirst = TableRange(doc, caretPar).start.paragraph;
  table = RowsAtLeast(doc, tableFirst, firstRow + source.size());
  const TFlagGuard waits(doc.Flags(), TDocFlag::TableRepairWaits);
  // Held because covered cells are deleted whole, with their end marks.
  const TFlagGuard cellEnds(doc.Flags(), TDocFlag::CellEndsDeletable);
  TRowFormatChanges rows;
  for (size_t r = source.size(); r-- > 0;) {
    const TRowFormat& from = source[r]->format;
    TTableRow* row = table[firstRow + r];
    TRowFormat& f = rows.Of(row);
    const int32_t count = CellCountOf(f);
    const int32_t at = insertionColumn(f);
    const int32_t pasted = CellCountOf(from);
    for (int32_t k = 0; k < pasted; ++k) {
      TCellFormat& cell = f.cells[static_cast<size_t>(at + k)];
      // Cells the row lacks are as wide as the pasted ones; the others keep their widths.
      const int32_t right = at + k < count ? cell.rightBoundary : LeftOf(f, at + k) + WidthOf(from, k);
      cell = from.cells[static_cast<size_t>(k)];
      cell.rightBoundary = right;
    }
    // Cells right of a narrower paste stay. A row with boundaries 1000 and 2000, pasted at column
    // 1 with widths 500 and 700, keeps 2000 for cell 1, gets 2700 for cell 2 and so has 3 cells.
    f.cellCount = std::max(count, at + pasted);
    const std::vector<int32_t> cells = RowCellStarts(doc, RowEndPar(doc, row));
    // Only cells the row already has can be deleted; when the paste starts behind the last cell
    // this is 0, and cells has no entry at that column.
    const int32_t covered = std::min(pasted, count - at);
    if (covered > 0)
      DeleteParagraphs(doc, cells[static_cast<size_t>(at)], CellRange(doc, cells[static_cast<size_t>(at + covered - 1)]).end.paragraph);
    // The place is looked up after the deletion: the column now holds the first cell behind the
    // covered ones, or gives the row end when there is none.
    PasteContentRow(doc, content, source[r], CellStartOrRowEnd(doc, row, at));
  }
  rows.Apply(doc, tableFirst);
  return true;
}

int32_t PasteCellRange(TDoc& doc, TDoc& content, int32_t firstPar, int32_t lastPar, const TTextPos& at,
                       TLastMark lastMark) {
  if (lastPar > firstPar && IsRowEnd(content, lastPar)) --lastPar;
  // The range goes through a work document of its own, as a whole document would.
  std::unique_ptr<TDoc> piece = CreateWindowlessDocument();
  while (piece->ParCount() > 0) piece->RemovePar(0);
  TContentObjectCopies copies(content, *piece, firstPar, lastPar, TCopiedRangeObjects::All);
  bool whole = true;
  for (int32_t p = firstPar; p <= lastPar && whole; ++p) {
    const TPar& source = content.Par(p);
    std::unique_ptr<TPar> par = NewPar(*piece);
    par->Format() = source.Format();
    TMemory text;
    copies.Copy(source.Content(), text);
    // Content that cannot be set stops the loop, and the function returns 0 with the destination
    // untouched.
    whole = par->SetOutsideContent(text.Data(), text.Length()) == TParContentError::None;
    if (!whole) break;
    par->Normalize();
    piece->InsertPar(p - firstPar, std::move(par), TStory::Main);
  }
  // The piece holds the copies, so that they go with it when the paste stops short.
  for (TField* field : copies.FieldCopies()) piece->AddRangeObject(field);
  if (!whole) return 0;
  piece->RenumberParIndexes(0);
  // Three paragraphs bring 3 ends with the last mark kept and 2 with it dropped; a single one
  // without its mark brings 0, so its text joins the destination paragraph.
  const int32_t parEnds = lastPar - firstPar + (lastMark == TLastMark::Kept ? 1 : 0);
  // Cells that become a row's last ones are adapted to the row's last cell.
  const bool atRowEnd = IsRowEnd(doc, at.paragraph) && at.paragraph > 0;
  const TTextPos adaptTo = atRowEnd ? TextPosAt(CellRange(doc, at.paragraph - 1).start.paragraph, 0) : at;
  // Captured before the insertion, which changes the text around the position.
  const TPasteDestinationFormat destination = CapturePasteDestination(doc, adaptTo);
  TMemory buffer;
  ImportDocumentContent(doc, *piece, parEnds, buffer);
  const TTextPos end = InsertFragment(doc, buffer, at, 0, doc.StoryOfPar(at.paragraph), parEnds);
  AdaptPastedFormatting(doc, TTextRange{at, end}, destination, false);
  return parEnds;
}

void PasteOverCells(TDoc& doc, TDoc& content, const TCompoundFragment& selection) {
  const std::vector<TTextRange> targets = SelectedCells(doc, selection);
  const std::vector<TContentCell> sources = ContentCells(content);
  if (targets.empty() || sources.empty()) return;
  const TFlagGuard waits(doc.Flags(), TDocFlag::TableRepairWaits);
  const TFlagGuard cellEnds(doc.Flags(), TDocFlag::CellEndsDeletable);
  TRowFormatChanges rows;
  const int32_t tableFirst = TableRange(doc, targets.front().start.paragraph).start.paragraph;
  for (size_t k = targets.size(); k-- > 0;) {
    // With 5 targets and 2 sources, the targets get sources 0, 1, 0, 1, 0 in document order,
    // although the loop runs backward.
    const TContentCell& source = sources[k % sources.size()];
    const int32_t first = targets[k].start.paragraph;
    if (TTableRow* row = RowProps(doc, first)) {
      TCellFormat& cell = rows.Of(row).cells[static_cast<size_t>(CellColumn(doc, first))];
      const int32_t right = cell.rightBoundary;
      cell = source.format;
      cell.rightBoundary = right;
    }
    // The cell's own end mark ends the pasted cell, which brings the format of its last paragraph.
    ClearCellText(doc, first);
    // The inserted ends lead to the paragraph that holds the cell's own end mark: three source
    // paragraphs pasted at 20 bring 2 ends, so last is 22.
    const int32_t last = first + PasteCellRange(doc, content, source.firstPar, source.lastPar, TextPosAt(first, 0), TLastMark::Dropped);
    const TTextRange lastPar{TextPosAt(last, 0), TextPosAt(last, 0)};
    FormatParagraphs(doc, nullptr, &lastPar, content.Par(source.lastPar).Format());
  }
  rows.Apply(doc, tableFirst);
}

void PasteValuesIntoCells(TDoc& doc, TDoc& content, const TCompoundFragment& selection) {
  const int32_t firstValue = content.StoryFirstPar(TStory::Main);
  const int32_t values = content.StoryLastPar(TStory::Main) - firstValue + 1;
  if (values <= 0) return;
  std::vector<TTextRange> targets = SelectedCells(doc, selection);
  // Removed before the targets are paired with values, so that continuation cells use none up.
  std::erase_if(targets, [&doc](const TTextRange& r) { return IsMergedContinuationCell(doc, r.start.paragraph); });
  const TFlagGuard waits(doc.Flags(), TDocFlag::TableRepairWaits);
  const TFlagGuard cellEnds(doc.Flags(), TDocFlag::CellEndsDeletable);
  for (size_t k = targets.size(); k-- > 0;) {
    const int32_t first = targets[k].start.paragraph;
    ClearCellText(doc, first);
    const int32_t value = firstValue + static_cast<int32_t>(k % static_cast<size_t>(values));
    // A value without text leaves the cell cleared.
    if (HasTextBeforeEnd(content.Par(value))) PasteCellRange(doc, content, value, value, TextPosAt(first, 0), TLastMark::Dropped);
  }
}
