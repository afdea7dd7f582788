// The Format Palette's commands and hot keys through the command manager: when each may run and
// why not, that they act before the Control Board page was ever made, and what a palette item's
// hot key does with and without a selection.

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QTest>
#include <QWidget>

#include <string>
#include <vector>

#include "base/ProgramOptions.h"
#include "base/StyleSheet.h"
#include "commands/DisabledReasons.h"
#include "commands/FileCommands.h"
#include "commands/FormatPaletteCommands.h"
#include "commands/HotKeys.h"
#include "commands/TableCommands.h"
#include "commands/ToolbarDropDowns.h"
#include "document/model/CaretAttributes.h"
#include "document/ops/FormatPalette.h"
#include "document/ops/FormattingOperations.h"
#include "formats/WriterFrame.h"
#include "tests/commands/CommandFixture.h"
#include "tests/support/FakeDocView.h"
#include "tests/support/InstalledLoader.h"
#include "tests/support/ParagraphDoc.h"
#include "tests/support/ScopedOptions.h"
#include "platform/UserPrompt.h"
#include "platform/ui/GalleryPopup.h"

namespace {

constexpr int32_t kCmdFormatBrushButton = 702;

// Ctrl+Shift+Alt with a letter: no command's key.
constexpr uint32_t kFreeKey = MakeHotKey(7, 'Q');
constexpr uint32_t kOtherFreeKey = MakeHotKey(7, 'J');

// The fixture wires the palette's commands and hot-key hooks to the document in `shown`, so a test
// can drive them through ExecuteCommand or HotKeyHooks() and then read the result back from the
// document, the palette or MouseTool(). The palette, its highlighted index, the brush, the dialog
// and the hooks are reached through global functions, so SetUp puts them in a known state and
// TearDown undoes what could leak into the next test.
class FormatPaletteCommandsTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    InstallDocumentWriter();
    InstallTableCommands();
    InstallFileCommands();
    CreateHotKeyManager();
    InstallFormatPaletteHooks();
    // Stands in for the hot-key dialog: it records which target it was asked about, answers
    // kFreeKey, and returns true as if the user had accepted.
    SetFormatPaletteHotKeyDialog([this](uint32_t& key, const std::u16string& target) {
      askedKeyFor = target;
      key = kFreeKey;
      return true;
    });
    // Dropping the palette makes the next FormatPalette() call start from the default 22 items,
    // which the indexes and counts in the tests rely on.
    FreeFormatPalette();
    SetFormatPaletteHighlighted(0);
    hooks.active = &doc();
    // The brush is copied before it is blanked, so TearDown can put back what was there before the
    // test.
    m_savedBrush = FormatBrush();
    FormatBrush() = TFormatBrush();
  }
  void TearDown() override {
    FormatBrush() = m_savedBrush;
    // The installed lambda captures this fixture, so it must be removed before the fixture is
    // destroyed, or a later call would use a dangling pointer.
    SetFormatPaletteHotKeyDialog({});
    HotKeyHooks() = THotKeyHooks();
    FreeFormatPalette();
    CommandTest::TearDown();
  }
  TDoc& doc() { return *shown.doc; }
  // "on", or the reason's text.
  std::string Enabled(int32_t id) {
    // GetDisabledReason takes no id, so it has to be read straight after the IsEnabled call it
    // explains.
    if (CommandManager().IsEnabled(id)) return "on";
    return CommandManager().GetDisabledReason();
  }

  TShownDocument shown;
  testsupport::TInstalledLoader loader;
  testsupport::TScopedOptions<TGeneralOptions> options{GeneralOptions()};
  platform::TScriptedPrompts prompts;
  std::u16string askedKeyFor;

 private:
  TFormatBrush m_savedBrush;
};

TEST_F(FormatPaletteCommandsTest, CommandsSayWhyTheyCannotRun) {
  // The order matters: each expected list below gives its states in this same order, from adding a
  // format to applying one.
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
  // Adding and restoring need no existing item, so they stay on; the other five work on an item
  // and report the empty palette.
  EXPECT_EQ(states(), (std::vector<std::string>{"on", empty, empty, empty, "on", empty, empty})) << "emptied";

  palette.LoadDefault();
  MouseTool().mode = TMouseMode::FormatBrush;
  const std::string brush(DisabledReasonText(static_cast<uint8_t>(TWhyDisabled::FormatBrushOn)));
  // Loading to the brush stays on while the brush is active because the same command also switches
  // it off.
  EXPECT_EQ(states(), (std::vector<std::string>{brush, brush, brush, brush, brush, "on", brush})) << "brush on";

  SetFormatPaletteHotKeyDialog({});
  MouseTool().mode = TMouseMode::Normal;
  // This command is checked apart from the list because it also depends on an installed dialog.
  // The mode went back to Normal first, so the brush cannot be the reason reported.
  EXPECT_EQ(Enabled(kCmdEditPaletteHotKey), DisabledReasonText(static_cast<uint8_t>(TWhyDisabled::NotBuilt)))
      << "no hot-key dialog to ask";
  EXPECT_EQ(Enabled(kCmdAddPaletteFormat), "on");
}

