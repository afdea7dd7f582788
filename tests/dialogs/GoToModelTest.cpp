/*
 * Checks how a typed Go To number becomes a target and moves the caret, without a window. The
 * first test takes the two steps by themselves: ReadGoToNumber parses the text and GoToTargetIndex
 * turns it into an index within the count. The other tests drive TGoToModel over a small document:
 * fill it, paginate where positions matter, place the caret, select a kind, then call Update or
 * Go. Update refreshes the count, the current target and the state of the controls, while Go moves
 * the caret and reports the outcome. Typed numbers count from 1, indexes and pages from 0.
 */
#include "dialogs/GoToModel.h"

#include <gtest/gtest.h>

#include "document/model/CaretPlacement.h"
#include "document/model/CaretState.h"
#include "document/model/DocView.h"
#include "document/model/LayoutServices.h"
#include "platform/Utf.h"
#include "tests/support/ShownPages.h"

namespace {

class GoToModelTest : public testing::Test {
 protected:
  void PlaceCaret(int32_t par) { MoveCaretTo(*pages.doc, par, 0, -1, cfClearSelection); }
  // Looks the page up on a copy of the caret, so asking for it leaves the document's own caret
  // alone. The result counts from 0.
  int32_t CaretPage() {
    TTextPos caret = pages.doc->caret;
    pages.doc->Layout().LocatePosition(*pages.doc, caret);
    return caret.page;
  }
  // The text stays in the model after the call. A test that next wants the state for an empty
  // field has to clear it with SetNumberText first.
  TGoToResult GoWith(const std::u16string& text) {
    model.SetNumberText(text);
    return model.Go(*pages.doc);
  }

