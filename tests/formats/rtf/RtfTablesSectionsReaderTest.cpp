// Table rows and sections as the RTF reader builds them.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "base/FormatRecords.h"
#include "document/model/Document.h"
#include "document/model/Section.h"
#include "document/model/TableRow.h"
#include "tests/formats/rtf/RtfLoad.h"
#include "tests/support/DocumentDump.h"

namespace {

std::unique_ptr<TDoc> Load(const std::string& rtf) {
  bool loaded = false;
  std::unique_ptr<TDoc> doc = LoadRtfBytes(rtf, &loaded);
  EXPECT_TRUE(loaded) << rtf;
  return doc;
}

std::vector<int32_t> RightEdges(const TTableRow& row) {
  std::vector<int32_t> edges;
  for (int32_t c = 0; c < row.format.cellCount; ++c) edges.push_back(row.format.cells[static_cast<size_t>(c)].rightBoundary);
  return edges;
}

std::string Repeat(const std::string& text, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += text;
  return out;
}

}  // namespace

TEST(RtfTablesReader, RowsBecomeCellEndsAndARowEndParagraph) {
  const std::unique_ptr<TDoc> doc = Load("{\\rtf1 \\trowd\\trleft100\\cellx2000\\cellx4000\\intbl A\\cell B\\cell\\row\\pard after\\par}");
  EXPECT_TRUE(DumpDocumentModel(*doc).starts_with("0|A<25:0> {20=1}\n0|B<25:0> {20=1}\n0|<26:R0> {20=1}\n0|after<mark>\n"))
      << DumpDocumentModel(*doc);
  ASSERT_EQ(doc->TableRows().size(), 1u);
  EXPECT_EQ(RightEdges(*doc->TableRows()[0]), (std::vector<int32_t>{2000, 4000}));
  EXPECT_EQ(doc->TableRows()[0]->format.leftEdge, 100);
}

TEST(RtfTablesReader, RowDefinitionsWithTheirDefaultsAndLimits) {
  const struct {
    std::string rtf;
    std::vector<std::vector<int32_t>> edges;  // per row
    int32_t preferredWidth = 0;
  } cases[] = {
      // Cells the row does not define are 720 twips wide from the left edge on.
      {"\\trowd\\trleft360 A\\cell B\\cell\\row", {{1080, 1800}}},
      // A row without "\trowd" inherits the one before.
      {"\\trowd\\cellx1000 A\\cell\\row B\\cell\\row", {{1000}, {1000}}},
      {"\\trowd\\cellx3000 A\\cell\\row\\trowd\\cellx500 B\\cell\\row", {{3000}, {500}}},
      // A row with fewer cell ends gets the missing ones.
      {"\\trowd\\cellx1000\\cellx2000 A\\cell\\row", {{1000, 2000}}},
      {"\\trowd\\trftsWidth2\\trwWidth5000\\cellx1000 A\\cell\\row", {{1000}}, 5000},
      {"\\trowd\\trwWidth5000\\trftsWidth2\\cellx1000 A\\cell\\row", {{1000}}, 0},
      {"\\trowd\\trftsWidth3\\trwWidth5000\\cellx1000 A\\cell\\row", {{1000}}, 0},
  };
  for (const auto& c : cases) {
    const std::unique_ptr<TDoc> doc = Load("{\\rtf1 " + c.rtf + "}");
    std::vector<std::vector<int32_t>> edges;
    for (const TTableRow* row : doc->TableRows()) edges.push_back(RightEdges(*row));
    EXPECT_EQ(edges, c.edges) << c.rtf;
    ASSERT_FALSE(doc->TableRows().empty()) << c.rtf;
    EXPECT_EQ(doc->TableRows()[0]->format.preferredWidth, c.preferredWidth) << c.rtf;
  }
}

// Missing cell ends put into the row-end paragraph would be emptied with it, and the row lose
// its cells: each missing cell is a paragraph of its own.
TEST(RtfTablesReader, MissingCellEndsBecomeEmptyCells) {
  const std::unique_ptr<TDoc> doc = Load("{\\rtf1 \\trowd\\cellx1000\\cellx2000\\cellx3000\\intbl A\\cell B\\row\\pard x\\par}");
  EXPECT_TRUE(DumpDocumentModel(*doc).starts_with("0|A<25:0> {20=1}\n0|B<25:0> {20=1}\n0|<25:0> {20=1}\n0|<26:R0> {20=1}\n0|x<mark>\n"))
      << DumpDocumentModel(*doc);
}

