// The columns dialog's rules: mixed counts, the count field, equal widths, the rows and scroll
// bar, the patterns and the "Apply to" choices.

#include <gtest/gtest.h>

#include "base/FormatProps.h"
#include "dialogs/ColumnsDialogModel.h"
#include "dialogs/SectionApplyTo.h"
#include "document/model/Document.h"

namespace {

// The page behind the width sums in these tests. Its 9360 of text width is shared between the
// columns and the gaps.
TPageSettings Letter() {
  TPageSettings page;
  InitPageSettings(page);
  return page;  // text width 9360
}

// A section with equal columns unless a test changes equalWidth. A gap of 720 is also what the
// preset patterns use.
TSectionFormat Columns(int32_t count, int32_t gap = 720) {
  TSectionFormat format;
  format.columnCount = count;
  format.columnGap = gap;
  return format;
}

TEST(ColumnsDialogModel, DifferentCountsShowNoCountAndNoRowsAndOkKeepsThem) {
  // The unset values stand for sections that differ. The model must carry them through to
  // Format(), or OK would force one count on all the sections.
  TSectionFormat mixed = Columns(kUnsetProp);
  mixed.equalWidth = kUnsetByte;
  TColumnsModel model(mixed, Letter());
  EXPECT_TRUE(model.CountMixed());
  EXPECT_FALSE(model.RowsShown());
  EXPECT_FALSE(model.ScrollBarShown());
  for (int r = 0; r < kColumnRows; ++r) EXPECT_FALSE(model.Row(r).shown) << r;
  // Changing an unrelated setting must not settle the mixed values as a side effect.
  model.SetLineBetween(1);
  EXPECT_EQ(model.Format().columnCount, kUnsetProp) << "each section keeps its count";
  EXPECT_EQ(model.Format().equalWidth, kUnsetByte);
}

TEST(ColumnsDialogModel, TheCountFieldActsAsOneOrFillsNewColumnsFromTheEqualLayout) {
  TColumnsModel model(Columns(3), Letter());
  model.SetCount(1);
  EXPECT_TRUE(model.IsPatternCurrent(0)) << "typing 1 picks \"One\"";
  model.SetCount(2);
  // Going from 2 to 4 fills the columns from the equal layout: 9360 less three gaps of 720 leaves
  // 7200, which is 1800 for each of the four.
  model.SetCount(4);
  ASSERT_EQ(model.Format().columns.size(), 4u);
  for (const TColumnFormat& column : model.Format().columns) EXPECT_EQ(column.width, (9360 - 3 * 720) / 4);
  EXPECT_EQ(model.Format().columns[0].spaceAfter, 720);
  EXPECT_EQ(model.Format().columns[3].spaceAfter, 0) << "the last column has none after it";
  model.SetCount(3);
  // The columns list may therefore be longer than columnCount. Code that walks the columns has to
  // go by the count and not by the list's size.
  EXPECT_EQ(model.Format().columns.size(), 4u) << "a smaller count only sets the count";
}

TEST(ColumnsDialogModel, EqualWidthsEnableOnlyTheFirstRowWhoseWidthSetsTheSpacing) {
  TColumnsModel model(Columns(2), Letter());
  EXPECT_TRUE(model.Row(0).widthEnabled);
  EXPECT_TRUE(model.Row(0).spacingEnabled);
  EXPECT_FALSE(model.Row(1).widthEnabled);
  EXPECT_FALSE(model.Row(1).spacingShown) << "no spacing after the last column";
  // With equal widths, one width fixes the gap: two columns of 4000 leave 9360 - 8000 = 1360
  // between them.
  model.SetWidth(0, 4000);
  EXPECT_EQ(model.Format().columnGap, 9360 - 2 * 4000) << "the columns fill the text width";
  model.SetEqualWidth(0);
  EXPECT_TRUE(model.Row(1).widthEnabled) << "individual widths open every row";
  model.SetWidth(1, 3000);
  EXPECT_EQ(model.Format().columns[1].width, 3000);
}

TEST(ColumnsDialogModel, OverThreeColumnsTheScrollBarShowsAndMovesTheRows) {
  TColumnsModel model(Columns(5), Letter());
  EXPECT_TRUE(model.ScrollBarShown());
  EXPECT_FALSE(model.ScrollBarEnabled()) << "equal widths: only the first row matters";
  // Three rows are visible at once, so five columns leave two steps to scroll.
  EXPECT_EQ(model.ScrollMax(), 2);
  model.SetEqualWidth(0);
  EXPECT_TRUE(model.ScrollBarEnabled());
  // Row() takes the position on the screen, while number is the column shown there, counted from
  // 1. Scrolled by 2, rows 0 to 2 show columns 3 to 5, and column 5 is the last, so it has no
  // spacing.
  model.Scroll(2);
  EXPECT_EQ(model.Row(0).number, 3);
  EXPECT_EQ(model.Row(2).number, 5);
  EXPECT_FALSE(model.Row(2).spacingShown);
  model.Scroll(9);
  EXPECT_EQ(model.FirstShown(), 2) << "at most count - 3";
  TColumnsModel three(Columns(3), Letter());
  EXPECT_FALSE(three.ScrollBarShown());
  // A single column has nothing to edit or to separate: its width is fixed to the text width, and
  // the line-between and equal-width choices are hidden.
  TColumnsModel one(Columns(1), Letter());
  EXPECT_EQ(one.Row(0).width, 9360) << "one column shows the text width";
  EXPECT_FALSE(one.Row(0).widthEnabled);
  EXPECT_FALSE(one.LineBetweenShown());
  EXPECT_FALSE(one.EqualWidthShown());
}

TEST(ColumnsDialogModel, PatternsAreFramedOnlyWhenTheSettingsAreExactlyTheirs) {
  struct TCase {
    int32_t count;
    int32_t gap;
    bool twoFramed;
  };
  // A gap one unit off in either direction takes the frame away, and so does another count with
  // the right gap.
  for (const TCase& c : {TCase{2, 720, true}, TCase{2, 721, false}, TCase{2, 719, false}, TCase{3, 720, false}}) {
    TColumnsModel model(Columns(c.count, c.gap), Letter());
    EXPECT_EQ(model.IsPatternCurrent(1), c.twoFramed) << c.count << " columns " << c.gap << " apart";
  }
  TColumnsModel model(Columns(1), Letter());
  const TSectionFormat& left = model.Pattern(kColumnPatternLeft);
  ASSERT_EQ(left.columns.size(), 2u);
  // The text width less one gap is 8640. The narrow column gets a third of it, 2880, and the wide
  // one two thirds, 5760. The right pattern mirrors this.
  EXPECT_EQ(left.columns[0].width, 2880);
  EXPECT_EQ(left.columns[1].width, 5760);
  EXPECT_EQ(left.columns[0].spaceAfter, 720);
  EXPECT_EQ(model.Pattern(kColumnPatternRight).columns[0].width, 5760);
  // Set before the pattern is chosen, to show that a pattern neither overwrites the line between
  // nor takes it into account when it looks for its frame.
  model.SetLineBetween(1);
  model.ChoosePattern(kColumnPatternLeft);
  EXPECT_TRUE(model.IsPatternCurrent(kColumnPatternLeft));
  EXPECT_EQ(model.Format().lineBetween, 1) << "the line between keeps its value";
}

TEST(ColumnsDialogModel, FromTheSectionsPageOnlyThisSectionIsOffered) {
  auto doc = CreateWindowlessDocument();
  // The caller passes the choices it can offer as a bit mask, and SectionApplyToList narrows them
  // by the document and the current scope.
  const uint32_t offered = ApplyToBit(TApplyTo::WholeDocument) | ApplyToBit(TApplyTo::ThisSection);
  const TApplyToList free = SectionApplyToList(*doc, offered);
  ASSERT_FALSE(free.choices.empty());
  EXPECT_TRUE(free.enabled);
  EXPECT_EQ(free.Chosen(), TApplyTo::WholeDocument) << "one section: the whole document";
  // The scope is a global that the list reads when it is built. It goes back to Any before the
  // assertions, because a failed ASSERT leaves the test at once and would otherwise leave the
  // scope set for later tests.
  SectionDialogScope = TSectionDialogScope::ThisSectionOnly;
  const TApplyToList fixed = SectionApplyToList(*doc, offered);
  SectionDialogScope = TSectionDialogScope::Any;
  ASSERT_EQ(fixed.choices.size(), 1u);
  EXPECT_EQ(fixed.Chosen(), TApplyTo::ThisSection);
  EXPECT_FALSE(fixed.enabled);
}

}  // namespace