  TShownPages pages;
  TGoToModel model;
};

TEST(GoToNumbers, SignsAndBoundsGiveTheTargetIndex) {
  const auto number = [](std::u16string_view text) { return ReadGoToNumber(text); };
  struct Case {
    std::u16string text;
    // The current index is -1 when the caret is at no target yet, so "+1" from there gives index
    // 0.
    int32_t current, count, expected;
  } cases[] = {
      {u"", 2, 5, 3},       // empty: the next target
      {u"-1", 2, 5, 1},     // one back
      {u"-10", 2, 5, 0},    // never before the first
      {u"+10", 2, 5, 4},    // never past the last
      {u"+1", -1, 3, 0},    // from no current note
      {u"3", 0, 5, 2},      // absolute
      {u"9", 2, 5, 4},      // absolute past the count: the last target
  };
  for (const Case& c : cases) {
    // An empty text never reaches the parser: no number at all stands for "the next target". For
    // the others, "-10" from index 2 would be -8 and is held at 0, "+10" would be 12 and is held
    // at 4, and "3" is index 2.
    const std::optional<TGoToNumber> read = c.text.empty() ? std::nullopt : number(c.text);
    EXPECT_EQ(GoToTargetIndex(read, c.current, c.count), c.expected) << platform::Utf16ToUtf8(c.text);
  }
  // Zero is refused with and without a sign, as is a sign with no digits, a fraction, or a number
  // too large for int32_t.
  for (const std::u16string_view bad : {u"0", u"-0", u"abc", u"+", u"1.5", u"-", u"12345678901"})
    EXPECT_FALSE(number(bad)) << platform::Utf16ToUtf8(std::u16string(bad));
}

TEST_F(GoToModelTest, PagesByNextAndSignedAndAbsoluteNumbers) {
  pages.FillPages(5);
  pages.PaginateAll();
  PlaceCaret(2);
  model.SelectKind(TGoToKind::Page);
  model.Update(pages.doc.get());
  ASSERT_EQ(model.Count(), 5);
  EXPECT_EQ(model.Current(), 2);
  EXPECT_EQ(model.Controls().goCaption, "&Next");
  EXPECT_TRUE(model.Controls().previousEnabled);

  struct Case {
    std::u16string text;
    int32_t expectedPage;
  } cases[] = {{u"", 3}, {u"-1", 1}, {u"+10", 4}, {u"9", 4}};
  for (const Case& c : cases) {
    // Put back before each case, since the case before has moved the caret and signed numbers
    // count from it.
    PlaceCaret(2);
    EXPECT_EQ(GoWith(c.text), TGoToResult::Moved) << platform::Utf16ToUtf8(c.text);
    EXPECT_EQ(CaretPage(), c.expectedPage) << platform::Utf16ToUtf8(c.text);
  }
  // On the last page "&Next" has nowhere to go; "&Previous" steps back.
  model.SetNumberText(u"");
  // The last case left the caret on page index 4, the last of five. The text was cleared first so
  // that the button is judged as "&Next".
  model.Update(pages.doc.get());
  EXPECT_FALSE(model.Controls().goEnabled);
  EXPECT_EQ(model.Previous(*pages.doc), TGoToResult::Moved);
  EXPECT_EQ(CaretPage(), 3);
}

// A number that cannot be read gives InvalidNumber, which differs from Nothing, the answer when
// there is no target to go to.
TEST_F(GoToModelTest, AnInvalidNumberMovesNothing) {
  pages.FillPages(3);
  pages.PaginateAll();
  PlaceCaret(1);
  model.SelectKind(TGoToKind::Page);
  for (const std::u16string& bad : {std::u16string(u"x2"), std::u16string(u"0"), std::u16string(u"+")}) {
    EXPECT_EQ(GoWith(bad), TGoToResult::InvalidNumber) << platform::Utf16ToUtf8(bad);
    EXPECT_EQ(pages.doc->caret.paragraph, 1);
  }
}

TEST_F(GoToModelTest, DraftViewOffersNoPages) {
  pages.FillPages(2);
  model.SelectKind(TGoToKind::Page);
  model.Update(pages.doc.get());
  EXPECT_EQ(model.Controls().kinds.front(), TGoToKind::Page);
  pages.doc->View().SetViewMode(TViewMode::Draft);
  model.Update(pages.doc.get());
  EXPECT_EQ(model.Controls().kinds.front(), TGoToKind::Section);
  EXPECT_EQ(model.Controls().kinds.size(), 7u);
  // The chosen kind "Page" is no longer offered, so Update falls back to the first kind in the
  // list. "Line", chosen next, exists in both views and survives the change back.
  EXPECT_EQ(model.Kind(), TGoToKind::Section);
  // Back in the print layout "Page" is the first kind again, the chosen kind kept.
  model.SelectKind(TGoToKind::Line);
  pages.doc->View().SetViewMode(TViewMode::PrintLayout);
  model.Update(pages.doc.get());
  EXPECT_EQ(model.Controls().kinds.front(), TGoToKind::Page);
  EXPECT_EQ(model.Kind(), TGoToKind::Line);
  EXPECT_EQ(model.Controls().prompt, "&Enter line number:");
}

TEST_F(GoToModelTest, ParagraphNumbersSkipEmptyAndCollapsedParagraphs) {
  // Heading "A" (collapsed) hides "b"; the empty paragraph does not count.
  pages.Fill({{TContentBuilder().Text(u"A").Mark()},
              {TContentBuilder().Text(u"b").Mark()},
              {TContentBuilder().Mark()},
              {TContentBuilder().Text(u"C").Mark()},
              {TContentBuilder().Text(u"d").Mark()}});
  TDoc& doc = *pages.doc;
  // Level 0 makes "A" and "C" headings and 9 makes the rest body text. Collapsing "A" thus hides
  // what follows it up to "C", the next heading of the same level.
  for (int32_t par = 0; par < doc.ParCount(); ++par)
    SetParProp(doc.Par(par).Format(), ppOutlineLevel, par == 0 || par == 3 ? 0 : 9);
  SetParProp(doc.Par(0).Format(), ppCollapsed, 1);
  // The property was written straight into the format, so the collapsed ranges have to be marked
  // as out of date before the pages are made.
  doc.Flags().Set(TDocFlag::CollapsedRangesStale);
  pages.PaginateAll();
  PlaceCaret(0);
  model.SelectKind(TGoToKind::Paragraph);
  // "A" is number 1, "C" is 2 and "d" is 3, although their paragraph indexes are 0, 3 and 4.
  EXPECT_EQ(GoWith(u"2"), TGoToResult::Moved);
  EXPECT_EQ(doc.caret.paragraph, 3);  // "C": "b" is hidden, the empty one skipped
  EXPECT_EQ(GoWith(u"3"), TGoToResult::Moved);
  EXPECT_EQ(doc.caret.paragraph, 4);
  model.SetNumberText(u"");
  model.Update(&doc);
  EXPECT_EQ(model.Current(), 2);
  EXPECT_EQ(model.Count(), 4);
}

// The caption follows the text, so it reads "&Go" even where the button is off. Calling Go
// regardless gives Nothing, not InvalidNumber, because the "1" itself is a valid number.
TEST_F(GoToModelTest, WithoutTablesOrNotesATypedNumberCannotGo) {
  pages.FillPages(2);
  pages.PaginateAll();
  for (const TGoToKind kind : {TGoToKind::Table, TGoToKind::Footnote, TGoToKind::Endnote}) {
    model.SelectKind(kind);
    model.SetNumberText(u"1");
    model.Update(pages.doc.get());
    EXPECT_EQ(model.Controls().goCaption, "&Go");
    EXPECT_FALSE(model.Controls().goEnabled) << GoToKindName(kind);
    EXPECT_EQ(model.Go(*pages.doc), TGoToResult::Nothing);
  }
  // Sections have targets: a number is accepted there.
  model.SelectKind(TGoToKind::Section);
  model.SetNumberText(u"1");
  model.Update(pages.doc.get());
  EXPECT_TRUE(model.Controls().goEnabled);
}

TEST_F(GoToModelTest, LinesCountOverThePagesAndAnAbsoluteNumberStopsAtTheLast) {
  pages.FillPages(3);
  pages.PaginateAll();
  PlaceCaret(0);
  model.SelectKind(TGoToKind::Line);
  model.Update(pages.doc.get());
  ASSERT_EQ(model.Count(), 3);  // one line a page
  EXPECT_EQ(model.Current(), 0);
  EXPECT_EQ(GoWith(u"2"), TGoToResult::Moved);
  EXPECT_EQ(pages.doc->caret.paragraph, 1);
  // 40 is past the three lines, so the caret goes to the last one, index 2, and the call still
  // counts as a move.
  EXPECT_EQ(GoWith(u"40"), TGoToResult::Moved);
  EXPECT_EQ(pages.doc->caret.paragraph, 2);
}

}  // namespace
