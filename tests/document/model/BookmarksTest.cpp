/*
 * Checks bookmarks and the hyperlinks that point to them: naming, inserting, stepping from one to
 * the next, the link history and the search for broken links. The fixture inserts both through
 * PerformOperation, with the selection as input. The caret is the state the tests share with the
 * code: navigation moves it, and both default names and the next or previous bookmark are worked
 * out from it. The document's bookmark list is refreshed with RefreshFieldList before a test reads
 * it.
 */
#include "document/model/Bookmarks.h"

#include <gtest/gtest.h>

#include "base/FormatRecords.h"
#include "base/MessageBox.h"
#include "document/model/DocNavigation.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/FieldList.h"
#include "document/model/HyperlinkHistory.h"
#include "document/model/Paragraph.h"
#include "document/ops/HyperlinkOperations.h"
#include "document/ops/OperationDispatcher.h"
#include "platform/UserPrompt.h"
#include "tests/support/ContentBuilder.h"

namespace {

TTextPos At(int32_t par, int32_t character) {
  TTextPos pos;
  SetTextPos(pos, par, character);
  return pos;
}

// The last position is exclusive: Range(0, 0, 5) covers the five letters of "alpha".
TTextRange Range(int32_t par, int32_t first, int32_t last) {
  TTextRange r;
  SetRangeInPar(r, par, first, last);
  return r;
}

// A windowless document with one main-text paragraph per text.
class BookmarksTest : public testing::Test {
 protected:
  void Fill(std::initializer_list<std::u16string_view> texts) {
    int32_t i = 0;
    for (std::u16string_view text : texts) {
      // The document already has its first paragraph, so only the later texts insert one.
      if (i > 0) doc.InsertPar(i, NewPar(doc));
      doc.Par(i).Format() = DefaultParFormat();
      TContentBuilder().Text(text).Mark().Into(doc.Par(i++));
    }
    // The content was written straight into the paragraphs, so the lists of range objects have to
    // be marked as out of date.
    doc.Flags().Set(TDocFlag::RangeObjectsStale);
  }
  void Select(std::initializer_list<TTextRange> ranges) {
    doc.Selection().SetCount(0);
    for (const TTextRange& r : ranges) doc.Selection().InsertRange(doc.Selection().GetCount(), r);
  }
  // Inserts over a single range and looks the field up by name. The selection is empty afterwards,
  // so a test that needs one must set it again.
  TField* Bookmark(std::u16string_view name, const TTextRange& range) {
    doc.Selection().Clear();
    Select({range});
    EXPECT_TRUE(PerformOperation(doc, TOperationKind::InsertBookmark, TBookmarkArgs{.name = std::u16string(name)}));
    doc.Selection().Clear();
    return FindBookmark(doc, name);
  }
  // Takes the whole field code as the address. Unlike Bookmark, it leaves its range selected, and
  // it refreshes the field list before looking for the link at the start of the range.
  TField* Hyperlink(std::u16string_view code, const TTextRange& range) {
    Select({range});
    EXPECT_TRUE(PerformOperation(doc, TOperationKind::InsertHyperlink, THyperlinkArgs{.address = std::u16string(code), .option = 0, .displayText = {}}));
    RefreshFieldList(doc);
    return FieldOfTypeAt(doc, range.start, kFieldTypeHyperlink);
  }

  void SetUp() override { InstallHyperlinkOperationMethods(); }
  TDoc doc;
};

}  // namespace

