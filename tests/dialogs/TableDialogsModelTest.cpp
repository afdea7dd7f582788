// The rules of the table dialogs without their widgets: separator detection and the size it
// gives, the row-cell limit of Split Cells, and the separator codes of Convert Table to Text.

#include "dialogs/TableDialogsModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks the table dialogs' rules with lists of cases and no widgets. TInsTableModel gets the
// paragraphs when it is built; DetectSeparator or ChooseSeparator then settles the separator, from
// which columns, rows and the stored code follow. The codes are character codes, such as 44 for a
// comma and 9 for a tab, except 2, which stands for paragraph marks. SplitExceedsRowLimit and the
// two TableToText functions keep no state between calls.
struct TConversionCase {
  const char* what;
  std::vector<std::u16string> parts;
  TTableSeparator separator;
  int32_t columns;
  int32_t rows;
  int32_t code;
};

TEST(TableDialogsModel, ConvertingTextPreselectsTheSeparatorItUsesEqually) {
  const TConversionCase cases[] = {
      {"one comma in each of three paragraphs", {u"a,b", u"c,d", u"e,f"}, TTableSeparator::Commas, 2, 3, 44},
      {"a comma in the first of two only", {u"a,b", u"cd"}, TTableSeparator::Paragraphs, 1, 2, 2},
      {"a tab and a comma in every line: tab first", {u"a\tb,c", u"d\te,f"}, TTableSeparator::Tabs, 2, 2, 9},
      {"commas in unequal numbers", {u"a,b,c", u"d,e"}, TTableSeparator::Paragraphs, 1, 2, 2},
      {"hyphen, en dash, em dash and non-breaking hyphen are hyphens",
       {u"a-b", u"c\u2013d", u"e\u2014f", std::u16string(u"g") + char16_t(12) + u"h"}, TTableSeparator::Other, 2, 4,
       45},
      {"two tabs in every line give three columns", {u"a\tb\tc", u"d\te\tf"}, TTableSeparator::Tabs, 3, 2, 9},
      {"no separator in a single paragraph", {u"abc"}, TTableSeparator::Paragraphs, 1, 1, 2},
  };
  for (const TConversionCase& c : cases) {
    SCOPED_TRACE(c.what);
    TInsTableModel model(c.parts);
    // A separator fits when it occurs equally often, and at least once, in every paragraph; the
    // columns are that number plus one. If none fits, whole paragraphs become the cells, so "a,b"
    // and "cd" give 1 column and 2 rows.
    model.DetectSeparator();
    EXPECT_EQ(model.Separator(), c.separator);
    EXPECT_EQ(model.Columns(), c.columns);
    EXPECT_EQ(model.Rows(), c.rows);
    EXPECT_EQ(model.SeparatorCode(), c.code);
  }
}

TEST(TableDialogsModel, ColumnsAndRowsFollowTheChoices) {
  TInsTableModel model({u"a,b", u"c", u"d", u"e", u"f", u"g", u"h"});
  model.DetectSeparator();
  ASSERT_EQ(model.Separator(), TTableSeparator::Paragraphs);
  // With paragraphs as cells the rows follow from the columns, rounded up: two full rows and a
  // third for the last paragraph.
  model.SetColumns(3);
  EXPECT_EQ(model.Rows(), 3) << "7 paragraphs in 3 columns";
  // The first paragraph has two fields but the other six have one, and the smallest count wins.
  model.ChooseSeparator(TTableSeparator::Commas);
  EXPECT_EQ(model.Columns(), 1) << "the fewest fields of any paragraph";
  EXPECT_EQ(model.Rows(), 7);
  model.SetColumns(2);
  EXPECT_EQ(model.Rows(), 7) << "a separator keeps one row per paragraph";

  // Never more than 63 columns.
  TInsTableModel wide({std::u16string(100, u',')});
  // 100 commas separate 101 empty fields, which are cut to the limit.
  wide.ChooseSeparator(TTableSeparator::Commas);
  EXPECT_EQ(wide.Columns(), 63);

  // "Other" takes its character; a blank one is refused on OK.
  TInsTableModel other({u"a;b;c", u"d;e;f"});
  other.ChooseSeparator(TTableSeparator::Other);
  other.SetOtherText(u";");
  EXPECT_EQ(other.Columns(), 3);
  EXPECT_EQ(other.SeparatorCode(), ';');
  EXPECT_FALSE(other.RefusalOnOk());
  // The code falls back to 2 for a blank character, so it cannot be told from a real choice of
  // paragraphs by the code alone; RefusalOnOk has to be asked.
  other.SetOtherText(u"");
  EXPECT_EQ(other.RefusalOnOk().value_or(""), "This value cannot be blank.");
  EXPECT_EQ(other.SeparatorCode(), 2);
  other.SetOtherText(std::u16string(1, char16_t(7)));
  EXPECT_EQ(other.SeparatorCode(), 2) << "a control character stands for paragraph marks";
}

TEST(TableDialogsModel, SplittingStopsAtSixtyThreeCellsInARow) {
  // Only the addresses matter: cells with the same pointer are counted in the same row.
  int rowA = 0, rowB = 0;
  struct TCase {
    const char* what;
    std::vector<TSplitCellRow> cells;
    int32_t columns;
    bool exceeds;
  };
  const TCase cases[] = {
      {"a cell of a 62-cell row into 3", {{&rowA, 62}}, 3, true},
      {"a cell of a 62-cell row into 2", {{&rowA, 62}}, 2, false},
      {"one column never splits", {{&rowA, 63}}, 1, false},
      {"two cells of one 30-cell row into 18", {{&rowA, 30}, {&rowA, 30}}, 18, true},
      {"two cells of one 30-cell row into 17", {{&rowA, 30}, {&rowA, 30}}, 17, false},
      {"cells of two rows count apart", {{&rowA, 30}, {&rowB, 30}}, 18, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Splitting into n adds n - 1 cells for each chosen cell, summed per row, and the total may
    // reach 63 but not pass it. Two cells of a 30-cell row into 18 give 30 + 2 * 17 = 64; into 17
    // they give 62.
    EXPECT_EQ(SplitExceedsRowLimit(c.cells, c.columns), c.exceeds);
  }
}

TEST(TableDialogsModel, TableToTextSeparatorsRoundTrip) {
  struct TCase {
    int32_t stored;
    TTableSeparator separator;
    std::u16string other;
    int32_t back;
  };
  // The other text is "-" when the code is not a character of its own. The trip is not always
  // exact: 5 is read as Tabs and goes back as 9.
  const TCase cases[] = {
      {2, TTableSeparator::Paragraphs, u"-", 2}, {44, TTableSeparator::Commas, u"-", 44},
      {9, TTableSeparator::Tabs, u"-", 9},       {5, TTableSeparator::Tabs, u"-", 9},
      {59, TTableSeparator::Other, u";", 59},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.stored);
    const TTableToTextChoice choice = TableToTextChoiceOf(c.stored);
    EXPECT_EQ(choice.separator, c.separator);
    EXPECT_EQ(choice.otherText, c.other);
    EXPECT_EQ(TableToTextCodeOf(choice), c.back);
  }
  // The refusal is an empty optional, not a special code.
  EXPECT_FALSE(TableToTextCodeOf({TTableSeparator::Other, u""})) << "a blank Other is refused";
  // This fallback differs from the one in TInsTableModel, where a control character ends as code
  // 2.
  EXPECT_EQ(TableToTextCodeOf({TTableSeparator::Other, std::u16string(1, char16_t(3))}), 9) << "a control character is a tab";
}

}  // namespace
