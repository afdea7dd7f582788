/*
 * Builds small tables from a text grid and checks the queries that find cells, rows, tables,
 * columns, merges and selections by paragraph number. In the grid text a bar ends a cell, a slash
 * a paragraph and a semicolon a row, and each row is closed by a paragraph of its own, which the
 * expected numbers count. Table and long-cell ranges are cached on the document, so changes to
 * paragraphs have to clear them.
 */
#include "document/model/TableStructure.h"

#include <gtest/gtest.h>

#include "document/model/Section.h"
#include "document/model/TableRow.h"
#include "document/ops/FormatRecording.h"
#include "document/ops/InsDelOperation.h"
#include "tests/support/FakeDocView.h"
#include "tests/support/TableBuilder.h"

namespace {

// Replaces the whole selection. Ranges are appended in the order given, so callers list them in
// document order.
TCompoundFragment& Select(TDoc& doc, std::initializer_list<TTextRange> ranges) {
  TCompoundFragment& sel = doc.Selection();
  sel.SetCount(0);
  for (const TTextRange& r : ranges) sel.InsertRange(sel.GetCount(), r);
  return sel;
}

TTextRange Range(int32_t sp, int32_t sc, int32_t ep, int32_t ec) {
  TTextRange r;
  SetTextRange(r, sp, sc, ep, ec);
  return r;
}

}  // namespace

TEST(TableStructure, LongCellsAreCachedFrom66Paragraphs) {
  for (const int32_t pars : {65, 66}) {
    TDoc doc;
    {
      TTableBuilder b(doc);
      b.Text(u"before");
      b.CellPar(u"a", true);
      // Only the last paragraph closes the cell; the ones before it are plain paragraphs inside
      // it.
      for (int32_t k = 0; k < pars; ++k) b.CellPar(u"x", k + 1 == pars);
      b.RowEnd(MakeRowFormat(2)).Text(u"after");
    }
    const int32_t first = 2;
    const int32_t last = first + pars - 1;
    const TTextRange cell = CellRange(doc, first + 10);
    // The query starts from the middle of the cell and must find both ends: paragraph 0 is the
    // text, 1 the first cell, so this cell starts at 2. The end character 2 takes in the x and the
    // cell mark.
    EXPECT_EQ(cell.start.paragraph, first);
    EXPECT_EQ(cell.end.paragraph, last);
    EXPECT_EQ(cell.end.character, 2);
    EXPECT_EQ(doc.TableCaches().cellRanges.size(), pars == 66 ? 1u : 0u) << pars;
    // A second query inside the cell gives the cached range and column.
    EXPECT_EQ(CellRange(doc, last).start.paragraph, first);
    EXPECT_EQ(CellColumn(doc, last), 1);
    if (pars == 66) {
      EXPECT_EQ(doc.TableCaches().cellColumns.back()[2], 1);
    }
  }
}

// The row end belongs to no cell, yet it answers cell queries: its column is the number of cells,
// here 3, its range is itself, and it has no boundaries. Callers that walk cells must test for it
// with IsRowEnd.
TEST(TableStructure, RowEndIsAPseudoCellAfterTheLastCell) {
  TDoc doc;
  TTableBuilder(doc).Grid("a|b/c|d").Text(u"after");
  // 0 a| 1 b 2 c| 3 d| 4 #
  const int32_t rowEnd = 4;
  ASSERT_TRUE(IsRowEnd(doc, rowEnd));
  EXPECT_FALSE(IsRowEnd(doc, 3));
  EXPECT_EQ(CellColumn(doc, rowEnd), 3);
  EXPECT_EQ(GetCellBoundaries(doc, rowEnd), std::make_pair(kNoCellBoundary, kNoCellBoundary));
  const TTextRange r = CellRange(doc, rowEnd);
  EXPECT_EQ(r.start.paragraph, rowEnd);
  EXPECT_EQ(r.end.paragraph, rowEnd);
  EXPECT_EQ(CellColumn(doc, 2), 1);
  EXPECT_EQ(GetCellBoundaries(doc, 2), std::make_pair(1000, 2000));
  EXPECT_EQ(GetCellBoundaries(doc, 0), std::make_pair(0, 1000));
  EXPECT_EQ(CellRange(doc, 2).start.paragraph, 1);
  EXPECT_TRUE(InSameCell(doc, 1, 2));
  EXPECT_EQ(RowRange(doc, 3).start.paragraph, 0);
  EXPECT_EQ(RowRange(doc, 3).end.paragraph, rowEnd);
  EXPECT_EQ(RowRange(doc, 3).end.character, 1);
  EXPECT_EQ(RowProps(doc, 0)->format.cellCount, 3);
  EXPECT_EQ(GetNthCellRange(doc, 0, 1).start.paragraph, 1);
  EXPECT_EQ(GetNthCellRange(doc, 0, 2).start.paragraph, 3);
}