// No Control Board page exists here: the commands act on the highlighted item by themselves.
TEST_F(FormatPaletteCommandsTest, CommandsActBeforeThePageWasEverMade) {
  FillParagraphs(doc(), {{TContentBuilder().Text(u"abcd").Mark()}});
  // The arguments are paragraph and offset for each end, so 0,1 to 0,3 selects "bc" in "abcd".
  // Offset 2 is inside it and offset 0 outside.
  doc().Selection().SetRange(0, 1, 0, 3);
  doc().caret = TextPosAt(0, 3);
  SetFormatPaletteHighlighted(1);
  ExecuteCommand(kCmdApplyPaletteFormat);
  TCharProps props{};
  CharPropsAt(doc().Par(0), 2, props);
  EXPECT_EQ(props[cpBold], 1) << "\"Bold\" applied to the selection";

  ExecuteCommand(kCmdAddPaletteFormat);
  // The 22 default items plus the new one make 23, so the new format sits last, at index 22.
  EXPECT_EQ(FormatPalette().Count(), 23);
  EXPECT_EQ(FormatPaletteHighlighted(), 22) << "the new format is highlighted";
  EXPECT_EQ(FormatPalette().Item(22).Name, u"Format 1");

  ExecuteCommand(kCmdEditPaletteHotKey);
  EXPECT_EQ(askedKeyFor, u"Format Palette item (Format 1)");
  EXPECT_EQ(FormatPalette().Item(22).HotKey, kFreeKey);

  // The answer is queued before the command runs, because the command asks its question while
  // executing.
  prompts.PushChoice("Yes");
  ExecuteCommand(kCmdDeletePaletteFormat);
  EXPECT_EQ(prompts.Asked().back().text, "Are you sure that you want to delete the highlighted format?");
  EXPECT_EQ(FormatPalette().Count(), 22);
  EXPECT_EQ(FormatPaletteHighlighted(), 21) << "the item before the deleted last one";

  SetFormatPaletteHighlighted(4);
  ExecuteCommand(kCmdLoadPaletteFormatToBrush);
  EXPECT_EQ(MouseTool().mode, TMouseMode::FormatBrush);
  EXPECT_TRUE(FormatPalette().IsOnFormatBrush(4));
  // Turning the brush off is also needed for the restore below, which is disabled while the brush
  // is on.
  ExecuteCommand(kCmdLoadPaletteFormatToBrush);
  EXPECT_EQ(MouseTool().mode, TMouseMode::Normal) << "run again it switches the brush off";

  prompts.PushChoice("Yes");
  ExecuteCommand(kCmdRestoreDefaultPalette);
  EXPECT_FALSE(FormatPalette().Changed());
  // The highlight was on item 4, so this shows that restoring moves it back to the first item.
  EXPECT_EQ(FormatPaletteHighlighted(), 0);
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
  // Both ends are at offset 1, so the selection is empty and the key takes the brush path instead
  // of formatting text.
  doc().Selection().SetRange(0, 1, 0, 1);
  doc().caret = TextPosAt(0, 1);
  // What the hot-key manager does with a key the document window leaves to it.
  ASSERT_EQ(HotKeyHooks().findPaletteItem(kOtherFreeKey), 4);
  HotKeyHooks().usePaletteItem(4);
  EXPECT_EQ(MouseTool().mode, TMouseMode::FormatBrush);
  // ASSERT stops the test here if no format was loaded, before the next line dereferences the
  // optional.
  ASSERT_TRUE(MouseTool().brushFormat.has_value());
  EXPECT_EQ(*MouseTool().brushFormat, FormatPalette().Item(4).CharProps);
  EXPECT_TRUE(FormatPalette().IsOnFormatBrush(4));
}

