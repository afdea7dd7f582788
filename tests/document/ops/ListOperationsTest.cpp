/*
 * The tests build a small shown document with one decimal list, put paragraphs into the list by
 * writing their properties directly, and run a list operation through the dispatcher. They then
 * read back paragraph texts and indents, the levels of the list and the links of styles.
 * PerformUndoRedo leaves the operation done, so the checks after it see the changed state and one
 * Undo leads back to the setup. Direct writes are not part of the history, so an undo never goes
 * further back than the setup a test made by hand.
 */
#include "document/ops/ListOperations.h"

#include <gtest/gtest.h>

#include "base/FormatRecords.h"
#include "base/StyleSheet.h"
#include "document/model/AutoList.h"
#include "document/model/ListQueries.h"
#include "document/model/Shape.h"
#include "document/ops/OperationDispatcher.h"
#include "document/ops/UndoHistory.h"
#include "tests/support/DocumentDump.h"
#include "tests/support/FakeDocView.h"
#include "tests/support/UndoRedoCheck.h"

namespace {

// A shown document whose main text holds the paragraphs, and a decimal list "1." with the
// indents 360 / 720 on each level.
struct TListOpsDoc {
  // Level n gets a left indent of 720 * (n + 1) and a first-line indent of -360, so level 0 stands
  // at 720 and level 1 at 1440. The tests tell by these numbers which level a paragraph took its
  // indents from.
  explicit TListOpsDoc(const std::vector<TContentBuilder>& pars) {
    InstallListOperationMethods();
    TDoc& d = doc();
    while (d.ParCount() > 0) d.RemovePar(0);
    for (size_t i = 0; i < pars.size(); ++i) {
      std::unique_ptr<TPar> par = NewPar(d);
      par->Format() = DefaultParFormat();
      pars[i].Into(*par);
      d.InsertPar(static_cast<int32_t>(i), std::move(par));
    }
    d.AutoLists().push_back(CreateAutoList());
    list = d.AutoLists().back().get();
    for (int n = 0; n < kListLevelCount; ++n) {
      TListLevel& level = list->levels[static_cast<size_t>(n)];
      // The braces build exactly two characters, the level index itself and a dot. For level 0 the
      // first one is a zero character, at which a string built from a plain literal would end.
      level.numberText = std::u16string{static_cast<char16_t>(n), u'.'};
      SetParProp(level.parFormat, ppFirstIndent, -360);
      SetParProp(level.parFormat, ppLeftIndent, 720 * (n + 1));
    }
  }
  TDoc& doc() { return *shown.doc; }
  void Select(int32_t firstPar, int32_t lastPar) {
    doc().Selection().SetRange(firstPar, 0, lastPar, doc().Par(lastPar).CharCount());
  }
  // Sets only the link to the list and the level. The indents of the level are not copied, so a
  // test that depends on them sets them on the paragraph itself. Without a third argument the
  // fixture's own list is used.
  void InList(int32_t par, int level = 0, TAutoList* in = nullptr) {
    SetParProp(doc().Par(par).Format(), ppList, static_cast<int32_t>((in ? in : list)->Handle()));
    SetParProp(doc().Par(par).Format(), ppListLevel, level);
  }
  // Performs the kind and checks that undo and redo give back each state exactly.
  std::string PerformUndoRedo(TOperationKind kind, const TOperationArgs& args) {
    return PerformCheckingUndoRedo(doc(), kind, args);
  }
  TShownDocument shown;
  // Points into the document's list collection, which owns the list.
  TAutoList* list = nullptr;
};

TContentBuilder Text(std::u16string_view text) { return TContentBuilder().Text(text).Mark(); }
TContentBuilder TabbedText(std::u16string_view marker, std::u16string_view text) {
  return TContentBuilder().Text(marker).Token(ttSpecialChar, scTab).Text(text).Mark();
}

}  // namespace