// Ranges are found by walking over neighbouring paragraphs, and the walk must not leave the story.
// The first two grids fill paragraphs 1 to 3 and 4 to 6, so they join into one table from 1 to 6.
TEST(TableStructure, TablesStopAtTheirStoryAndJoinWithoutGap) {
  TDoc doc;
  {
    TTableBuilder b(doc);
    b.Text(u"x").Grid("a|b").Grid("c|d").Text(u"y");
    b.Grid("n", 1000, {}, TStory::Footnotes);
    b.Grid("h", 1000, {}, TStory::HeadersFooters).Text(u"f", TStory::HeadersFooters);
  }
  // Two tables with nothing between are one.
  std::vector<TTableRow*> rows;
  const TTextRange t = GetTableRows(doc, 2, rows);
  EXPECT_EQ(t.start.paragraph, 1);
  EXPECT_EQ(t.end.paragraph, 6);
  EXPECT_EQ(rows.size(), 2u);
  EXPECT_EQ(doc.TableCaches().tableRanges.size(), 1u);
  // The footnote's table ends where its story ends, the header's begins where its story begins.
  const int32_t note = doc.StoryFirstPar(TStory::Footnotes);
  EXPECT_EQ(TableRange(doc, note).start.paragraph, note);
  EXPECT_EQ(TableRange(doc, note).end.paragraph, note + 1);
  const int32_t header = doc.StoryFirstPar(TStory::HeadersFooters);
  EXPECT_EQ(TableRange(doc, header + 1).start.paragraph, header);
  EXPECT_EQ(CellRange(doc, header).start.paragraph, header);
  EXPECT_EQ(RowRange(doc, header).start.paragraph, header);
}

// Boundaries that differ by 2 twips merge, those 4 apart do not. The merged value is the one
// shared by three rows, 1440, even when the odd one is smaller, as with 1438.
TEST(TableStructure, ColumnGridMergesNearlyEqualBoundaries) {
  const struct {
    int32_t odd;
    std::vector<int32_t> merged;
  } cases[] = {{1442, {0, 1440, 3000}}, {1444, {0, 1440, 1444, 3000}}, {1438, {0, 1440, 3000}}};
  for (const auto& c : cases) {
    TDoc doc;
    std::vector<TRowFormat> formats(4, MakeRowFormat(2, 1500));
    for (int r = 0; r < 3; ++r) formats[r].cells[0].rightBoundary = 1440;
    formats[3].cells[0].rightBoundary = c.odd;
    TTableBuilder(doc).Grid("a|b;c|d;e|f;g|h", 1500, formats).Text(u"z");
    EXPECT_EQ(GetTableColumnBoundaries(doc, 0, nullptr, TMergeGrid::MergeNearlyEqual), c.merged) << c.odd;
    EXPECT_EQ(GetTableColumnBoundaries(doc, 0, nullptr, TMergeGrid::Keep).size(), 4u) << c.odd;
  }
}

