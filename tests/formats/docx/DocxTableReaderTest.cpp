// DOCX tables as the loader fills documents with them: grid columns, widths, indents, table
// styles with the conditional parts the file marks, nested tables.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/Colors.h"
#include "base/FormatRecords.h"
#include "document/model/Document.h"
#include "document/model/Paragraph.h"
#include "document/model/TableRow.h"
#include "tests/formats/docx/DocxLoad.h"

namespace {

using docxtest::LoadDocx;
using docxtest::Narrow;
using docxtest::TDocxPackage;
using docxtest::WPart;

// The text and tcPr go into the XML unescaped, so callers pass markup-safe text and a complete
// "w:tcPr" element. It stands before the paragraph, where a cell's properties belong.
std::string Cell(const std::string& text, const std::string& tcPr = "") {
  return "<w:tc>" + tcPr + "<w:p><w:r><w:t>" + text + "</w:t></w:r></w:p></w:tc>";
}

// Appends an empty paragraph after the given body; it is the lone "\x02" that ends the lists the
// tests expect from Texts. A failed load is reported with the body, but the document is still
// handed back, so callers check the row count before they index a row.
std::unique_ptr<TDoc> Load(const std::string& body, const std::string& styles = "") {
  TDocxPackage package;
  package.body = body + "<w:p/>";
  // Entries() declares a content type only for the parts in the map, so a test without styles gets
  // a package with no styles part at all.
  if (!styles.empty()) package.parts["word/styles.xml"] = WPart("w:styles", styles);
  bool loaded = false;
  std::unique_ptr<TDoc> doc = LoadDocx(package, &loaded);
  EXPECT_TRUE(loaded) << body;
  return doc;
}

// Reads just the first cellCount entries of the row's cells. Each edge is a running position in
// twips, not a width: cells 1000 and 2000 wide from position 0 give 1000 and 3000.
std::vector<int32_t> RightEdges(const TTableRow& row) {
  std::vector<int32_t> edges;
  for (int32_t c = 0; c < row.format.cellCount; ++c) edges.push_back(row.format.cells[static_cast<size_t>(c)].rightBoundary);
  return edges;
}

// One string per paragraph in document order, with its closing mark kept: \x02 ends a paragraph,
// \x04 a cell and \x05 a row. The lists therefore check the structure as well as the words.
std::vector<std::string> Texts(const TDoc& doc) {
  std::vector<std::string> texts;
  for (int32_t i = 0; i < doc.ParCount(); ++i) {
    std::u16string text;
    doc.Par(i).BuildText(text);
    texts.push_back(Narrow(text));
  }
  return texts;
}

// Packed colour (red in the low byte) of an RRGGBB text.
constexpr uint32_t kRed = 0x0000FF;
constexpr uint32_t kGreen = 0x00FF00;
// The bytes stand in the reverse order of the file's text: a fill of "0000FF" loads as 0xFF0000.
// Green reads the same both ways, so only red and blue show a mix-up of the order.
constexpr uint32_t kBlue = 0xFF0000;

}  // namespace