TEST_F(BookmarksTest, NamesFromTextFollowTheRules) {
  Fill({u"3 little pigs", u"Hello, \u201Cworld\u201D! Again.", u"", u"An extremely long heading that runs far beyond forty"});
  struct Case {
    TTextRange range;
    std::u16string name;
  } cases[] = {
      {Range(0, 0, 13), u"_3_little_pigs"},
      {Range(1, 0, 14), u"Hello___world"},                          // separators and quotes, trailing "_" gone
      {Range(3, 0, 52), u"An_extremely_long_heading_that_runs_far"},  // cut to 40 first
  };
  // A leading digit gets "_" in front. In the second case comma, space and quote give three
  // underscores. In the last, the 40th character is the space after "far"; it turns into "_" and
  // is dropped from the end, which leaves 39.
  for (const Case& c : cases) EXPECT_EQ(MakeBookmarkName(doc, c.range), c.name);

  // An empty range takes the sentence from the caret on.
  doc.caret = At(1, 8);
  // The sentence ends at the exclamation mark, so "Again" stays out, and the closing quote is
  // dropped as a trailing underscore.
  EXPECT_EQ(MakeBookmarkName(doc, Range(1, 8, 8)), u"world");
  // A taken name gets a number.
  Bookmark(u"world", Range(1, 8, 13));
  EXPECT_EQ(MakeBookmarkName(doc, Range(1, 8, 8)), u"world_1");

  // An empty paragraph without a list label.
  doc.caret = At(2, 0);
  // With no text to use, the name is "Bookmark" and carries a number from the start, even while no
  // other bookmark has it.
  EXPECT_EQ(MakeBookmarkName(doc, Range(2, 0, 0)), u"Bookmark_1");
  Bookmark(u"Bookmark_1", Range(0, 0, 1));
  EXPECT_EQ(MakeBookmarkName(doc, Range(2, 0, 0)), u"Bookmark_2");
}

TEST_F(BookmarksTest, OneNameOverThreeRangesAndMovingAName) {
  Fill({u"alpha", u"beta", u"gamma"});
  Select({Range(0, 0, 5), Range(1, 0, 4), Range(2, 1, 3)});
  doc.caret = At(2, 3);
  ASSERT_TRUE(PerformOperation(doc, TOperationKind::InsertBookmark, TBookmarkArgs{.name = u"Part"}));
  RefreshFieldList(doc);
  std::vector<std::u16string> names;
  for (TField* b : doc.RangeObjects(kBookmarkList)) names.push_back(b->text);
  // One insert over several ranges keeps the plain name for the first and numbers the others from
  // 2, unlike MakeBookmarkName, which starts at 1.
  EXPECT_EQ(names, (std::vector<std::u16string>{u"Part", u"Part_2", u"Part_3"}));
  EXPECT_TRUE(SameRange(FindBookmark(doc, u"Part_3")->range, Range(2, 1, 3)));
  EXPECT_EQ(doc.Selection().GetCount(), 3);  // kept

  // The same name again moves the bookmark; names stay unique.
  Bookmark(u"part", Range(1, 1, 2));
  RefreshFieldList(doc);
  // "part" matches "Part" without regard to case, so the bookmark moves and the count stays at
  // three.
  EXPECT_EQ(doc.RangeObjects(kBookmarkList).size(), 3u);
  EXPECT_TRUE(SameRange(FindBookmark(doc, u"Part")->range, Range(1, 1, 2)));
}

TEST_F(BookmarksTest, NextAndPreviousWrapAround) {
  Fill({u"one", u"two", u"three"});
  GoToNextBookmark(doc);  // no bookmarks: nothing
  EXPECT_TRUE(SamePos(doc.caret, At(0, 0)));
  Bookmark(u"A", Range(0, 0, 3));
  Bookmark(u"B", Range(1, 0, 3));
  Bookmark(u"C", Range(2, 1, 4));
  // The caret stands inside B but behind its start, so the next bookmark is C.
  doc.caret = At(1, 1);
  GoToNextBookmark(doc);
  EXPECT_TRUE(SamePos(doc.caret, At(2, 1)));
  EXPECT_EQ(LastVisitedBookmark(doc), FindBookmark(doc, u"C"));
  GoToNextBookmark(doc);  // past the last: the first
  EXPECT_TRUE(SamePos(doc.caret, At(0, 0)));
  GoToPreviousBookmark(doc);  // before the first: the last
  EXPECT_TRUE(SamePos(doc.caret, At(2, 1)));
  GoToPreviousBookmark(doc);
  EXPECT_TRUE(SamePos(doc.caret, At(1, 0)));
  EXPECT_TRUE(doc.Selection().IsEmpty());  // visited without selecting
  EXPECT_FALSE(GoToBookmark(doc, u"missing", TBookmarkSelect::Yes));
  EXPECT_TRUE(GoToBookmark(doc, u"b", TBookmarkSelect::Yes));
  EXPECT_TRUE(SameRange(doc.Selection().Current(), Range(1, 0, 3)));
}

