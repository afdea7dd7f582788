/*
 * Exercises the rules for combining character and paragraph records, interning border sets,
 * choosing between competing borders, and working out table row widths and cells. In the record
 * tests an unset property means "no value here", and each operation is defined by how it treats
 * that state on either side. Default fonts and interned border sets are shared between tests, so
 * fonts are put back after use and border indices are compared with each other, not with fixed
 * numbers.
 */
#include "base/FormatRecords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/UserLocale.h"

namespace {

TCharProps Unset() {
  TCharProps p;
  ClearCharProps(p);
  return p;
}

// Builds a record with just the listed attributes set; the rest stay unset, which is what the
// algebra tests depend on.
TParFormat Format(std::initializer_list<std::pair<int, int32_t>> attributes) {
  TParFormat f;
  ClearParProps(f);
  for (auto [n, value] : attributes) SetParProp(f, n, value);
  return f;
}

}  // namespace

TEST(FormatRecords, DefaultCharacterSet) {
  const TCharProps& d = DefaultCharProps();
  EXPECT_EQ(d[cpSize], 24);
  EXPECT_EQ(d[cpScale], 100);
  EXPECT_EQ(d[cpCharStyle], -1);
  for (int k : {cpUnderlineColor, cpColor, cpHighlight}) EXPECT_EQ(static_cast<uint32_t>(d[k]), kColorAuto) << k;
  EXPECT_EQ(d[cpLanguage], platform::UserDefaultLanguageId());
  for (int k : {cpBold, cpItalic, cpUnderline, cpVerticalPosition, cpSpacing, cpVerticalOffset, cpKerning})
    EXPECT_EQ(d[k], 0) << k;
  EXPECT_FALSE(HasUnsetCharProps(d));

  // The writer's base leaves font and size unset, though the plain defaults give a size of 24.
  const TCharProps& w = WriterBaseCharProps();
  EXPECT_EQ(w[cpFont], kUnsetProp);
  EXPECT_EQ(w[cpSize], kUnsetProp);
  EXPECT_EQ(w[cpScale], 100);

  // The font manager fills in the font slots when it starts.
  SetDefaultFonts(0x10000001, 0x10000002);
  TCharProps p;
  GetDefaultCharProps(p);
  EXPECT_EQ(p[cpFont], 0x10000001);
  // Both sans variants take the second font handle; they differ in the bold property.
  GetDefaultCharPropsSansFont(p);
  EXPECT_EQ(p[cpFont], 0x10000002);
  EXPECT_EQ(p[cpBold], 0);
  GetDefaultCharPropsSansBold(p);
  EXPECT_EQ(p[cpFont], 0x10000002);
  EXPECT_EQ(p[cpBold], 1);
  // The default fonts outlive this test, so they go back to having no handle.
  SetDefaultFonts(kNoHandle, kNoHandle);
}

TEST(FormatRecords, CharacterSetAlgebra) {
  // The two records differ in two ways: bold has another value, and size is missing from b.
  TCharProps a = DefaultCharProps();
  TCharProps b = DefaultCharProps();
  b[cpBold] = 1;
  b[cpSize] = kUnsetProp;

  TCharProps self = a;
  MarkDifferentCharProps(self, a);
  EXPECT_TRUE(SameCharProps(self, a));
  // A value set on one side and unset on the other counts as different, so marking against an
  // empty record empties the result.
  TCharProps withUnset = a;
  MarkDifferentCharProps(withUnset, Unset());
  EXPECT_TRUE(IsCharPropsEmpty(withUnset));

  TCharProps marked = a;
  MarkDifferentCharProps(marked, b);
  EXPECT_EQ(marked[cpBold], kUnsetProp);
  EXPECT_EQ(marked[cpSize], kUnsetProp);
  EXPECT_EQ(marked[cpScale], 100);

  // Applying lets the set values of b win, while filling, further down, only closes gaps and never
  // overwrites.
  TCharProps applied = a;
  ApplyCharProps(applied, b);
  EXPECT_EQ(applied[cpBold], 1);
  EXPECT_EQ(applied[cpSize], 24);  // unset in b: left alone

  TCharProps filled = b;
  FillUnsetCharProps(filled, a);
  EXPECT_EQ(filled[cpSize], 24);
  EXPECT_EQ(filled[cpBold], 1);

  // The applied record differs from a in bold alone, so removing what equals a leaves bold as its
  // one set property.
  TCharProps removed = applied;
  RemoveEqualCharProps(removed, a);
  EXPECT_EQ(removed[cpBold], 1);
  EXPECT_EQ(removed[cpSize], kUnsetProp);
  EXPECT_TRUE(HasUnsetCharProps(removed));
  EXPECT_FALSE(IsCharPropsEmpty(removed));
}

