/*
 * Tests the editing of a list that a paragraph style controls. ConfirmDirectListFormat looks at
 * the selection and may ask the user; on Yes it goes on to the list dialog, the same one
 * EditStyleListFormat opens for a given style. Prompts and dialog are both replaced by scripted
 * ones, so the tests see what was asked and decide the answer.
 */
#include "document/ops/StyleListFormat.h"

#include <gtest/gtest.h>

#include "base/FormatRecords.h"
#include "base/StyleSheet.h"
#include "document/model/AutoList.h"
#include "document/ops/FormattingOperations.h"
#include "document/ops/OperationDispatcher.h"
#include "document/ops/StyleOperations.h"
#include "document/ops/UndoHistory.h"
#include "platform/UserPrompt.h"
#include "tests/support/FakeDocView.h"
#include "tests/support/ParagraphDoc.h"

namespace {

// A shown document with two lists, a style "Listed" that links the first at level 2, and a
// paragraph in that style and one in Normal; a fake list dialog answers for the test.
struct TStyleListDoc {
  // The lists come before the style, which needs the first one's handle. The style's index is read
  // back from the stored style, as AddStyle assigns it.
  TStyleListDoc() {
    InstallStyleOperationMethods();
    InstallFormattingOperationMethods();
    for (TAutoList*& list : lists) {
      list = t().AutoLists().emplace_back(CreateAutoList()).get();
    }
    auto style = std::make_unique<TStyle>(t().Styles());
    style->Name = style->DisplayName = u"Listed";
    style->BaseIndex = 0;
    SetParProp(style->ParFormat, ppList, static_cast<int32_t>(lists[0]->Handle()));
    SetParProp(style->ParFormat, ppListLevel, 2);
    listed = GetParProp(t().Styles().AddStyle(std::move(style)).ParFormat, ppStyle);
    FillParagraphs(t(), {{TContentBuilder().Text(u"a").Mark(), TStory::Main, false, listed}, {TContentBuilder().Text(u"b").Mark()}});
    // The request is recorded before the answer function can change it, so "asked" shows what the
    // dialog was first given. With no answer set, the dialog returns false, which stands for
    // Cancel.
    previous = SetListFormatDialog([this](TListFormatRequest& request) {
      asked.push_back(request);
      return answer ? answer(request) : false;
    });
  }
  // The installed dialog captures this object, so it must be taken out before the object goes.
  ~TStyleListDoc() { SetListFormatDialog(previous); }
  TDoc& t() { return *shown.doc; }
  // Selects from the start of the first paragraph to character 1 of the last, which is all of its
  // text, and puts the caret there.
  void Select(int32_t first, int32_t last) {
    t().Selection().SetRange(first, 0, last, 1);
    t().caret = PosAt(last, 1);
  }
  THandle StyleList() { return static_cast<THandle>(GetParProp(t().Styles()[listed].ParFormat, ppList)); }
  int32_t StyleLevel() { return GetParProp(t().Styles()[listed].ParFormat, ppListLevel); }

  TShownDocument shown;
  std::array<TAutoList*, 2> lists{};
  int listed = -1;
  std::vector<TListFormatRequest> asked;
  std::function<bool(TListFormatRequest&)> answer;
  TListFormatDialog previous;
};

}  // namespace

TEST(StyleListFormat, DirectFormattingIsAllowedWhereNoSingleStyleControlsTheList) {
  TStyleListDoc d;
  platform::TScriptedPrompts prompts;
  d.Select(1, 1);  // Normal links no list
  // True lets the caller format the list directly, and in these cases it must come without a
  // question.
  EXPECT_TRUE(ConfirmDirectListFormat(d.t()));
  d.Select(0, 1);  // two styles
  EXPECT_TRUE(ConfirmDirectListFormat(d.t()));
  EXPECT_TRUE(prompts.Asked().empty());
}

TEST(StyleListFormat, AStyleControlledListIsEditedThroughItsStyleOnlyWhenTheUserAgrees) {
  TStyleListDoc d;
  d.Select(0, 0);
  {
    platform::TScriptedPrompts prompts;
    prompts.PushChoice("No");
    // False stops the direct formatting. It is also the result after Yes below, because then the
    // edit is made through the style instead.
    EXPECT_FALSE(ConfirmDirectListFormat(d.t()));
    ASSERT_EQ(prompts.Asked().size(), 1u);
    EXPECT_NE(prompts.Asked()[0].text.find("associated \"Listed\" style"), std::string::npos) << prompts.Asked()[0].text;
    EXPECT_NE(prompts.Asked()[0].text.find("of the \"Listed\" style right now?"), std::string::npos);
    EXPECT_TRUE(d.asked.empty());
  }
  // Yes opens the list dialog on copies, showing the style's list and level; Cancel changes nothing.
  platform::TScriptedPrompts prompts;
  prompts.PushChoice("Yes");
  EXPECT_FALSE(ConfirmDirectListFormat(d.t()));
  ASSERT_EQ(d.asked.size(), 1u);
  EXPECT_EQ(d.asked[0].caption, u"\"Listed\" Style - List Format");
  EXPECT_EQ(d.asked[0].level, 2);
  EXPECT_EQ(d.StyleList(), d.lists[0]->Handle());
  EXPECT_EQ(d.t().History().Count(), 0);
}