// Selecting just the row ends counts as selecting their rows, and all three rows make the table. A
// column needs its cell in every row: two of three is only partial.
TEST(TableStructure, SelectionTypes) {
  TShownDocument shown;
  TDoc& doc = *shown.doc;
  TTableBuilder(doc).Grid("a|b;c|d;e|f").Text(u"z");
  // Row ends are paragraphs 2, 5, 8.
  Select(doc, {Range(2, 0, 2, 1), Range(5, 0, 5, 1), Range(8, 0, 8, 1)});
  EXPECT_EQ(GetTableSelectionType(doc), TTableSelection::Table);
  Select(doc, {Range(2, 0, 2, 1), Range(5, 0, 5, 1)});
  EXPECT_EQ(GetTableSelectionType(doc), TTableSelection::Rows);
  // Whole rows, the whole table, a column, part of a cell.
  Select(doc, {Range(0, 0, 2, 1)});
  EXPECT_EQ(GetTableSelectionType(doc), TTableSelection::Rows);
  Select(doc, {Range(0, 0, 8, 1)});
  EXPECT_EQ(GetTableSelectionType(doc), TTableSelection::Table);
  Select(doc, {Range(1, 0, 1, 2), Range(4, 0, 4, 2), Range(7, 0, 7, 2)});
  EXPECT_EQ(GetTableSelectionType(doc), TTableSelection::Columns);
  Select(doc, {Range(1, 0, 1, 2), Range(4, 0, 4, 2)});
  EXPECT_EQ(GetTableSelectionType(doc), TTableSelection::Partial);
  Select(doc, {Range(0, 0, 0, 1)});
  EXPECT_EQ(GetTableSelectionType(doc), TTableSelection::Partial);
  // Outside the table.
  doc.Selection().Clear();
  // With the selection cleared the caret decides, and paragraph 9 is the text behind the table.
  SetTextPos(doc.caret, 9, 0);
  EXPECT_EQ(GetTableSelectionType(doc), TTableSelection::Partial);
  // The caret in a one-cell row.
  TTableBuilder(doc).Grid("a;b").Text(u"z");
  SetTextPos(doc.caret, 0, 0);
  // The caret's cell is its whole row but only one of two rows, so this is a row and not the
  // table.
  EXPECT_EQ(GetTableSelectionType(doc), TTableSelection::Rows);
}

// A merge is answered with the first paragraph of its starting cell, so both continuation cells
// give 1 although that cell also holds paragraph 2. A cell outside a merge gives itself.
TEST(TableStructure, ContinuationCellsReportTheirMergeStart) {
  TDoc doc;
  std::vector<TRowFormat> formats(3, MakeRowFormat(2));
  formats[0].cells[1].merged = formats[0].cells[1].mergeStart = 1;
  formats[1].cells[1].merged = 1;
  formats[2].cells[1].merged = 1;
  TTableBuilder(doc).Grid("a|b/b2;c|;e|", 1000, formats).Text(u"z");
  // Rows: 0 a| 1 b 2 b2| 3 # ; 4 c| 5 | 6 # ; 7 e| 8 | 9 #
  EXPECT_FALSE(IsMergedContinuationCell(doc, 1));
  EXPECT_TRUE(IsMergedContinuationCell(doc, 5));
  EXPECT_TRUE(IsMergedContinuationCell(doc, 8));
  EXPECT_FALSE(IsMergedContinuationCell(doc, 4));
  EXPECT_EQ(GetMergeStartPar(doc, 5), 1);
  EXPECT_EQ(GetMergeStartPar(doc, 8), 1);
  EXPECT_EQ(GetMergeStartPar(doc, 4), 4);
  // Asked from the second paragraph of the starting cell; the list has one entry for each of the
  // two rows that continue the merge.
  EXPECT_EQ(GetMergedRowsBelow(doc, 2), (std::vector<int32_t>{1, 1}));
  EXPECT_TRUE(GetMergedRowsBelow(doc, 0).empty());
}

// Paragraphs share a box when their left edges lie close together, and a hanging first line moves
// that edge outwards. With 720 and -360 against 720 and 0 the edges are 360 and 720, so the box
// splits; -360 against -358 gives 360 and 362, which still match. A positive first indent does not
// count. A difference of 2 passes, 4 does not.
TEST(TableStructure, BorderGroupsFollowIndents) {
  const struct {
    int32_t left2;
    int32_t first1;
    int32_t first2;
    bool oneGroup;
  } cases[] = {{722, 0, 360, true}, {720, -360, 0, false}, {724, 0, 0, false}, {720, -360, -358, true}};
  for (const auto& c : cases) {
    TDoc doc;
    TTableBuilder(doc).Text(u"a").Text(u"b").Text(u"c");
    const int32_t border = InternBorderSet(TBorderSet{});
    for (int32_t i = 0; i < 2; ++i) {
      SetParProp(doc.Par(i).Format(), ppBorderSet, border);
      SetParProp(doc.Par(i).Format(), ppShading, 0x00FF00);
    }
    SetParProp(doc.Par(0).Format(), ppLeftIndent, 720);
    SetParProp(doc.Par(1).Format(), ppLeftIndent, c.left2);
    SetParProp(doc.Par(0).Format(), ppFirstIndent, c.first1);
    SetParProp(doc.Par(1).Format(), ppFirstIndent, c.first2);
    const auto group = GetBorderGroupRange(doc, 0);
    EXPECT_EQ(group.second, c.oneGroup ? 1 : 0) << c.left2 << " " << c.first1 << " " << c.first2;
    // Shading follows the same rule, asked here from the second paragraph to cover the search
    // upwards.
    EXPECT_EQ(GetShadingGroupRange(doc, 1).first, c.oneGroup ? 0 : 1);
  }
}