// A typed marker goes when it has its punctuation and text after it: "1." with a tab, "(iv)" with
// a blank, a bullet with a tab. "1 three" and "10 items." keep their numbers because no
// punctuation follows the digits, and "- " stays because it has no text after it. All seven
// paragraphs join the list either way.
TEST(ListOperations, ApplyListTakesOutTypedNumbersAndBullets) {
  TListOpsDoc d({TabbedText(u"1.", u"one"), TabbedText(u"2.", u"two"), Text(u"1 three"), Text(u"(iv) four"),
                 TabbedText(u"\u2022", u"five"), Text(u"- "), Text(u"10 items.")});
  d.Select(0, 6);
  const std::string after = d.PerformUndoRedo(TOperationKind::ApplyList, TListArgs{.list = d.list});
  const std::vector<std::string> texts = {"one", "two", "1 three", "four", "five", "- ", "10 items."};
  for (int32_t p = 0; p < 7; ++p) {
    std::u16string text;
    d.doc().Par(p).BuildText(text);
    text.pop_back();  // the mark
    // Copying character by character into a narrow string works because the bullet, the one
    // character outside ASCII, must be gone by now.
    EXPECT_EQ(std::string(text.begin(), text.end()), texts[static_cast<size_t>(p)]) << p;
    EXPECT_EQ(ListOfPar(d.doc().Par(p)), d.list) << p;
    // These are the indents of level 0, which the paragraph takes over on joining.
    EXPECT_EQ(GetParProp(d.doc().Par(p).Format(), ppLeftIndent), 720) << p;
    EXPECT_EQ(GetParProp(d.doc().Par(p).Format(), ppFirstIndent), -360) << p;
  }
  // A letter or number needs closing punctuation to count as a marker, and punctuation alone is
  // not enough.
  EXPECT_TRUE(IsTypedListMarker(u"c)"));
  EXPECT_FALSE(IsTypedListMarker(u"1"));
  EXPECT_FALSE(IsTypedListMarker(u"."));
}

// The level comes from how far a paragraph is indented compared with the others: paragraph 1
// starts at 720 and so becomes level 1, while the unindented ones become level 0.
TEST(ListOperations, ApplyListToOutdentedParagraphsGivesLevelsAndSkipsEmptyOnes) {
  TListOpsDoc d({Text(u"top"), Text(u"inner"), Text(u""), Text(u"top again")});
  SetParProp(d.doc().Par(1).Format(), ppLeftIndent, 720);
  d.Select(0, 3);
  EXPECT_TRUE(PerformOperation(d.doc(), TOperationKind::ApplyList, TListArgs{.list = d.list}));
  // Indexed by paragraph. The entry for paragraph 2 is only a filler, as the loop leaves that
  // paragraph out.
  const std::vector<int32_t> levels = {0, 1, 0, 0};
  for (int32_t p : {0, 1, 3}) {
    EXPECT_EQ(ListOfPar(d.doc().Par(p)), d.list) << p;
    EXPECT_EQ(GetParProp(d.doc().Par(p).Format(), ppListLevel), levels[static_cast<size_t>(p)]) << p;
  }
  // The 720 that led to level 1 is replaced by that level's own indent, 720 * 2 = 1440.
  EXPECT_EQ(GetParProp(d.doc().Par(1).Format(), ppLeftIndent), 1440);
  EXPECT_EQ(ListOfPar(d.doc().Par(2)), nullptr);  // empty amid text: no label
}

// The neighbours have different indents, 100 above and 300 below, to show which one counts. Both
// freed paragraphs get 100, even paragraph 2, which touches the one with 300.
TEST(ListOperations, RemovingListsTakesTheIndentsOfPlainNeighbours) {
  TListOpsDoc d({Text(u"plain"), Text(u"a"), Text(u"b"), Text(u"plain")});
  SetParProp(d.doc().Par(0).Format(), ppLeftIndent, 100);
  SetParProp(d.doc().Par(3).Format(), ppLeftIndent, 300);
  d.InList(1);
  d.InList(2);
  d.Select(1, 2);
  d.PerformUndoRedo(TOperationKind::RemoveListFromSelection, {});
  for (int32_t p : {1, 2}) {
    EXPECT_EQ(ListOfPar(d.doc().Par(p)), nullptr);
    EXPECT_EQ(GetParProp(d.doc().Par(p).Format(), ppLeftIndent), 100);
  }
  // Brings the list back on both paragraphs, so that the second way of removing it has something
  // to remove.
  d.doc().History().Undo();
  // With no selection left, the operation has to find the paragraphs through the list in its
  // arguments.
  d.doc().Selection().Clear();
  d.PerformUndoRedo(TOperationKind::RemoveListEverywhere, TListArgs{.list = d.list});
  EXPECT_EQ(ListOfPar(d.doc().Par(1)), nullptr);
}

