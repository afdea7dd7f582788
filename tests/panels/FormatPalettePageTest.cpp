// The Control Board's Format Palette page as a user meets it: the default items, adding,
// deleting, renaming and moving formats, and the drawn sizes of the items.

#include <QCheckBox>
#include <QTest>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "base/ProgramOptions.h"
#include "base/FormatRecords.h"
#include "base/StyleSheet.h"
#include "commands/FormatPaletteCommands.h"
#include "commands/FormatPaletteItems.h"
#include "controls/CommandBarButton.h"
#include "dialogs/StrEditForm.h"
#include "document/ops/FormatPalette.h"
#include "panels/FormatPalettePage.h"
#include "platform/PainterCanvas.h"
#include "platform/QtBitmap.h"
#include "platform/UserPrompt.h"
#include "platform/ui/ListBox.h"
#include "tests/support/InstalledLoader.h"
#include "tests/support/ScopedOptions.h"

namespace {

// The palette and the highlighted index are shared state outside the page. The tests change them
// directly or through commands, then check that the page's list and buttons agree.
class FormatPalettePageTest : public testing::Test {
 protected:
  FormatPalettePageTest() {
    InstallStringEditDialog();
    page.resize(240, 420);
  }
  // The destructor body runs before the members are destroyed, so the palette is freed while the
  // loader and the page still exist.
  ~FormatPalettePageTest() override { FreeFormatPalette(); }
  // A palette command as the menu or a button runs it, then the board's refresh of the page.
  void Run(int32_t id) {
    // The command works on the shared palette and highlight, so the page has to be refreshed
    // afterwards. A command that asks something takes its answer from prompts while it runs, so
    // the answer must be pushed before Run is called.
    ExecuteFormatPaletteCommand(id);
    page.Refresh(nullptr);
  }
  std::vector<std::u16string> Names() {
    std::vector<std::u16string> names;
    for (int i = 0; i < FormatPalette().Count(); ++i) names.push_back(FormatPalette().Item(i).Name);
    return names;
  }