TEST(RtfTablesReader, RowsHoldAtMostSixtyThreeCells) {
  const std::string rtf = "{\\rtf1 \\trowd" + Repeat("\\cellx100", 64) + Repeat("x\\cell ", 64) + "\\row}";
  const std::unique_ptr<TDoc> doc = Load(rtf);
  ASSERT_EQ(doc->TableRows().size(), 1u);
  EXPECT_EQ(doc->TableRows()[0]->format.cellCount, kMaxTableCells);
  // The 64th cell end ends a paragraph instead.
  EXPECT_EQ(doc->Par(kMaxTableCells).GetLastChar(), scParagraphMark);
  EXPECT_EQ(doc->Par(kMaxTableCells - 1).GetLastChar(), 4);
}

TEST(RtfTablesReader, CellAndRowWordsGoToTheirCellAndRow) {
  const std::unique_ptr<TDoc> doc = Load(
      "{\\rtf1{\\colortbl;\\red255\\green0\\blue0;}\\trowd\\trqc\\trhdr\\trkeep\\trgaph50\\trpaddt20\\trrh-400\\trcbpat1"
      "\\trbrdrt\\brdrs\\brdrw5\\clvmgf\\clvertalc\\clcbpat1\\clbrdrb\\brdrdb\\brdrw15\\brdrcf1\\clpadl11\\cellx1000"
      "\\clvmrg\\clrltvwdth\\brdrw99\\cellx2000 A\\cell B\\cell\\row}");
  ASSERT_EQ(doc->TableRows().size(), 1u);
  const TRowFormat& row = doc->TableRows()[0]->format;
  EXPECT_EQ(row.alignment, 1);
  EXPECT_EQ(row.headerRow, 1);
  EXPECT_EQ(row.keepTogether, 1);
  EXPECT_EQ(row.paddings, (std::array<int32_t, 4>{50, 20, 50, 0}));
  EXPECT_EQ(row.height, -400);
  EXPECT_EQ(row.shading, 0x0000FFu);
  const TCellFormat& first = row.cells[0];
  EXPECT_EQ(first.mergeStart + first.merged, 2);
  EXPECT_EQ(first.verticalAlignment, 1);
  EXPECT_EQ(first.shading, 0x0000FFu);
  EXPECT_EQ(first.paddings[0], 11);
  EXPECT_EQ(first.borders[bsBottom].border, (TBorder{15, 3, 0x0000FF, 0}));
  const TCellFormat& second = row.cells[1];
  EXPECT_EQ(second.mergeStart, 0);
  EXPECT_EQ(second.merged, 1);
  EXPECT_EQ(second.relativeWidth, 1);
  // "\cellx" ends the border words' target: the width after it goes nowhere.
  EXPECT_EQ(second.borders[bsBottom].border.width, 0);
  EXPECT_EQ(first.borders[bsTop].border.width, 0);
}

TEST(RtfSectionsReader, BreaksOpenSectionsThatCopyTheOneBefore) {
  const std::unique_ptr<TDoc> doc =
      Load("{\\rtf1\\paperw10000\\margl1000 one\\sect\\sectd\\sbkodd\\cols2 two\\sect\\sbknone three\\par}");
  const auto& sections = doc->Sections();
  ASSERT_EQ(sections.size(), 3u);
  EXPECT_EQ(doc->Par(0).GetSectionBreak(), sections[0]->Handle());
  EXPECT_EQ(doc->Par(1).GetSectionBreak(), sections[1]->Handle());
  // "\sbk" words belong to the section the break before them closes.
  EXPECT_EQ(sections[0]->format.breakType, TSectionBreak::OddPage);
  EXPECT_EQ(sections[1]->format.breakType, TSectionBreak::Continuous);
  // "\sectd" keeps the first section's page and margins.
  EXPECT_EQ(sections[1]->pageSettings.pageWidth, 10000);
  EXPECT_EQ(sections[1]->pageSettings.marginLeft, 1000);
  // The text width follows the paper and margins of each section.
  EXPECT_EQ(sections[0]->pageSettings.textWidth, 10000 - 1000 - 1440);
  EXPECT_EQ(sections[2]->pageSettings.textWidth, 10000 - 1000 - 1440);
  EXPECT_EQ(sections[1]->format.columnCount, 2);
  EXPECT_EQ(sections[2]->format.columnCount, 2);
  EXPECT_EQ(sections[0]->format.columnCount, 1);
}