TEST(ListOperations, RemovingAListEverywhereUnlinksTheStylesOfIt) {
  TListOpsDoc d({Text(u"a"), Text(u"b")});
  d.InList(0);
  const int heading = d.doc().Styles().IndexOfBuiltIn(1);
  ASSERT_GE(heading, 0);
  // Reads the style anew at each call, so the same check serves after the operation, the undo and
  // the redo.
  auto linksList = [&] {
    return GetParProp(d.doc().Styles()[heading].ParFormat, ppList) == static_cast<int32_t>(d.list->Handle());
  };
  SetParProp(d.doc().Styles()[heading].ParFormat, ppList, static_cast<int32_t>(d.list->Handle()));
  SetParProp(d.doc().Styles()[heading].ParFormat, ppListLevel, 0);
  ASSERT_TRUE(PerformOperation(d.doc(), TOperationKind::RemoveListEverywhere, TListArgs{.list = d.list}));
  EXPECT_FALSE(linksList());
  // The raw property no longer naming this list is not enough: the style must count as having no
  // list at all, not as linked to some other one.
  EXPECT_FALSE(d.doc().Styles()[heading].HasList());
  EXPECT_EQ(ListOfPar(d.doc().Par(0)), nullptr);
  // One step gives back the style's link and the paragraph's list.
  d.doc().History().Undo();
  EXPECT_TRUE(linksList());
  EXPECT_EQ(ListOfPar(d.doc().Par(0)), d.list);
  d.doc().History().Redo();
  EXPECT_FALSE(linksList());
}

// Sizes move along fixed steps and stop at both ends: 140 grows to 144 and 144 stays, 10 shrinks
// to 8 and 8 stays. An unset size starts from the 24 of the paragraph marks and so grows to 28,
// the same as an explicit 24.
TEST(ListOperations, LabelFontSizeSteps) {
  TListOpsDoc d({Text(u"a"), Text(u"b")});
  d.InList(0);
  d.InList(1, 1);
  d.Select(0, 0);
  struct TCase {
    int32_t size;  // kUnsetProp: from the paragraph marks (24)
    bool grow;
    int32_t result;
  };
  for (const TCase& c : {TCase{140, true, 144}, TCase{24, true, 28}, TCase{kUnsetProp, true, 28}, TCase{100, false, 85},
                         TCase{10, false, 8}, TCase{144, true, 144}, TCase{8, false, 8}}) {
    d.list->levels[0].charProps[cpSize] = c.size;
    // Taken anew for each case because the history grows from case to case.
    const int32_t operations = d.doc().History().Count();
    // A case counts as a change when the result differs from the stored size. An unset size that
    // ended at 24 would look the same as before, so it would not count. 144 growing to 144 gives
    // false, unset growing to 28 gives true.
    const bool changed = c.result != c.size && !(c.size == kUnsetProp && c.result == 24);
    // With false as the last argument the call only tells whether a step would change something.
    // If it stepped as well, the operation below would step a second time and the result would be
    // one step too far.
    EXPECT_EQ(StepListLevelFontSize(d.doc(), c.grow, false), changed) << c.size;
    EXPECT_EQ(PerformOperation(d.doc(), TOperationKind::StepListLevelFontSize,
                               TStepListFontSizeArgs{.direction = static_cast<uint8_t>(c.grow ? 1 : 0)}),
              changed);
    EXPECT_EQ(d.list->levels[0].charProps[cpSize], c.result) << c.size;
    EXPECT_EQ(d.list->levels[1].charProps[cpSize], kUnsetProp);  // level 1 is not selected
    if (changed) {
      d.doc().History().Undo();
      EXPECT_EQ(d.list->levels[0].charProps[cpSize], c.size);
      d.doc().History().Redo();
    }
    // A step that changes nothing must not leave an empty entry in the undo history.
    EXPECT_EQ(d.doc().History().Count(), operations + (changed ? 1 : 0));
  }
}

