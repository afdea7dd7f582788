/*
 * Tests the logic behind the toolbar dialog without any window: which bars are on, the width and
 * command list of a band, and the switch between toolbar styles. A model turns the customizing
 * mode on when it is built, and edits go straight into the shared layouts held by ToolbarManager
 * and ViewOptions. Close(true) keeps them and Close(false) puts back the state found at opening.
 * That is why the checks read the shared layouts as well as the model.
 */
#include "commands/CustomizeToolbarsModel.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "base/ProgramOptions.h"
#include "commands/CommandBarBinding.h"
#include "commands/ToolbarManager.h"
#include "tests/commands/CommandFixture.h"

namespace {

constexpr int kEditBand = 1;
constexpr int kFontBand = 2;

// Saves the whole view options and puts them back at the end, because the tests change the style
// and the document bar there. Both layouts, band and classic, are reset on either side of a test.
class CustomizeToolbarsModelTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    m_savedView = ViewOptions();
    ViewOptions().toolbars = {1, 0, 0};
    ViewOptions().documentBar = {1, 2, 1};
    ToolbarManager().ToolBands.Reset();
    ToolbarManager().Classic.Reset();
  }
  void TearDown() override {
    ViewOptions() = m_savedView;
    ToolbarManager().ToolBands.Reset();
    ToolbarManager().Classic.Reset();
    CommandTest::TearDown();
  }
  // Any state but Off counts as checked, so a row that is AlwaysOn would be listed too.
  static std::vector<int> CheckedBands(const TCustomizeToolbarsModel& model) {
    std::vector<int> bands;
    for (const TEnabledToolbarRow& row : model.Rows())
      if (row.state != TToolbarEnabled::Off) bands.push_back(row.band);
    return bands;
  }

 private:
  TViewOptions m_savedView;
};

TEST_F(CustomizeToolbarsModelTest, WhileOpenTheCustomizingModeHoldsAndAClickSelectsABar) {
  TCustomizeToolbarsModel model;
  EXPECT_TRUE(CommandManager().ToolbarCustomizing());
  model.SelectBand(kEditBand);
  EXPECT_EQ(model.CustomizedBand(), kEditBand);
  EXPECT_EQ(CommandManager().CustomizedBarTag(), kEditBand);
  model.SelectBand(8);
  // Selecting a bar that is off clears the selection instead of leaving band 1 selected.
  EXPECT_EQ(model.CustomizedBand(), -1) << "Custom 2 is off";
  model.Close(true);
  EXPECT_FALSE(CommandManager().ToolbarCustomizing());
}

TEST_F(CustomizeToolbarsModelTest, UncheckingEveryBarEmptiesTheBandAndRestoreDefaultBringsTheSetBack) {
  TCustomizeToolbarsModel model;
  EXPECT_FALSE(model.CanRestoreDefault());
  // The range expression is evaluated once, before the first row is unchecked.
  for (const TEnabledToolbarRow& row : model.Rows()) model.SetRowChecked(row.band, false);
  EXPECT_TRUE(CheckedBands(model).empty());
  EXPECT_TRUE(model.CanRestoreDefault());
  model.RestoreDefault();
  EXPECT_EQ(CheckedBands(model), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, kHelpBar}))
      << "Custom 1 to 3 are off; the document bar stands outside the band as at opening";
  EXPECT_FALSE(model.CanRestoreDefault());
}

TEST_F(CustomizeToolbarsModelTest, TheClassicRowCannotBeUnchecked) {
  TCustomizeToolbarsModel model;
  model.SetToolbarStyle(true);
  const std::vector<TEnabledToolbarRow> rows = model.Rows();
  // In the classic style the list shrinks to two rows, the classic one first.
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], (TEnabledToolbarRow{kClassicBar, "Classic toolbars", TToolbarEnabled::AlwaysOn}));
  model.SetRowChecked(kClassicBar, false);
  EXPECT_EQ(IsToolbarEnabled(kClassicBar), TToolbarEnabled::AlwaysOn);
}

