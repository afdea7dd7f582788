// What the Reveal formatting pane's links do to the document.

#include "panels/RevealLinkActions.h"

#include <gtest/gtest.h>

#include <QMenu>

#include "base/FormatRecords.h"
#include "base/StyleSheet.h"
#include "controls/HyperBox.h"
#include "document/model/CaretAttributes.h"
#include "document/model/DocNavigation.h"
#include "document/model/SelectionFragments.h"
#include "document/model/TemporaryShow.h"
#include "document/ops/Operation.h"
#include "document/ops/UndoHistory.h"
#include "document/ops/UndoNames.h"
#include "panels/RevealPanel.h"
#include "platform/UserPrompt.h"
#include "tests/support/TextDocument.h"

using namespace reveal;

namespace {

// The report asks these callbacks for font and language names, so fixed answers keep its text
// independent of the fonts and languages of the machine. A language's name is simply its number in
// decimal.
TRevealServices Services() {
  TRevealServices services;
  services.fontName = [](int32_t) { return std::u16string(u"Arial"); };
  services.fontInstalled = [](int32_t) { return true; };
  services.languageName = [](int32_t language) { return std::to_string(language); };
  return services;
}

// "Normal" text with a bold word and a spare style nobody uses.
class RevealLinkActionsTest : public testing::Test {
 protected:
  // Paragraph 0 reads "one two three", 13 characters: "one " takes 0 to 4, the bold "two" 4 to 7
  // and " three" 7 to 13. Paragraph 1 is "four", 0 to 4. The tests' ranges are counted from this
  // layout, so a change of the text moves them all.
  RevealLinkActionsTest()
      : text({{TContentBuilder().Text(u"one ").Token(cpBold, 1).Text(u"two").Token(cpBold, 0).Text(u" three").Mark()},
              {TContentBuilder().Text(u"four").Mark()}}) {
    TStyleList& styles = doc().Styles();
    // No paragraph is given this style, so the report has an unused style to list and the delete
    // test has one to remove.
    auto spare = std::make_unique<TStyle>(styles);
    spare->Name = u"Spare";
    spare->DisplayName = u"Spare";
    spare->BaseIndex = -1;
    styles.AddStyle(std::move(spare));
    // The tests start with direct formatting only. Those that need the other links switch this off
    // before they call Build.
    state.options.directOnly = true;
  }
  TDoc& doc() { return text.doc(); }
  // Reads the options, selection and text as they are at the call, so a test must set them first.
  // Object numbers are looked up in the report that wrote them, so a number belongs with its own
  // report.
  TRevealReport Build() { return BuildRevealText(doc(), state.options, Services()); }
  // The object of the first link of the action in the report's text.
  uint32_t ObjectOfLink(const TRevealReport& report, int32_t action) {
    // A link is written as the characters 1 and 2, the action's number, a colon and the object's
    // number. The action is joined at run time because digits written straight after \x02 in the
    // literal would be read as part of the escape.
    const std::u16string marker = u"\x01\x02" + platform::Utf8ToUtf16(std::to_string(action)) + u":";
    const size_t at = report.text.find(marker);
    if (at == std::u16string::npos) return 0;
    // Six characters are enough for the object's number, and stoul stops at the first character
    // that is not a digit, so "12" followed by the link's text gives 12. An action without a link
    // gives 0, which no object has.
    return static_cast<uint32_t>(std::stoul(platform::Utf16ToUtf8(report.text.substr(at + marker.size(), 6))));
  }
  // The object of the action's link whose fragment is the range.
  uint32_t ObjectOfLinkOn(const TRevealReport& report, int32_t action, const TTextRange& range) {
    const std::u16string marker = u"\x01\x02" + platform::Utf8ToUtf16(std::to_string(action)) + u":";
    // One action can have a link for each of several fragments, so each is tried in turn. Starting
    // again at at + 1 moves the search past the marker just found.
    for (size_t at = report.text.find(marker); at != std::u16string::npos; at = report.text.find(marker, at + 1)) {
      const auto object = static_cast<uint32_t>(std::stoul(platform::Utf16ToUtf8(report.text.substr(at + marker.size(), 6))));
      const TRevealLinkObject* found = report.links.Find(object, doc());
      // Find gives null for an object it does not know, and an object need not have a fragment, so
      // both are checked before the range is compared.
      if (found && found->fragment && SameRange(found->fragment->GetOuterRange(), range)) return object;
    }
    return 0;
  }
  // After a new edit the history's cursor stands on the operation just made. There must be at
  // least one operation in the history.
  uint32_t LastUndoName() { return doc().History().At(doc().History().Cursor()).nameIndex; }