// A paragraph is reindented only if the indent of its own level differs between the old and the
// new format. Level 0 goes from 720 to 1000 and takes paragraph 0 along; level 1 is the same in
// both.
TEST(ListOperations, ChangeListFormatReindentsMovedLevels) {
  TListOpsDoc d({Text(u"a"), Text(u"b")});
  d.InList(0);
  d.InList(1, 1);
  // InList does not set indents, so both paragraphs get those of their levels here, as if they had
  // joined the list normally.
  SetParProp(d.doc().Par(0).Format(), ppLeftIndent, 720);
  SetParProp(d.doc().Par(1).Format(), ppLeftIndent, 1440);
  // The new format is a separate list that never enters the document. The test owns it and keeps
  // it alive during the operation, which gets only a plain pointer.
  std::unique_ptr<TAutoList> format = CloneAutoList(*d.list);
  format->levels[0].numberFormat = kListFormatUpperRoman;
  SetParProp(format->levels[0].parFormat, ppLeftIndent, 1000);
  EXPECT_TRUE(PerformOperation(d.doc(), TOperationKind::ChangeListFormat,
                               TChangeListFormatArgs{.list = d.list, .format = format.get()}));
  EXPECT_EQ(d.list->levels[0].numberFormat, kListFormatUpperRoman);
  EXPECT_EQ(GetParProp(d.doc().Par(0).Format(), ppLeftIndent), 1000);
  EXPECT_EQ(GetParProp(d.doc().Par(1).Format(), ppLeftIndent), 1440);  // level 1 did not move
  d.doc().History().Undo();
  EXPECT_EQ(d.list->levels[0].numberFormat, kListFormatDecimal);
  EXPECT_EQ(GetParProp(d.doc().Par(0).Format(), ppLeftIndent), 720);
}

// The paragraph gets a list of its own with an equal format, not a link to the source list, so the
// two number independently.
TEST(ListOperations, ApplyListCopyKeepsLevelFormats) {
  TListOpsDoc d({Text(u"a"), Text(u"b"), Text(u"c")});
  d.InList(0);
  // Only a paragraph of the source list has this spacing. Finding 120 on paragraph 2 later shows
  // that the copy also brings over the paragraph format used at that level.
  SetParProp(d.doc().Par(0).Format(), ppSpaceAfter, 120);
  d.Select(2, 2);
  EXPECT_TRUE(PerformOperation(d.doc(), TOperationKind::ApplyListCopy, TListArgs{.list = d.list}));
  const TAutoList* copy = ListOfPar(d.doc().Par(2));
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, d.list);
  EXPECT_TRUE(copy->SameFormat(*d.list));
  EXPECT_EQ(GetParProp(d.doc().Par(2).Format(), ppSpaceAfter), 120);
}

TEST(ListOperations, ConvertListToTextWritesTheLabels) {
  TListOpsDoc d({Text(u"a"), Text(u"b")});
  d.InList(0);
  d.InList(1);
  SetParProp(d.doc().Par(1).Format(), ppLeftIndent, 720);
  // Behind the "b". The label "2." and its tab put three characters in front of it, so the caret
  // must end at 1 + 3 = 4 to stay at the same letter.
  d.doc().caret = TTextPos{.paragraph = 1, .character = 1};
  d.PerformUndoRedo(TOperationKind::ConvertListToText, TListArgs{.list = d.list});
  for (int32_t p : {0, 1}) {
    std::u16string text;
    d.doc().Par(p).BuildText(text);
    // The label becomes plain text followed by a tab, and \x02 is the paragraph mark as BuildText
    // returns it.
    EXPECT_EQ(text, std::u16string(p == 0 ? u"1.\ta" : u"2.\tb") + u"\x02");
    EXPECT_EQ(ListOfPar(d.doc().Par(p)), nullptr);
  }
  EXPECT_EQ(GetParProp(d.doc().Par(1).Format(), ppLeftIndent), 720);  // indents stay
  EXPECT_EQ(d.doc().caret.character, 4);
}

