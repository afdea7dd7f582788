// Table rows and sections as the RTF reader builds them.

#include <gtest/gtest.h>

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
