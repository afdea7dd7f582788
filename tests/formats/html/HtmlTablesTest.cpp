// Tables as one HTML grid: spans over the distinct cell edges, vertical merges,
// filler cells and the row that carries the column widths.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/FormatRecords.h"
#include "formats/html/HtmlTables.h"

namespace {

// The right boundaries are positions on the same scale as the left edge, not widths: Row(720,
// {2160}) has one cell of 1440 twips. They must be given in ascending order and must fit into the
// slots of row.cells, which is indexed without being resized.
TRowFormat Row(int32_t left, std::vector<int32_t> rights, int32_t height = 0) {
  TRowFormat row;
  row.leftEdge = left;
  row.height = height;
  row.cellCount = static_cast<int32_t>(rights.size());
  for (size_t c = 0; c < rights.size(); ++c) {
    TCellFormat &cell = row.cells[c];
    cell.rightBoundary = rights[c];
    cell.shading = kColorAuto;
    // Borders are switched off explicitly, so the expected cells read border:none whatever a new
    // record starts with.
    for (TCellBorder &border : cell.borders) border.border.style = kBorderStyleNone;
  }
  return row;
}

struct Written {
  std::string html;
  std::vector<std::pair<int, int>> skipped;
};

// The pointers refer to the caller's rows, which only have to live until the call returns. Instead
// of real content each cell writes its row and cell index, such as [10], so the expected HTML
// shows which cell landed where.
Written Write(const std::vector<TRowFormat> &rows) {
  std::vector<const TRowFormat *> pointers;
  for (const TRowFormat &row : rows) pointers.push_back(&row);
  Written written;
  THtmlTableCells cells{
      [](int r, int c, std::string &out) { out += "[" + std::to_string(r) + std::to_string(c) + "]"; },
      [&](int r, int c) { written.skipped.emplace_back(r, c); }};
  WriteHtmlTable(pointers, written.html, cells);
  return written;
}

size_t Count(const std::string &text, const std::string &part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// The edges are 0, 1440 and 2880, so the table is 2880 / 20 = 144pt wide and each cell 72pt. The
// second row has the same edges and repeats no widths.
TEST(HtmlTables, EqualRowsNeedNoSpansAndTheFirstRowCarriesTheWidths) {
  const std::string html = Write({Row(0, {1440, 2880}), Row(0, {1440, 2880})}).html;
  EXPECT_EQ(html,
            "<table "
            "style=\"border-spacing:0;border-collapse:collapse;width:144pt\">\r\n"
            "<tr>\r\n"
            "<td valign=\"top\" "
            "style=\"width:72pt;padding:0;border:none;\">\r\n[00]</td>\r\n"
            "<td valign=\"top\" "
            "style=\"width:72pt;padding:0;border:none;\">\r\n[01]</td>\r\n"
            "</tr>\r\n"
            "<tr>\r\n"
            "<td valign=\"top\" style=\"padding:0;border:none;\">\r\n[10]</td>\r\n"
            "<td valign=\"top\" style=\"padding:0;border:none;\">\r\n[11]</td>\r\n"
            "</tr>\r\n"
            "</table>\r\n");
}

TEST(HtmlTables, Grid) {
  struct Case {
    const char *name;
    std::vector<TRowFormat> rows;
    std::vector<std::string> parts;  // each must occur, in this order
  };
  TRowFormat percent = Row(0, {3000, 9000});
  // The preferred width is in fiftieths of a percent, so 5000 is 100%. The cells then take their
  // shares of 9000 twips: 3000 is 33.33% and 6000 is 66.67%.
  percent.preferredWidth = 5000;
  // Each distinct edge opens a grid column. In the zero-height case the edges are 0, 1000, 2000
  // and 3000; each row has one cell that spans two columns, so neither can state all three widths,
  // and an extra row of three 50pt cells does it.
  const Case cases[] = {
      {"a wide cell spans three",
       {Row(0, {1000, 2000, 3000}), Row(0, {3000})},
       {"<td valign=\"top\" colspan=\"3\" style=\"padding:0;"}},
      {"a row starting further in gets a filler",
       {Row(0, {1440, 2880, 4320}), Row(1440, {2880, 4320})},
       {"<tr>\r\n<td colspan=\"1\" "
        "style=\"width:72pt;border:none\"></td>\r\n<td valign"}},
      {"a short row gets a trailing filler",
       {Row(0, {1440, 2880}), Row(0, {1440})},
       {"[10]</td>\r\n<td colspan=\"1\" "
        "style=\"width:72pt;border:none\"></td>\r\n</tr>"}},
      {"preferred width in percent", {percent}, {"width:100%\">", "width:33.33%;", "width:66.67%;"}},
      {"no reference row: a zero-height row carries the widths",
       {Row(0, {1000, 3000}), Row(0, {2000, 3000})},
       {"<tr style=\"height:0;border:none\">\r\n<td "
        "style=\"width:50pt;border:none\"></td>\r\n"
        "<td style=\"width:50pt;border:none\"></td>\r\n<td "
        "style=\"width:50pt;border:none\"></td>\r\n</tr>\r\n"
        "</table>"}},
      {"boundaries within 3 twips are one", {Row(0, {1440, 2880}), Row(2, {1442, 2879})}, {"<tr>\r\n<td valign"}},
  };
  for (const Case &c : cases) {
    const std::string html = Write(c.rows).html;
    size_t at = 0;
    for (const std::string &part : c.parts) {
      at = html.find(part, at);
      // This has to stop the test, since a failed search leaves no position from which to look for
      // the next part.
      ASSERT_NE(at, std::string::npos) << c.name << ": " << part << "\n" << html;
    }
  }
  // If 2 and 0, 1442 and 1440, or 2879 and 2880 counted as separate edges, narrow extra columns
  // would appear and the cells would need spans.
  EXPECT_EQ(Count(Write({Row(0, {1440, 2880}), Row(2, {1442, 2879})}).html, "colspan"), 0u);
}

TEST(HtmlTables, VerticalMergeOverThreeRows) {
  std::vector<TRowFormat> rows{Row(0, {1440, 2880}, 300), Row(0, {1440, 2880}, -400), Row(0, {1440, 2880})};
  // The top cell of a merge carries both marks; the cells below it carry only merged.
  rows[0].cells[0].mergeStart = 1;
  rows[0].cells[0].merged = 1;
  rows[1].cells[0].merged = 1;
  rows[2].cells[0].merged = 1;
  const Written written = Write(rows);
  EXPECT_NE(written.html.find("<td valign=\"top\" rowspan=\"3\" style"), std::string::npos);
  // One merged cell and three cells of the second column. The zero-width height cells start with
  // "<td style" and so are not counted.
  EXPECT_EQ(Count(written.html, "<td valign"), 4u);
  // The continuation cells are passed over whole, whatever they hold.
  EXPECT_EQ(written.skipped, (std::vector<std::pair<int, int>>{{1, 0}, {2, 0}}));
  // The negative height goes on the row itself, 400 / 20 = 20pt. The positive 300 is written as a
  // zero-width cell of 15pt, and the row without a height gives height:0.
  EXPECT_NE(written.html.find("<tr style=\"height:20pt\">"), std::string::npos);
  EXPECT_NE(written.html.find("<td style=\"width:0;height:15pt;border:none\"></td>"), std::string::npos);
  EXPECT_NE(written.html.find("<td style=\"width:0;height:0;border:none\"></td>"), std::string::npos);
}

TEST(HtmlTables, CellStyleAndAlignment) {
  std::vector<TRowFormat> rows{Row(720, {2160})};
  rows[0].paddings = {108, 0, 108, 0};
  TCellFormat &cell = rows[0].cells[0];
  // Paddings are stored as left, top, right, bottom. The unset sides fall back to the row's 108
  // twips, so the result is 1pt above and below and 5.4pt at the sides.
  cell.paddings = {kUnsetProp, 20, kUnsetProp, 20};
  cell.verticalAlignment = 1;
  cell.shading = 0xC0C0C0;
  for (TCellBorder &border : cell.borders) border.border = {10, 1, kColorAuto, 0};
  const std::string html = Write(rows).html;
  EXPECT_NE(html.find("margin-left:36pt;width:72pt\""), std::string::npos) << html;
  EXPECT_NE(html.find("<td valign=\"middle\" style=\"width:72pt;padding:1pt "
                      "5.4pt 1pt 5.4pt;background:silver;"
                      "border:0.5pt solid black;\">"),
            std::string::npos)
      << html;
  // Centring replaces the left margin taken from the row's edge with automatic margins on both
  // sides; the width stays 72pt.
  rows[0].alignment = 1;
  EXPECT_NE(Write(rows).html.find("width:72pt;margin-left:auto;margin-right:auto\">"), std::string::npos);
}

}  // namespace
