// The Format Palette's commands and hot keys through the command manager: when each may run and
// why not, and what a palette item's hot key does with and without a selection.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/ProgramOptions.h"
#include "base/StyleSheet.h"
#include "commands/DisabledReasons.h"
#include "commands/FileCommands.h"
#include "commands/FormatPaletteCommands.h"
#include "commands/HotKeys.h"
#include "commands/TableCommands.h"
#include "document/model/CaretAttributes.h"
#include "document/ops/FormatPalette.h"
#include "document/ops/FormattingOperations.h"
#include "formats/WriterFrame.h"
#include "tests/commands/CommandFixture.h"
#include "tests/support/FakeDocView.h"
#include "tests/support/InstalledLoader.h"
#include "tests/support/ParagraphDoc.h"
#include "tests/support/ScopedOptions.h"

namespace {

// Ctrl+Shift+Alt with a letter: no command's key.
constexpr uint32_t kFreeKey = MakeHotKey(7, 'Q');
constexpr uint32_t kOtherFreeKey = MakeHotKey(7, 'J');

class FormatPaletteCommandsTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    InstallDocumentWriter();
    InstallTableCommands();
    InstallFileCommands();
    CreateHotKeyManager();
    InstallFormatPaletteHooks();
    SetFormatPalettePageHooks({.execute = [this](int32_t id) { run.push_back(id); }, .showAdded = {}});
    FreeFormatPalette();
    hooks.active = &doc();
    m_savedBrush = FormatBrush();
    FormatBrush() = TFormatBrush();
  }
  void TearDown() override {
    FormatBrush() = m_savedBrush;
    SetFormatPalettePageHooks({});
    HotKeyHooks() = THotKeyHooks();
    FreeFormatPalette();
    CommandTest::TearDown();
  }
  TDoc& doc() { return *shown.doc; }
  // "on", or the reason's text.
  std::string Enabled(int32_t id) {
    if (CommandManager().IsEnabled(id)) return "on";
    return CommandManager().GetDisabledReason();
  }

  TShownDocument shown;
  testsupport::TInstalledLoader loader;
  testsupport::TScopedOptions<TGeneralOptions> options{GeneralOptions()};
  std::vector<int32_t> run;

 private:
  TFormatBrush m_savedBrush;
};

TEST_F(FormatPaletteCommandsTest, CommandsSayWhyTheyCannotRun) {
  const std::vector<int32_t> ids = {kCmdAddPaletteFormat,    kCmdEditPaletteFormat,     kCmdEditPaletteName,
                                    kCmdDeletePaletteFormat, kCmdRestoreDefaultPalette, kCmdLoadPaletteFormatToBrush,
                                    kCmdApplyPaletteFormat};
  const auto states = [&] {
    std::vector<std::string> all;
    for (const int32_t id : ids) all.push_back(Enabled(id));
    return all;
  };
  const std::string defaultLoaded = "the default Format Palette is already loaded";
  const std::string empty = "the Format Palette is empty";
  EXPECT_EQ(states(), (std::vector<std::string>{"on", "on", "on", "on", defaultLoaded, "on", "on"})) << "first start";

  TFormatPalette& palette = FormatPalette();
  while (!palette.IsEmpty()) palette.DeleteItem(0);
  EXPECT_EQ(states(), (std::vector<std::string>{"on", empty, empty, empty, "on", empty, empty})) << "emptied";

  palette.LoadDefault();
  MouseTool().mode = TMouseMode::FormatBrush;
  const std::string brush(DisabledReasonText(static_cast<uint8_t>(TWhyDisabled::FormatBrushOn)));
  EXPECT_EQ(states(), (std::vector<std::string>{brush, brush, brush, brush, brush, "on", brush})) << "brush on";

  SetFormatPalettePageHooks({});
  MouseTool().mode = TMouseMode::Normal;
  EXPECT_FALSE(CommandManager().IsEnabled(kCmdAddPaletteFormat)) << "no page to run them";
}

TEST_F(FormatPaletteCommandsTest, CommandsRunOnThePage) {
  for (const int32_t id : {kCmdAddPaletteFormat, kCmdEditPaletteFont, kCmdApplyPaletteFormat}) ExecuteCommand(id);
  EXPECT_EQ(run, (std::vector<int32_t>{kCmdAddPaletteFormat, kCmdEditPaletteFont, kCmdApplyPaletteFormat}));
}

TEST_F(FormatPaletteCommandsTest, AHotKeyAppliesTheItemToTheSelectionAndKeepsIt) {
  FormatPalette().Item(1).HotKey = kFreeKey;
  FillParagraphs(doc(), {{TContentBuilder().Text(u"abcd").Mark()}});
  doc().Selection().SetRange(0, 1, 0, 3);
  doc().caret = TextPosAt(0, 3);
  // What the hot-key manager does with a key the document window leaves to it.
  ASSERT_EQ(HotKeyHooks().findPaletteItem(kFreeKey), 1);
  HotKeyHooks().usePaletteItem(1);
  TCharProps props{};
  CharPropsAt(doc().Par(0), 2, props);
  EXPECT_EQ(props[cpBold], 1);
  CharPropsAt(doc().Par(0), 0, props);
  EXPECT_NE(props[cpBold], 1);
  EXPECT_FALSE(doc().Selection().IsEmpty()) << "the selection stays";
  EXPECT_EQ(MouseTool().mode, TMouseMode::Normal) << "the brush mode stays off";
}

TEST_F(FormatPaletteCommandsTest, AHotKeyWithoutASelectionLoadsTheBrush) {
  FormatPalette().Item(4).HotKey = kOtherFreeKey;
  FillParagraphs(doc(), {{TContentBuilder().Text(u"abcd").Mark()}});
  doc().Selection().SetRange(0, 1, 0, 1);
  doc().caret = TextPosAt(0, 1);
  // What the hot-key manager does with a key the document window leaves to it.
  ASSERT_EQ(HotKeyHooks().findPaletteItem(kOtherFreeKey), 4);
  HotKeyHooks().usePaletteItem(4);
  EXPECT_EQ(MouseTool().mode, TMouseMode::FormatBrush);
  ASSERT_TRUE(MouseTool().brushFormat.has_value());
  EXPECT_EQ(*MouseTool().brushFormat, FormatPalette().Item(4).CharProps);
  EXPECT_TRUE(FormatPalette().IsOnFormatBrush(4));
}

TEST_F(FormatPaletteCommandsTest, HotKeyDialogsSeeAndChangeTheItemsKeys) {
  FormatPalette().Item(2).HotKey = MakeHotKey(4, 'I');
  THotKeyHooks& keys = HotKeyHooks();
  EXPECT_EQ(keys.findPaletteItem(MakeHotKey(4, 'I')), 2);
  EXPECT_EQ(keys.paletteItemName(2), u"Italic");
  EXPECT_EQ(keys.paletteItemKeys().size(), 22u);
  keys.clearPaletteItemKey(2);
  EXPECT_EQ(keys.findPaletteItem(MakeHotKey(4, 'I')), -1);
  EXPECT_TRUE(FormatPalette().Changed()) << "a key taken away is kept at exit";
}

}  // namespace
