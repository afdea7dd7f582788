/*
 * Runs the list queries on small documents of one-letter paragraphs: which existing list new
 * paragraphs may continue, which paragraphs a list covers, how its number text is built, and how
 * lists are copied and put back. TListsDoc creates paragraphs and lists separately; a list covers
 * nothing until Put writes its handle and level into a paragraph's format.
 */
#include "document/model/ListQueries.h"

#include <gtest/gtest.h>

#include "base/FormatRecords.h"
#include "document/model/CompoundFragment.h"
#include "document/model/Document.h"
#include "document/model/Paragraph.h"
#include "tests/support/ContentBuilder.h"

namespace {

// A document of count paragraphs "x" and numbered lists, each a copy of the same decimal format.
struct TListsDoc {
  explicit TListsDoc(int32_t count, int lists = 2) {
    // The paragraphs a new document starts with must go first, so that afterwards the indexes 0 to
    // count - 1 are exactly the ones inserted here.
    doc.DeletePars(0, doc.ParCount(), TStory::Main);
    for (int32_t i = 0; i < count; ++i) {
      auto par = NewPar(doc);
      par->Format() = DefaultParFormat();
      TContentBuilder().Text(u"x").Mark().Into(*par);
      doc.InsertPar(i, std::move(par));
    }
    for (int i = 0; i < lists; ++i) {
      doc.AutoLists().push_back(CreateAutoList());
      // The unit 0 is the place of level 0's number, not a terminator, so number 1 reads "1)". A
      // braced list of units keeps it; a plain literal would be cut off at the zero.
      doc.AutoLists().back()->levels[0].numberText = std::u16string{0, u')'};
    }
  }
  TAutoList& List(int i) { return *doc.AutoLists()[static_cast<size_t>(i)]; }
  void Put(int32_t par, TAutoList& list, int level = 0) {
    SetParProp(doc.Par(par).Format(), ppList, static_cast<int32_t>(list.Handle()));
    SetParProp(doc.Par(par).Format(), ppListLevel, level);
  }
  TFragmentPtr Pars(int32_t first, int32_t last) {
    TFragmentPtr fragment = NewCompoundFragment();
    fragment->SetRange(first, 0, last, 1);
    return fragment;
  }
  TDoc doc;
};

}  // namespace

TEST(ListQueries, ContinuableListsAreNearAndAlike) {
  struct TCase {
    std::vector<int32_t> candidatePars;  // paragraphs of list 1
    int32_t first, last;                 // the new paragraphs
    bool found;
  };
  // In the last two cases the nearest list paragraph is 8: paragraph 12 is 4 away, inside the
  // limit of 6, and 16 is 8 away, outside it.
  const TCase cases[] = {
      {{3}, 4, 4, true},            // right beside
      {{0}, 10, 10, true},          // one paragraph 10 away
      {{0}, 11, 11, false},         // 11 away
      {{0, 1, 2}, 20, 20, false},   // contiguous and far
      {{0, 4, 8}, 12, 12, true},    // gaps of 3: within 2 x 6 / 2 = 6
      {{0, 4, 8}, 16, 16, false},
  };
  for (const TCase& c : cases) {
    TListsDoc d(30);
    for (int32_t p : c.candidatePars) d.Put(p, d.List(1));
    TFragmentPtr given = d.Pars(c.first, c.last);
    // List 0 has no paragraphs here; it only supplies the format to match. The result is the
    // document's own list, so addresses can be compared.
    EXPECT_EQ(FindContinuableList(d.doc, d.List(0), given.get()), c.found ? &d.List(1) : nullptr) << c.first;
  }
  // A different format never qualifies; a bullet list of the same format always does.
  TListsDoc d(30);
  d.Put(0, d.List(1));
  TFragmentPtr far = d.Pars(25, 25);
  d.List(1).levels[0].numberFormat = kListFormatLowerLetter;
  EXPECT_EQ(FindContinuableList(d.doc, d.List(0), far.get()), nullptr);
  d.List(0).levels[0].numberFormat = kListFormatBullet;
  d.List(1).levels[0].numberFormat = kListFormatBullet;
  // Both lists change together, so they stay alike. Paragraph 25 is far beyond reach of paragraph
  // 0, so only the bullet rule can let this pair through.
  d.List(0).flags = d.List(1).flags = TAutoList::kSingleLevelFlag;
  EXPECT_EQ(FindContinuableList(d.doc, d.List(0), far.get()), &d.List(1));
}