TEST(FormatRecords, ParagraphConstants) {
  const TParFormat& d = DefaultParFormat();
  EXPECT_EQ(GetParProp(d, ppLineSpacing), 240);
  EXPECT_EQ(GetParProp(d, ppLineSpacingMode), 1);
  EXPECT_EQ(GetParProp(d, ppOutlineLevel), 9);
  EXPECT_EQ(static_cast<uint32_t>(GetParProp(d, ppShading)), kColorAuto);
  for (int n : {ppFirstIndent, ppLeftIndent, ppAlignment, ppStyle, ppList, ppInTable, ppBorderSet})
    EXPECT_EQ(GetParProp(d, n), 0) << n;

  for (int n = 0; n < kParPropCount; ++n) EXPECT_TRUE(IsParPropUnset(AllUnsetParFormat(), n)) << n;
  EXPECT_TRUE(IsParPropsEmpty(AllUnsetParFormat()));
  EXPECT_FALSE(IsParPropsEmpty(d));

  // The cell format is the default format with the in-table attribute switched on and nothing else
  // changed.
  TParFormat cell = d;
  SetParProp(cell, ppInTable, 1);
  EXPECT_TRUE(SameParProps(TableCellParFormat(), cell));

  // Indents and alignment are unset in this base, whereas line spacing, outline level and widow
  // control carry real values.
  const TParFormat& w = WriterBaseParFormat();
  for (int n : {ppFirstIndent, ppLeftIndent, ppRightIndent, ppAlignment}) EXPECT_TRUE(IsParPropUnset(w, n)) << n;
  EXPECT_EQ(GetParProp(w, ppLineSpacing), 240);
  EXPECT_EQ(GetParProp(w, ppOutlineLevel), 9);
  EXPECT_EQ(GetParProp(w, ppWidowControl), 0);
  // No shading is implied, so black shading (0) is not taken for the style's own.
  EXPECT_EQ(static_cast<uint32_t>(GetParProp(w, ppShading)), kColorAuto);
  EXPECT_EQ(GetParProp(WriterBaseParFormatWithWidowControl(), ppWidowControl), 1);
}

TEST(FormatRecords, ParagraphAlgebra) {
  // The left indents conflict, the alignments agree, and each record has one spacing the other
  // lacks, so every kind of pairing occurs.
  const TParFormat a = Format({{ppLeftIndent, 720}, {ppAlignment, 3}, {ppSpaceBefore, -20}});
  const TParFormat b = Format({{ppLeftIndent, 360}, {ppAlignment, 3}, {ppSpaceAfter, 120}});

  TParFormat filled = a;
  FillUnsetParProps(filled, b);
  EXPECT_EQ(GetParProp(filled, ppLeftIndent), 720);
  EXPECT_EQ(GetParProp(filled, ppSpaceAfter), 120);

  TParFormat overlaid = a;
  OverlayParFormat(overlaid, b);
  EXPECT_EQ(GetParProp(overlaid, ppLeftIndent), 360);
  EXPECT_EQ(GetParProp(overlaid, ppSpaceBefore), -20);

  // Only the alignment, equal in both, survives. Space before is set in a alone and is marked as
  // well.
  TParFormat marked = a;
  MarkDifferentParProps(marked, b);
  EXPECT_TRUE(IsParPropUnset(marked, ppLeftIndent));
  EXPECT_TRUE(IsParPropUnset(marked, ppSpaceBefore));
  EXPECT_EQ(GetParProp(marked, ppAlignment), 3);

  TParFormat cleared = a;
  ClearParProps(cleared);
  EXPECT_TRUE(IsParPropsEmpty(cleared));
  GetDefaultParProps(cleared);
  EXPECT_TRUE(SameParProps(cleared, DefaultParFormat()));
}