// The list goes on owning its bullet shape, so the converted text must get a new shape; sharing
// one would tie the text to the list's bullet.
TEST(ListOperations, ConvertListToTextGivesPictureBulletsPicturesOfTheirOwn) {
  TListOpsDoc d({Text(u"a")});
  d.InList(0);
  auto* bullet = new TShape(&d.doc());
  bullet->Props().naturalHeight = 240;  // 12 pt text takes 85 % of it
  // The list level refers to the shape by its handle, so the shape has to be in the document
  // before the conversion looks for it.
  d.doc().AddShape(bullet);
  d.list->levels[0].numberFormat = kListFormatBullet;
  d.list->levels[0].numberText = u"\u2022";
  d.list->levels[0].pictureBullet = bullet->Handle();
  // Counted after the bullet was added, so the one extra shape found later can only be the picture
  // in the text.
  const size_t shapesBefore = d.doc().Shapes().size();
  d.PerformUndoRedo(TOperationKind::ConvertListToText, TListArgs{.list = d.list});
  std::u16string text;
  d.doc().Par(0).BuildText(text);
  ASSERT_EQ(text.size(), 4u);  // picture, tab, "a", mark
  EXPECT_EQ(text.substr(1), u"\ta\x02");
  ASSERT_EQ(d.doc().Shapes().size(), shapesBefore + 1);
  const TShape* picture = d.doc().Shapes().back();
  EXPECT_NE(picture, bullet);
  EXPECT_EQ(picture->Props().scaleX, 85);
  EXPECT_EQ(picture->Props().scaleY, 85);
  EXPECT_EQ(ListOfPar(d.doc().Par(0)), nullptr);
}

// Paragraphs a, b and d are in three lists of equal format, and c between them is in none. Only
// the list of a was there before the paste, so b can join it, while d has just another pasted list
// as its nearest candidate and stays.
TEST(ListOperations, PastedListsJoinAListNearbyOfTheSameFormat) {
  TListOpsDoc d({Text(u"a"), Text(u"b"), Text(u"c"), Text(u"d")});
  TDoc& doc = d.doc();
  auto addCopy = [&] {
    doc.AutoLists().push_back(CloneAutoList(*d.list));
    return doc.AutoLists().back().get();
  };
  TAutoList* pasted = addCopy();
  TAutoList* otherPasted = addCopy();
  d.InList(0);
  d.InList(1, 0, pasted);
  d.InList(3, 0, otherPasted);
  doc.Selection().SetRange(2, 0, 2, 1);
  TOperationMethods merge{.method = [&](TDoc& target, const TOperationArgs&) {
    target.pastedLists = {pasted, otherPasted};
    MergePastedLists(target);
    return true;
  }};
  const TOperationMethods installed = SetOperationMethods(TOperationKind::InsertTextAtCaret, merge);
  d.PerformUndoRedo(TOperationKind::InsertTextAtCaret, {});
  SetOperationMethods(TOperationKind::InsertTextAtCaret, installed);
  EXPECT_EQ(ListOfPar(doc.Par(1)), d.list);  // joins the list right above it
  // The other one's nearest candidate is the first pasted list, which does not count.
  EXPECT_EQ(ListOfPar(doc.Par(3)), otherPasted);
  EXPECT_TRUE(doc.pastedLists.empty());
  // Merging leaves the selection where it was.
  EXPECT_TRUE(SameRange(doc.Selection().GetRange(0), TTextRange{TTextPos{.paragraph = 2}, TTextPos{.paragraph = 2, .character = 1}}));
}
