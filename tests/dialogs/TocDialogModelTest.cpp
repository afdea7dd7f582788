// The table-of-contents dialogs' rules: the layout a template's TOC styles give, the enabled
// options, and the entries chosen as outline levels or custom styles with a bookmark.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/StyleManager.h"
#include "base/StyleNames.h"
#include "base/StyleSheet.h"
#include "base/TabTable.h"
#include "dialogs/TocDialogModel.h"

namespace {

// Copies each UTF-16 unit into one char, which is right for ASCII only; the texts compared here
// keep to that.
std::string Utf8(const std::u16string& text) { return std::string(text.begin(), text.end()); }

// A list with TOC 1 and TOC 2 whose tab tables are given (none: no stop).
void AddTocStyle(TStyleList& list, int level, std::optional<TTabLeader> rightTab) {
  auto style = std::make_unique<TStyle>(list);
  // The ids of the TOC styles run on from kStyleToc1, so level 2 gives kStyleToc1 + 1. The name is
  // built with one digit, which limits level to 1 to 9.
  style->BuiltInId = kStyleToc1 + level - 1;
  style->Name = u"TOC " + std::u16string(1, static_cast<char16_t>(u'0' + level));
  style->DisplayName = style->Name;
  if (rightTab) {
    TTabTable tabs;
    tabs.AddTabStop(9000, TTabAlign::Right, *rightTab);
    SetParProp(style->ParFormat, ppTabTable, TabManager().InternTable(tabs));
  }
  list.AddStyle(std::move(style));
}

void AddStyle(TStyleList& list, const std::u16string& name, int outlineLevel = -1) {
  auto style = std::make_unique<TStyle>(list);
  style->Name = name;
  style->DisplayName = name;
  // Without a level the property is left unset, which differs from level 0, the one Heading 1 gets
  // below.
  if (outlineLevel >= 0) SetParProp(style->ParFormat, ppOutlineLevel, outlineLevel);
  list.AddStyle(std::move(style));
}

TEST(TocDialogModel, ATemplatesTocStylesSetRightAlignAndTheLeader) {
  TTocDialogModel model(TTocOptions{}, {{u"Dotted", u"/t/Dotted.rtf"}, {u"Mixed", u"/t/Mixed.rtf"}});
  EXPECT_EQ(Utf8(model.Options().title), "Table Of Contents") << "an empty title takes the default";
  // Two templates give three choices, since index 0 stands for the current document; a template's
  // index is its place in the list plus one.
  ASSERT_EQ(model.FormatChoices().size(), 3u);
  EXPECT_EQ(Utf8(model.FormatChoices()[0]), kTocThisDocument);

  TStyleList dotted;
  AddTocStyle(dotted, 1, TTabLeader::Dots);
  AddTocStyle(dotted, 2, TTabLeader::Dots);
  model.ChooseFormat(1, &dotted);
  EXPECT_EQ(model.Options().rightAligned, 1);
  EXPECT_EQ(model.Options().tabLeader, 1) << "dots";
  EXPECT_EQ(Utf8(model.Options().styleSource), "/t/Dotted.rtf");
  EXPECT_EQ(model.FormatIndex(), 1);
  EXPECT_TRUE(model.LeaderEnabled());

  TStyleList secondWithout;
  AddTocStyle(secondWithout, 1, TTabLeader::Hyphens);
  AddTocStyle(secondWithout, 2, std::nullopt);
  model.ChooseFormat(2, &secondWithout);
  EXPECT_EQ(model.Options().rightAligned, 0) << "TOC 2 has no tab";
  // The hyphens of TOC 1 still count as the leader, because TOC 2 has no tab that could disagree.
  // Right alignment, on the other hand, is lost as soon as one of the two lacks its tab.
  EXPECT_EQ(model.Options().tabLeader, 2);
  EXPECT_FALSE(model.LeaderEnabled());

  TStyleList disagreeing;
  AddTocStyle(disagreeing, 1, TTabLeader::Dots);
  AddTocStyle(disagreeing, 2, TTabLeader::Underline);
  model.ChooseFormat(2, &disagreeing);
  EXPECT_EQ(model.Options().tabLeader, kTocLeaderMixed);

  // Index 0 has no template behind it, so there is no style list to pass.
  model.ChooseFormat(0, nullptr);
  EXPECT_TRUE(model.Options().styleSource.empty());
  EXPECT_EQ(model.FormatIndex(), 0);
}

TEST(TocDialogModel, OptionsEnableTheirDependents) {
  TTocOptions options;
  options.styleSource = u"/gone/Old.rtf";
  TTocDialogModel model(options, {});
  EXPECT_TRUE(model.Options().styleSource.empty()) << "a template not in the list is cleared";
  EXPECT_FALSE(model.TitleEnabled());
  model.SetShowTitle(true);
  EXPECT_TRUE(model.TitleEnabled());
  model.SetPageNumbers(false);
  EXPECT_FALSE(model.RightAlignEnabled());
  EXPECT_FALSE(model.LeaderEnabled());
  model.SetPageNumbers(true);
  // The leader depends on page numbers and right alignment together, so both are switched on
  // before it is checked.
  model.SetRightAligned(true);
  EXPECT_TRUE(model.LeaderEnabled());
}

TEST(TocEntriesModel, CustomStylesAreStoredLevelByLevelInListOrder) {
  TStyleList styles;
  AddStyle(styles, u"Normal");
  AddStyle(styles, u"Quote");
  AddStyle(styles, u"Title");
  AddStyle(styles, u"Heading 1", 0);
  AddTocStyle(styles, 1, std::nullopt);
  TTocEntriesModel model(TTocOptions{}, styles, {u"Part"});
  EXPECT_FALSE(model.CustomStyles());
  ASSERT_EQ(model.Rows().size(), 4u) << "TOC styles are left out";
  EXPECT_EQ(Utf8(model.Rows()[0].name), "Heading 1") << "outline styles first";
  EXPECT_TRUE(model.Rows()[0].outline);

  model.SetCustomStyles(true);
  EXPECT_EQ(model.Check(), TTocEntriesModel::TProblem::NoLevels);
  // The rows are not in the order the styles were added, so the two are found by name.
  for (size_t row = 0; row < model.Rows().size(); ++row) {
    if (model.Rows()[row].name == u"Quote") model.SetLevel(static_cast<int>(row), 2);
    if (model.Rows()[row].name == u"Title") model.SetLevel(static_cast<int>(row), 1);
  }
  model.SetBookmark(u"  Part ");
  ASSERT_EQ(model.Check(), TTocEntriesModel::TProblem::None);
  TTocOptions options;
  model.Commit(options);
  // Commit writes pairs of name and level by rising level, so Title at level 1 precedes Quote at
  // level 2 although Quote comes first in the style list.
  EXPECT_EQ(Utf8(options.styles), "Title,1,Quote,2");
  EXPECT_EQ(options.useOutlineLevels, 0);
  EXPECT_EQ(Utf8(options.bookmark), "Part");

  // Reopened on those options: custom styles with their levels.
  TTocEntriesModel again(options, styles, {u"Part"});
  // Stored styles together with useOutlineLevels 0 bring the model back in custom mode;
  // DirectOutlineLevels reads true even so.
  EXPECT_TRUE(again.CustomStyles());
  EXPECT_TRUE(again.DirectOutlineLevels());
}

TEST(TocEntriesModel, OutlineLevelsAndTheBookmarkCheck) {
  TStyleList styles;
  AddStyle(styles, u"Normal");
  TTocOptions options;
  options.levels = 5;
  options.useOutlineLevels = 0;
  TTocEntriesModel model(options, styles, {u"Part"});
  EXPECT_EQ(model.LevelsIndex(), 4);
  // The index is one less than the number of levels: 5 levels show as index 4, and index 1 is
  // committed as 2.
  model.SetLevelsIndex(1);
  model.SetDirectOutlineLevels(true);
  model.SetBookmark(u"Missing");
  EXPECT_EQ(model.Check(), TTocEntriesModel::TProblem::UnknownBookmark);
  model.SetBookmark(u" ");
  ASSERT_EQ(model.Check(), TTocEntriesModel::TProblem::None) << "empty means the whole document";
  // A style list is planted after the model was built, to show that Commit in outline mode clears
  // it instead of leaving it beside useOutlineLevels.
  options.styles = u"Normal,1";
  model.Commit(options);
  EXPECT_EQ(options.levels, 2);
  EXPECT_EQ(options.useOutlineLevels, 1);
  EXPECT_TRUE(options.styles.empty());
  EXPECT_TRUE(options.bookmark.empty());
}

}  // namespace