TEST(FormatRecords, RemoveEqualParPropsTreatsPairsTogether) {
  struct Case {
    const char* name;
    TParFormat a, b;
    // Attributes expected to be removed, and those that must keep the value they had in a.
    std::vector<int> unset, kept;
  };
  // Some attributes only make sense in pairs. An equal first-line indent of 200 stays while the
  // left indents differ, but a zero one may go by itself. Line spacing 240 stays when the modes
  // differ, because the number means something else in each mode; it goes only together with its
  // mode.
  const Case cases[] = {
      {"both indents equal", Format({{ppFirstIndent, -360}, {ppLeftIndent, 720}}),
       Format({{ppFirstIndent, -360}, {ppLeftIndent, 720}}), {ppFirstIndent, ppLeftIndent}, {}},
      {"zero first-line indents, different left", Format({{ppFirstIndent, 0}, {ppLeftIndent, 720}}),
       Format({{ppFirstIndent, 0}, {ppLeftIndent, 360}}), {ppFirstIndent}, {ppLeftIndent}},
      {"equal first-line indent not zero", Format({{ppFirstIndent, 200}, {ppLeftIndent, 720}}),
       Format({{ppFirstIndent, 200}, {ppLeftIndent, 360}}), {}, {ppFirstIndent, ppLeftIndent}},
      {"equal spacing, different modes", Format({{ppLineSpacing, 240}, {ppLineSpacingMode, 1}}),
       Format({{ppLineSpacing, 240}, {ppLineSpacingMode, 0}}), {}, {ppLineSpacing, ppLineSpacingMode}},
      {"equal spacing and mode", Format({{ppLineSpacing, 360}, {ppLineSpacingMode, 1}}),
       Format({{ppLineSpacing, 360}, {ppLineSpacingMode, 1}}), {ppLineSpacing, ppLineSpacingMode}, {}},
      {"single attributes", Format({{ppRightIndent, 10}, {ppShading, 0x00FF00}, {ppStyle, 3}}),
       Format({{ppRightIndent, 10}, {ppShading, 0x00FF00}, {ppStyle, 4}}), {ppRightIndent, ppShading}, {ppStyle}},
  };
  for (const Case& c : cases) {
    // Works on a copy, so c.a still holds the original values for the comparison below.
    TParFormat a = c.a;
    RemoveEqualParProps(a, c.b);
    for (int n : c.unset) EXPECT_TRUE(IsParPropUnset(a, n)) << c.name << " attribute " << n;
    for (int n : c.kept) EXPECT_EQ(GetParProp(a, n), GetParProp(c.a, n)) << c.name << " attribute " << n;
  }
}