TEST(RtfSectionsReader, SectionWordsWithTheirLimits) {
  const struct {
    std::string rtf;
    std::string expected;
  } cases[] = {
      {"\\sbkodd", "break 1"},  // the first section has no section before it
      {"\\cols100", "cols 64"},
      {"\\cols0", "cols 1"},
      {"\\cols3\\colno0\\colw3000\\colsr200", "cols 3 [3000 200]"},
      {"\\cols3\\colno9\\colw3000", "cols 3 [0 0] [0 0] [3000 0]"},
      {"\\linemod200", "lines 0 1 0 0"},
      {"\\linemod5\\linestarts0", "lines 5 1 0 0"},
      {"\\linemod5\\linestarts40000\\linex40000", "lines 5 1 0 0"},
      {"\\linemod5\\linestarts7\\linex300\\linerestart", "lines 5 7 1 300"},
      {"\\ftnstart0\\aftnstart20000\\ftnnruc\\aftnnchi\\ftnrstpg", "notes 1 1 1 2 notes 3 9 16383 0"},
      {"\\pgnucrm\\pgnstarts5", "pgn 4 5"},
      {"\\pgnrestart", "pgn 0 1"},
  };
  for (const auto& c : cases) {
    const std::unique_ptr<TDoc> doc = Load("{\\rtf1" + c.rtf + " x\\par}");
    const TSection& s = *doc->Sections().front();
    std::string got;
    if (c.expected.starts_with("break")) got = "break " + std::to_string(static_cast<int>(s.format.breakType));
    if (c.expected.starts_with("cols")) {
      got = "cols " + std::to_string(s.format.columnCount);
      for (const TColumnFormat& column : s.format.columns)
        got += " [" + std::to_string(column.width) + " " + std::to_string(column.spaceAfter) + "]";
    }
    if (c.expected.starts_with("lines")) {
      const TLineNumbering& n = s.lineNumbering;
      got = "lines " + std::to_string(n.countBy) + " " + std::to_string(n.start) + " " + std::to_string(n.restart) + " " +
            std::to_string(n.distance);
    }
    if (c.expected.starts_with("notes"))
      for (const TNoteOptions* notes : {&s.footnotes, &s.endnotes})
        got += std::string(got.empty() ? "" : " ") + "notes " + std::to_string(notes->placement) + " " +
               std::to_string(notes->numberFormat) + " " + std::to_string(notes->startNumber) + " " +
               std::to_string(notes->restart);
    if (c.expected.starts_with("pgn")) got = "pgn " + std::to_string(s.pageNumberFormat) + " " + std::to_string(s.pageNumberStart);
    EXPECT_EQ(got, c.expected) << c.rtf;
  }
}

TEST(RtfSectionsReader, ABreakInsideATableEndsAParagraph) {
  const std::unique_ptr<TDoc> doc = Load("{\\rtf1 \\trowd\\cellx1000\\intbl a\\sect b\\cell\\row}");
  EXPECT_EQ(doc->Sections().size(), 1u);
  EXPECT_EQ(doc->Par(0).GetLastChar(), scParagraphMark);
  EXPECT_EQ(doc->Par(1).GetLastChar(), 4);
}

namespace {

std::string BorderSummary(const TBorder& border) {
  return border.style == kBorderStyleNone ? "-" : std::to_string(border.width) + "/" + std::to_string(border.style);
}

// Each row: left edge, height, header flag, preferred width, then each cell's right boundary,
// borders (left, top, right, bottom; "-" for none) and shading when it has one.
std::string TableSummary(const TDoc& doc) {
  std::string out;
  for (const TTableRow* row : doc.TableRows()) {
    const TRowFormat& f = row->format;
    out += "row " + std::to_string(f.leftEdge) + " h" + std::to_string(f.height) + (f.headerRow ? " hdr" : "") + " w" +
           std::to_string(f.preferredWidth) + ":";
    for (int32_t c = 0; c < f.cellCount; ++c) {
      const TCellFormat& cell = f.cells[static_cast<size_t>(c)];
      out += " " + std::to_string(cell.rightBoundary) + "[";
      for (size_t side = 0; side < cell.borders.size(); ++side)
        out += (side > 0 ? "," : "") + BorderSummary(cell.borders[side].border);
      out += "]";
      if (cell.shading != kColorAuto) out += "#" + std::to_string(cell.shading);
    }
    out += "\n";
  }
  return out;
}

}  // namespace