TEST(ListQueries, ParagraphsSelectionsAndLabels) {
  TListsDoc d(5);
  d.Put(1, d.List(0));
  d.Put(2, d.List(0), 1);
  d.Put(4, d.List(0));
  const std::vector<TTextRange> ranges = ListParRanges(d.doc, d.List(0), TListParScope::All);
  // Paragraphs 1 and 2 touch and share one range although their levels differ; 3 has no list, so 4
  // gets a range of its own.
  ASSERT_EQ(ranges.size(), 2u);
  EXPECT_EQ(ranges[0].start.paragraph, 1);
  EXPECT_EQ(ranges[0].end.paragraph, 2);
  EXPECT_EQ(ListParagraphs(d.doc, d.List(0)), (std::vector<int32_t>{1, 2, 4}));
  EXPECT_TRUE(InSameList(d.doc, 1, 4));
  EXPECT_FALSE(InSameList(d.doc, 0, 1));
  // Paragraph 9 does not exist in a document of five, and the answer is simply false.
  EXPECT_FALSE(InSameList(d.doc, 1, 9));

  d.doc.Selection().SetRange(1, 0, 2, 1);
  d.doc.caret = TTextPos{.paragraph = 1};
  // The selection covers paragraphs 1 and 2. Level 1 has only paragraph 2, so it is whole; level 0
  // also has paragraph 4, which lies outside, and so does the list taken over all levels.
  EXPECT_TRUE(IsWholeListSelected(d.doc, d.List(0), 1));
  EXPECT_FALSE(IsWholeListSelected(d.doc, d.List(0), 0));
  EXPECT_FALSE(IsWholeListSelected(d.doc, d.List(0), kUnsetProp));

  SetParProp(d.doc.Par(1).Format(), ppSpaceAfter, 60);
  SetParProp(d.doc.Par(4).Format(), ppSpaceAfter, 120);
  const TListLevelFormats formats = GetListLevelFormats(d.doc, d.List(0));
  EXPECT_EQ(GetParProp(formats.parFormats[0], ppSpaceAfter), kUnsetProp);  // they differ
  EXPECT_EQ(GetParProp(formats.parFormats[1], ppSpaceAfter), GetParProp(d.doc.Par(2).Format(), ppSpaceAfter));
  // Both level-0 paragraphs carry the same list handle, yet it is left out: the level's format
  // does not include the link to the list.
  EXPECT_EQ(GetParProp(formats.parFormats[0], ppList), kUnsetProp);

  TAutoList& outline = d.List(1);
  outline.levels[0].numberFormat = kListFormatUpperRoman;
  outline.levels[0].startNumber = 4;
  outline.levels[1].numberText = std::u16string{0, u'.', 1};
  outline.levels[1].numberFormat = kListFormatLowerLetter;
  outline.levels[1].startNumber = 2;
  std::vector<std::pair<std::u16string, int>> parts;
  EXPECT_EQ(BuildListNumberText(d.doc, outline, 1, &parts), u"IV.b");
  // The parts pair each number with its level, starting with the level asked for, so their order
  // is the reverse of the text "IV.b".
  EXPECT_EQ(parts, (std::vector<std::pair<std::u16string, int>>{{u"b", 1}, {u"IV", 0}}));
  outline.levels[1].legal = 1;
  EXPECT_EQ(BuildListNumberText(d.doc, outline, 1), u"4.2");

  outline.levels[0].startNumber = 9;
  RestoreAutoLists(d.doc, CopyAutoLists(d.doc));
  EXPECT_EQ(outline.levels[0].startNumber, 9);
  auto again = CopyAutoLists(d.doc);
  // Editing the copy leaves the live list alone until it is restored. The reference outline is
  // read after both restores, so the list object must survive them.
  again[1]->levels[0].startNumber = 4;
  RestoreAutoLists(d.doc, std::move(again));
  EXPECT_EQ(outline.levels[0].startNumber, 4);
}