TEST(FormatRecords, InternBorderSets) {
  TBorderSet fresh;
  InitBorderSet(fresh);
  EXPECT_EQ(fresh.borders[bsLeft].style, kBorderStyleNone);
  EXPECT_EQ(fresh.borders[bsBetween].spacing, kBorderSpacingDefault);
  // Index 0 stands for the set without borders, so a record of zeros draws none.
  EXPECT_EQ(GetBorderSet(0), fresh);

  // Borders without style compare equal whatever else they hold.
  TBorderSet none = fresh;
  for (int side = 0; side < kBorderSides; ++side) none.borders[side].width = 10 * side + 5;
  EXPECT_EQ(InternBorderSet(none), 0);

  TBorderSet top = fresh;
  // The spacing of 700 is above the limit and reads back as kBorderSpacingMax.
  top.borders[bsTop] = {15, kBorderStyleSingle, 0x0000FF, 700};
  const int32_t n = InternBorderSet(top);
  EXPECT_GT(n, 0);
  EXPECT_EQ(GetBorderSet(n).borders[bsTop].spacing, kBorderSpacingMax);
  EXPECT_EQ(GetBorderSet(n).borders[bsBetween].spacing, kBorderSpacingMax);
  EXPECT_EQ(InternBorderSet(top), n);

  // A different spacing on the between side, which has no style here, does not make a new set.
  TBorderSet otherBetween = top;
  otherBetween.borders[bsBetween].spacing = 13;
  EXPECT_EQ(InternBorderSet(otherBetween), n);

  TBorderSet otherColor = top;
  otherColor.borders[bsTop].color = 0x00FF00;
  // A colour change on a visible border does. New sets are appended, so the count is one more than
  // the newest index.
  const int32_t m = InternBorderSet(otherColor);
  EXPECT_NE(m, n);
  EXPECT_EQ(BorderSetCount(), m + 1);

  // A damaged index draws no borders.
  for (int32_t bad : {-1, BorderSetCount(), kUnsetProp}) EXPECT_EQ(GetBorderSet(bad), fresh) << bad;
}

