/*
 * Converts paragraphs to table rows and back through undoable text and format steps. Towards a
 * table, the selection is first widened or split to whole paragraphs and cleared of breaks; each
 * row then comes from one paragraph split at its separators or from several whole paragraphs, and
 * a row-end paragraph closes it. The way back takes rows from the last to the first, so that the
 * numbers of rows still waiting stay valid. Both directions keep running paragraph counts, because
 * splits, insertions and deletions move whatever follows, and both leave caret and selection in
 * the post actions.
 */
#include "document/ops/TableConversion.h"

#include <algorithm>
#include <memory>

#include "base/ContentToken.h"
#include "base/OptionRecords.h"
#include "base/ScreenMeasures.h"
#include "base/TabTable.h"
#include "document/model/CaretAttributes.h"
#include "document/model/DefaultTableFormat.h"
#include "document/model/DocStateFlags.h"
#include "document/model/Field.h"
#include "document/model/FieldList.h"
#include "document/model/Document.h"
#include "document/model/Paragraph.h"
#include "document/model/PostActions.h"
#include "document/model/TableRow.h"
#include "document/model/TableStructure.h"
#include "document/ops/DropCaps.h"
#include "document/ops/FastReplaceTextOperation.h"
#include "document/ops/FormatRecording.h"
#include "document/ops/RangeObjectEditing.h"
#include "document/ops/SectionOperations.h"
#include "document/ops/TableRowFormats.h"
#include "document/ops/TableInsertion.h"
#include "document/ops/TextInsertion.h"

namespace {

constexpr char16_t kHyphenMinus = 0x2D;

bool IsSeparator(char16_t c, char16_t separator) {
  if (separator != kHyphenMinus) return c == separator;
  switch (c) {
    case 12:
    case 15:
    case 0x2D:
    case 0x2010:
    case 0x2011:
    case 0x2013:
    case 0x2014:
    case 0x2015:
      return true;
    default:
      return false;
  }
}

// The first separator of the paragraph before its end character; -1 when none.
int32_t FindSeparator(const TPar& par, char16_t separator) {
  for (int32_t i = 0; i + 1 < par.CharCount(); ++i)
    if (IsSeparator(GetParChar(par, i), separator)) return i;
  return -1;
}

// Uses the same bounds and test as FindSeparator, so a count of n means that n rounds of finding
// and removing a separator will each succeed.
int32_t CountSeparators(const TPar& par, char16_t separator) {
  int32_t n = 0;
  for (int32_t i = 0; i + 1 < par.CharCount(); ++i)
    if (IsSeparator(GetParChar(par, i), separator)) ++n;
  return n;
}

// Overwrites the last character in place, so no paragraph is added or joined and the callers'
// paragraph numbers still hold.
void SetEndCode(TDoc& doc, int32_t par, TBreakCode code) {
  Perform(std::make_unique<TFastReplaceTextOperation2>(doc, par, doc.Par(par).CharCount() - 1, code));
}

void RemoveRange(TDoc& doc, const TTextPos& start, const TTextPos& end) {
  TTextRange r;
  MakeTextRange(r, start, end);
  RemoveRangeKeepingObjects(doc, r);
}

// The row format of converted row r (1..R) with C cells.
TRowFormat ConvertedRowFormat(const TRowFormat* model, const TDefaultTable& defaults, int32_t r, int32_t rows,
                              int32_t columns) {
  if (model != nullptr) {
    TRowFormat f = *model;
    // The lower bound of 1 keeps the index of the last cell valid even for a model row that
    // reports no cells.
    const int32_t count = std::clamp(f.cellCount, 1, kMaxTableCells);
    if (count != columns) {
      const TCellFormat last = f.cells[static_cast<size_t>(count - 1)];
      // The row keeps its total width and shares it evenly. With left edge 0, width 9000 and 3
      // columns the boundaries become 3000, 6000 and 9000; scaling from the total each time keeps
      // rounding errors from adding up.
      const int32_t width = last.rightBoundary - f.leftEdge;
      f.cellCount = columns;
      for (int32_t k = 0; k < columns; ++k) {
        if (k >= count) f.cells[static_cast<size_t>(k)] = last;
        f.cells[static_cast<size_t>(k)].rightBoundary = f.leftEdge + MulDiv(width, k + 1, columns);
      }
    }
    return f;
  }
  TRowFormat f = FreshRowFormat(columns);
  if (defaults.rows.empty()) return f;
  const size_t count = defaults.rows.size();
  const size_t d = DefaultRowFor(r - 1, rows, count);
  const TRowFormat& first = defaults.rows.front();
  const TRowFormat& dr = defaults.rows[d];
  // Alignment, left edge and preferred width come from the first default row for all rows, so the
  // table gets one outline; the other settings come from the row's own default.
  f.alignment = first.alignment;
  f.leftEdge = first.leftEdge;
  f.preferredWidth = first.preferredWidth;
  f.height = dr.height;
  f.keepTogether = dr.keepTogether;
  f.headerRow = dr.headerRow;
  f.paddings = dr.paddings;
  const int32_t modelCells = std::clamp(dr.cellCount, 0, kMaxTableCells);
  for (int32_t c = 0; c < columns && modelCells > 0; ++c) {
    // First maps to first, last to last, and those between to the inner default cells, repeating
    // the last inner one. With 5 columns and 3 default cells the indices are 0, 1, 1, 1, 2.
    const int32_t m = c == 0 ? 0 : c == columns - 1 ? modelCells - 1 : std::max(0, std::min(c, modelCells - 2));
    TCellFormat cell = dr.cells[static_cast<size_t>(m)];
    // Only the look of the default cell is wanted: its width and merge marks belong to another
    // table's layout.
    cell.rightBoundary = kUnsetProp;
    cell.merged = cell.mergeStart = 0;
    f.cells[static_cast<size_t>(c)] = cell;
  }
  return f;
}

}  // namespace