TEST(RtfTablesReader, TablesAreRepairedAfterLoading) {
  const struct {
    std::string rtf;
    std::string table;
  } cases[] = {
      // Borders the program draws: thin ones 10 wide, wide ones 120, every kind single.
      {"\\trowd\\clbrdrt\\brdrs\\brdrw3\\clbrdrb\\brdrdb\\brdrw15\\clbrdrl\\brdrth\\brdrw200\\cellx1000\\intbl A\\cell\\row",
       "row 0 h0 w0: 1000[120/1,10/1,-,15/1]\n"},
      // Cells without borders take the row's: the outer ones at the table's edges, the inside
      // ones between cells and rows.
      {"\\trowd\\trbrdrl\\brdrs\\brdrw20\\trbrdrt\\brdrs\\brdrw30\\trbrdrr\\brdrs\\brdrw40\\trbrdrb\\brdrs\\brdrw50"
       "\\trbrdrh\\brdrs\\brdrw60\\trbrdrv\\brdrs\\brdrw70\\cellx1000\\cellx2000\\intbl A\\cell B\\cell\\row C\\cell D\\cell\\row",
       "row 0 h0 w0: 1000[20/1,30/1,70/1,60/1] 2000[70/1,30/1,40/1,60/1]\n"
       "row 0 h0 w0: 1000[20/1,60/1,70/1,50/1] 2000[70/1,60/1,40/1,50/1]\n"},
      // Boundaries within 3 twips of the table's become the table's; paddings follow the first row.
      {"\\trowd\\trgaph50\\cellx2000\\intbl A\\cell\\row\\trowd\\trleft2\\cellx2002\\intbl B\\cell\\row\\trowd\\cellx2000\\intbl C\\cell\\row",
       "row 0 h0 w0: 2000[-,-,-,-]\nrow 0 h0 w0: 2000[-,-,-,-]\nrow 0 h0 w0: 2000[-,-,-,-]\n"},
      // A header row only follows a header row, or a merge from one; a row of merged cells only is at
      // least 180 high.
      {"\\trowd\\cellx1000\\intbl A\\cell\\row\\trowd\\trhdr\\clvmgf\\cellx1000\\intbl B\\cell\\row\\trowd\\clvmrg\\cellx1000\\intbl \\cell\\row",
       "row 0 h0 w0: 1000[-,-,-,-]\nrow 0 h180 w0: 1000[-,-,-,-]\nrow 0 h180 w0: 1000[-,-,-,-]\n"},
      {"\\trowd\\trhdr\\clvmgf\\cellx1000\\intbl A\\cell\\row\\trowd\\clvmrg\\cellx1000\\intbl \\cell\\row",
       "row 0 h180 hdr w0: 1000[-,-,-,-]\nrow 0 h180 hdr w0: 1000[-,-,-,-]\n"},
      // A merge ends with the bottom border of its last cell, which every cell of it shows.
      {"\\trowd\\clvmgf\\clbrdrl\\brdrs\\brdrw20\\cellx1000\\cellx2000\\intbl A\\cell B\\cell\\row"
       "\\trowd\\clvmrg\\clbrdrb\\brdrs\\brdrw30\\cellx1000\\cellx2000\\intbl \\cell C\\cell\\row",
       "row 0 h0 w0: 1000[20/1,-,-,30/1] 2000[-,-,-,-]\nrow 0 h0 w0: 1000[20/1,-,-,30/1] 2000[-,-,-,-]\n"},
      // Solid shading shows its pattern colour.
      {"{\\colortbl;\\red255\\green0\\blue0;}\\trowd\\clshdng10000\\clcfpat1\\cellx1000\\clshdng5000\\clcfpat1\\cellx2000"
       "\\intbl A\\cell B\\cell\\row",
       "row 0 h0 w0: 1000[-,-,-,-]#255 2000[-,-,-,-]\n"},
      // Rows as wide as the first take its preferred width.
      {"\\trowd\\trftsWidth2\\trwWidth4000\\cellx1000\\intbl A\\cell\\row\\trowd\\cellx1000\\intbl B\\cell\\row\\trowd\\cellx3000\\intbl C\\cell\\row",
       "row 0 h0 w4000: 1000[-,-,-,-]\nrow 0 h0 w4000: 1000[-,-,-,-]\nrow 0 h0 w0: 3000[-,-,-,-]\n"},
  };
  for (const auto& c : cases) {
    const std::unique_ptr<TDoc> doc = Load("{\\rtf1 " + c.rtf + "\\pard x\\par}");
    EXPECT_EQ(TableSummary(*doc), c.table) << c.rtf;
    EXPECT_FALSE(doc->Flags().Test(TDocFlag::NeedsTableRepair)) << c.rtf;
  }
}