  testsupport::TInstalledLoader loader;
  testsupport::TScopedOptions<TGeneralOptions> options{GeneralOptions()};
  platform::TScriptedPrompts prompts;
  // The page starts from a default palette, not one an earlier test left.
  bool m_freshPalette = (FreeFormatPalette(), SetFormatPaletteHighlighted(0), true);
  // Members are built in declaration order. The page has to stay below m_freshPalette, whose comma
  // expression frees the old palette and sets the highlight to 0 before the page reads either.
  TFormatPalManager page;
};

// The 22 default items have indexes 0 to 21. The test tries a move past both ends, where nothing
// may change, and then one real move.
TEST_F(FormatPalettePageTest, TheDefaultItemsFillTheListAndTheButtonsFollowTheHighlight) {
  EXPECT_EQ(page.List().Count(), 22);
  EXPECT_EQ(FormatPaletteHighlighted(), 0);
  EXPECT_FALSE(page.MoveUpButton().IsItemEnabled()) << "the first item";
  EXPECT_TRUE(page.MoveDownButton().IsItemEnabled());
  page.MoveHighlighted(-1);
  EXPECT_EQ(FormatPalette().Item(0).Name, u"No formatting") << "the first item does not move up";
  // This changes the shared index behind the page's back, so RefreshList is needed before the
  // buttons can show the new state.
  SetFormatPaletteHighlighted(21);
  page.RefreshList();
  EXPECT_TRUE(page.MoveUpButton().IsItemEnabled());
  EXPECT_FALSE(page.MoveDownButton().IsItemEnabled()) << "the last item";
  page.MoveHighlighted(1);
  EXPECT_EQ(FormatPalette().Item(21).Name, u"Engraved");
  // The highlight travels with the moved item: "Engraved" goes from 21 to 20, and both the shared
  // index and the list box follow without a separate refresh.
  page.MoveHighlighted(-1);
  EXPECT_EQ(FormatPaletteHighlighted(), 20);
  EXPECT_EQ(FormatPalette().Item(20).Name, u"Engraved");
  EXPECT_EQ(page.List().ItemIndex(), 20);
  QTest::keyClick(&page.List(), Qt::Key_Up);
  EXPECT_EQ(FormatPaletteHighlighted(), 19) << "the keys move the highlight the commands act on";
  page.Refresh(nullptr);
  EXPECT_EQ(page.List().ItemIndex(), 19) << "and a refresh keeps it";
}

// Three adds take the list from 22 to 25, with the new formats at 22, 23 and 24. Index 23 holds
// "Format 2", so deleting it frees that number, and the next add takes it although the item goes
// to the end.
TEST_F(FormatPalettePageTest, AddedFormatsAreNumberedAndADeletedNumberIsUsedAgain) {
  for (int i = 0; i < 3; ++i) Run(kCmdAddPaletteFormat);
  EXPECT_EQ(page.List().Count(), 25);
  EXPECT_EQ(FormatPaletteHighlighted(), 24) << "the new format is highlighted";
  SetFormatPaletteHighlighted(23);
  prompts.PushChoice("No");
  Run(kCmdDeletePaletteFormat);
  EXPECT_EQ(page.List().Count(), 25) << "No keeps the format";
  prompts.PushChoice("Yes");
  Run(kCmdDeletePaletteFormat);
  EXPECT_EQ(prompts.Asked().back().text, "Are you sure that you want to delete the highlighted format?");
  EXPECT_EQ(page.List().Count(), 24);
  Run(kCmdAddPaletteFormat);
  EXPECT_EQ(Names().back(), u"Format 2");
}

TEST_F(FormatPalettePageTest, AnEmptiedPaletteLeavesNothingHighlighted) {
  // Each pass deletes the last item and needs its own "Yes". With n items the highlight goes from
  // n - 1 to n - 2, so deleting the sole remaining item leaves -1, the value for no highlight.
  while (FormatPalette().Count() > 0) {
    SetFormatPaletteHighlighted(FormatPalette().Count() - 1);
    prompts.PushChoice("Yes");
    Run(kCmdDeletePaletteFormat);
    EXPECT_EQ(FormatPaletteHighlighted(), FormatPalette().Count() - 1) << "the item before the deleted last one";
  }
  EXPECT_EQ(page.List().Count(), 0);
  EXPECT_EQ(FormatPaletteHighlighted(), -1);
  EXPECT_FALSE(page.MoveUpButton().IsItemEnabled());
  EXPECT_FALSE(page.MoveDownButton().IsItemEnabled());
}

// Item 1 is "Bold". The three answers are used in order: the name "ITALIC", which another item
// has, then OK for the message, then "BOLD" when the name is asked for again.
TEST_F(FormatPalettePageTest, RenamingRefusesAnotherItemsNameInAnyCase) {
  SetFormatPaletteHighlighted(1);
  prompts.Push({0, false, "ITALIC"});
  prompts.PushChoice("OK");
  prompts.Push({0, false, "BOLD"});
  Run(kCmdEditPaletteName);
  // The checks below index the first entries of Asked(), so a shorter list has to end the test
  // here.
  ASSERT_GE(prompts.Asked().size(), 3u);
  EXPECT_EQ(prompts.Asked()[0].caption, "Format Name");
  EXPECT_EQ(prompts.Asked()[1].text,
            "The Format Palette already includes a format with the \"ITALIC\" name.\nPlease choose another name.");
  EXPECT_EQ(FormatPalette().Item(1).Name, u"BOLD") << "its own name in other letters is taken";
  EXPECT_TRUE(FormatPalette().Changed());
}

TEST_F(FormatPalettePageTest, RestoringTheDefaultPaletteAsksFirst) {
  // The added format makes 23 items, so the return to 22 and the cleared Changed() show that the
  // restore really replaced the palette.
  Run(kCmdAddPaletteFormat);
  prompts.PushChoice("Yes");
  Run(kCmdRestoreDefaultPalette);
  EXPECT_EQ(prompts.Asked().back().text, "Are you sure that you want to restore the default Format Palette?");
  EXPECT_EQ(page.List().Count(), 22);
  EXPECT_EQ(FormatPaletteHighlighted(), 0);
  EXPECT_FALSE(FormatPalette().Changed());
}

// Sizes are in half-points, so the limits are 8 and 28. A 40 point format (80) is drawn at 28, a 2
// point one (4) at 8, and 10 points (20) stays as it is.
TEST_F(FormatPalettePageTest, ItemsAreDrawnBetweenFourAndFourteenPoints) {
  struct TCase {
    int32_t halfPoints;
    int32_t drawn;
  };
  for (const TCase c : {TCase{80, 28}, TCase{4, 8}, TCase{20, 20}}) {
    TCharProps chars;
    // All properties start unset, so the format carries a size and nothing else.
    chars.fill(kUnsetProp);
    chars[cpSize] = c.halfPoints;
    const int item = FormatPalette().AddFormat(&chars);
    EXPECT_EQ(PaletteItemFontSize(FormatPalette(), item), c.drawn) << c.halfPoints;
  }
}

// A palette item's paragraph borders and shading show around its name, as in a document.
TEST_F(FormatPalettePageTest, ItemsShowTheirParagraphBordersAndShading) {
  constexpr uint32_t kYellow = 0x00FFFF;  // colour values: red in the low byte
  constexpr uint32_t kGreen = 0x00FF00;
  TBorderSet set;
  InitBorderSet(set);
  for (const int side : {bsLeft, bsTop, bsRight, bsBottom}) set.borders[static_cast<size_t>(side)] = {30, kBorderStyleSingle, kGreen, 20};
  const int bordered = FormatPalette().AddFormat();
  // A paragraph property holds a number, so the border set is interned and the resulting value is
  // stored in its place.
  SetParProp(FormatPalette().Item(bordered).ParFormat, ppBorderSet, InternBorderSet(set));
  SetParProp(FormatPalette().Item(bordered).ParFormat, ppShading, static_cast<int32_t>(kYellow));
  const int plain = FormatPalette().AddFormat();
  // Colours counted over the drawn item, as red-green-blue values.
  const auto colours = [](int item) {
    platform::TBitmap bitmap;
    EXPECT_TRUE(bitmap.SetSize(200, 28, platform::TPixelFormat::Bits32));
    {
      // The inner block ends the canvas before the bitmap is read as an image.
      platform::TPainterCanvas canvas(bitmap);
      DrawPaletteItem(canvas, FormatPalette(), item, {0, 0, 200, 28}, 1, false, false, false);
    }
    const QImage image = platform::BitmapImageView(bitmap);
    std::map<QRgb, int> counted;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) ++counted[image.pixel(x, y) & 0xFFFFFF];
    return std::pair{counted, image};
  };
  // QRgb keeps red in the high byte, the reverse of the colour values above, so the expected
  // colours are built anew. The mask drops the alpha byte, as it does for the counted pixels.
  const QRgb yellow = qRgb(255, 255, 0) & 0xFFFFFF;
  const QRgb green = qRgb(0, 255, 0) & 0xFFFFFF;
  const auto count = [](const std::map<QRgb, int>& counted, QRgb colour) {
    const auto found = counted.find(colour);
    return found == counted.end() ? 0 : found->second;
  };
  const auto [borderedColours, image] = colours(bordered);
  // The drawn item has 200 x 28 = 5600 pixels. The limits are low floors, not exact counts,
  // because the name covers part of the band.
  EXPECT_GT(count(borderedColours, yellow), 500) << "the shading fills the band";
  EXPECT_GT(count(borderedColours, green), 200) << "the borders frame it";
  EXPECT_EQ(image.pixel(150, 14) & 0xFFFFFF, yellow) << "the band runs on past the name";
  EXPECT_EQ(image.pixel(0, 14) & 0xFFFFFF, qRgb(255, 255, 255) & 0xFFFFFF) << "the item's frame stays outside it";
  const auto plainColours = colours(plain).first;
  EXPECT_EQ(count(plainColours, yellow) + count(plainColours, green), 0) << "no paragraph format, no band";
}

TEST_F(FormatPalettePageTest, ThePopupDescriptionsBoxSetsItsOption) {
  page.DescriptionsBox().setChecked(true);
  EXPECT_NE(GeneralOptions().flags & kGeneralFormatPalettePopups, 0u);
  // The shift binds before the or: the key letter goes in the high byte and the 4, shown as Ctrl,
  // in the low byte.
  FormatPalette().Item(1).HotKey = 4 | 'B' << 8;
  EXPECT_EQ(PaletteItemHint(FormatPalette(), 1).substr(0, 1), "B");
  EXPECT_NE(PaletteItemHint(FormatPalette(), 1).find("(Ctrl+B)"), std::string::npos) << PaletteItemHint(FormatPalette(), 1);
  EXPECT_EQ(PaletteItemText(FormatPalette(), 1, true), u"Bold (Ctrl+B)");
  EXPECT_EQ(PaletteItemText(FormatPalette(), 1, false), u"Bold");
  page.DescriptionsBox().setChecked(false);
  EXPECT_EQ(GeneralOptions().flags & kGeneralFormatPalettePopups, 0u);
}

}  // namespace