TEST(StyleListFormat, TheChosenListAndLevelGoToTheStyleAndItsParagraphsInOneStep) {
  TStyleListDoc d;
  d.Select(0, 0);
  // Another of the document's lists, edited in the dialog.
  d.answer = [](TListFormatRequest& request) {
    // The dialog works on copies of the document's lists, so this edit reaches lists[1] only when
    // the operation applies the request.
    request.list = request.lists[1].get();
    request.list->levels[4].numberFormat = kListFormatLowerLetter;
    request.level = 4;
    return true;
  };
  EditStyleListFormat(d.t(), d.listed);
  EXPECT_EQ(d.StyleList(), d.lists[1]->Handle());
  EXPECT_EQ(d.StyleLevel(), 4);
  EXPECT_EQ(d.lists[1]->levels[4].numberFormat, kListFormatLowerLetter);
  EXPECT_EQ(static_cast<THandle>(GetParProp(d.t().Par(0).Format(), ppList)), d.lists[1]->Handle());
  EXPECT_EQ(GetParProp(d.t().Par(0).Format(), ppListLevel), 4);
  // The edited list, the style and the paragraph using it change together as one history entry, so
  // the single Undo below must restore all three.
  EXPECT_EQ(d.t().History().Count(), 1);
  d.t().History().Undo();
  EXPECT_EQ(d.StyleList(), d.lists[0]->Handle());
  EXPECT_EQ(d.StyleLevel(), 2);
  EXPECT_NE(d.lists[1]->levels[4].numberFormat, kListFormatLowerLetter);

  // A list the dialog makes joins the document's lists.
  d.answer = [](TListFormatRequest& request) {
    // The new list is added to the request's lists, not to the document. The document had two, so
    // it has three once the edit is applied, with the new one at index 2.
    request.list = request.lists.emplace_back(CreateAutoList()).get();
    request.level = 1;
    return true;
  };
  EditStyleListFormat(d.t(), d.listed);
  ASSERT_EQ(d.t().AutoLists().size(), 3u);
  EXPECT_EQ(d.StyleList(), d.t().AutoLists()[2]->Handle());
  EXPECT_EQ(d.StyleLevel(), 1);

  // No list: the style links none.
  d.answer = [](TListFormatRequest& request) {
    // The level in the request is left as it was; without a list it is dropped, and the style's
    // level becomes unset too.
    request.list = nullptr;
    return true;
  };
  EditStyleListFormat(d.t(), d.listed);
  EXPECT_EQ(d.StyleList(), kNoHandle);
  EXPECT_EQ(d.StyleLevel(), kUnsetProp);
}

TEST(StyleListFormat, TheDialogFirstShowsTheStylesLevelElseItsHeadingOrOutlineLevel) {
  // The rows remove one source at a time. An own level of 5 wins; without it built-in id 3 gives 3
  // - 1 = 2, as levels count from 0; without a heading id the outline level 7 is taken unchanged;
  // with none of them the dialog starts at 0.
  const struct {
    int32_t ownLevel;
    int32_t builtInId;
    int32_t outlineLevel;
    int32_t shown;
  } cases[] = {
      {5, 3, 7, 5},
      {kUnsetProp, 3, 7, 2},
      {kUnsetProp, -1, 7, 7},
      {kUnsetProp, -1, kUnsetProp, 0},
  };
  for (const auto& c : cases) {
    TStyleListDoc d;
    TStyle& style = d.t().Styles()[d.listed];
    // Also overwrites the level 2 the fixture gave the style; kUnsetProp makes it count as having
    // none.
    SetParProp(style.ParFormat, ppListLevel, c.ownLevel);
    SetParProp(style.ParFormat, ppOutlineLevel, c.outlineLevel);
    style.BuiltInId = c.builtInId;
    EditStyleListFormat(d.t(), d.listed);
    ASSERT_EQ(d.asked.size(), 1u);
    EXPECT_EQ(d.asked[0].level, c.shown) << c.ownLevel << " " << c.builtInId << " " << c.outlineLevel;
  }
}