// Each case loads one row of two cells and compares the geometry the loader worked out for it.
TEST(DocxTableReader, RowsTakeTheirGeometryFromGridWidthsAndTableProperties) {
  const struct {
    std::string tblPr;
    std::string grid;
    std::string trPr;
    std::vector<int32_t> edges;
    // The row's start, from which the edges are counted. With an indent of 720 the widths 1000 and
    // 2000 end at 1720 and 3720. With an indent of 100 and two grid columns skipped, the start is
    // 100 + 1000 + 2000 = 3100, and the cells take the columns 500 and 600, ending at 3600 and
    // 4200.
    int32_t leftEdge;
    // 0 is left, 1 centred and 2 right; the last case but one gets its 2 from the position of a
    // floating table, not from "w:jc".
    int32_t alignment;
    // Fiftieths of a percent, so 5000 is the full width and 2500 half of it. A width in twips
    // leaves 0 here, as does a table with a grid but no width.
    int32_t preferredWidth;
  } cases[] = {
      // Without a grid every span is 180 twips and the table takes the whole width.
      {"", "", "", {180, 360}, 0, 0, 5000},
      {"<w:tblW w:w=\"2500\" w:type=\"pct\"/>", "<w:gridCol w:w=\"1000\"/><w:gridCol w:w=\"2000\"/>", "", {1000, 3000}, 0, 0, 2500},
      {"<w:tblW w:w=\"4000\" w:type=\"dxa\"/>", "<w:gridCol w:w=\"1000\"/><w:gridCol w:w=\"2000\"/>", "", {1000, 3000}, 0, 0, 0},
      {"<w:tblInd w:w=\"720\" w:type=\"dxa\"/>", "<w:gridCol w:w=\"1000\"/><w:gridCol w:w=\"2000\"/>", "", {1720, 3720}, 720, 0, 0},
      // A centred table ignores its indent.
      {"<w:jc w:val=\"center\"/><w:tblInd w:w=\"720\" w:type=\"dxa\"/>", "<w:gridCol w:w=\"1000\"/><w:gridCol w:w=\"2000\"/>", "", {1000, 3000}, 0, 1, 0},
      {"<w:tblpPr w:tblpXSpec=\"right\"/>", "<w:gridCol w:w=\"1000\"/><w:gridCol w:w=\"2000\"/>", "", {1000, 3000}, 0, 2, 0},
      // Grid columns before the first cell move the row's start.
      {"<w:tblInd w:w=\"100\" w:type=\"dxa\"/>",
       "<w:gridCol w:w=\"1000\"/><w:gridCol w:w=\"2000\"/><w:gridCol w:w=\"500\"/><w:gridCol w:w=\"600\"/>",
       "<w:trPr><w:gridBefore w:val=\"2\"/></w:trPr>",
       {3600, 4200},
       3100,
       0,
       0},
  };
  for (const auto& c : cases) {
    const std::unique_ptr<TDoc> doc =
        Load("<w:tbl><w:tblPr>" + c.tblPr + "</w:tblPr><w:tblGrid>" + c.grid + "</w:tblGrid><w:tr>" + c.trPr + Cell("a") + Cell("b") + "</w:tr></w:tbl>");
    // Fatal, because the lines below index the first row.
    ASSERT_EQ(doc->TableRows().size(), 1u) << c.tblPr;
    const TRowFormat& format = doc->TableRows()[0]->format;
    EXPECT_EQ(RightEdges(*doc->TableRows()[0]), c.edges) << c.tblPr << c.trPr;
    EXPECT_EQ(format.leftEdge, c.leftEdge) << c.tblPr << c.trPr;
    EXPECT_EQ(format.alignment, c.alignment) << c.tblPr;
    EXPECT_EQ(format.preferredWidth, c.preferredWidth) << c.tblPr;
  }
}

TEST(DocxTableReader, CellsAndRowsTakeTheirOwnProperties) {
  const std::unique_ptr<TDoc> doc = Load(
      "<w:tbl><w:tblGrid><w:gridCol w:w=\"1000\"/><w:gridCol w:w=\"1000\"/><w:gridCol w:w=\"1000\"/></w:tblGrid>"
      "<w:tr><w:trPr><w:trHeight w:val=\"400\" w:hRule=\"exact\"/><w:cantSplit/><w:tblHeader/></w:trPr>" +
      Cell("a", "<w:tcPr><w:gridSpan w:val=\"2\"/><w:vMerge w:val=\"restart\"/><w:vAlign w:val=\"center\"/>"
                "<w:shd w:val=\"clear\" w:fill=\"00FF00\"/><w:tcMar><w:left w:w=\"50\" w:type=\"dxa\"/></w:tcMar></w:tcPr>") +
      Cell("b", "<w:tcPr><w:vMerge/><w:vAlign w:val=\"bottom\"/></w:tcPr>") + "</w:tr></w:tbl>");
  ASSERT_EQ(doc->TableRows().size(), 1u);
  const TRowFormat& format = doc->TableRows()[0]->format;
  // The first cell spans two grid columns of 1000, so its edge is 2000 and the second cell ends at
  // 3000.
  EXPECT_EQ(RightEdges(*doc->TableRows()[0]), (std::vector<int32_t>{2000, 3000}));
  // An exact height is kept as a negative number: 400 with the rule "exact" becomes -400.
  EXPECT_EQ(format.height, -400);
  EXPECT_EQ(format.keepTogether, 1);
  EXPECT_EQ(format.headerRow, 1);
  // The cell that starts a vertical merge has both flags; the one that continues it, below, has
  // merged alone.
  EXPECT_EQ(format.cells[0].mergeStart, 1);
  EXPECT_EQ(format.cells[0].merged, 1);
  EXPECT_EQ(format.cells[0].verticalAlignment, 1);
  EXPECT_EQ(format.cells[0].shading, kGreen);
  EXPECT_EQ(format.cells[0].paddings[0], 50);
  EXPECT_EQ(format.cells[1].mergeStart, 0);
  EXPECT_EQ(format.cells[1].merged, 1);
  EXPECT_EQ(format.cells[1].verticalAlignment, 2);
  EXPECT_EQ(Texts(*doc), (std::vector<std::string>{"a\x04", "b\x04", "\x05", "\x02"}));
}