bool TextToTable(TDoc& doc, int32_t columns, int32_t rows, char16_t separator) {
  if (rows < 1) return false;
  columns = std::clamp(columns, 1, kMaxTableCells);
  const TCompoundFragment& sel = doc.Selection();
  TTextPos start = sel.IsEmpty() ? TextPosAt(doc.caret.paragraph, 0) : sel.GetRange(0).start;
  TTextPos end = sel.IsEmpty() ? TextPosAt(doc.caret.paragraph, doc.Par(doc.caret.paragraph).CharCount()) : sel.Current().end;
  // Text before the selection is split off, so the first converted paragraph starts at 0. A range
  // from character 5 to 12 of paragraph 3 becomes 0 to 7 of paragraph 4; an end in a later
  // paragraph only moves one paragraph down.
  if (start.character > 0) {
    const int32_t shift = end.paragraph == start.paragraph ? start.character : 0;
    start = SplitParagraphAt(doc, start);
    end = TextPosAt(end.paragraph + 1, end.character - shift);
  }
  int32_t last = end.paragraph;
  // A selection that ends at the very start of a paragraph does not include that paragraph.
  if (end.character == 0 && end.paragraph > start.paragraph) {
    last = end.paragraph - 1;
  } else {
    const int32_t markAt = doc.Par(last).CharCount() - 1;
    const TStory story = doc.StoryOfPar(last);
    // Text after the selection is split off. If the range reaches the end of the story, a split
    // before the last mark leaves a paragraph there to follow the table.
    if (end.character > 0 && end.character < markAt) SplitParagraphAt(doc, end);
    else if (last == doc.StoryLastPar(story)) SplitParagraphAt(doc, TextPosAt(last, markAt));
  }
  const int32_t first = start.paragraph;
  // Breaks that cannot stand in a cell become line breaks; a table lies in one section, so a
  // section break in the range joins the sections around it.
  for (int32_t p = last; p >= first; --p) {
    if (doc.Par(p).GetSectionBreak() != 0 && p + 1 < doc.ParCount())
      RemoveSectionBreak(doc, doc.SectionOfPar(p), doc.SectionOfPar(p + 1));
    const TPar& par = doc.Par(p);
    // Starts before the end character, which gets its own code later. One character replaces one,
    // so the positions still to be visited do not move.
    for (int32_t i = par.CharCount() - 2; i >= 0; --i) {
      const char16_t c = GetParChar(par, i);
      if (c == scColumnBreak || c == scPageBreak)
        Perform(std::make_unique<TFastReplaceTextOperation2>(doc, p, i, TBreakCode::LineBreak));
    }
  }
  // A table touching the range lends its row format, the one above before the one below. The
  // format is copied, so the model does not depend on that row while the document changes.
  const TRowFormat* model = nullptr;
  TRowFormat neighbour{};
  if (first > 0 && IsTablePar(doc, first - 1) && RowProps(doc, first - 1) != nullptr) {
    neighbour = RowProps(doc, first - 1)->format;
    model = &neighbour;
  } else if (last + 1 < doc.ParCount() && IsTablePar(doc, last + 1) && RowProps(doc, last + 1) != nullptr) {
    neighbour = RowProps(doc, last + 1)->format;
    model = &neighbour;
  }
  TDefaultTable defaults;
  if (model == nullptr) defaults = LoadDefaultTableFormat(TWithCellFormats::No);

  TParFormat cellFormat = AllUnsetParFormat();
  SetParProp(cellFormat, ppKeepWithNext, 0);
  SetParProp(cellFormat, ppKeepLinesTogether, 0);
  SetParProp(cellFormat, ppPageBreakBefore, 0);
  SetParProp(cellFormat, ppInTable, 1);
  int32_t p = first;
  // One less than first means that no row was made, which the selection and the result test at the
  // end.
  int32_t rowEnd = first - 1;
  for (int32_t r = 1; r <= rows && p <= last; ++r) {
    int32_t missing = 0;
    int32_t rowLast = p;
    if (separator == kSeparatorParagraphs) {
      // With 3 columns and 7 paragraphs, the third row takes 1 paragraph and misses 2 cells.
      const int32_t taken = std::min(columns, last - p + 1);
      rowLast = p + taken - 1;
      for (int32_t k = p; k <= rowLast; ++k) SetEndCode(doc, k, TBreakCode::CellEnd);
      missing = columns - taken;
    } else {
      // At most columns - 1 splits, so surplus separators stay as text in the last cell: "a,b,c,d"
      // in 3 columns gives "a", "b" and "c,d".
      const int32_t splits = std::min(columns - 1, CountSeparators(doc.Par(p), separator));
      int32_t cur = p;
      for (int32_t k = 0; k < splits; ++k) {
        const int32_t at = FindSeparator(doc.Par(cur), separator);
        RemoveRange(doc, TextPosAt(cur, at), TextPosAt(cur, at + 1));
        SplitParagraphAt(doc, TextPosAt(cur, at));
        SetEndCode(doc, cur, TBreakCode::CellEnd);
        ++cur;
        // The split added a paragraph, so the end of the range still to be converted moves with
        // it.
        ++last;
      }
      if (separator == scTab) {
        // Drops surplus tabs only at the start of the row's last cell; tabs after its first other
        // character stay.
        int32_t tabs = 0;
        while (tabs + 1 < doc.Par(cur).CharCount() && GetParChar(doc.Par(cur), tabs) == scTab) ++tabs;
        if (tabs > 0) RemoveRange(doc, TextPosAt(cur, 0), TextPosAt(cur, tabs));
      }
      SetEndCode(doc, cur, TBreakCode::CellEnd);
      rowLast = cur;
      missing = columns - 1 - splits;
    }
    // Missing cells, then the row end.
    const TPar& lastCell = doc.Par(rowLast);
    TCharProps props;
    CharPropsAt(lastCell, lastCell.CharCount(), props);
    const TParFormat missingFormat = CellBaseFormat(lastCell.Format());
    TMemory text;
    for (int32_t k = 0; k < missing; ++k) {
      AppendCharPropTokens(text, props, &DefaultCharProps());
      AppendContentToken(text, ttCellEnd, 0);
      AppendParagraphEnd(text, missingFormat);
    }
    // The row is reached through the handle in the row-end token; nothing here deletes it.
    auto* row = new TTableRow();
    row->format = ConvertedRowFormat(model, defaults, r, rows, columns);
    AppendContentToken(text, ttRowEnd, static_cast<int32_t>(row->Handle()));
    AppendParagraphEnd(text, TableCellParFormat());
    // The count covers the missing cells and the row end, which go in right after the row's last
    // cell.
    InsertFragment(doc, text, TextPosAt(rowLast + 1, 0), 0, doc.StoryOfPar(rowLast), missing + 1);
    TTextRange cells;
    SetTextRange(cells, p, 0, rowLast, doc.Par(rowLast).CharCount());
    FormatParagraphs(doc, nullptr, &cells, cellFormat);
    // With the last filled cell in paragraph 5 and one missing cell, the row end is paragraph 7
    // and the next row starts at 8.
    rowEnd = rowLast + missing + 1;
    last += missing + 1;
    p = rowEnd + 1;
  }
  for (int32_t k = rowEnd; k >= first; --k) CheckDropCaps(doc, k);
  TPostActions& post = doc.CurrentPostActions();
  post.caret = TextPosAt(first, 0);
  if (rowEnd >= first) post.selection->SetRange(first, 0, rowEnd, doc.Par(rowEnd).CharCount());
  else post.selection->Clear();
  return rowEnd >= first;
}