  TTextDoc text;
  TRevealPaneState state;
};

}  // namespace

TEST_F(RevealLinkActionsTest, CtrlClickAddsFragmentsToTheSelection) {
  SelectRange(doc(), At(1, 0), At(1, 2), sfReplace);
  state.options.directOnly = false;
  state.options.wholeDocument = true;
  const TRevealReport report = Build();
  const uint32_t bold = ObjectOfLink(report, kSelectFragments);
  ASSERT_NE(bold, 0u);
  // The last argument stands for Ctrl: true adds the link's fragment to the selection, false
  // replaces the selection with it.
  RunRevealLink(doc(), report, state, kSelectFragments, bold, "", true);
  // At least two rather than exactly two, because the test does not fix how many ranges the link's
  // fragment has.
  EXPECT_GE(doc().Selection().GetCount(), 2) << "the earlier selection remains";
  RunRevealLink(doc(), report, state, kSelectFragments, bold, "", false);
  // Selecting does not make the report stale: the same object number is still found after two
  // clicks.
  EXPECT_TRUE(report.links.Find(bold, doc())->fragment->SameAs(doc().Selection()));
}

TEST_F(RevealLinkActionsTest, RemovingDirectFormattingGoesBackToTheStyleAndAdoptingItChangesTheStyle) {
  SelectRange(doc(), At(0, 0), At(0, 13), sfReplace);
  TRevealReport report = Build();
  // The link is picked by its range, the bold "two", since the first link of the action need not
  // be the one for that word.
  const uint32_t fragment = ObjectOfLinkOn(report, kRemoveDirectFont, RangeOf(0, 4, 0, 7));
  ASSERT_NE(fragment, 0u) << platform::Utf16ToUtf8(report.text);
  EXPECT_TRUE(RunRevealLink(doc(), report, state, kRemoveDirectFont, fragment, "", false));
  TCharProps props;
  GetCommonCharFormat(doc(), RangeOf(0, 4, 0, 7), props);
  EXPECT_EQ(props[cpBold], 0) << "Normal is not bold";

  // Undo brings the bold back for the second half. The selection is set again and the report
  // rebuilt, so that the links describe the document as it now is.
  doc().History().Undo();
  SelectRange(doc(), At(0, 0), At(0, 13), sfReplace);
  report = Build();
  // The style's index comes from the paragraph itself, so the check follows the style that the
  // text really uses.
  const int32_t normal = GetParProp(doc().Par(0).Format(), ppStyle);
  EXPECT_TRUE(RunRevealLink(doc(), report, state, kAdoptFont, ObjectOfLinkOn(report, kAdoptFont, RangeOf(0, 4, 0, 7)), "",
                            false));
  EXPECT_EQ(doc().Styles()[normal].CharProps[cpBold], 1) << "the style took the direct value";
}

TEST_F(RevealLinkActionsTest, DeleteAllUnusedStylesIsOneStyleListOperation) {
  state.options.directOnly = false;
  const TRevealReport report = Build();
  ASSERT_FALSE(report.unusedStyles.empty());
  // The history must grow by exactly one entry. The link carries no object, so 0 is passed and the
  // styles come from the report.
  const int32_t before = doc().History().Count();
  EXPECT_TRUE(RunRevealLink(doc(), report, state, kDeleteUnusedStyles, 0, "", false));
  EXPECT_EQ(doc().Styles().IndexOfName(u"Spare"), -1);
  EXPECT_EQ(doc().History().Count(), before + 1);
}

TEST_F(RevealLinkActionsTest, ALanguageIsAppliedUnderItsUndoName) {
  state.options.directOnly = false;
  SelectRange(doc(), At(1, 0), At(1, 4), sfReplace);
  const TRevealReport report = Build();
  // The click asks for the language while it runs, so the answer must be queued beforehand. It is
  // given as text, and "1031" arrives in the character property as the number 1031.
  platform::TScriptedPrompts prompts;
  platform::TPromptAnswer answer;
  answer.choice = 0;
  answer.value = "1031";
  prompts.Push(answer);
  EXPECT_TRUE(RunRevealLink(doc(), report, state, kScopeLanguage, 0, "", false));
  TCharProps props;
  GetCommonCharFormat(doc(), RangeOf(1, 0, 1, 4), props);
  EXPECT_EQ(props[cpLanguage], 1031);
  EXPECT_EQ(LastUndoName(), unChangeLanguage);
}