TEST_F(CustomizeToolbarsModelTest, ABandStopsAtItsLeastWidthAndItsDefaultWidthStoresZero) {
  TCustomizeToolbarsModel model;
  TToolbarSettings& layout = ToolbarManager().CurrentSettings();
  // Asked from the layout rather than written as a number, since the least width depends on the
  // band.
  const int least = layout.GetToolbarBandMinWidth(kFontBand);
  model.BandResized(kFontBand, 10);
  EXPECT_EQ(layout.BandWidths[kFontBand], least);
  // Zero stands for "default width", so setting exactly the default clears the stored width that
  // the line before had left at the minimum.
  model.BandResized(kFontBand, layout.DefaultBandWidth(kFontBand));
  EXPECT_EQ(layout.BandWidths[kFontBand], 0);
}

TEST_F(CustomizeToolbarsModelTest, CancelAfterAStyleChangeRestoresStyleLayoutsAndDocumentBar) {
  {
    // The inner block ends the model before the checks, so they see what remains after both Close
    // and the destructor.
    TCustomizeToolbarsModel model;
    model.SetRowChecked(kEditBand, false);
    model.SetToolbarStyle(true);
    // Comes after the style change, so the brightness goes to the classic layout; the cancel has
    // to restore that layout as well as the band layout changed before the switch. The expected 4
    // is the value after a reset.
    model.SetIconBrightness(0);
    model.SetRowChecked(kDocumentBar, false);
    model.Close(false);
  }
  EXPECT_EQ(ViewOptions().toolbars[1], 0);
  EXPECT_FALSE(ToolbarManager().ToolBands.IsBandDisabled(kEditBand));
  EXPECT_FALSE(ToolbarManager().ToolBands.Changed);
  EXPECT_EQ(ToolbarManager().Classic.Brightness, 4);
  EXPECT_EQ(ViewOptions().documentBar[0], 1);
  EXPECT_EQ(ViewOptions().documentBar[1], 2);
}

TEST_F(CustomizeToolbarsModelTest, AvailableCommandsAreTheCategorysOnesNotOnTheBand) {
  TCustomizeToolbarsModel model;
  model.SelectBand(kEditBand);
  const std::vector<int32_t> available = model.AvailableCommands(0);
  ASSERT_GE(available.size(), 2u);
  EXPECT_EQ(available[available.size() - 2], kSeparatorCommand);
  EXPECT_EQ(available.back(), kRowBreakCommand);
  const std::vector<int32_t> onBand = ToolbarManager().CurrentSettings().BandCommands(kEditBand);
  // Written as i + 2 < size, not i < size - 2, so that the unsigned size cannot wrap. The two
  // entries left out are the separator and the row break, which may be on the band and still be
  // offered.
  for (size_t i = 0; i + 2 < available.size(); ++i)
    EXPECT_EQ(std::count(onBand.begin(), onBand.end(), available[i]), 0) << available[i];
}

TEST_F(CustomizeToolbarsModelTest, DropsOnTheBandChangeItsStoredList) {
  TCustomizeToolbarsModel model;
  model.SelectBand(kEditBand);
  const std::vector<int32_t> defaults = ToolbarManager().CurrentSettings().BandCommands(kEditBand);
  // The second number is a gap between commands, counted before the move. With a, b, c on the
  // band, gap 1 is right behind a and changes nothing, while gap 2 lies behind b and gives b, a,
  // c.
  EXPECT_FALSE(model.MoveOnBand(0, 1)) << "one place right is refused";
  // An empty optional means the band uses its default commands, so a refused move must not leave a
  // stored copy of them.
  EXPECT_FALSE(ToolbarManager().CurrentSettings().BandLists[kEditBand].has_value()) << "nothing stored";
  EXPECT_TRUE(model.MoveOnBand(0, 2));
  std::vector<int32_t> expected = defaults;
  std::swap(expected[0], expected[1]);
  EXPECT_EQ(ToolbarManager().CurrentSettings().BandCommands(kEditBand), expected);
  EXPECT_TRUE(model.DropFromList(212100, 0));
  EXPECT_EQ(ToolbarManager().CurrentSettings().BandCommands(kEditBand).front(), 212100);
  EXPECT_GE(ToolbarManager().CurrentSettings().GetToolbarBandWidth(kEditBand),
            ToolbarManager().CurrentSettings().GetToolbarBandMinWidth(kEditBand));
  // Takes out the command just dropped at the front, leaving the swapped order. That still differs
  // from the default, so restoring stays possible.
  model.RemoveFromBand(0);
  EXPECT_EQ(ToolbarManager().CurrentSettings().BandCommands(kEditBand), expected);
  EXPECT_TRUE(model.CanRestoreDefault());
}

}  // namespace