// The Format Brush button's drop-down: one sample per item; a click formats the selection while
// the brush is off, else (or without a selection) loads the item onto the brush, which the list
// then marks.
TEST_F(FormatPaletteCommandsTest, TheFormatBrushDropDownListsTheItemsAndAClickUsesOne) {
  // Declared before dropDowns so that it outlives them: locals are destroyed in reverse order.
  QWidget owner;
  TToolbarDropDowns dropDowns;
  dropDowns.CreateMenus(&owner);
  constexpr platform::TScreenRect kButton = {100, 40, 30, 30};
  FillParagraphs(doc(), {{TContentBuilder().Text(u"abcd").Mark()}});
  doc().Selection().SetRange(0, 1, 0, 3);
  doc().caret = TextPosAt(0, 3);
  // Set before the first opening, so that the key is part of the item's sample when its width is
  // compared below.
  FormatPalette().Item(1).HotKey = kFreeKey;
  const auto open = [&]() -> platform::ui::TGalleryPopup& {
    // EXPECT is used because ASSERT returns without a value, which a lambda returning a reference
    // cannot do.
    EXPECT_TRUE(dropDowns.ShowDropDownMenu(kCmdFormatBrushButton, kButton));
    return *dropDowns.Gallery();
  };
  const auto click = [](platform::ui::TGalleryPopup& gallery, int item) {
    // The click goes to the centre of the item's cell, and pending events are then processed so
    // their effects are in place before the checks.
    QTest::mouseClick(&gallery, Qt::LeftButton, {}, gallery.Cells()[static_cast<size_t>(item)].center());
    QCoreApplication::processEvents();
  };

  platform::ui::TGalleryPopup& gallery = open();
  ASSERT_TRUE(gallery.isVisible());
  QMenu* menu = dropDowns.MenuFor(kCmdFormatBrushButton);
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->actions().size(), 22);
  EXPECT_EQ(menu->actions()[3]->data().toInt(), -3) << "tags are minus the item";
  const QSize bold = menu->actions()[1]->icon().availableSizes().front();
  const QSize plain = menu->actions()[0]->icon().availableSizes().front();
  EXPECT_GT(bold.width(), plain.width()) << "\"Bold (Ctrl+Shift+Alt+Q)\" is wider than \"No formatting\"";
  EXPECT_EQ(bold.height(), plain.height());
  click(gallery, 1);
  EXPECT_FALSE(gallery.isVisible());
  TCharProps props{};
  CharPropsAt(doc().Par(0), 2, props);
  EXPECT_EQ(props[cpBold], 1) << "the selection is bold";
  CharPropsAt(doc().Par(0), 0, props);
  EXPECT_NE(props[cpBold], 1);
  EXPECT_FALSE(doc().Selection().IsEmpty()) << "the selection stays";
  EXPECT_EQ(MouseTool().mode, TMouseMode::Normal);

  // Collapsing the selection while the brush is still off isolates the second case: with nothing
  // to format, the click loads item 4.
  doc().Selection().SetRange(0, 1, 0, 1);
  click(open(), 4);
  EXPECT_EQ(MouseTool().mode, TMouseMode::FormatBrush) << "no selection: the brush takes the item";
  EXPECT_TRUE(FormatPalette().IsOnFormatBrush(4));
  (void)open();
  // The list was opened again first, so the marks reflect the brush loaded by the last click;
  // `menu` is still the pointer taken at the first opening.
  EXPECT_TRUE(menu->actions()[4]->isChecked()) << "the item on the brush is marked";
  EXPECT_FALSE(menu->actions()[1]->isChecked());
  dropDowns.Gallery()->hide();

  // This time "ab" is selected while the brush is still on from the previous click, so the two
  // conditions compete and the brush wins.
  doc().Selection().SetRange(0, 0, 0, 2);
  click(open(), 2);
  EXPECT_TRUE(FormatPalette().IsOnFormatBrush(2)) << "with the brush on a click loads the brush";
  CharPropsAt(doc().Par(0), 0, props);
  // Offset 0 is inside the selection, so its missing italic shows that the click left the text
  // alone.
  EXPECT_NE(props[cpItalic], 1);
}

TEST_F(FormatPaletteCommandsTest, HotKeyDialogsSeeAndChangeTheItemsKeys) {
  FormatPalette().Item(2).HotKey = MakeHotKey(4, 'I');
  THotKeyHooks& keys = HotKeyHooks();
  EXPECT_EQ(keys.findPaletteItem(MakeHotKey(4, 'I')), 2);
  EXPECT_EQ(keys.paletteItemName(2), u"Italic");
  // The list has one entry for each of the 22 default items, not just for the item given a key
  // above.
  EXPECT_EQ(keys.paletteItemKeys().size(), 22u);
  keys.clearPaletteItemKey(2);
  // -1 means that no item has the key; 0 could not serve, since it is a valid item index.
  EXPECT_EQ(keys.findPaletteItem(MakeHotKey(4, 'I')), -1);
  EXPECT_TRUE(FormatPalette().Changed()) << "a key taken away is kept at exit";
}

}  // namespace