TEST_F(BookmarksTest, HistoryRecordsEachLinkOnceAndDropsTheForwardPart) {
  Fill({u"see one and two and three", u"one", u"two", u"three"});
  Bookmark(u"one", Range(1, 0, 3));
  Bookmark(u"two", Range(2, 0, 3));
  Bookmark(u"three", Range(3, 0, 5));
  // The links lie over the words "one", "two" and "three" in paragraph 0 and their targets in
  // paragraphs 1 to 3, so the caret's paragraph shows whether a link was followed or gone back to.
  TField* toOne = Hyperlink(u"HYPERLINK \\l \"one\"", Range(0, 4, 7));
  TField* toTwo = Hyperlink(u"HYPERLINK \\l \"two\"", Range(0, 12, 15));
  TField* toThree = Hyperlink(u"HYPERLINK \\l \"three\"", Range(0, 20, 25));
  ASSERT_TRUE(toOne && toTwo && toThree);
  const THyperlinkHistory& history = doc.Navigation().hyperlinks;

  FollowHyperlink(doc, *toOne);
  EXPECT_TRUE(SamePos(doc.caret, At(1, 0)));
  FollowHyperlink(doc, *toOne);
  // Following the same link twice in a row adds no second entry.
  EXPECT_EQ(history.entries.size(), 1u);
  FollowHyperlink(doc, *toTwo);
  EXPECT_EQ(history.entries, (std::vector<THandle>{toOne->Handle(), toTwo->Handle()}));

  EXPECT_TRUE(HyperlinkHistoryBack(doc));  // to where the link to "two" sits
  EXPECT_TRUE(SamePos(doc.caret, At(0, 12)));
  EXPECT_TRUE(CanGoHyperlinkForward(doc));
  EXPECT_TRUE(HyperlinkHistoryForward(doc));  // follows "two" again without recording it
  EXPECT_TRUE(SamePos(doc.caret, At(2, 0)));
  EXPECT_EQ(history.entries.size(), 2u);

  // Going back from "two" makes its entry the forward part, which the next newly followed link
  // replaces.
  EXPECT_TRUE(HyperlinkHistoryBack(doc));
  FollowHyperlink(doc, *toThree);  // a new link after Back: the forward part goes
  EXPECT_EQ(history.entries, (std::vector<THandle>{toOne->Handle(), toThree->Handle()}));
  EXPECT_FALSE(CanGoHyperlinkForward(doc));
}

TEST_F(BookmarksTest, BrokenBookmarkLinksAreOfferedForSelection) {
  Fill({u"first link", u"second link", u"fine link", u"target"});
  Bookmark(u"target", Range(3, 0, 6));
  Hyperlink(u"HYPERLINK \\l \"gone\"", Range(0, 0, 5));
  Hyperlink(u"HYPERLINK \\l \"lost\"", Range(1, 0, 6));
  Hyperlink(u"HYPERLINK \\l \"target\"", Range(2, 0, 4));
  Hyperlink(u"HYPERLINK \"http://example.org\"", Range(2, 5, 9));
  // Only "gone" and "lost" count: "target" has its bookmark, and a web address names none.
  EXPECT_EQ(FindBrokenBookmarkLinks(doc).size(), 2u);

  OptionalMessageAnswers().fill(0);
  platform::TScriptedPrompts prompts;
  prompts.PushChoice("No");
  // Hyperlink left its last range selected; without this the check for an empty selection after
  // "No" would prove nothing.
  doc.Selection().Clear();
  CheckBrokenBookmarkLinks(doc);
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_NE(prompts.Asked()[0].text.find("bookmarks that no longer exist"), std::string::npos);
  EXPECT_TRUE(doc.Selection().IsEmpty());

  // The answer is queued before the call that asks for it. "Yes" selects the text of each broken
  // link, in document order.
  prompts.PushChoice("Yes");
  CheckBrokenBookmarkLinks(doc);
  ASSERT_EQ(doc.Selection().GetCount(), 2);
  EXPECT_TRUE(SameRange(doc.Selection().GetRange(0), Range(0, 0, 5)));
  EXPECT_TRUE(SameRange(doc.Selection().GetRange(1), Range(1, 0, 6)));
}