// Returns a reference to the shared record, so a value set through it is the one the next
// TableToText reads.
TTableToTextSettings& TableToTextSettings() { return OptionRecords().Get<TTableToTextSettings>(); }

bool TableToText(TDoc& doc) {
  const char16_t separator = TableToTextSettings().separator;
  const int32_t anchor = doc.Selection().IsEmpty() ? doc.caret.paragraph : doc.Selection().GetRange(0).start.paragraph;
  if (!IsTablePar(doc, anchor)) return false;
  TFragmentPtr ranges;
  if (GetTableSelectionType(doc) == TTableSelection::Rows) {
    ranges = SplitFragmentsAtRows(doc, doc.Selection());
  } else {
    ranges = NewCompoundFragmentFromRange(TableRange(doc, anchor));
    ranges = SplitFragmentsAtRows(doc, *ranges);
  }
  // Whole rows, from the last.
  std::vector<int32_t> rowStarts;
  // Reduces the ranges to row starts; several ranges in one row follow each other, so comparing
  // with the last entry removes the repeats.
  for (int32_t k = 0; k < ranges->GetCount(); ++k) {
    const int32_t start = RowRange(doc, ranges->GetRange(k).start.paragraph).start.paragraph;
    if (rowStarts.empty() || rowStarts.back() != start) rowStarts.push_back(start);
  }
  TFlagGuard deferRepair(doc.Flags(), TDocFlag::TableRepairWaits);
  const int32_t firstPar = rowStarts.empty() ? anchor : rowStarts.front();
  int32_t converted = 0;  // paragraphs the rows leave
  for (auto it = rowStarts.rbegin(); it != rowStarts.rend(); ++it) {
    const TTextRange row = RowRange(doc, *it);
    const std::vector<int32_t> cellStarts = RowCellStarts(doc, *it);
    std::vector<int32_t> cellEnds;
    for (int32_t c : cellStarts) cellEnds.push_back(CellRange(doc, c).end.paragraph);
    TParFormat format = AllUnsetParFormat();
    SetParProp(format, ppInTable, 0);
    if (separator == scTab) {
      const TTableRow* props = RowProps(doc, *it);
      TTabTable tabs;
      for (int32_t c = 0; c < std::clamp(props->format.cellCount, 0, kMaxTableCells); ++c) {
        // Tab stops count from the row's left edge: edge -108 with boundaries 2892 and 5892 gives
        // stops at 3000 and 6000, so the text stays under its old columns.
        const int32_t x = props->format.cells[static_cast<size_t>(c)].rightBoundary - props->format.leftEdge;
        if (x > 0) tabs.AddTabStop(x, TTabAlign::Left, TTabLeader::None);
      }
      SetParProp(format, ppTabTable, TabManager().InternTable(tabs));
    }
    {
      TFlagGuard asGiven(doc.Flags(), TDocFlag::RowEndFormatAsGiven);
      TTextRange all;
      SetTextRange(all, row.start.paragraph, 0, row.end.paragraph - 1, doc.Par(row.end.paragraph - 1).CharCount());
      FormatParagraphs(doc, nullptr, &all, format);
    }
    DeleteParagraphs(doc, row.end.paragraph, row.end.paragraph);
    // From the last cell, so that joining a cell with the next leaves the numbers of the earlier
    // cells unchanged.
    for (size_t c = cellEnds.size(); c-- > 0;) {
      const int32_t par = cellEnds[c];
      SetEndCode(doc, par, TBreakCode::ParagraphMark);
      if (separator == kSeparatorParagraphs || c + 1 == cellEnds.size()) continue;
      // The separator takes the cell end's place and joins the cell with the next.
      const int32_t mark = doc.Par(par).CharCount() - 1;
      RemoveRange(doc, TextPosAt(par, mark), TextPosAt(par + 1, 0));
      UpdateTypingAttrs(doc, TextPosAt(par, mark), true);
      InsertPlainText(doc, std::u16string(1, separator), TextPosAt(par, mark), ifNoFallbackFonts);
    }
    // The row end goes, and each join removes one more paragraph. A row of three one-paragraph
    // cells has 4 paragraphs: a tab separator removes 3 and leaves 1, paragraph mode removes 1 and
    // leaves 3.
    const int32_t removed = 1 + (separator == kSeparatorParagraphs ? 0 : static_cast<int32_t>(cellEnds.size()) - 1);
    converted += row.end.paragraph - row.start.paragraph + 1 - removed;
    for (int32_t& later : rowStarts)
      if (later > *it) later -= removed;
    const int32_t after = row.end.paragraph - removed + 1;
    if (after < doc.ParCount() && IsTablePar(doc, after)) {
      // The rows below have lost the rows above them, so their table is repaired at once, with the
      // waiting flag lifted just for this call.
      TFlagGuard allowRepair(doc.Flags(), TDocFlag::TableRepairWaits, false);
      FixUpTable(doc, after);
    }
  }
  // The clamp gives firstPar alone when no paragraph was counted, and never a paragraph past the
  // document's end.
  const int32_t lastPar = std::clamp(firstPar + converted - 1, firstPar, doc.ParCount() - 1);
  TPostActions& post = doc.CurrentPostActions();
  post.caret = TextPosAt(firstPar, 0);
  post.selection->SetRange(firstPar, 0, lastPar, doc.Par(lastPar).CharCount());
  return true;
}
