// The Control Board's Format Palette page as a user meets it: the default items, adding,
// deleting, renaming and moving formats, and the drawn sizes of the items.

#include <QCheckBox>
#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/ProgramOptions.h"
#include "base/StyleSheet.h"
#include "commands/FormatPaletteCommands.h"
#include "controls/CommandBarButton.h"
#include "dialogs/StrEditForm.h"
#include "document/ops/FormatPalette.h"
#include "panels/FormatPalettePage.h"
#include "platform/UserPrompt.h"
#include "platform/ui/ListBox.h"
#include "tests/support/InstalledLoader.h"
#include "tests/support/ScopedOptions.h"

namespace {

class FormatPalettePageTest : public testing::Test {
 protected:
  FormatPalettePageTest() {
    InstallStringEditDialog();
    page.resize(240, 420);
  }
  ~FormatPalettePageTest() override { FreeFormatPalette(); }
  std::vector<std::u16string> Names() {
    std::vector<std::u16string> names;
    for (int i = 0; i < FormatPalette().Count(); ++i) names.push_back(FormatPalette().Item(i).Name);
    return names;
  }

  testsupport::TInstalledLoader loader;
  testsupport::TScopedOptions<TGeneralOptions> options{GeneralOptions()};
  platform::TScriptedPrompts prompts;
  // The page starts from a default palette, not one an earlier test left.
  bool m_freshPalette = (FreeFormatPalette(), true);
  TFormatPalManager page;
};

TEST_F(FormatPalettePageTest, TheDefaultItemsFillTheListAndTheButtonsFollowTheHighlight) {
  EXPECT_EQ(page.List().Count(), 22);
  EXPECT_EQ(page.Highlighted(), 0);
  EXPECT_FALSE(page.MoveUpButton().IsItemEnabled()) << "the first item";
  EXPECT_TRUE(page.MoveDownButton().IsItemEnabled());
  page.MoveHighlighted(-1);
  EXPECT_EQ(FormatPalette().Item(0).Name, u"No formatting") << "the first item does not move up";
  page.SetHighlighted(21);
  page.RefreshList();
  EXPECT_TRUE(page.MoveUpButton().IsItemEnabled());
  EXPECT_FALSE(page.MoveDownButton().IsItemEnabled()) << "the last item";
  page.MoveHighlighted(1);
  EXPECT_EQ(FormatPalette().Item(21).Name, u"Engraved");
  page.MoveHighlighted(-1);
  EXPECT_EQ(page.Highlighted(), 20);
  EXPECT_EQ(FormatPalette().Item(20).Name, u"Engraved");
  EXPECT_EQ(page.List().ItemIndex(), 20);
}

TEST_F(FormatPalettePageTest, AddedFormatsAreNumberedAndADeletedNumberIsUsedAgain) {
  for (int i = 0; i < 3; ++i) page.RunCommand(kCmdAddPaletteFormat);
  EXPECT_EQ(page.List().Count(), 25);
  EXPECT_EQ(page.Highlighted(), 24) << "the new format is highlighted";
  page.SetHighlighted(23);
  prompts.PushChoice("No");
  page.RunCommand(kCmdDeletePaletteFormat);
  EXPECT_EQ(page.List().Count(), 25) << "No keeps the format";
  prompts.PushChoice("Yes");
  page.RunCommand(kCmdDeletePaletteFormat);
  EXPECT_EQ(prompts.Asked().back().text, "Are you sure that you want to delete the highlighted format?");
  EXPECT_EQ(page.List().Count(), 24);
  page.RunCommand(kCmdAddPaletteFormat);
  EXPECT_EQ(Names().back(), u"Format 2");
}

TEST_F(FormatPalettePageTest, AnEmptiedPaletteLeavesNothingHighlighted) {
  while (FormatPalette().Count() > 0) {
    page.SetHighlighted(FormatPalette().Count() - 1);
    prompts.PushChoice("Yes");
    page.RunCommand(kCmdDeletePaletteFormat);
    EXPECT_EQ(page.Highlighted(), FormatPalette().Count() - 1) << "the item before the deleted last one";
  }
  EXPECT_EQ(page.List().Count(), 0);
  EXPECT_EQ(page.Highlighted(), -1);
  EXPECT_FALSE(page.MoveUpButton().IsItemEnabled());
  EXPECT_FALSE(page.MoveDownButton().IsItemEnabled());
}

TEST_F(FormatPalettePageTest, RenamingRefusesAnotherItemsNameInAnyCase) {
  page.SetHighlighted(1);
  prompts.Push({0, false, "ITALIC"});
  prompts.PushChoice("OK");
  prompts.Push({0, false, "BOLD"});
  page.RunCommand(kCmdEditPaletteName);
  ASSERT_GE(prompts.Asked().size(), 3u);
  EXPECT_EQ(prompts.Asked()[0].caption, "Format Name");
  EXPECT_EQ(prompts.Asked()[1].text,
            "The Format Palette already includes a format with the \"ITALIC\" name.\nPlease choose another name.");
  EXPECT_EQ(FormatPalette().Item(1).Name, u"BOLD") << "its own name in other letters is taken";
  EXPECT_TRUE(FormatPalette().Changed());
}

TEST_F(FormatPalettePageTest, RestoringTheDefaultPaletteAsksFirst) {
  page.RunCommand(kCmdAddPaletteFormat);
  prompts.PushChoice("Yes");
  page.RunCommand(kCmdRestoreDefaultPalette);
  EXPECT_EQ(prompts.Asked().back().text, "Are you sure that you want to restore the default Format Palette?");
  EXPECT_EQ(page.List().Count(), 22);
  EXPECT_EQ(page.Highlighted(), 0);
  EXPECT_FALSE(FormatPalette().Changed());
}

TEST_F(FormatPalettePageTest, ItemsAreDrawnBetweenFourAndFourteenPoints) {
  struct TCase {
    int32_t halfPoints;
    int32_t drawn;
  };
  for (const TCase c : {TCase{80, 28}, TCase{4, 8}, TCase{20, 20}}) {
    TCharProps chars;
    chars.fill(kUnsetProp);
    chars[cpSize] = c.halfPoints;
    const int item = FormatPalette().AddFormat(&chars);
    EXPECT_EQ(PaletteItemFontSize(FormatPalette(), item), c.drawn) << c.halfPoints;
  }
}

TEST_F(FormatPalettePageTest, ThePopupDescriptionsBoxSetsItsOption) {
  page.DescriptionsBox().setChecked(true);
  EXPECT_NE(GeneralOptions().flags & kGeneralFormatPalettePopups, 0u);
  FormatPalette().Item(1).HotKey = 4 | 'B' << 8;
  EXPECT_EQ(PaletteItemHint(FormatPalette(), 1).substr(0, 1), "B");
  EXPECT_NE(PaletteItemHint(FormatPalette(), 1).find("(Ctrl+B)"), std::string::npos) << PaletteItemHint(FormatPalette(), 1);
  EXPECT_EQ(PaletteItemText(FormatPalette(), 1, true), u"Bold (Ctrl+B)");
  EXPECT_EQ(PaletteItemText(FormatPalette(), 1, false), u"Bold");
  page.DescriptionsBox().setChecked(false);
  EXPECT_EQ(GeneralOptions().flags & kGeneralFormatPalettePopups, 0u);
}

}  // namespace