TEST(FormatRecords, CompareBorders) {
  // The fields are width, style, colour and spacing.
  const TBorder single10{10, 1, kColorAuto, 0};
  const TBorder double30{30, 3, kColorAuto, 0};
  const TBorder dotted{10, 6, kColorAuto, 0};
  const TBorder unset{0, kUnsetProp, 0, 0};
  const TBorder none{10, kBorderStyleNone, 0, 0};
  const TBorder thin{10, 3, 0x000000, 0};
  const TBorder thick{20, 3, 0xFFFFFF, 0};
  const TBorder black{10, 3, 0x000000, 0};
  const TBorder white{10, 3, 0xFFFFFF, 0};
  const TBorder automatic{10, 3, kColorAuto, 0};
  const TBorder red{10, 3, 0x0000FF, 0};
  const TBorder blue{10, 3, 0xFF0000, 0};
  struct Case {
    const char* name;
    TBorder b1, b2;
    // One flag for each border; without them the comparison goes by the borders alone.
    std::optional<std::array<bool, 2>> flags;
    int expected;
  };
  // A result of 1 means b1 wins, -1 means b2, and 0 means neither is preferred. Style is judged
  // before width: the single border of width 10 beats the double one of 30. With equal styles the
  // wider wins, then the one whose flag is false, then the darker. Argument order matters, because
  // automatic and black are equally dark and the tie goes to b2.
  const Case cases[] = {
      {"single beats double", single10, double30, std::nullopt, 1},
      {"single beats double reversed", double30, single10, std::nullopt, -1},
      {"other style pairs: b2", double30, dotted, std::nullopt, -1},
      {"both unset", unset, unset, std::nullopt, 0},
      {"set beats unset", single10, unset, std::nullopt, 1},
      {"unset loses", unset, single10, std::nullopt, -1},
      {"both none", none, none, std::nullopt, 0},
      {"wider wins", thin, thick, std::nullopt, -1},
      {"clear cell flag wins", black, black, std::array<bool, 2>{true, false}, -1},
      {"equal flags then colour", black, black, std::array<bool, 2>{true, true}, 0},
      {"darker wins", white, black, std::nullopt, -1},
      {"automatic counts as black", automatic, white, std::nullopt, 1},
      {"luminance tie goes to b2", automatic, black, std::nullopt, -1},
      {"blue is darker than red", red, blue, std::nullopt, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(CompareBorders(c.b1, c.b2, c.flags), c.expected) << c.name;
}

TEST(FormatRecords, TableLengthHelpers) {
  // The tolerance is 3 inclusive: 103 still matches 100, and a difference of 3 counts as none.
  EXPECT_TRUE(IsNearlyEqual(100, 103));
  EXPECT_FALSE(IsNearlyEqual(100, 104));
  EXPECT_EQ(SignificantDiff(100, 97), 0);
  EXPECT_EQ(SignificantDiff(100, 90), 10);
  // 1999 lies within tolerance of both 2000 and 2002 and ends at the later entry, not the nearest.
  // 1500 has no neighbour and comes back unchanged.
  const int32_t list[] = {1000, 2000, 2002};
  EXPECT_EQ(SnapToListValue(1999, list), 2002);
  EXPECT_EQ(SnapToListValue(1500, list), 1500);

  TCellFormat source;
  source.borders[2].border = {5, 1, 0x123456, 40};
  source.rightBoundary = 999;
  TCellFormat destination;
  CopyCellFormat(source, destination);
  EXPECT_EQ(destination.borders, source.borders);
  // The right boundary belongs to the cell's position, so copying the format leaves it alone.
  EXPECT_EQ(destination.rightBoundary, 0);
}

TEST(FormatRecords, ResolveTableRowWidths) {
  // Boundaries are absolute positions, not cell widths. The nonzero extra byte is there to show
  // that resolving clears it.
  auto row = [](int32_t left, std::vector<int32_t> boundaries, int32_t preferred) {
    TRowFormat r;
    r.leftEdge = left;
    r.preferredWidth = preferred;
    r.cellCount = static_cast<int32_t>(boundaries.size());
    for (size_t k = 0; k < boundaries.size(); ++k) r.cells[k].rightBoundary = boundaries[k];
    r.extraBytes[0] = 7;
    return r;
  };

  // With no boundaries known, the 9000 available are shared equally, 3000 for each cell.
  TRowFormat even = row(0, {kUnsetProp, kUnsetProp, kUnsetProp}, 0);
  TRowFormat* rows[] = {&even};
  ResolveTableRowWidths(rows, 9000, TRelativeWidths::Scale);
  EXPECT_EQ(even.cells[0].rightBoundary, 3000);
  EXPECT_EQ(even.cells[1].rightBoundary, 6000);
  EXPECT_EQ(even.cells[2].rightBoundary, 9000);
  EXPECT_EQ(even.layoutWidths[0], 9000);
  EXPECT_EQ(even.layoutWidths[1], 9000);
  EXPECT_EQ(even.extraBytes[0], 0);

  // 50 % of 9000 asked by the first row: the table is scaled from 6000 to 4500 wide.
  TRowFormat first = row(100, {3100, 6100}, 2500);
  // A preferred width of 5000 stands for 100 %, so 2500 is half. The factor is 4500 / 6000 = 0.75,
  // applied to distances from the left edge: 100 + 3000 * 0.75 = 2350. In this row 2001 * 0.75 =
  // 1500.75, which rounds to 1501 and gives 1601.
  TRowFormat second = row(100, {2101, 4100, 6100}, 2500);
  TRowFormat* scaled[] = {&first, &second};
  ResolveTableRowWidths(scaled, 9000, TRelativeWidths::Scale);
  EXPECT_EQ(first.cells[0].rightBoundary, 2350);
  EXPECT_EQ(first.cells[1].rightBoundary, 4600);
  EXPECT_EQ(second.cells[0].rightBoundary, 1601);
  EXPECT_EQ(first.leftEdge, 100);
  EXPECT_EQ(first.layoutWidths[1], 4500);

  // Keep ignores the 50 % request and leaves the boundary at 3000, while the available width is
  // still recorded in layoutWidths[0].
  TRowFormat kept = row(0, {3000}, 2500);
  TRowFormat* keptRows[] = {&kept};
  ResolveTableRowWidths(keptRows, 9000, TRelativeWidths::Keep);
  EXPECT_EQ(kept.cells[0].rightBoundary, 3000);
  EXPECT_EQ(kept.layoutWidths[0], 9000);

  // Rows with no width to scale against are left alone instead of dividing by zero.
  TRowFormat empty = row(500, {}, 5000);
  // Both boundaries sit on the left edge, so the row's width is zero.
  TRowFormat collapsed = row(500, {500, 500}, 5000);
  TRowFormat* damaged[] = {&empty, &collapsed};
  ResolveTableRowWidths(damaged, 9000, TRelativeWidths::Scale);
  EXPECT_EQ(collapsed.cells[1].rightBoundary, 500);
  EXPECT_EQ(collapsed.layoutWidths[0], 9000);
  // An empty list of rows is accepted.
  ResolveTableRowWidths({}, 9000, TRelativeWidths::Scale);
}

// A row's cells read and write as the whole array they stand for, holding only what they use.
TEST(FormatRecords, RowCellsHoldOnlyTheCellsUsed) {
  TRowFormat row;
  EXPECT_EQ(row.cells.HeldCount(), 0u);
  EXPECT_EQ(row.cells.size(), static_cast<size_t>(kMaxTableCells));
  // Reading through a const reference selects the access that holds no cells; indexing the row
  // itself gives a writable cell, as below.
  const TRowFormat& reading = row;
  EXPECT_EQ(reading.cells[62], TCellFormat{}) << "a cell not held reads as the default";
  EXPECT_EQ(row.cells.HeldCount(), 0u) << "reading holds nothing";

  TCellFormat& first = row.cells[0];
  first.rightBoundary = 1440;
  row.cells[5] = row.cells[0];  // the cell read stays valid while the next block is made
  row.cells[9].shading = 7;
  EXPECT_EQ(&row.cells[0], &first) << "cells stay where they are as more are held";
  EXPECT_EQ(row.cells[5].rightBoundary, 1440);
  EXPECT_LT(row.cells.HeldCount(), static_cast<size_t>(kMaxTableCells));
  EXPECT_GE(row.cells.HeldCount(), 10u);
  EXPECT_EQ(std::count_if(reading.cells.begin(), reading.cells.end(), [](const TCellFormat& c) { return c.shading == 7; }), 1);

  // Equality goes by cell values, not by how many cells are held. Once shading is cleared, cell 9
  // is a default again and cell 5 is the last that matters, so a further copy can hold fewer.
  TRowFormat copy = row;
  EXPECT_EQ(copy, row);
  copy.cells[9].shading = 0;
  EXPECT_NE(copy, row);
  EXPECT_LT(TRowFormat(copy).cells.HeldCount(), copy.cells.HeldCount()) << "a copy leaves trailing default cells out";
  // Writing a default into cell 40 must not make the rows differ.
  row.cells[40] = TCellFormat{};
  row.cells[9].shading = 0;
  EXPECT_EQ(copy, row) << "cells not held equal default ones";

  // Assigning another format keeps the cells in place, as the array did.
  TRowFormat narrow;
  narrow.cells[0].rightBoundary = 720;
  row = narrow;
  // The earlier reference still points at cell 0 and sees the new value; cells that narrow doesn't
  // hold fall back to the default.
  EXPECT_EQ(&row.cells[0], &first);
  EXPECT_EQ(first.rightBoundary, 720);
  EXPECT_EQ(row.cells[1], TCellFormat{});
  EXPECT_EQ(row, narrow);

  // The algorithms the table code runs over a row's cells.
  std::copy_backward(row.cells.begin(), row.cells.begin() + 2, row.cells.begin() + 3);
  // The copy shifted cells 0 and 1 one place to the right, as when inserting a cell, so cell 1 now
  // has the old value of cell 0.
  EXPECT_EQ(row.cells[1].rightBoundary, 720);
  const auto found = std::find_if(reading.cells.begin(), reading.cells.begin() + 3, [](const TCellFormat& c) { return c.rightBoundary == 720; });
  EXPECT_EQ(found - reading.cells.begin(), 0);
}