TEST_F(RevealLinkActionsTest, AStaleLinkAndHoverWithoutPreviewsChangeNothing) {
  const TRevealReport report = Build();
  // 9999 is beyond the objects of so small a report, so the lookup fails and the click returns
  // false.
  EXPECT_FALSE(RunRevealLink(doc(), report, state, kRemoveDirectFont, 9999, "", false));
  const int32_t caret = doc().caret.character;
  state.hoverPreviews = false;
  HoverRevealLink(doc(), report, state, kSelectFragments, 1);
  EXPECT_EQ(doc().Navigation().show.state, 0);
  EXPECT_EQ(doc().caret.character, caret);
}

TEST_F(RevealLinkActionsTest, HintsNameWhatALinkDoes) {
  SelectRange(doc(), At(0, 0), At(0, 13), sfReplace);
  const TRevealReport report = Build();
  EXPECT_EQ(RevealLinkHint(doc(), report, kRemoveDirectFont, ObjectOfLink(report, kRemoveDirectFont)),
            "Click to remove direct formatting");
  EXPECT_EQ(RevealLinkHint(doc(), report, kAdoptFont, ObjectOfLink(report, kAdoptFont)),
            "Click to include this direct formatting into the default formatting of the \"Normal\" style");
  // This hint depends on the action alone, so object 0 will do, and an unknown action such as
  // 12345 gives an empty hint instead of an error.
  EXPECT_EQ(RevealLinkHint(doc(), report, kScopeLanguage, 0), "Click to change language");
  EXPECT_EQ(RevealLinkHint(doc(), report, 12345, 0), "");
}

TEST_F(RevealLinkActionsTest, TheReportBoxsMenuExpandsOrCollapsesEveryCategory) {
  TRevealPanel pane;
  pane.Services = Services();
  pane.resize(260, 500);
  pane.show();
  pane.RefreshFromDocument(&doc());
  auto* box = pane.findChild<THyperBox*>(QStringLiteral("ReportBox"));
  ASSERT_NE(box, nullptr);
  EXPECT_FALSE(RunHyperBoxMenuCommand(kHyperBoxCollapseAll)) << "no box has opened the menu yet";
  // Emitting the signal stands in for a right click. The handler runs before emit returns, so the
  // menu can be looked up at once.
  emit box->customContextMenuRequested(QPoint(10, 10));
  auto* menu = box->findChild<QMenu*>();
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(menu->isVisible());
  ASSERT_EQ(menu->actions().size(), 2);
  EXPECT_EQ(menu->actions()[0]->text().toStdString(), "&Expand All");
  EXPECT_EQ(menu->actions()[1]->text().toStdString(), "&Collapse All");
  menu->hide();
  // A copy, because the collapse command rebuilds the pane's report. The text after expanding is
  // compared with it.
  const std::u16string expanded = pane.Report().text;
  ASSERT_TRUE(RunHyperBoxMenuCommand(kHyperBoxCollapseAll));
  // The categories are the bits of one byte: 0 has all eight closed and 0xFF has all eight open.
  EXPECT_EQ(pane.State().options.expandedCategories, 0);
  EXPECT_LT(pane.Report().text.size(), expanded.size()) << "the report shows the categories closed";
  ASSERT_TRUE(RunHyperBoxMenuCommand(kHyperBoxExpandAll));
  EXPECT_EQ(pane.State().options.expandedCategories, 0xFF);
  EXPECT_EQ(pane.Report().text, expanded);
}

TEST_F(RevealLinkActionsTest, ThePaneShowsTheReportAndTogglesItsSwitchesByLinks) {
  TRevealPanel pane;
  pane.Services = Services();
  pane.resize(260, 500);
  pane.RefreshFromDocument(&doc());
  EXPECT_FALSE(pane.Report().text.empty());
  // The value before the click is kept because the link toggles the switch, so the test does not
  // depend on the default.
  const bool directOnly = pane.State().options.directOnly;
  pane.LinkClicked(kDirectOnlyBox, 0, u"", false);
  EXPECT_NE(pane.State().options.directOnly, directOnly);
  pane.LinkClicked(rcFont, 0, u"", false);
  // The font category is bit 0, hence the mask 1. The click closes it because it was open before.
  EXPECT_FALSE(pane.State().options.expandedCategories & 1) << "the category's box collapses it";
}