TEST(TableStructure, SplittingAndWideningToCells) {
  TShownDocument shown;
  TDoc& doc = *shown.doc;
  TTableBuilder(doc).Text(u"x").Grid("a|b|c;d|e|f").Text(u"z");
  // 0 x; 1 a| 2 b| 3 c| 4 #; 5 d| 6 e| 7 f| 8 #; 9 z
  TFragmentPtr all = NewCompoundFragmentFromRange(Range(2, 1, 7, 1));
  TFragmentPtr rows = SplitFragmentsAtRows(doc, *all);
  ASSERT_EQ(rows->GetCount(), 2);
  EXPECT_TRUE(SameRange(rows->GetRange(0), Range(2, 1, 3, 2)));
  EXPECT_TRUE(SameRange(rows->GetRange(1), Range(5, 0, 7, 1)));
  ExpandFragmentsToCells(doc, *rows);
  ASSERT_EQ(rows->GetCount(), 5);
  EXPECT_TRUE(SameRange(rows->GetRange(0), Range(2, 0, 2, 2)));
  EXPECT_TRUE(SameRange(rows->GetRange(4), Range(7, 0, 7, 2)));
  // Only row ends: nothing left.
  TFragmentPtr ends = NewCompoundFragmentFromRange(Range(4, 0, 4, 1));
  EXPECT_TRUE(SplitFragmentsAtRows(doc, *ends)->IsEmpty());
  // Cells of a column range, and the selected cell starts.
  TFragmentPtr column = GetColumnCellRanges(doc, TableRange(doc, 1), 1000, 2000, kNoRowBound, kNoRowBound);
  ASSERT_EQ(column->GetCount(), 2);
  EXPECT_EQ(column->GetRange(0).start.paragraph, 2);
  EXPECT_EQ(column->GetRange(1).start.paragraph, 6);
  EXPECT_EQ(RowProps(doc, 5)->rowNumber, 1);
  Select(doc, {Range(2, 1, 6, 1)});
  // Partly selected cells count too, while row end 4 is skipped.
  EXPECT_EQ(GetSelectedCellStarts(doc), (std::vector<int32_t>{2, 3, 5, 6}));
}

TEST(TableStructure, EveryChangeOfParagraphsClearsTheCachesBothWays) {
  TShownDocument shown;
  TDoc& doc = *shown.doc;
  TTableBuilder(doc).Grid("a|b").Text(u"z");
  // The cache has to be filled again before the undo, or the check after it would pass on a cache
  // the redo had already emptied.
  auto fill = [&] {
    TableRange(doc, 0);
    ASSERT_FALSE(doc.TableCaches().tableRanges.empty());
  };
  fill();
  TMemory text;
  text.AppendText(u"q");
  auto sub = TInsDelOperation::Insertion(doc, TStory::Main, 3, 0, text, TTextObjects::None);
  sub->Redo();
  EXPECT_TRUE(doc.TableCaches().tableRanges.empty());
  fill();
  sub->Undo();
  EXPECT_TRUE(doc.TableCaches().tableRanges.empty());
}

// Taking a paragraph out of the table changes the table's extent without changing any text, so
// formatting must clear the cached ranges as well. The other properties are unset, so ppInTable is
// the only one applied.
TEST(TableStructure, ParagraphFormatChangesClearTheCaches) {
  TDoc doc;
  TTableBuilder(doc).Grid("a|b").Text(u"z");
  TableRange(doc, 0);
  ASSERT_FALSE(doc.TableCaches().tableRanges.empty());
  TParFormat notInTable = AllUnsetParFormat();
  SetParProp(notInTable, ppInTable, 0);
  TTextRange r;
  SetTextRange(r, 0, 0, 0, 1);
  FormatParagraphs(doc, nullptr, &r, notInTable);
  EXPECT_TRUE(doc.TableCaches().tableRanges.empty());
}