// All cases share the style sheet and differ in the cell's mark alone, so a change of shading
// comes from the conditional part that the mark selects. Without a mark, or with all zeros, the
// style's own blue shows. That the load returns at all also shows that the looping base chain is
// cut.
TEST(DocxTableReader, TableStylesApplyTheConditionalPartsTheFileMarks) {
  // A default style, and a style whose base chain loops back to itself.
  const std::string styles =
      "<w:style w:type=\"table\" w:default=\"1\" w:styleId=\"Plain\"><w:tcPr><w:vAlign w:val=\"bottom\"/></w:tcPr></w:style>"
      "<w:style w:type=\"table\" w:styleId=\"Loop\"><w:basedOn w:val=\"Grid\"/></w:style>"
      "<w:style w:type=\"table\" w:styleId=\"Grid\"><w:basedOn w:val=\"Loop\"/>"
      "<w:tcPr><w:shd w:val=\"clear\" w:fill=\"0000FF\"/></w:tcPr>"
      "<w:tblStylePr w:type=\"firstRow\"><w:tcPr><w:shd w:val=\"clear\" w:fill=\"FF0000\"/></w:tcPr></w:tblStylePr>"
      "<w:tblStylePr w:type=\"nwCell\"><w:tcPr><w:shd w:val=\"clear\" w:fill=\"00FF00\"/></w:tcPr></w:tblStylePr>"
      "<w:tblStylePr w:type=\"wholeTable\"><w:tcPr><w:shd w:val=\"clear\" w:fill=\"FFFFFF\"/></w:tcPr></w:tblStylePr>"
      "</w:style>";
  const struct {
    std::string cnf;
    uint32_t shading;
  } cases[] = {
      {"", kBlue},
      {"000000000000", kBlue},
      {"100000000000", kRed},
      {"000000001000", kGreen},
      {"1", kRed},
  };
  for (const auto& c : cases) {
    // An empty mark leaves out the whole "w:tcPr", which is a different case from a mark of twelve
    // zeros. The one-digit mark "1" selects the first row's part just as "100000000000" does.
    const std::string cnf = c.cnf.empty() ? "" : "<w:tcPr><w:cnfStyle w:val=\"" + c.cnf + "\"/></w:tcPr>";
    const std::unique_ptr<TDoc> doc = Load(
        "<w:tbl><w:tblPr><w:tblStyle w:val=\"Grid\"/></w:tblPr><w:tblGrid><w:gridCol w:w=\"1000\"/></w:tblGrid><w:tr>" +
            Cell("a", cnf) + "</w:tr></w:tbl>",
        styles);
    ASSERT_EQ(doc->TableRows().size(), 1u) << c.cnf;
    const TCellFormat& cell = doc->TableRows()[0]->format.cells[0];
    EXPECT_EQ(cell.shading, c.shading) << c.cnf;
    // The bottom alignment is set only in the default table style, which the table does not name,
    // so it must reach the cell beneath the styles of the chain.
    EXPECT_EQ(cell.verticalAlignment, 2) << c.cnf;
  }
}

// The inner row adds no table row of its own. Its cells x and y become ordinary paragraphs of the
// outer cell, ending in \x02, and the empty paragraph after the inner table carries that cell's
// mark \x04.
TEST(DocxTableReader, ANestedTableBecomesParagraphsOfItsCell) {
  const std::string inner = "<w:tbl><w:tblGrid><w:gridCol w:w=\"500\"/></w:tblGrid><w:tr>" + Cell("x") + Cell("y") + "</w:tr></w:tbl>";
  const std::unique_ptr<TDoc> doc = Load("<w:tbl><w:tblGrid><w:gridCol w:w=\"1000\"/><w:gridCol w:w=\"1000\"/></w:tblGrid><w:tr>"
                                         "<w:tc><w:p><w:r><w:t>a</w:t></w:r></w:p>" + inner + "<w:p/></w:tc>" + Cell("b") +
                                         "</w:tr></w:tbl>");
  ASSERT_EQ(doc->TableRows().size(), 1u);
  EXPECT_EQ(doc->TableRows()[0]->format.cellCount, 2);
  EXPECT_EQ(Texts(*doc), (std::vector<std::string>{"a\x02", "x\x02", "y\x02", "\x04", "b\x04", "\x05", "\x02"}));
  // The first six paragraphs, up to the row mark, lie in the table; the seventh is the one Load
  // appends.
  for (int32_t i = 0; i < 6; ++i) EXPECT_EQ(GetParProp(doc->Par(i).Format(), ppInTable), 1) << i;
}