// A whole document ends in a paragraph after its last row, and cells that no row end closes are
// none.
TEST(RtfTablesReader, RowEndsAreClosedAndUnclosedCellsDropped) {
  const struct {
    std::string rtf;
    std::string model;
  } cases[] = {
      {"\\trowd\\cellx1000\\intbl A\\cell\\row}", "0|A<25:0> {20=1}\n0|<26:R0> {20=1}\n0|<mark>\n"},
      // A row end that a paragraph follows stays as it is.
      {"{\\footnote \\trowd\\cellx1000\\intbl n\\cell\\row}x\\par}",
       "0|<28:F0><23:16><29:F0>x<mark>\n1|<28:F1>n<25:0> {20=1}\n1|<26:R0> {20=1}\n1|<mark><29:F1>\n"},
      {"\\intbl A\\cell B\\par x\\par}", "0|A<25:0>\n0|B<mark>\n0|x<mark>\n"},
  };
  for (const auto& c : cases) {
    const std::unique_ptr<TDoc> doc = Load("{\\rtf1 " + c.rtf);
    const std::string dump = DumpDocumentModel(*doc);
    EXPECT_EQ(dump.substr(0, std::min(dump.find("\nrow"), dump.find("\nsection")) + 1), c.model) << c.rtf;
  }
}

// The model holds one table level: the cells of a nested table become paragraphs of the outer
// cell, none of their text lost, and the nested rows leave the outer row's definition alone.
TEST(RtfTablesReader, NestedTableCellsStayParagraphsOfTheOuterCell) {
  const struct {
    std::string rtf;
    std::string model;
    std::vector<int32_t> edges;  // of the outer row
  } cases[] = {
      // As Word writes them: the nested row's definition in its own group, a flat copy for readers
      // without nested tables beside it.
      {"\\trowd\\cellx3000\\cellx6000\\intbl A\\cell \\itap2 n1\\nestcell n2\\nestcell"
       "{\\*\\nesttableprops\\trowd\\cellx1000\\cellx2000\\nestrow}{\\nonesttables n1 n2\\par}\\itap1 \\cell\\row",
       "0|A<25:0> {20=1}\n0|n1<mark> {20=1}\n0|n2<mark> {20=1}\n0|<25:0> {20=1}\n0|<26:R0> {20=1}\n",
       {3000, 6000}},
      // Some writers put the nested cells' text inside the definition's group.
      {"\\trowd\\cellx3000\\intbl \\itap2{\\*\\nesttableprops\\trowd\\cellx1000\\itap2 p1\\par p2\\nestcell\\nestrow}"
       "\\itap1 \\cell\\row",
       "0|p1<mark> {20=1}\n0|p2<mark> {20=1}\n0|<25:0> {20=1}\n0|<26:R0> {20=1}\n", {3000}},
  };
  for (const auto& c : cases) {
    const std::unique_ptr<TDoc> doc = Load("{\\rtf1 " + c.rtf + "\\pard x\\par}");
    const std::string dump = DumpDocumentModel(*doc);
    EXPECT_EQ(dump.substr(0, dump.find("0|x")), c.model) << c.rtf;
    ASSERT_EQ(doc->TableRows().size(), 1u) << c.rtf;
    EXPECT_EQ(RightEdges(*doc->TableRows()[0]), c.edges) << c.rtf;
  }
}
