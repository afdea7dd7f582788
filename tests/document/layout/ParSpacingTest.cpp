/*
 * Works out the space that really applies before and after a paragraph, given its properties, its
 * neighbours and where it lands. Tests set properties on a document of three paragraphs, describe
 * the landing place in a TSpacingPlace and call ComputeParSpacing. Pagination does not run, so the
 * tests write effectiveSpaceAfter of the paragraph above by hand where the result depends on it.
 */
#include "document/layout/ParSpacing.h"

#include <gtest/gtest.h>

#include "base/FormatProps.h"
#include "document/layout/ParLines.h"
#include "document/model/Document.h"
#include "document/model/Line.h"
#include "document/model/Paragraph.h"
#include "tests/support/ParagraphDoc.h"

namespace {

class ParSpacingTest : public testing::Test {
 protected:
  void SetUp() override {
    FillParagraphs(doc, {{TContentBuilder().Text(u"One").Mark()},
                         {TContentBuilder().Text(u"Two").Mark()},
                         {TContentBuilder().Text(u"Three").Mark()}});
    // LastLine takes the back of the line list, so the lines must exist before a test calls it.
    for (int32_t i = 0; i < 3; ++i) RebuildParLines(doc.Par(i), TFormatNow::Yes, 9000);
  }
  TParFormat& Format(int32_t par) { return doc.Par(par).Format(); }
  const TLine* LastLine(int32_t par) { return doc.Par(par).Lines().back(); }

  TDoc doc;
};

}  // namespace

TEST_F(ParSpacingTest, AutoSpaceBefore) {
  SetParProp(Format(1), ppSpaceBefore, kAutoSpaceValue);
  TSpacingPlace place;
  EXPECT_EQ(ComputeParSpacing(doc, 1, place).before, 0) << "first in its box";
  place.boxLastLine = LastLine(0);
  EXPECT_EQ(ComputeParSpacing(doc, 1, place).before, kAutoParSpace);
  doc.Par(0).effectiveSpaceAfter = 100;
  EXPECT_EQ(ComputeParSpacing(doc, 1, place).before, kAutoParSpace - 100) << "the space after above counts";
  doc.Par(0).effectiveSpaceAfter = 400;
  // The space after above is taken off the automatic space, and the result stops at 0 instead of
  // going negative when 400 is more than there is.
  EXPECT_EQ(ComputeParSpacing(doc, 1, place).before, 0);
  doc.Par(0).effectiveSpaceAfter = 0;
  place.boxLastLine = nullptr;
  place.afterTable = true;
  EXPECT_EQ(ComputeParSpacing(doc, 1, place).before, kAutoParSpace) << "right after a table";
}

TEST_F(ParSpacingTest, SameStyleParagraphsCanDropTheirSpace) {
  SetParProp(Format(1), ppSpaceBefore, 200);
  SetParProp(Format(1), ppSpaceAfter, 300);
  TSpacingPlace place{false, false, false, LastLine(0)};
  EXPECT_EQ(ComputeParSpacing(doc, 1, place), (TParSpacing{200, 300}));
  SetParProp(Format(1), ppNoSpaceBetweenSameStyle, 1);
  // All three paragraphs still share a style, so the space goes on both sides.
  EXPECT_EQ(ComputeParSpacing(doc, 1, place), (TParSpacing{0, 0}));
  SetParProp(Format(2), ppStyle, 3);
  // Both neighbours need the other style: with just one changed, paragraph 1 would still match on
  // the other side and lose that space.
  SetParProp(Format(0), ppStyle, 3);
  EXPECT_EQ(ComputeParSpacing(doc, 1, place), (TParSpacing{200, 300}));
}

TEST_F(ParSpacingTest, AutoSpaceAfterIsNoneAtTheStoryEnd) {
  SetParProp(Format(1), ppSpaceAfter, kAutoSpaceValue);
  // Paragraphs 1 and 2 get the same setting, so the different results come from paragraph 2 being
  // the last.
  SetParProp(Format(2), ppSpaceAfter, kAutoSpaceValue);
  EXPECT_EQ(ComputeParSpacing(doc, 1, {}).after, kAutoParSpace);
  EXPECT_EQ(ComputeParSpacing(doc, 2, {}).after, 0);
}

TEST_F(ParSpacingTest, TheColumnTopDropsSpaceBeforeUnlessAfterABreak) {
  SetParProp(Format(1), ppSpaceBefore, 240);
  TSpacingPlace top;
  top.atColumnTop = true;
  EXPECT_EQ(ComputeParSpacing(doc, 1, top).before, 0);
  SetParProp(Format(1), ppPageBreakBefore, 1);
  EXPECT_EQ(ComputeParSpacing(doc, 1, top).before, 240);
  // Cleared so that the space kept below can come just from the manual break in the paragraph
  // above.
  SetParProp(Format(1), ppPageBreakBefore, 0);
  FillParagraphs(doc, {{TContentBuilder().Text(u"One").Token(ttSpecialChar, scPageBreak).Mark()},
                       {TContentBuilder().Text(u"Two").Mark()}});
  RebuildParLines(doc.Par(0), TFormatNow::Yes, 9000);
  // Set again because FillParagraphs has put in new paragraphs.
  SetParProp(Format(1), ppSpaceBefore, 240);
  EXPECT_EQ(ComputeParSpacing(doc, 1, top).before, 240) << "after a manual page break";
  SetParProp(Format(0), ppSpaceBefore, 120);
  EXPECT_EQ(ComputeParSpacing(doc, 0, top).before, 120) << "the document's first paragraph keeps it";
}

TEST_F(ParSpacingTest, DraftViewsSubtractTheSpaceAfterAbove) {
  doc.View().SetViewMode(TViewMode::Draft);
  SetParProp(Format(1), ppSpaceBefore, 240);
  doc.Par(0).effectiveSpaceAfter = 100;
  TSpacingPlace top;
  top.atColumnTop = true;
  // 240 - 100 = 140. The space is reduced by what the paragraph above left, though the place is a
  // column top, where it would otherwise be dropped.
  EXPECT_EQ(ComputeParSpacing(doc, 1, top).before, 140);
}
